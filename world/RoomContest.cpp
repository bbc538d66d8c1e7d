// The room's way into the fashion contest: the contest button by state, the
// invitation of the start chain, the nickname check and the prize claim of an
// ended contest.
#include "world/RoomController.h"

#include "backend/LumoraWebRequest.h"
#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/SceneLoader.h"
#include "core/popups/PopupManager.h"
#include "engine/Log.h"
#include "engine/ui/Selectable.h"
#include "online/ContestStateManager.h"
#include "online/PopupNickNameView.h"
#include "online/contest/ContestPopups.h"
#include "online/contest/ContestPrizes.h"
#include "world/PopupTaskView.h"

namespace Project::App {

using Engine::Ref;

namespace {

// Null once PrefsData is gone, which the web callbacks have to expect as they can arrive late.
FashionContestPrefs* ContestPrefs() {
    return PrefsData::IsAlive() ? &PrefsData::Instance()->FashionContest() : nullptr;
}

// The button's component on or off, with the waiting mark the other way.
void SetContestButtonWaiting(RoomView* view, bool waiting) {
    if (!view) return;
    if (auto* go = view->FashionContestButton.get())
        if (auto* button = go->GetComponent<Engine::Button>()) {
            // Off and not interactable while waiting, so a second tap cannot start another state
            // request before the first has answered.
            button->set_enabled(!waiting);
            button->interactable = !waiting;
        }
    if (auto* loading = view->FashionContestButtonLoading.get()) loading->SetActive(waiting);
}

}  // namespace

// The button appears once the tutorial has ended. SetActive is called on a real change alone, so
// repeated calls cost little.
void RoomController::UpdateFashionContestButton() {
    RoomView* view = View();
    auto* contest = view ? view->FashionContestButton.get() : nullptr;
    if (!contest) return;
    const bool ended = PrefsData::IsAlive() && PrefsData::Instance()->Tutorial().IsTutorEnded;
    if (contest->activeSelf() != ended) contest->SetActive(ended);
}

// Starts the prize claim: contest state, then the reward request, then OnRewardSuccess with its
// two popups, and finally GetReward. Each callback resolves the controller again, because the room
// may be gone when the answer comes.
void RoomController::CheckReward() {
    Ref<RoomController> self(this);
    ContestStateManager::UpdateState([self](ContestStateType state) {
        auto* c = self.get();
        if (!c) return;
        SetContestButtonWaiting(c->View(), false);
        auto* prefs = ContestPrefs();
        // Stops unless the contest is over and its prizes are still unclaimed.
        if (state != ContestStateType::Completed || !prefs || prefs->IsGetLastPrises()) return;
        Utils::LumoraWebRequest::Instance()->GetFashionContestReward(
            [self](const FashionContestRewardItem& item) {
                if (auto* r = self.get()) r->OnRewardSuccess(item);
            },
            [self](const std::string& error) {
                if (auto* r = self.get()) r->OnRewardError(error);
            });
    });
}

void RoomController::OnRewardSuccess(const FashionContestRewardItem& item) {
    // An empty reward ends here, before ClearItems, so the saved contest items stay as they are.
    if (item.rewardData.empty()) return;
    auto* prefs = ContestPrefs();
    if (!prefs) return;
    prefs->ClearItems();
    if (prefs->ContestAppName.empty()) return;
    // A name of "7" that matches no contest logs "Contest7" and goes on with ContestType::None.
    auto type = ContestTypeOfNumber(prefs->ContestAppName);
    // Without a known contest the prizes are still granted; only their table is missing.
    if (!type) Engine::Log::Warning("No contest \"Contest" + prefs->ContestAppName + "\"; its prizes show without their table");
    auto* announce = PlacedPopup<PopupContestGetRewardView>();
    if (!announce) return;
    // The item is a reference from the web callback, while the popups answer much later, so they
    // share a copy of their own.
    auto claim = std::make_shared<FashionContestRewardItem>(item);
    const ContestType contestType = type.value_or(ContestType::None);
    Ref<RoomController> self(this);
    announce->Show([self, claim, contestType](bool ok) {
        auto* c = self.get();
        if (!c || !ok) return;
        if (RoomView* view = c->View(); view && view->NewLikesChecker) view->NewLikesChecker->CheckDiff();
        // Stored before the result popup is shown, because GetReward takes the prizes from here
        // and does nothing without them.
        c->rewardItem = claim;
        if (auto* result = PlacedPopup<PopupContestCompletedView>())
            result->Show(claim->place, contestType, [self](bool yes) {
                if (auto* r = self.get()) r->GetReward(yes);
            });
    });
}

// Nothing is recorded on failure, so a later CheckReward can ask again.
void RoomController::OnRewardError(const std::string&) {}

// The answer is ignored: the prizes are granted however the result popup is closed. They are moved
// out of rewardItem before Grant, so a second call finds nothing to pay.
void RoomController::GetReward(bool) {
    if (!rewardItem) return;
    auto claim = std::move(rewardItem);
    rewardItem.reset();
    ContestPrizes::Grant(*claim, false);
}

// Routes the tap by contest state. With no running contest the player is pointed to the tasks;
// with IsFairyPosted() true the contest scene opens after the nickname check; otherwise the start
// popup is shown.
void RoomController::OnBtnFashionContest() {
    RoomView* view = View();
    SetContestButtonWaiting(view, true);
    Ref<RoomController> self(this);
    ContestStateManager::UpdateState([self](ContestStateType state) {
        auto* c = self.get();
        if (!c) return;
        SetContestButtonWaiting(c->View(), false);
        if (state == ContestStateType::None || state == ContestStateType::Completed) {
            if (auto* inactive = PlacedPopup<PopupContestInactiveView>())
                inactive->Show("", "", [](bool ok) {
                    if (!ok) return;
                    auto* popups = PopupManager::Existing();
                    auto* tasks = popups ? popups->GetRegisteredPopup<PopupTaskView>() : nullptr;
                    // None opens the first tab that has a task; a popup already on screen is left
                    // alone.
                    if (tasks && !tasks->IsShow) tasks->Show(GameEventType::None);
                });
            return;
        }
        if (ContestStateManager::IsFairyPosted()) {
            c->ValidateNickname([self] {
                if (auto* r = self.get()) r->LoadFashionContest();
            });
            return;
        }
        PopupContestStartView* popup = nullptr;
        // True skips the CanShow() test, since the player asked for the contest by tapping. The
        // popup pointer is not needed here.
        c->TryShowPopupContestStart(popup, true);
    });
}

// Returns true once the popup's Show has been called; on false, popup is null and nothing was
// opened.
bool RoomController::TryShowPopupContestStart(PopupContestStartView*& popup, bool isForce) {
    popup = nullptr;
    if (!PopupContestStartView::CanShow() && !isForce) return false;
    popup = PlacedPopup<PopupContestStartView>();
    if (!popup) return false;
    Ref<RoomController> self(this);
    popup->Show([self](bool yes) {
        auto* c = self.get();
        if (!c || !yes) return;
        c->ValidateNickname([] {
            AppData* app = AppData::Instance();
            // Set before the branch below, so both ways into the contest start with the flag on
            // and zero passed to LikesForLook.
            app->IsContestSequence = true;
            app->LikesForLook(0);
            const bool walked = PrefsData::IsAlive() && PrefsData::Instance()->ContestSequence().IsComplete;
            // The first run goes to ContestFirstStart when one is set; with the sequence complete,
            // or no such function, the wardrobe scene loads directly.
            if (!walked && ContestFirstStart) return ContestFirstStart();
            if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadScene(SceneType::Wardrobe, 0, ActionAfterLoadSceneType::None);
        });
    });
    return true;
}

// False means next was not registered, so the caller must carry on the chain itself. On true, next
// hangs on the popup's close button; a yes goes through the nickname check instead.
bool RoomController::ShowContestInvitation(std::function<void()> next) {
    PopupContestStartView* popup = nullptr;
    if (!TryShowPopupContestStart(popup, false)) return false;
    PopupContestStartView::OnBtnCloseClicked.AddListener(std::move(next), true);
    return true;
}

// Runs onSuccess once a nickname is known: at once if AppData has one, else after asking the
// server, else after the player confirms the nickname popup. On a failed request, a missing popup
// or a refusal it is not called at all, so callers must not leave anything waiting on it. The
// callbacks do not use this object, which is why onSuccess has to guard its own references.
void RoomController::ValidateNickname(std::function<void()> onSuccess) {
    AppData* app = AppData::Instance();
    if (!app->PlayerNickName.empty()) {
        if (onSuccess) onSuccess();
        return;
    }
    auto fail = [](const std::string& error) { Engine::Log::Info("error = " + error); };
    Utils::LumoraWebRequest::Instance()->GetSessionId(
        [onSuccess, fail](Utils::SessionIdItem session) {
            Utils::LumoraWebRequest::Instance()->GetUserNickName(
                session.sessionId,
                [onSuccess](Utils::NickNameItem nick) {
                    // An empty name is stored too, which changes nothing for later calls: they ask
                    // the server again.
                    AppData::Instance()->PlayerNickName = nick.nickname;
                    if (!nick.nickname.empty()) {
                        if (onSuccess) onSuccess();
                        return;
                    }
                    auto* popups = PopupManager::Existing();
                    auto* popup = popups ? popups->GetRegisteredPopup<PopupNickNameView>() : nullptr;
                    if (!popup) return;
                    popup->Show("", false, [onSuccess](bool ok) {
                        if (ok && onSuccess) onSuccess();
                    });
                },
                fail);
        },
        fail);
}

void RoomController::LoadFashionContest() {
    if (SceneLoader::IsAlive())
        SceneLoader::Instance()->LoadScene(SceneType::FashionContest, 0, ActionAfterLoadSceneType::None);
}

}  // namespace Project::App
