/*
 * Declares the lobby as a view that holds references to widgets, a controller that works on those
 * widgets, and a network component that receives the service's callbacks. The component reaches
 * the screen through its LobbyController reference, so the controller itself needs no knowledge of
 * the callbacks. The scene builder at the end is registered by RegisterMultiplayer under the name
 * MultiplayerLobby.
 */
#pragma once
// The multiplayer lobby scene: it connects, joins the lobby and at once
// starts the shared room in multiplayer mode; the player never waits here.
#include <optional>
#include <string>

#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/net/NetworkClient.h"

namespace Engine {
class Button;
class GameObject;
class InputField;
class Scene;
class Text;
}  // namespace Engine

namespace Project::App {

class MultiplayerLobbyView : public UIView {
public:
    Engine::Ref<Engine::Text> PlayerName;
    Engine::Ref<Engine::InputField> ChatInputField;
    Engine::Ref<Engine::Text> LogItem;
    Engine::Ref<Engine::GameObject> Content;
    Engine::Ref<Engine::Button> StartButton, ChatButton;
    Engine::Ref<Engine::GameObject> LobbyInfo;
    Engine::Ref<Engine::Text> RoomCount, PlayersCount;
};

class MultiplayerLobbyController : public UIController<MultiplayerLobbyView> {
public:
    void OnBtnBack();
    void OnBtnChat();
    void OnBtnStart();
    // Without a colour the argument is std::nullopt, so the body can tell "none given" from a
    // chosen colour, black included.
    void Log(const std::string& text, std::optional<Engine::Color> color = std::nullopt);
    void SetStartButton(bool state);
    void SetUseChat(bool state);
    void SetPlayerName(const std::string& name);
    void SetLobbyStatistics(const Engine::Net::LobbyStatistics& info);

protected:
    // Runs at each enabling of the screen, so a start button state left from an earlier visit does
    // not carry over.
    void _OnEnable() override { SetStartButton(false); }
};

class MultiplayerLobbyNet : public Engine::Component, public Engine::Net::NetworkCallbacks {
public:
    Engine::Ref<MultiplayerLobbyController> LobbyController;

    void OnConnectedToMaster() override;
    void OnJoinedLobby() override;
    void OnLobbyStatisticsUpdate(const std::vector<Engine::Net::LobbyStatistics>& list) override;
    void OnDisconnected(Engine::Net::DisconnectCause cause) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool registered_ = false;
};

void BuildMultiplayerLobbyScene(Engine::Scene& scene);

}  // namespace Project::App
