/*
 * Runs the menu from launch to the room: it shows one panel at a time, asks the backend for the
 * version, fills the loading bar and picks between the fairy choice, the demo and the room.
 * OnStart leads to StartLoad; a returning player passes through GetVersion to ContinueLoad, others
 * go there at once. ContinueLoad loads the room, opens a panel, or leaves the bar to LateUpdate,
 * which opens the next panel when it is full. LateUpdate works only while the loading flag is set,
 * so waits for the backend show the bar with the flag cleared.
 */
#include "core/menus/MainMenuController.h"

#include <algorithm>
#include <cctype>

#include "backend/LumoraWebRequest.h"
#include "backend/SaveWebUserData.h"
#include "character/LibraryCharactersController.h"
#include "character/LibraryController.h"
#include "character/SelectController.h"
#include "character/TestController.h"
#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "core/menus/BackKey.h"
#include "core/menus/LobbyController.h"
#include "core/Localization.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupManager.h"
#include "core/popups/RequestPopups.h"
#include "core/settings/SettingsController.h"
#include "core/widgets/LoadingView.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/platform/Platform.h"
#include "media/GalleryController.h"
#include "media/ScreenshotsController.h"
#include "online/FacebookController.h"
#include "online/PopupNickNameView.h"
#include "online/SignInWithAppleController.h"
#include "picturegames/PaintingController.h"
#include "picturegames/VV.h"

namespace Project::App {

namespace {
const char* BoolText(bool b) { return b ? "True" : "False"; }
}  // namespace

// An entry is null where the view lacks that panel, so callers must test each one. The loading
// view is not in the list and is hidden on its own.
std::vector<Engine::Component*> MainMenuController::Panels() const {
    auto* v = View();
    if (!v) return {};
    return {v->UILobbyController.get(),   v->UISelectController.get(),  v->UITestController.get(),
            v->UILibraryController.get(), v->UIPaintingController.get(), v->UIGalleryController.get(),
            v->UISettingsController.get()};
}

void MainMenuController::HidePanelsExcept(Engine::Component* keep) {
    for (Engine::Component* c : Panels())
        if (c && c != keep) c->gameObject()->SetActive(false);
}

void MainMenuController::ShowPanel(Engine::Component* panel) {
    // A missing panel changes nothing; hiding the others first would leave an empty menu.
    if (!panel) return;
    // One screen at a time: what shows is what takes the taps.
    HidePanelsExcept(panel);
    HideLoadingPanel();
    panel->gameObject()->SetActive(true);
}

void MainMenuController::HideLoadingPanel() {
    if (auto* v = View())
        if (v->UILoadingView) v->UILoadingView->gameObject()->SetActive(false);
}

void MainMenuController::ShowLoadingPanel() {
    auto* v = View();
    if (!v || !v->UILoadingView) return;
    // Null matches no panel, so all that exist are hidden.
    HidePanelsExcept(nullptr);
    v->UILoadingView->gameObject()->SetActive(true);
    v->UILoadingView->UpdateProgressBar(0);
}

void MainMenuController::ShowSelect() {
    if (auto* v = View()) ShowPanel(v->UISelectController.get());
}
void MainMenuController::ShowTest() {
    if (auto* v = View()) ShowPanel(v->UITestController.get());
}
void MainMenuController::ShowLobby() {
    if (auto* v = View()) ShowPanel(v->UILobbyController.get());
}
void MainMenuController::ShowLibrary() {
    if (auto* v = View()) ShowPanel(v->UILibraryController.get());
}
void MainMenuController::ShowGallery() {
    if (auto* v = View()) ShowPanel(v->UIGalleryController.get());
}
void MainMenuController::ShowSettings() {
    if (auto* v = View()) ShowPanel(v->UISettingsController.get());
}
void MainMenuController::ShowPainting() {
    if (auto* v = View()) ShowPanel(v->UIPaintingController.get());
}

// Shows the bar and also lets LateUpdate move it; ShowLoadingPanel by itself leaves the flag as it
// is.
void MainMenuController::ShowLoading() {
    loading = true;
    ShowLoadingPanel();
}

void MainMenuController::HideLoading() {
    loading = false;
    HideLoadingPanel();
}

// False in one case: a fairy is saved, FirstStart is still true and there is no demo menu. That is
// a returning player on the first pass. Once FirstStart is false the answer is true even with a
// saved fairy, so coming back to the menu does not send her straight to the room again.
bool MainMenuController::IsFirstOrDemo() const {
    const bool noFairy = Engine::SettingsStore::GetInt(PresetsData::CharacterIdKey, -1) == -1;
    const bool firstStart = PresetsData::Instance()->FirstStart;
    const bool demo = View() && View()->DemoMenu;
    return (noFairy && firstStart) || !firstStart || demo;
}

void MainMenuController::OnStart() {
    Engine::Log::Info("MainMenuController Start");
    UIController::OnStart();
    // A store that cannot be written (a read-only data folder, a full disk):
    // the player has her progress, and is told once that nothing new is kept.
    static bool toldCannotSave = false;
    auto* manager = PopupManager::Existing();
    auto* popup = manager ? manager->GetRegisteredPopup<PopupDefaultView>() : nullptr;
    if (popup && !toldCannotSave && Engine::SettingsStore::IsReadOnly()) {
        toldCannotSave = true;
        Engine::Log::Warning("MainMenuController: the saved game cannot be written; the player is told");
        Engine::Ref<MainMenuController> self(this);
        popup->Show(Localization::GetValue("alert_cannot_save_title", "Saving is paused"),
                    Localization::GetValue("alert_cannot_save_body",
                                           "Your game is here, but new progress cannot be saved on this device "
                                           "right now. You can keep playing!"),
                    false, [self](bool) {
                        if (auto* s = self.get()) s->StartLoad();
                    });
        // The popup's callback starts the load here; going on to the call below would start it a
        // second time.
        return;
    }
    StartLoad();
}

void MainMenuController::StartLoad() {
    if (IsFirstOrDemo()) {
        ContinueLoad();
        return;
    }
    // A returning player on the launch's first pass: the bar stays at 0 while
    // the backend is asked for the version.
    ShowLoading();
    // ShowLoading sets this flag, so it has to be cleared after that call. With it cleared
    // LateUpdate returns at once and the bar does not move.
    loading = false;
    GetVersion();
}

void MainMenuController::GetVersion() {
    // The answer may come after this menu is gone, so both callbacks hold a reference and do
    // nothing when it has become null.
    Engine::Ref<MainMenuController> self(this);
    Utils::LumoraWebRequest::Instance()->GetVersion(
        [self](Utils::VersionItem item) {
            if (auto* s = self.get()) s->OnVersion(item);
        },
        [self](const std::string& error) {
            if (auto* s = self.get()) s->OnVersionError(error);
        });
}

void MainMenuController::OnVersion(const Utils::VersionItem& item) {
    // Stored before the version check, so that OnBtnOpenURL has the address when the player is
    // stopped here.
    gameURL = item.url;
    // Any difference counts, not only an older app: with forceUpdate set, an app at 1.3 is stopped
    // when the backend says 1.2. The return leaves ContinueLoad uncalled, so the menu stays on the
    // loading view. Without forceUpdate the versions are not compared.
    if (item.forceUpdate && Engine::Application::version() != item.version) {
        if (auto* v = View())
            if (v->UILoadingView) v->UILoadingView->ShowWrongVerButton();
        return;
    }
    ContinueLoad();
}

void MainMenuController::OnVersionError(const std::string& error) {
    Engine::Log::Info("error = " + error);
    // Without an answer no update can be demanded: an offline player still plays.
    ContinueLoad();
}

// Takes the same steps as a returning player's part of StartLoad, but without asking IsFirstOrDemo
// first.
void MainMenuController::GetPlayerData() {
    ShowLoading();
    loading = false;
    GetVersion();
}

void MainMenuController::ContinueLoad() {
    loading = true;
    auto* presets = PresetsData::Instance();
    if (IsFirstOrDemo()) {
        // On the first pass the return below leaves the loading flag set, and LateUpdate carries
        // on from there.
        if (presets->FirstStart) {
            // The fake bar runs from LateUpdate; the carousel's fairies are made behind it.
            ShowLoadingPanel();
            // The demo shows the colouring view, not the carousel.
            makeCarousel = !(View() && View()->DemoMenu);
            carouselFramesShown = 0;
            return;
        }
        // A later pass shows no bar. With the flag still set, LateUpdate would run the hidden bar
        // and then open a panel over the one chosen here.
        loading = false;
        if (View() && View()->DemoMenu) {
            HideLoading();
            ShowModel();
        } else {
            ShowSelect();
        }
        return;
    }
    presets->FirstStart = false;
    const auto type = static_cast<FeyType>(Engine::SettingsStore::GetInt(PresetsData::CharacterIdKey, -1));
    // Only the first entry of Testes is searched. When it has no preset of the saved type the
    // current preset stays as it was, and the room is loaded all the same.
    std::shared_ptr<ModelPreset> preset =
        presets->Testes.empty() || !presets->Testes.front() ? nullptr : presets->Testes.front()->GetPresetByType(type);
    if (preset)
        presets->SetCurrentPreset(preset);
    else
        Engine::Log::Warning("MainMenuController: no fairy preset of the saved type");
    LoadRoom();
}

void MainMenuController::LateUpdate() {
    if (!loading) return;
    auto* v = View();
    const bool demo = v && v->DemoMenu;
    // The demo adds the whole time in one step, so its time share is 1 from the first frame.
    if (demo)
        curFakeTimeSec += MaxFakeLoadTimeSec;
    else
        curFakeTimeSec += Engine::Time::deltaTime() * static_cast<float>(fakeTimeSecSpeed);
    // A length of zero or less counts as finished, which also avoids a division by zero. The clamp
    // holds the share at 1 when a long frame overshoots.
    const float share = MaxFakeLoadTimeSec > 0 ? std::clamp(curFakeTimeSec / MaxFakeLoadTimeSec, 0.0f, 1.0f) : 1.0f;
    // Time alone cannot fill the bar: with a time share of 1 and a screenshot progress of 0.8, p
    // is 0.8.
    float p = share * ScreenshotsController::Instance()->LoadingProgress();
    // One carousel fairy a frame behind the bar, which waits for the last one.
    // The bar's first frame shows it at once: the first fairy waits for the next.
    if (makeCarousel && v && v->SelectCharacter && v->SelectCharacter->Characters) {
        // The counter is tested first, so MakeNextModel is not called at all in the bar's first
        // frame. Until it returns true, p is held at 0.99 or less, which keeps the code below on
        // its early return.
        if (carouselFramesShown++ > 0 && v->SelectCharacter->Characters->MakeNextModel()) makeCarousel = false;
        else p = std::min(p, 0.99f);
    }
    LoadingView* panel = v ? v->UILoadingView.get() : nullptr;
    if (p < 1) {
        // The panel was taken from the view, so a panel that is not null means v is not null
        // either.
        if (panel) panel->UpdateProgressBar(v->FakeLoad.Evaluate(p));
        return;
    }
    // Reset for the next run of the bar, which would otherwise start with its time already used
    // up.
    curFakeTimeSec = 0;
    fakeTimeSecSpeed = 1;
    if (SceneLoader::IsShowStartBanner || demo) {
        if (panel) panel->Close();
        // Closing the bar alone would leave the player on an empty menu.
        if (!demo) ShowSelect();
    } else {
        // This flag is static in SceneLoader and so outlives this menu. Once it is set, a later
        // full bar takes the branch above.
        SceneLoader::IsShowStartBanner = true;
        if (panel && panel->LoadingProgressRoot) panel->LoadingProgressRoot->SetActive(false);
        if (panel) panel->Close();
        ShowSelect();
    }
    loading = false;
    if (demo) ShowModel();
}

void MainMenuController::OnUpdate() {
    if (BackKey::Pressed()) OnBackKey();
}

namespace {
// Calls the panel's own OnBtnBack, so the key and the button on the screen do the same thing. The
// activeInHierarchy test also passes over a panel whose parent is hidden. True means the key has
// been used up.
template <class Panel>
bool BackIfShown(Panel* panel) {
    if (!panel || !panel->gameObject()->activeInHierarchy()) return false;
    panel->OnBtnBack();
    return true;
}
}  // namespace

void MainMenuController::OnBackKey() {
    // The upper popup first; the waiting popup stays, as its Close does nothing.
    if (BackKey::CloseUpperPopup()) return;
    auto* v = View();
    if (!v) return;
    // While the loading view shows, it takes the key even if nothing is done with it, so the press
    // does not reach a panel.
    if (LoadingView* l = v->UILoadingView.get(); l && l->gameObject()->activeInHierarchy()) {
        // The save offer has a way back to the lobby; the running bar has none.
        if (l->Save && l->Save->gameObject()->activeSelf()) {
            l->HideSaveButton();
            // Clears the loading flag too, which ShowLobby would not do; with it set, LateUpdate
            // could later open the fairy choice over the lobby.
            HideLoading();
            ShowLobby();
        }
        return;
    }
    // The chain stops at the first panel that is shown, so one press goes back one step even if
    // that panel's handler opens another of them.
    if (BackIfShown(v->UISelectController.get()) || BackIfShown(v->UITestController.get()) ||
        BackIfShown(v->UILibraryController.get()) || BackIfShown(v->UIPaintingController.get()) ||
        BackIfShown(v->UIGalleryController.get()) || BackIfShown(v->UISettingsController.get()))
        return;
    // The lobby is opened from the fairy choice; back leads there again.
    if (auto* lobby = v->UILobbyController.get(); lobby && lobby->gameObject()->activeInHierarchy()) ShowSelect();
}

void MainMenuController::LoadRoom() {
    Engine::Log::Info("LoadRoom");
    PresetsData::Instance()->FirstStart = false;
    auto* loader = SceneLoader::Instance();
    // A scene noted in OldSceneType comes before the room, so the player returns to where she was.
    if (loader->OldSceneType != SceneType::None)
        loader->LoadOldScene();
    else
        loader->LoadRoom();
    auto& tutorial = PrefsData::Instance()->Tutorial();
    // Marked and saved the first time only; later calls find the flag set and skip the write.
    if (!tutorial.IsMenuEnded) {
        tutorial.IsMenuEnded = true;
        tutorial.Save();
    }
}

void MainMenuController::ShowModel() {
    auto* presets = PresetsData::Instance();
    auto* v = View();
    // The default steps in only when no fairy is chosen, so an existing choice is kept.
    if (!presets->CurrentPreset() && v && v->DefaultPreset) presets->SetCurrentPreset(v->DefaultPreset);
    if (v && v->CharacterModel) v->CharacterModel->ShowCharacterByPreset(presets->CurrentPreset());
    ShowPainting();
}

// The scheme is compared without regard to case, but only the address is lowered, so the schemes
// passed in must be lower case. An address that is nothing but a scheme fails, as it has to be
// longer than that.
bool MainMenuController::IsWebAddress(const std::string& url) {
    auto starts = [&](const std::string& scheme) {
        if (url.size() <= scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    if (!starts("http://") && !starts("https://")) return false;
    // One argument for the opener: no blanks or control characters inside.
    return std::none_of(url.begin(), url.end(), [](char c) {
        // The cast matters where char is signed: the byte 0xC3 of a UTF-8 letter would be -61
        // there and count as a control character.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

void MainMenuController::OnBtnOpenURL() {
    // The address comes from the backend's answer and goes to the system's opener, so it is
    // checked at this last step. An empty address fails too.
    if (!IsWebAddress(gameURL)) {
        Engine::Log::Warning("MainMenuController: the update address is not a web address; nothing opened");
        return;
    }
    Engine::Platform::OpenURL(gameURL);
}

// A player signed in with either service goes on loading. Anyone else gets the save offer on the
// loading view, and the load goes no further in this call.
void MainMenuController::GetLogin() {
    if (FacebookController::Instance()->IsLoggedIn() || SignInWithAppleController::Instance()->IsLoggedIn()) {
        Engine::Log::Info("PopupNickNameDontShow");
        ContinueLoad();
        return;
    }
    if (auto* v = View())
        if (v->UILoadingView) {
            HidePanelsExcept(nullptr);
            v->UILoadingView->gameObject()->SetActive(true);
            v->UILoadingView->ShowSaveButton();
        }
}

void MainMenuController::OnBtnPopupNickNameShow() {
    // Held as a reference because the nickname may arrive after the popup is gone; then nothing is
    // shown.
    Engine::Ref<PopupNickNameView> popup(PopupManager::Instance()->GetRegisteredPopup<PopupNickNameView>());
    Engine::Ref<MainMenuController> self(this);
    auto callback = [self](bool state) {
        if (auto* s = self.get()) s->IsPopupNickNameClosed(state);
    };
    auto& nick = AppData::Instance()->PlayerNickName;
    // A nickname that is already known needs no request. The answer further down is stored in the
    // same place, so a later call can take this short way.
    if (!nick.empty()) {
        if (auto* p = popup.get()) p->Show(nick, false, callback);
        return;
    }
    // The player waits for the stored nickname and sees why when none comes.
    RequestPopups::ShowPending();
    // ShowPending needs a HidePending on each way out: here, after the nickname arrives, and when
    // the request object is gone between the two requests.
    auto failed = [](const std::string& error) {
        Engine::Log::Info("error = " + error);
        RequestPopups::HidePending();
        RequestPopups::ShowDisconnect();
    };
    auto* web = Utils::LumoraWebRequest::Instance();
    // The nickname request needs the session id, so it starts inside the first answer. The request
    // object could be gone by then, hence the reference.
    Engine::Ref<Utils::LumoraWebRequest> webRef(web);
    web->GetSessionId(
        [webRef, popup, callback, failed](Utils::SessionIdItem session) {
            auto* w = webRef.get();
            if (!w) {
                RequestPopups::HidePending();
                return;
            }
            w->GetUserNickName(
                session.sessionId,
                [popup, callback](Utils::NickNameItem item) {
                    AppData::Instance()->PlayerNickName = item.nickname;
                    RequestPopups::HidePending();
                    if (auto* p = popup.get()) p->Show(item.nickname, false, callback);
                },
                failed);
        },
        failed);
}

// The state goes only to the log: loading continues whichever way the popup was closed. The flag
// is cleared so that the bar waits at 0 until the user data call reports back.
void MainMenuController::IsPopupNickNameClosed(bool state) {
    Engine::Log::Info(std::string("IsClosed = ") + BoolText(state));
    ShowLoading();
    loading = false;
    Engine::Ref<MainMenuController> self(this);
    Utils::SaveWebUserData::Instance()->GetUserData([self] {
        if (auto* s = self.get()) s->ContinueLoad();
    });
}

// Only logs; it is IsPopupNickNameClosed that carries the load on.
void MainMenuController::IsPopupNickNameLogined(bool state) {
    Engine::Log::Info(std::string("IsLogined = ") + BoolText(state));
}

}  // namespace Project::App
