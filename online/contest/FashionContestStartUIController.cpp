/*
 * Runs the posting step of the contest: it shows the contest and the time left, photographs the
 * fairy, uploads the picture and hands its id to the scene controller, which posts the look.
 * SetData fills the texts and keeps the contest id that the rewards button needs later. Control
 * then moves through callbacks, from the screenshot to PostImage and from the upload to the
 * scene's OnBtnStart; both hold a Ref to this controller and check it before use. A small counter
 * at the end keeps a label in step with the likes for the look.
 */
#include "online/contest/FashionContestStartUIController.h"

#include <cmath>

#include "backend/LumoraWebRequest.h"
#include "core/AppData.h"
#include "core/Localization.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupYesNoView.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/services/Analytics.h"
#include "media/PhotoPopups.h"
#include "media/ScreenshotsController.h"
#include "online/ContestStateManager.h"
#include "online/contest/ContestCommon.h"
#include "online/contest/ContestPopups.h"
#include "online/contest/FashionContestController.h"

namespace Project::App {

using Engine::Ref;

using Contest::Registered;

void FashionContestStartUIController::OnStart() {
    popupDefaultView = Registered<PopupDefaultView>();
    Engine::Log::Info("GetFashionContestAllRewards");
    Ref<FashionContestStartUIController> self(this);
    // The rewards themselves are dropped here; what counts on this screen is a failure, which
    // opens the scene's error popup.
    Utils::LumoraWebRequest::Instance()->GetFashionContestAllRewards(
        [](std::vector<FashionContestRewardItem>) {},
        [self](const std::string& error) {
            Engine::Log::Info("OnRewardError = " + error);
            if (auto* c = self.get())
                if (c->View() && c->View()->Controller) c->View()->Controller->ShowError(error);
        });
    if (View() && View()->Wallet) View()->Wallet->SetActive(false);
}

void FashionContestStartUIController::SetData(const FashionContestTopItem& item) {
    curContestId = item.ContestAppName;
    FashionContestStartUIView* view = View();
    if (!view) return;
    if (view->Title) view->Title->text = item.ContestName;
    if (view->Description) view->Description->text = item.ContestDesc;
    // Both ends in UTC, so that the hours do not shift with the time zone.
    const double hours = static_cast<double>(item.dateEnd.Ticks() - Utils::DateTime::UtcNow().Ticks()) /
                         (3600.0 * Utils::DateTime::TicksPerSecond);
    // nearbyint gives whole hours, with halves going to the even one in the default rounding mode:
    // 90 minutes left are 1.5 and show 2, 150 minutes are 2.5 and also show 2.
    if (view->Timer)
        view->Timer->text = Localization::Format(Localization::GetValue("contest_ends", "contest_ends"),
                                                 {std::to_string(static_cast<long long>(std::nearbyint(hours)))});
}

void FashionContestStartUIController::Show(bool state) {
    Engine::Log::Info(std::string("Show = ") + (state ? "True" : "False"));
    gameObject()->SetActive(state);
    if (View() && View()->Controller) View()->Controller->SetModelPosition(state);
}

void FashionContestStartUIController::OnBtnStart() {
    Engine::Analytics::CustomEvent("contestCreateLook");
    FashionContestStartUIView* view = View();
    FashionContestController* scene = view ? view->Controller.get() : nullptr;
    // The fairy is moved and turned back before the cameras shoot, so that an earlier rotation
    // does not get into the picture.
    if (scene) {
        scene->SetModelPosition(false);
        scene->ResetModelRotation();
    }
    std::vector<Engine::Camera*> cams;
    if (view)
        for (auto& c : view->ScrenshotCameras)
            if (c) cams.push_back(c.get());
    Ref<FashionContestStartUIController> self(this);
    ScreenshotsController::Instance()->TakeScreenshot(
        cams, true, false,
        [self](const std::string&, ScreenshotsController::TexturePtr, ScreenshotsController::TexturePtr preview) {
            if (auto* c = self.get()) c->PostImage(preview);
        },
        [] {
            if (auto* full = Registered<PopupScreenLimitView>()) full->Show();
        });
    // The player counts as posted at once, before anything is sent.
    ContestStateManager::SetFeyPostedStatus(true);
    if (PrefsData::IsAlive()) {
        auto& journal = PrefsData::Instance()->ContestSequence();
        journal.IsComplete = true;
        journal.Save();
    }
    AppData::Instance()->IsContestSequence = false;
}

// Sends the preview as PNG bytes in a std::string, which may contain zero bytes. A null preview
// ends the posting here. The success callback keeps the preview alive, because the scene's sprite
// is made from it after the upload.
void FashionContestStartUIController::PostImage(std::shared_ptr<Engine::Texture2D> preview) {
    Engine::Log::Info("PostImage");
    if (!preview) return;
    std::vector<uint8_t> png = preview->EncodeToPNG();
    Ref<FashionContestStartUIController> self(this);
    Utils::LumoraWebRequest::Instance()->PostImage(
        std::string(png.begin(), png.end()),
        [self, preview](int id) {
            Engine::Log::Info("PostImage success");
            Engine::Log::Info("id  = " + std::to_string(id));
            auto* c = self.get();
            if (!c || !c->View() || !c->View()->Controller) return;
            c->View()->Controller->OnBtnStart(id, Engine::Sprite::Create(preview));
        },
        [](const std::string& error) { Engine::Log::Info("PostImage error  = " + error); });
}

// A player already in the contest returns to the previous scene without a question. Otherwise
// leaving breaks off the contest sequence and is confirmed first; with no popup registered it
// happens at once.
void FashionContestStartUIController::OnBtnBack() {
    if (!SceneLoader::IsAlive()) return;
    if (ContestStateManager::IsPlayerInContest) {
        SceneLoader* loader = SceneLoader::Instance();
        loader->LoadScene(loader->OldSceneType, 0, ActionAfterLoadSceneType::None);
        return;
    }
    auto leave = [] {
        AppData::Instance()->IsContestSequence = false;
        if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadOldRoomScene();
    };
    if (auto* ask = Registered<PopupYesNoView>())
        ask->Show(leave, nullptr, "title_fashion_contest_break", "desc_fashion_contest_break");
    else
        leave();
}

void FashionContestStartUIController::OnBtnContinue() {
    FashionContestStartUIView* view = View();
    if (!view || !view->Controller) return;
    view->Controller->OnBtnContinue();
    view->Controller->SetModelPosition(false);
}

void FashionContestStartUIController::OnBtnRewards() { Contest::ShowRewards(curContestId); }

// Refresh also runs right after subscribing, since changes made while the label was disabled
// raised no call here.
void LikesForLookCounter::OnEnable() {
    if (!AppData::IsAlive()) return;
    Ref<LikesForLookCounter> self(this);
    subscription = AppData::Instance()->OnLikesForLookChange.Add([self] {
        if (auto* c = self.get()) c->Refresh();
    });
    subscribed = true;
    Refresh();
}

// A subscription of 0 does not tell a held handle from none, so the subscribed flag decides
// whether there is something to remove.
void LikesForLookCounter::OnDisable() {
    if (subscribed && AppData::IsAlive()) AppData::Instance()->OnLikesForLookChange.Remove(subscription);
    subscribed = false;
}

void LikesForLookCounter::Refresh() {
    if (auto* t = countText.get()) t->text = std::to_string(AppData::Instance()->LikesForLook());
}

}  // namespace Project::App
