#include "online/OnlineScenes.h"

#include "character/WardrobeSkinsController.h"
#include "engine/Find.h"
#include "engine/Runtime.h"
#include "core/popups/PopupManager.h"
#include "online/ContestStateManager.h"
#include "online/PopupNickNameView.h"
#include "online/contest/ContestPopups.h"
#include "online/contest/ContestScene.h"
#include "online/multiplayer/MultiplayerScenes.h"
#include "world/RoomController.h"
#include "world/WispcallController.h"

namespace Project::App {

namespace {
template <class T>
T* Registered() {
    return PopupManager::IsAlive() ? PopupManager::Instance()->GetRegisteredPopup<T>() : nullptr;
}
}  // namespace

void RegisterOnlineScenes() {
    Engine::Runtime::AddBeforeFirstSceneLoad([] { ContestStateManager::Init(); });
    Engine::Runtime::AddAfterFirstSceneLoad([] { ContestSequenceValidator::Init(); });
    RegisterContestScenes();
    RegisterMultiplayer();
    // The phone's nickname button: the popup with the current name and its No button.
    WispcallController::ShowNickNamePopup = [](const std::string& nick) {
        if (auto* popup = Registered<PopupNickNameView>()) popup->Show(nick, true, nullptr);
    };
    // The walking tutorial ends on the screen that points at the contest.
    WispcallController::ShowTutorScreenBlackout = [](bool hasContest) {
        auto* popup = PlacedPopup<PopupTutorScreenBlackoutView>();
        if (!popup) return false;
        // Its highlighted button is the room's contest button.
        popup->onContestButton = [] {
            if (auto* room = Engine::FindObjectOfType<RoomController>()) room->OnBtnFashionContest();
        };
        popup->Show(hasContest);
        return true;
    };
    WardrobeSkinsController::ShowContestItemLock = [](bool isWait) {
        if (auto* popup = PlacedPopup<PopupContestItemLockView>()) popup->Show(isWait);
    };
}

}  // namespace Project::App
