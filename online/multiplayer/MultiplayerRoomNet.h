#pragma once
// The shared room's network callbacks in multiplayer mode: joining (or
// creating) the room, the player list, gestures (event 1) and chat lines
// (event 2), and giving up the room after 10 s in the background or when
// the broker goes away.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/net/NetworkClient.h"

namespace Engine {
class Animator;
}

namespace Project::App {

class RoomController;

class MultiplayerRoomNet : public Engine::Component, public Engine::Net::NetworkCallbacks {
public:
    Engine::Ref<RoomController> roomController;
    uint8_t animEventCode = 1;
    uint8_t chatEventCode = 2;
    static constexpr float BackgroundQuitSeconds = 10;

    void SetActilnIdAnimEvent(int actionID) { OnSendAnimEvent(actionID); }
    void OnSendAnimEvent(int actionID);
    static void PlayAnimation(Engine::Animator* animator, int actionID);
    void OnSendChatEvent(const std::string& chatText);
    void ShowChatMessage(const std::string& playerNick, const std::string& text, bool isMine);
    bool IsQuitPending() const { return !quit_.IsDone(); }

    // Network callbacks.
    void OnEvent(uint8_t code, const Engine::NetworkValue& content, int sender) override;
    void OnPlayerEnteredRoom(const Engine::Net::Player& player) override;
    void OnPlayerLeftRoom(const Engine::Net::Player& player) override;
    void OnJoinRoomFailed(const std::string& why) override;
    void OnJoinRandomFailed(const std::string& why) override;
    void OnCreateRoomFailed(const std::string& why) override;
    void OnJoinedRoom() override;
    void OnDisconnected(Engine::Net::DisconnectCause cause) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    // Back to the player's own room, telling her why when `messageKey` is given.
    void ReturnToOwnRoom(const char* messageKey);
    static Engine::Routine QuitAfterPause(Engine::Ref<MultiplayerRoomNet> self);
    Engine::Coroutine quit_;
    bool registered_ = false;
};

}  // namespace Project::App
