#include "online/OnlineScenes.h"

#include "engine/Runtime.h"
#include "core/popups/PopupManager.h"
#include "online/ContestStateManager.h"
#include "online/PopupNickNameView.h"
#include "online/multiplayer/MultiplayerScenes.h"
#include "world/WispcallController.h"

namespace Project::App {

void RegisterOnlineScenes() {
    Engine::Runtime::AddBeforeFirstSceneLoad([] { ContestStateManager::Init(); });
    Engine::Runtime::AddAfterFirstSceneLoad([] { ContestSequenceValidator::Init(); });
    RegisterMultiplayer();
    // The phone's nickname button: the popup with the current name and its No button.
    WispcallController::ShowNickNamePopup = [](const std::string& nick) {
        if (!PopupManager::IsAlive()) return;
        if (auto* popup = PopupManager::Instance()->GetRegisteredPopup<PopupNickNameView>()) popup->Show(nick, true, nullptr);
    };
}

}  // namespace Project::App
