/*
 * Switches the computer between its start screen and one app panel at a time, and resolves where
 * Back leads. On start it may open a panel straight away, from flags left in AppData or from the
 * action the scene loader carried over. The cinema opens at once, while news, fandom and wiki wait
 * for a connection check whose answer arrives by callback. Back closes an open panel first and
 * leaves the scene only from the start screen.
 */
#include "media/computer/ComputerController.h"

#include "backend/CheckInternetService.h"
#include "character/TestController.h"
#include "core/AppData.h"
#include "core/CacheController.h"
#include "core/SceneLoader.h"
#include "core/menus/BackKey.h"
#include "core/popups/RequestPopups.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "media/computer/CinemaController.h"

namespace Project::App {

namespace {

void SetShown(Engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

bool Shown(Engine::GameObject* go) { return go && go->activeSelf(); }

}  // namespace

// The sources are checked one after another and more than one may ask for the cinema. That does no
// harm, as OnShowCinema just sets the same active states again. CinemaShow is cleared once used so
// it works a single time; an item id of -1 means no particular item was asked for.
void ComputerController::OnStart() {
    CacheController::Instance()->ClearLoaded();
    ComputerView* v = View();
    if (auto* cinema = v ? v->CinemaController.get() : nullptr) cinema->Preload();
    auto* app = AppData::Instance();
    if (app->CinemaShow) {
        OnShowCinema();
        app->CinemaShow = false;
    }
    if (app->CinemaShowItemId != -1) OnShowCinema();
    const auto action = SceneLoader::Instance()->ActionAfterLoadScene;
    if (action == ActionAfterLoadSceneType::OpenCinema) OnShowCinema();
    if (action == ActionAfterLoadSceneType::OpenNews) OnShowNews();
}

void ComputerController::_OnEnable() {
    ComputerView* v = View();
    if (!v) return;
    SetShown(v->Start.get(), true);
    SetShown(v->Back.get(), true);
    SetShown(v->News.get(), false);
    SetShown(v->Fandom.get(), false);
    if (auto* cinema = v->CinemaController.get()) cinema->gameObject()->SetActive(false);
}

void ComputerController::_OnDisable() {
    if (OnClose) {
        // The callback is moved out and the member cleared before the call, so it cannot run twice
        // and a new OnClose set from inside it is not wiped out.
        auto close = std::move(OnClose);
        OnClose = nullptr;
        close();
    }
}

void ComputerController::OnUpdate() {
    // The device's back key is the Back button, unless it closed a popup.
    if (BackKey::Pressed() && !BackKey::CloseUpperPopup()) {
        ComputerView* v = View();
        auto* cinema = v ? v->CinemaController.get() : nullptr;
        // A playing video is closed first, so the back key returns to the cinema's list before it
        // closes the cinema.
        if (cinema && cinema->playerShown()) cinema->HidePlayer();
        else OnBtnBack();
    }
}

void ComputerController::OnShowCinema() {
    ComputerView* v = View();
    if (!v) return;
    SetShown(v->Start.get(), false);
    if (auto* cinema = v->CinemaController.get()) cinema->gameObject()->SetActive(true);
}

// The start screen stays visible until the check succeeds; a failure shows the disconnect popup
// and leaves it in place. The controller is held as a Ref because the answer may come after it is
// gone.
void ComputerController::ShowWhenOnline(const Engine::Ref<Engine::GameObject>& panel) {
    Engine::Ref<ComputerController> self(this);
    Utils::CheckInternetService::Instance()->CheckInternet(
        [self, panel] {
            ComputerController* c = self.get();
            if (!c || !c->View()) return;
            SetShown(c->View()->Start.get(), false);
            SetShown(panel.get(), true);
        },
        [] { RequestPopups::ShowDisconnect(); }, false);
}

void ComputerController::OnShowNews() { ShowWhenOnline(View() ? View()->News : Engine::Ref<Engine::GameObject>()); }
void ComputerController::OnShowFandom() { ShowWhenOnline(View() ? View()->Fandom : Engine::Ref<Engine::GameObject>()); }
void ComputerController::OnShowWiki() { ShowWhenOnline(View() ? View()->Wiki : Engine::Ref<Engine::GameObject>()); }

void ComputerController::OnShowTest() {
    ComputerView* v = View();
    auto* test = v ? v->TestController.get() : nullptr;
    if (!test) return;  // this build's computer has no quiz screen
    gameObject()->SetActive(false);
    test->gameObject()->SetActive(true);
    test->OnShowTest();
}

// One press undoes one level. With news open, the first press returns to the start screen and the
// second leaves the scene.
void ComputerController::OnBtnBack() {
    ComputerView* v = View();
    if (!v) return;
    auto* cinema = v->CinemaController.get();
    Engine::GameObject* panels[] = {v->News.get(), cinema ? cinema->gameObject() : nullptr, v->Fandom.get(), v->Wiki.get()};
    for (Engine::GameObject* p : panels)
        if (Shown(p)) {
            p->SetActive(false);
            SetShown(v->Start.get(), true);
            return;
        }
    auto* app = AppData::Instance();
    if (app->IsDeepLinkActivated) {
        // Cleared before leaving, so the detour to the menu is taken once and later presses go
        // back to the previous scene.
        app->IsDeepLinkActivated = false;
        Engine::Log::Info("IsDeepLinkActivated");
        SceneLoader::Instance()->LoadScene(SceneType::Menu, 0, ActionAfterLoadSceneType::None);
        return;
    }
    SceneLoader::Instance()->LoadOldScene();
}

}  // namespace Project::App
