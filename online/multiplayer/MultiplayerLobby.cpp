/*
 * Runs the lobby screen that a player passes through on the way to a multiplayer room.
 * BuildMultiplayerLobbyScene puts the view, the controller and the network listener on one root
 * object. The listener's Start connects, or joins the lobby at once if a connection exists; after
 * the join it logs a line and calls the controller's OnBtnStart, so the room loads without a
 * press. Controller and listener share the connection in NetworkClient::Default(), and both skip
 * screen updates when a reference is empty.
 */
#include "online/multiplayer/MultiplayerLobby.h"

#include "core/AppData.h"
#include "core/Localization.h"
#include "core/SceneLoader.h"
#include "core/SoundButton.h"
#include "core/menus/MenuUi.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Project::App {

using Engine::GameObject;
using Engine::Net::NetworkClient;

void MultiplayerLobbyController::OnBtnBack() {
    // Leaves the lobby but asks for no disconnect. Start handles a later visit that finds the
    // connection still open.
    NetworkClient::Default().LeaveLobby();
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadOldScene();
}

void MultiplayerLobbyController::OnBtnChat() {
    MultiplayerLobbyView* view = View();
    if (!view || !view->ChatInputField) return;
    std::string text = view->ChatInputField->text();
    if (text.empty()) return;
    // Nobody else is here: the line stays on this screen.
    Log(text);
    view->ChatInputField->set_text("");
}

// The text goes to the engine's log before the view is tested, so it is kept even when there is no
// screen to show it on. The copied line stays hidden until its text, colour and place are set.
void MultiplayerLobbyController::Log(const std::string& text, std::optional<Engine::Color> color) {
    Engine::Log::Info(text);
    MultiplayerLobbyView* view = View();
    if (!view || !view->LogItem || !view->Content) return;
    GameObject* copy = GameObject::Instantiate(view->LogItem->gameObject(), view->Content.get());
    if (!copy) return;
    auto* line = copy->GetComponent<Engine::Text>();
    if (line) {
        line->text = text;
        // Without a colour the line keeps the one copied from LogItem.
        if (color) line->color = *color;
    }
    if (auto* rt = copy->GetComponent<Engine::RectTransform>())
        rt->anchoredPosition = {0, 120 - 40.0f * static_cast<float>(view->Content->transform().childCount() - 1)};
    copy->SetActive(true);
}

// Reached from the button and from OnJoinedLobby. The button is switched off before loading, so
// that a second press cannot start the load again.
void MultiplayerLobbyController::OnBtnStart() {
    NetworkClient::Default().LeaveLobby();
    SetStartButton(false);
    // Set before LoadRoom, so that the mode is already in place when the room starts to load.
    AppData::Instance()->RoomMode = RoomModeType::Multiplayer;
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadRoom();
}

void MultiplayerLobbyController::SetStartButton(bool state) {
    if (MultiplayerLobbyView* view = View(); view && view->StartButton) view->StartButton->interactable = state;
}

// Affects the send button alone; the input field is left as it is.
void MultiplayerLobbyController::SetUseChat(bool state) {
    if (MultiplayerLobbyView* view = View(); view && view->ChatButton) view->ChatButton->interactable = state;
}

void MultiplayerLobbyController::SetPlayerName(const std::string& name) {
    if (MultiplayerLobbyView* view = View(); view && view->PlayerName) view->PlayerName->text = name;
}

void MultiplayerLobbyController::SetLobbyStatistics(const Engine::Net::LobbyStatistics& info) {
    MultiplayerLobbyView* view = View();
    if (!view) return;
    // The panel is built hidden with "0" in both counts, so those zeros are not shown as real
    // numbers before the first statistics arrive.
    if (view->LobbyInfo) view->LobbyInfo->SetActive(true);
    if (view->PlayersCount) view->PlayersCount->text = std::to_string(info.PlayerCount);
    if (view->RoomCount) view->RoomCount->text = std::to_string(info.RoomCount);
}

// Registers for callbacks before it connects or joins, so that no reply can come before there is a
// listener. The nickname is also set first, because OnJoinedLobby reads it back from the client.
void MultiplayerLobbyNet::Start() {
    auto& net = NetworkClient::Default();
    net.AddCallbackTarget(this);
    registered_ = true;
    const std::string nick = AppData::Instance()->PlayerNickName;
    if (auto* c = LobbyController.get()) c->SetPlayerName(nick);
    net.NickName = nick;
    // With a connection already open there is no need to wait for OnConnectedToMaster, so the
    // lobby is joined directly.
    if (net.IsConnected()) {
        net.JoinLobby();
        return;
    }
    net.GameVersion = Engine::Application::version();
    net.KeepAliveInBackground = 300;
    net.ConnectUsingSettings();
}

void MultiplayerLobbyNet::OnDestroy() {
    // The client was given this object's address, which must not stay there after destruction. The
    // flag covers an object destroyed before its Start ran, and a second call does nothing.
    if (registered_) NetworkClient::Default().RemoveCallbackTarget(this);
    registered_ = false;
}

void MultiplayerLobbyNet::OnConnectedToMaster() { NetworkClient::Default().JoinLobby(); }

// The start button is switched on and then off again by OnBtnStart within the same call. Without a
// controller the method returns early, and the player stays in the lobby.
void MultiplayerLobbyNet::OnJoinedLobby() {
    MultiplayerLobbyController* c = LobbyController.get();
    if (!c) return;
    c->Log("Player " + NetworkClient::Default().NickName + " connect to lobby", Engine::Color(0, 0, 1, 1));
    c->SetUseChat(true);
    c->SetStartButton(true);
    c->OnBtnStart();
}

void MultiplayerLobbyNet::OnLobbyStatisticsUpdate(const std::vector<Engine::Net::LobbyStatistics>& list) {
    // Calling front on an empty vector is undefined, so this test has to stay. Further entries in
    // the list are not shown.
    if (list.empty()) return;
    if (auto* c = LobbyController.get()) c->SetLobbyStatistics(list.front());
}

// The cause is ignored, so every kind of disconnect gives the same line, and no new connection is
// tried from here.
void MultiplayerLobbyNet::OnDisconnected(Engine::Net::DisconnectCause) {
    // The rooms cannot be reached: say so kindly; the back button stays.
    if (auto* c = LobbyController.get())
        c->Log(Localization::GetValue("mp_lobby_offline", "mp_lobby_offline"), Engine::Color(0.8f, 0.25f, 0.4f, 1));
}

void BuildMultiplayerLobbyScene(Engine::Scene&) {
    using namespace MenuUi;
    GameObject::Create("MultiplayerLobby");
    GameObject* canvas = MakeCanvas("LobbyCanvas", 0);
    MakeBackdrop(canvas);
    GameObject* root = FullNode("Lobby", canvas);
    auto* view = root->AddComponent<MultiplayerLobbyView>();
    auto* controller = root->AddComponent<MultiplayerLobbyController>();
    controller->_view = Engine::Ref<MultiplayerLobbyView>(view);
    Engine::Ref<MultiplayerLobbyController> self(controller);
    // Wraps a controller method as a click handler. The reference is captured by value because the
    // handler outlives this function, and it is tested at each click in case the controller is
    // gone.
    auto call = [self](void (MultiplayerLobbyController::*fn)()) {
        return [self, fn] {
            if (auto* c = self.get()) (c->*fn)();
        };
    };

    LocalizedLabel("Title", root, {0, 270}, {800, 80}, "mp_lobby_title", 50, kSkinInk);
    view->PlayerName = Label("PlayerName", root, {0, 205}, {600, 50}, "", 32, kSkinInk);
    Engine::Image* card = Box("LogCard", root, {0, -10}, {760, 330}, Engine::Color(1, 1, 1, 0.85f));
    ApplySkin(card, "Card");
    // 720 by 300 inside a card of 760 by 330 leaves a margin of 20 at the sides and 15 above and
    // below.
    GameObject* content = Node("Content", card->gameObject(), {0, 0}, {720, 300});
    view->Content = content;
    // Built by a builder, so that each line copied from it is made the same way.
    GameObject* item = GameObject::Build("LogItem", [](GameObject& go) {
        Engine::EnsureRectTransform(&go)->sizeDelta = {700, 36};
        auto* text = go.AddComponent<Engine::Text>();
        text->fontSize = 24;
        text->color = kSkinInk;
        text->alignment = Engine::TextAnchor::MiddleCenter;
        text->raycastTarget = false;
    }, root);
    // The pattern stays hidden, and Log switches on its copies. Its parent is the root and not
    // Content, so it does not count as a child there and the first line lands at the top place.
    item->SetActive(false);
    view->LogItem = item->GetComponent<Engine::Text>();

    GameObject* info = Node("LobbyInfo", root, {430, 205}, {300, 50});
    LocalizedLabel("RoomsLabel", info, {-80, 0}, {120, 40}, "mp_rooms", 22, kSkinInk);
    view->RoomCount = Label("RoomCount", info, {-10, 0}, {50, 40}, "0", 24, kSkinInk);
    LocalizedLabel("PlayersLabel", info, {70, 0}, {120, 40}, "mp_players", 22, kSkinInk);
    view->PlayersCount = Label("PlayersCount", info, {140, 0}, {50, 40}, "0", 24, kSkinInk);
    info->SetActive(false);
    view->LobbyInfo = info;

    GameObject* field = Node("ChatInputField", root, {-90, -225}, {520, 60});
    auto* fieldImage = field->AddComponent<Engine::Image>();
    fieldImage->color = Engine::Color::White();
    ApplySkin(fieldImage, "Card");
    auto* input = field->AddComponent<Engine::InputField>();
    input->textComponent = Label("Text", field, {0, 0}, {490, 50}, "", 24, kSkinInk);
    input->characterLimit = 120;
    view->ChatInputField = input;
    view->ChatButton = MakeButton("BtnChat", root, {250, -225}, {140, 60}, kAccent, "mp_send",
                                  call(&MultiplayerLobbyController::OnBtnChat));
    // Chat stays off until OnJoinedLobby switches it on. The start button is not switched off
    // here.
    view->ChatButton->interactable = false;
    view->StartButton = MakeButton("BtnStart", root, {0, -305}, {260, 70}, kGreen, "mp_start",
                                   call(&MultiplayerLobbyController::OnBtnStart));
    MakeButton("BtnBack", root, {-540, 300}, {180, 70}, kButton, "menu_back", call(&MultiplayerLobbyController::OnBtnBack));
    // The pointers are used without a test, so both buttons have to be made before this loop. The
    // back button gets no SoundButton here.
    for (auto* b : {view->ChatButton.get(), view->StartButton.get()}) b->gameObject()->AddComponent<SoundButton>();

    auto* net = root->AddComponent<MultiplayerLobbyNet>();
    // Without this reference the listener would still connect, but it would show nothing and never
    // go on to the room.
    net->LobbyController = self;
}

}  // namespace Project::App
