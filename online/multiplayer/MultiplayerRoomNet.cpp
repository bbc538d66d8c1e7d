/*
 * Links a room scene to the network room: local gestures and chat lines go out as events and are
 * shown here at once, while those of other players come in through OnEvent. Callbacks arrive
 * between Awake and OnDestroy, which register and unregister the component. The roomController
 * reference is tested at each use, because it is set after creation and the room may already be
 * gone. When joining fails a room is created, and when that fails too, or the connection drops,
 * ReturnToOwnRoom takes the player back.
 */
#include "online/multiplayer/MultiplayerRoomNet.h"

#include "core/AppData.h"
#include "core/Localization.h"
#include "core/SceneLoader.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupManager.h"
#include "engine/Application.h"
#include <memory>
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/ui/InputField.h"
#include "world/RoomController.h"

namespace Project::App {

using Engine::NetworkValue;
using Engine::Net::NetworkClient;

namespace {
NetworkClient& Net() { return NetworkClient::Default(); }
}  // namespace

void MultiplayerRoomNet::Awake() {
    Net().AddCallbackTarget(this);
    registered_ = true;
}

void MultiplayerRoomNet::OnDestroy() {
    // Unregistering comes before LeaveRoom, so callbacks caused by leaving do not reach a
    // component that is being destroyed.
    if (registered_) Net().RemoveCallbackTarget(this);
    registered_ = false;
    // Leaving the room scene leaves the network room.
    if (Net().InRoom() || Net().IsJoining()) Net().LeaveRoom();
}

// The number is set before the trigger, so the transition that the trigger starts sees the new
// ActionID. The extra Update lets the animator take it up at once.
void MultiplayerRoomNet::PlayAnimation(Engine::Animator* animator, int actionID) {
    if (!animator) return;
    animator->SetInteger("ActionID", actionID);
    animator->SetTrigger("UseAction");
    animator->Update(Engine::Time::deltaTime());
}

void MultiplayerRoomNet::OnSendAnimEvent(int actionID) {
    RoomController* room = roomController.get();
    Engine::GameObject* fairy = room ? room->GetCharacter() : nullptr;
    if (!fairy) return;
    auto* view = fairy->GetComponent<Engine::Net::NetworkView>();
    if (!view) return;
    // The order is the wire format: OnEvent reads the action at index 0 and the view at index 1.
    // Both sides must change together.
    Net().RaiseEvent(animEventCode, {NetworkValue(actionID), NetworkValue(view->ViewID)});
    // Played directly, because OnEvent drops events that come from the local player.
    PlayAnimation(fairy->GetComponentInChildren<Engine::Animator>(), actionID);
}

void MultiplayerRoomNet::OnSendChatEvent(const std::string& typed) {
    // A copy: the text may be the input's own, which is cleared below.
    const std::string chatText = typed;
    // An empty line stops here, before the input is touched and before anything is sent.
    if (chatText.empty()) return;
    RoomController* room = roomController.get();
    if (room && room->View() && room->View()->ChatInput) room->View()->ChatInput->set_text("");
    const std::string nick = AppData::Instance()->PlayerNickName;
    // Text first, nickname second, as OnEvent reads them back.
    Net().RaiseEvent(chatEventCode, {NetworkValue(chatText), NetworkValue(nick)});
    ShowChatMessage(nick, chatText, true);
}

void MultiplayerRoomNet::ShowChatMessage(const std::string& playerNick, const std::string& text, bool isMine) {
    if (RoomController* room = roomController.get()) room->ShowChatMessage(playerNick, text, isMine);
}

void MultiplayerRoomNet::OnEvent(uint8_t code, const NetworkValue& content, int sender) {
    // Nobody's (-1), or her own coming back: both were handled already, or never are.
    const Engine::Net::Player* local = Net().LocalPlayer();
    if (sender == -1 || (local && sender == local->ActorNumber)) return;
    // Other codes are dropped before the payload is looked at, so they cause no error in the log.
    if (code != animEventCode && code != chatEventCode) return;
    const NetworkValue::Array* data = content.Get<NetworkValue::Array>();
    if (!data) {
        Engine::Log::Error("MultiplayerRoomNet: invalid cast of event " + std::to_string(code) + "'s payload");
        return;
    }
    if (code == animEventCode) {
        // A missing element and one of the wrong type both end as a null pointer, so the one test
        // below covers the two cases. Elements beyond the second are ignored.
        const int* actionID = data->size() > 0 ? (*data)[0].Get<int>() : nullptr;
        const int* viewID = data->size() > 1 ? (*data)[1].Get<int>() : nullptr;
        if (!actionID || !viewID) {
            Engine::Log::Error("MultiplayerRoomNet: invalid cast of a gesture");
            return;
        }
        // Only the sender's own fairy may be moved by her gesture.
        Engine::Net::NetworkView* view = Net().GetView(*viewID);
        // For example, a gesture from actor 3 that names a view owned by actor 2 is dropped
        // without a log line.
        if (!view || view->OwnerActorNr != sender) return;
        PlayAnimation(view->gameObject()->GetComponentInChildren<Engine::Animator>(), *actionID);
        return;
    }
    const std::string* text = data->size() > 0 ? (*data)[0].Get<std::string>() : nullptr;
    const std::string* nick = data->size() > 1 ? (*data)[1].Get<std::string>() : nullptr;
    if (!text || !nick) {
        Engine::Log::Error("MultiplayerRoomNet: invalid cast of a chat line");
        return;
    }
    ShowChatMessage(*nick, *text, false);
}

void MultiplayerRoomNet::OnPlayerEnteredRoom(const Engine::Net::Player&) {
    if (RoomController* room = roomController.get()) room->UpdatePlayerList();
}

void MultiplayerRoomNet::OnPlayerLeftRoom(const Engine::Net::Player& player) {
    if (RoomController* room = roomController.get()) {
        room->UpdatePlayerList();
        // The list is refreshed in either case; the nickname entry is keyed by user id, so without
        // an id there is nothing to look up.
        if (!player.UserId.empty()) room->RemovePlayerFromNickNamesList(player.UserId);
    }
}

// The name depends on the version alone: with version 2.1 it is "Room 2.1", so clients of one
// version that end up here ask for the same room.
void MultiplayerRoomNet::OnJoinRoomFailed(const std::string&) {
    if (RoomController* room = roomController.get()) room->CreateRoom("Room " + Engine::Application::version());
}

void MultiplayerRoomNet::OnJoinRandomFailed(const std::string&) {
    if (RoomController* room = roomController.get()) room->CreateRoom("");
}

void MultiplayerRoomNet::OnCreateRoomFailed(const std::string& why) {
    // No room at all: the player goes back to her own.
    Engine::Log::Warning("MultiplayerRoomNet: no room could be made: " + why);
    ReturnToOwnRoom("mp_error_no_room");
}

void MultiplayerRoomNet::OnJoinedRoom() {
    for (auto& [key, value] : Net().RoomProperties()) Engine::Log::Info(key + " = " + value);
    if (RoomController* room = roomController.get()) room->SetCameraActive();
}

void MultiplayerRoomNet::OnDisconnected(Engine::Net::DisconnectCause) { ReturnToOwnRoom("mp_error_lost"); }

// Does nothing outside multiplayer mode. Since the mode is set to Default on the way, a later
// call, such as a disconnect after the background timer, returns at the first test and does not
// load the room twice.
void MultiplayerRoomNet::ReturnToOwnRoom(const char* messageKey) {
    if (!AppData::IsAlive() || AppData::Instance()->RoomMode != RoomModeType::Multiplayer) return;
    Net().LeaveRoom();
    AppData::Instance()->RoomMode = RoomModeType::Default;
    if (!SceneLoader::IsAlive()) return;
    SceneLoader* loader = SceneLoader::Instance();
    if (messageKey) {
        // Told in her own room, once its loading screen has gone.
        std::string key = messageKey;
        // Add returns the handle only after the lambda has been built, so the lambda holds a
        // shared box that is filled afterwards. With it the listener can remove itself and show
        // its message once. It captures no this, since the component goes away with the scene.
        auto id = std::make_shared<int>(0);
        *id = loader->OnClose.Add([key, id] {
            if (SceneLoader::IsAlive()) SceneLoader::Instance()->OnClose.Remove(*id);
            if (!PopupManager::IsAlive()) return;
            if (auto* popup = PopupManager::Instance()->GetRegisteredPopup<PopupDefaultView>())
                popup->Show(Localization::GetValue("mp_error_title", "mp_error_title"), Localization::GetValue(key, key),
                            false, nullptr);
        });
    }
    loader->LoadRoom();
}

void MultiplayerRoomNet::OnApplicationPause(bool paused) {
    if (!Net().InRoom() || !AppData::IsAlive() || AppData::Instance()->RoomMode != RoomModeType::Multiplayer) return;
    if (paused) {
        // A second pause while the timer runs does not start another one. Coming back before it
        // ends stops it, and the next pause counts from zero.
        if (quit_.IsDone()) quit_ = StartCoroutine(QuitAfterPause(Engine::Ref<MultiplayerRoomNet>(this)));
    } else if (!quit_.IsDone()) {
        StopCoroutine(quit_);
        quit_ = {};
    }
}

// Static, with its own copy of the reference, so the coroutine does not depend on this while it
// waits. The reference is tested after the wait, and the null message means no popup is shown.
Engine::Routine MultiplayerRoomNet::QuitAfterPause(Engine::Ref<MultiplayerRoomNet> self) {
    co_await Engine::WaitForSeconds{BackgroundQuitSeconds};
    if (auto* s = self.get()) s->ReturnToOwnRoom(nullptr);
}

}  // namespace Project::App
