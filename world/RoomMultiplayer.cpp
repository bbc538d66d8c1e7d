// The room in multiplayer mode: joining the network room, the player list,
// the chat with its word filter, the gestures and the way into the lobby.
#include <algorithm>
#include <cctype>

#include "backend/LumoraWebRequest.h"
#include "core/AppData.h"
#include "core/Localization.h"
#include "core/PrefsData.h"
#include "core/SceneLoader.h"
#include "core/SoundButton.h"
#include "core/menus/MenuUi.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/net/NetworkClient.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "world/RoomController.h"
#include "world/SceneCameraMove.h"
#include "world/WorldEffects.h"
#include "world/WorldText.h"
#include "world/WorldUi.h"

namespace Project::App {

using Engine::GameObject;
using Engine::Vector2;

namespace {

// Calls SetActive only on a real change, and accepts null, so callers can pass view references
// that were never filled.
void Shown(GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

// Outside text shown as it stands: the colour tags are the chat's own.
std::string Literal(std::string text) {
    static const std::string end = "</noparse>";
    // The search starts over after each erase, because removing one tag can join the pieces around
    // it into another. From "</nopa</noparse>rse>" the first pass cuts the inner tag and leaves
    // "</noparse>", which the second pass removes. Without this, text could close the wrapper
    // early and have its own tags take effect.
    for (size_t at; (at = text.find(end)) != std::string::npos;) text.erase(at, end.size());
    return "<noparse>" + text + "</noparse>";
}

std::string Format(std::string pattern, const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string key = "{" + std::to_string(i) + "}";
        for (size_t at; (at = pattern.find(key)) != std::string::npos;) pattern.replace(at, key.size(), args[i]);
    }
    return pattern;
}

}  // namespace

// Entries must be in lower case: HasForbiddenWords lowers the message but not the words. Many are
// stems, so one entry also catches longer forms that contain it. This list is used directly when
// there is no view; otherwise the view's own list counts.
std::vector<std::string> RoomView::DefaultChatForbiddenWords() {
    return {"dick",     "whore",       "slut",    "cunt",    "sissy",   "prick",    "cock",   "fuck",
            "bitch",    "shit",        "fcuk",    "бля",     "хуй",     "хуи",      "пизд",   "еби",
            "еба",      "ебу",         "трах",    "шлюх",    "муд",     "putain",   "salope", "merde",
            "cazzo",    "puttana",     "fica",    "donnicciola", "puntura", "fanculo", "cagna", "merda",
            "schwanz",  "hure",        "schlampe", "fotze",  "weichei", "stechen",  "scheiße", "hündin",
            "scheisse", "polla",       "puta",    "coño",    "marica",  "pinchazo", "mierda", "perra"};
}

// Switches the room from single player to multiplayer. Without a view it returns before the hook
// runs, so no callbacks are added and no join is tried.
void RoomController::StartMultiplayer() {
    RoomView* view = View();
    if (!view) return;
    // The multiplayer code adds its network callbacks to the room first.
    if (MultiplayerStart) MultiplayerStart(*this);
    Shown(view->SingleplayerRoot.get(), false);
    Shown(view->MultiplayerRoot.get(), true);
    // This button sits under the single player root, which is already hidden. Switching it off as
    // well keeps it hidden if that root is shown again.
    Shown(view->MultiplayerButton.get(), false);
    auto& net = Engine::Net::NetworkClient::Default();
    // The join asks for the same "version" property that CreateRoom sets, so clients meet others
    // on the same application version. The key must stay the same in both places.
    net.JoinRandomRoom({{"version", Engine::Application::version()}}, MaxMultiPlayers);
    if (auto* last = view->LastChatMessage.get()) last->text = Localization::GetValue("chat_hi", "chat_hi");
    UpdatePlayerList();
}

// Opens a visible, joinable room with the same player limit that StartMultiplayer uses for its
// random join. The version is set as a room property and also listed for the lobby, so that it can
// be matched from outside the room.
void RoomController::CreateRoom(const std::string& name) {
    Engine::Net::RoomOptions options;
    options.IsVisible = true;
    options.IsOpen = true;
    options.PublishUserId = true;
    options.CleanupCacheOnLeave = true;
    options.MaxPlayers = MaxMultiPlayers;
    options.CustomRoomProperties = {{"version", Engine::Application::version()}};
    options.CustomRoomPropertiesForLobby = {"version"};
    Engine::Net::NetworkClient::Default().CreateRoom(name, options);
}

// Turns on the camera rig, which the scene builder leaves inactive, and then refreshes the player
// list.
void RoomController::SetCameraActive() {
    if (RoomView* view = View(); view && view->CameraMove) view->CameraMove->gameObject()->SetActive(true);
    UpdatePlayerList();
}

// Rebuilds both texts from the client's current list instead of tracking joins and leaves, so it
// can be called at any time and any number of times. The count and the names are filled
// independently; a missing label skips just its own part.
void RoomController::UpdatePlayerList() {
    RoomView* view = View();
    if (!view) return;
    const auto& players = Engine::Net::NetworkClient::Default().PlayerList();
    if (auto* count = view->PlayersCount.get()) count->text = std::to_string(players.size());
    if (auto* list = view->PlayersList.get()) {
        std::string text;
        for (auto& p : players) text += p.NickName + "\n";
        list->text = text;
    }
}

// Returns null when there is no view or no camera rig, so callers have to check the result.
GameObject* RoomController::GetCharacter() const {
    RoomView* view = View();
    return view && view->CameraMove ? view->CameraMove->GetCharacter() : nullptr;
}

// A plain substring search on the lowered text, with no regard for word borders: "Peacock" becomes
// "peacock", contains "cock" and counts as a hit. Empty entries are skipped because an empty
// string is found in every text and would hide each message.
bool RoomController::HasForbiddenWords(const std::string& text) const {
    RoomView* view = View();
    const std::vector<std::string> defaults = RoomView::DefaultChatForbiddenWords();
    const auto& words = view ? view->ChatForbiddenWords : defaults;
    const std::string lower = WorldText::Lower(text);
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string& w) { return !w.empty() && lower.find(w) != std::string::npos; });
}

// Builds one line, writes it to the newest-line bar, adds a copy of the matching template to the
// list, then opens the list and scrolls it. The nickname and the message go through Literal, while
// the colour tags are added outside it so that they still work. The bar is updated even if the
// template or the list is missing.
void RoomController::ShowChatMessage(const std::string& playerNick, const std::string& text, bool isMine) {
    RoomView* view = View();
    if (!view) return;
    App::ChatScrollItem* templ = isMine ? view->ChatScrollMyItem.get() : view->ChatScrollItem.get();
    const std::string nick = Literal(WorldText::Clip(playerNick, 24));
    std::string prefix = isMine ? Format("<color=#ff8cc0>{0} : ({1})</color> ",
                                         {nick, Localization::GetValue("txt_you", "txt_you")})
                                : Format("<color=#b6a3ff>{0} : </color>", {nick});
    // One hit replaces the entire message with "***", not just the word. The check reads the full
    // text before clipping, so a word beyond the cut still counts.
    std::string line = prefix + (HasForbiddenWords(text) ? "***" : Literal(WorldText::Clip(text, MaxChatCharacters)));
    if (auto* last = view->LastChatMessage.get()) last->text = line;
    if (templ && view->ChatScrollContent) {
        // The new line is a child of the list from here on, which the index below relies on.
        GameObject* copy = GameObject::Instantiate(templ->gameObject(), view->ChatScrollContent->gameObject());
        auto* item = copy ? copy->GetComponent<App::ChatScrollItem>() : nullptr;
        if (item && item->Text) item->Text->text = line;
        if (copy) {
            // Lines stack downwards from the top of the list.
            auto* content = view->ChatScrollContent.get();
            auto* rt = copy->GetComponent<Engine::RectTransform>();
            float lineHeight = rt ? rt->sizeDelta.y : 40;
            int index = content->gameObject()->transform().childCount() - 1;
            if (rt) rt->anchoredPosition = {0, -lineHeight * static_cast<float>(index)};
            content->sizeDelta = {content->sizeDelta.x, lineHeight * static_cast<float>(index + 1)};
            // The templates are inactive and so are their copies; without this the line would stay
            // hidden.
            copy->SetActive(true);
        }
    }
    OnChatShowHide(true);
    // The list is opened first and scrolled a moment later, by a routine that gets a Ref because
    // it outlives this call.
    StartCoroutine(ScrollChatToEnd(Engine::Ref<RoomController>(this)));
}

// Waits briefly, then looks everything up afresh, since the controller, the view or the list may
// have gone during the wait. It takes a Ref and not this for that reason.
Engine::Routine RoomController::ScrollChatToEnd(Engine::Ref<RoomController> self) {
    co_await Engine::WaitForSeconds{0.1f};
    RoomController* c = self.get();
    RoomView* view = c ? c->View() : nullptr;
    auto* content = view ? view->ChatScrollContent.get() : nullptr;
    if (!content) co_return;
    float height = content->sizeDelta.y;
    auto* viewport = content->gameObject()->parent() ? content->gameObject()->parent()->GetComponent<Engine::RectTransform>()
                                                     : nullptr;
    // The newest line at the bottom of the list's window.
    float shown = viewport ? viewport->sizeDelta.y : 0;
    // The content hangs from its top edge, so a positive y moves it up. With a window 130 high,
    // five lines of 36 make 180 and the target is 50, which puts the last line at the bottom.
    // Three lines make 108, less than the window, and the max keeps them at 0.
    float target = std::max(0.0f, height - shown);
    if (height > 0 && content->anchoredPosition.y != target) content->anchoredPosition = {0, target};
}

void RoomController::OnChatShowHide(bool state) {
    RoomView* view = View();
    if (view && view->ChatScroll && view->ChatScroll->activeSelf() != state) view->ChatScroll->SetActive(state);
}

// Runs on each change of the input text. The focus test means that a change made by code, with the
// field not in use, doesn't open the list.
void RoomController::UpdateChatInput() {
    RoomView* view = View();
    if (view && view->ChatInput && view->ChatInput->isFocused()) OnChatShowHide(true);
}

void RoomController::OnChatShow() { OnChatShowHide(true); }
void RoomController::OnChatHide() { OnChatShowHide(false); }

// Toggles from the current state, so the same button opens and closes the row.
void RoomController::ShowHideTauntsWheel() {
    RoomView* view = View();
    if (!view || !view->TauntsWheel) return;
    view->TauntsWheel->SetActive(!view->TauntsWheel->activeInHierarchy());
}

void RoomController::LoadMultiplayer() {
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadScene("MultiplayerLobby", 0);
}

// Gets the result of the nickname popup: true goes on to the lobby, false stays in the room.
void RoomController::PopupNickNameMultiClose(bool state) {
    if (state) LoadMultiplayer();
}

// The way into the lobby needs a finished tutorial and a nickname. A nickname already in AppData
// leads straight there. Otherwise a session id is requested, then the nickname for that session,
// and if that is empty too the player is asked through the popup. A failed request is logged and
// the player stays in the room. Each step is a callback that may run after the room has closed,
// hence the Ref.
void RoomController::LoadMultiplayerLobby() {
    auto* tutorial = PrefsData::IsAlive() ? &PrefsData::Instance()->Tutorial() : nullptr;
    if (!tutorial || !tutorial->IsTutorEnded) return;
    if (!AppData::Instance()->PlayerNickName.empty()) {
        LoadMultiplayer();
        return;
    }
    if (!Utils::LumoraWebRequest::IsAlive()) return;
    Engine::Ref<RoomController> self(this);
    auto fail = [](const std::string& error) { Engine::Log::Info("error = " + error); };
    Utils::LumoraWebRequest::Instance()->GetSessionId(
        [self, fail](Utils::SessionIdItem session) {
            // Checked a second time because the request object may have been destroyed while the
            // first answer was on its way.
            if (!Utils::LumoraWebRequest::IsAlive()) return;
            Utils::LumoraWebRequest::Instance()->GetUserNickName(
                session.sessionId,
                [self](Utils::NickNameItem item) {
                    // Stored before the controller is checked, so the nickname is kept for the
                    // next try even if the room is gone by now.
                    AppData::Instance()->PlayerNickName = item.nickname;
                    RoomController* c = self.get();
                    if (!c) return;
                    if (!item.nickname.empty()) {
                        c->LoadMultiplayer();
                        return;
                    }
                    if (ShowNickNamePopup)
                        ShowNickNamePopup("", false, [self](bool state) {
                            if (auto* r = self.get()) r->PopupNickNameMultiClose(state);
                        });
                },
                fail);
        },
        fail);
}

// Creates the multiplayer controls and writes references to them into the view, which the methods
// above read. SingleplayerRoot must be set beforehand, or the lobby button is left out. The root
// built here ends up hidden, and StartMultiplayer shows it. The lambdas capture a Ref to the
// controller and check it at each event.
void RoomController::BuildMultiplayerUi(GameObject* canvas, RoomController* controller, RoomView* view) {
    using namespace MenuUi;
    Engine::Ref<RoomController> self(controller);

    // The lobby button of the normal room, with the room's other buttons on the right.
    if (GameObject* single = view->SingleplayerRoot.get()) {
        Engine::Button* lobby = MakeButton("BtnMultiplayer", single, {545, -55}, {170, 70},
                                           Engine::Color(0.4f, 0.75f, 0.9f, 1), "room_multiplayer");
        WorldUi::OnTap(lobby, controller, &RoomController::LoadMultiplayerLobby);
        lobby->gameObject()->AddComponent<SoundButton>();
        view->MultiplayerButton = lobby->gameObject();
    }

    GameObject* multi = FullNode("Multiplayer", canvas);
    view->MultiplayerRoot = multi;
    Engine::Button* back = MakeButton("BtnBack", multi, {-545, 215}, {170, 70}, kButton, "room_back");
    back->onClick.Add([self] {
        if (auto* c = self.get()) c->OnBtnBack(false);
    });
    back->gameObject()->AddComponent<SoundButton>();

    // Who is here: the count and one nickname a line.
    Engine::Image* players = Box("Players", multi, {510, 190}, {240, 170}, Engine::Color(1, 1, 1, 0.85f));
    ApplySkin(players, "Card");
    players->raycastTarget = false;
    LocalizedLabel("PlayersTitle", players->gameObject(), {-22, 58}, {170, 40}, "mp_players", 24, kSkinInk);
    Engine::Text* count = Label("PlayersCount", players->gameObject(), {82, 58}, {50, 40}, "0", 26, kSkinInk);
    view->PlayersCount = count;
    Engine::Text* list = Label("PlayersList", players->gameObject(), {0, -22}, {210, 110}, "", 22, kSkinInk);
    list->alignment = Engine::TextAnchor::UpperCenter;
    view->PlayersList = list;

    // Gestures: a button that opens a row of three.
    Engine::Button* taunts = MakeButton("BtnTaunts", multi, {-545, 125}, {170, 70}, kAccent, "mp_gestures");
    WorldUi::OnTap(taunts, controller, &RoomController::ShowHideTauntsWheel);
    taunts->gameObject()->AddComponent<SoundButton>();
    GameObject* wheel = Node("TauntsWheel", multi, {-270, 125}, {360, 80});
    const std::pair<int, const char*> gestures[] = {{1, "mp_gesture_wave"}, {2, "mp_gesture_nails"}, {3, "mp_gesture_kiss"}};
    // Buttons 112 wide at x = -120, 0 and 120 leave gaps of 8 and span -176 to 176, inside the 360
    // of the row. A fourth gesture needs a wider row and a new start.
    float x = -120;
    for (auto [id, key] : gestures) {
        Engine::Button* g = MakeButton(key, wheel, {x, 0}, {112, 64}, Engine::Color(1, 0.6f, 0.8f, 1), key);
        // A plain copy for the lambda to capture, since id is a structured binding and those can't
        // be captured before C++20. OnGesture is tested at the tap, so the hook may be set after
        // the UI is built.
        int actionId = id;
        g->onClick.Add([actionId] {
            if (OnGesture) OnGesture(actionId);
        });
        g->gameObject()->AddComponent<SoundButton>();
        x += 120;
    }
    wheel->SetActive(false);
    view->TauntsWheel = wheel;

    // The chat: the list of lines, the newest line, and the input with its send button.
    Engine::Image* scroll = Box("ChatScroll", multi, {0, 180}, {620, 150}, Engine::Color(1, 1, 1, 0.7f));
    ApplySkin(scroll, "Card");
    scroll->raycastTarget = false;
    GameObject* viewport = Node("Viewport", scroll->gameObject(), {0, 0}, {600, 130});
    viewport->AddComponent<Engine::RectMask2D>();
    GameObject* content = Node("Content", viewport, {0, 0}, {600, 0});
    auto* contentRt = content->GetComponent<Engine::RectTransform>();
    // Anchors and pivot at the top centre let the content grow downwards as its height rises. The
    // line positions in ShowChatMessage and the scroll target in ScrollChatToEnd both count from
    // this edge.
    contentRt->anchorMin = {0.5f, 1};
    contentRt->anchorMax = {0.5f, 1};
    contentRt->pivot = {0.5f, 1};
    contentRt->anchoredPosition = {0, 0};
    view->ChatScrollContent = contentRt;
    // The templates live beside the viewport, not inside the content, because ShowChatMessage
    // takes a line's index from the content's child count.
    GameObject* templates = Node("Templates", scroll->gameObject(), {0, 0}, {600, 40});
    // Line templates are built by a builder, so that each copy is made the same way.
    auto lineTemplate = [&](const char* name) {
        GameObject* line = GameObject::Build(name, [](GameObject& go) {
            auto* rt = Engine::EnsureRectTransform(&go);
            rt->anchorMin = rt->anchorMax = {0.5f, 1};
            rt->pivot = {0.5f, 1};
            rt->sizeDelta = {600, 36};
            Engine::Text* t = Label("Text", &go, {0, 0}, {600, 36}, "", 22, kSkinInk);
            t->richText = true;
            t->raycastTarget = false;
            go.AddComponent<App::ChatScrollItem>()->Text = t;
        }, templates);
        line->SetActive(false);
        return line->GetComponent<App::ChatScrollItem>();
    };
    view->ChatScrollItem = lineTemplate("ChatScrollItem");
    view->ChatScrollMyItem = lineTemplate("ChatScrollMyItem");
    scroll->gameObject()->SetActive(false);
    view->ChatScroll = scroll->gameObject();

    Engine::Image* lastBar = Box("LastChat", multi, {-30, -195}, {640, 48}, Engine::Color(1, 1, 1, 0.9f));
    ApplySkin(lastBar, "Card");
    Engine::Text* last = Label("LastChatMessage", lastBar->gameObject(), {0, 0}, {610, 40}, "", 22, kSkinInk);
    // Needed for the colour and noparse tags that ShowChatMessage puts around each line.
    last->richText = true;
    last->bestFit = true;
    last->bestFitMinSize = 16;
    view->LastChatMessage = last;
    // A tap on the newest line opens or closes the list, with the usual click.
    auto* lastButton = lastBar->gameObject()->AddComponent<Engine::Button>();
    lastBar->gameObject()->AddComponent<SoundButton>();
    lastButton->onClick.Add([self] {
        RoomController* c = self.get();
        RoomView* v = c ? c->View() : nullptr;
        if (v && v->ChatScroll) c->OnChatShowHide(!v->ChatScroll->activeSelf());
    });

    GameObject* field = Node("ChatInput", multi, {-70, -262}, {500, 60});
    auto* fieldImage = field->AddComponent<Engine::Image>();
    fieldImage->color = Engine::Color::White();
    ApplySkin(fieldImage, "Card");
    Engine::Text* typed = Label("Text", field, {0, 0}, {470, 50}, "", 24, kSkinInk);
    auto* input = field->AddComponent<Engine::InputField>();
    input->textComponent = typed;
    // The same limit that ShowChatMessage passes to Clip, so typing stops where a shown line would
    // be cut.
    input->characterLimit = static_cast<int>(MaxChatCharacters);
    view->ChatInput = input;
    input->onValueChanged.Add([self](std::string) {
        if (auto* c = self.get()) c->UpdateChatInput();
    });
    // Shared by the submit event and the send button. It reads the field at the moment of sending
    // and does nothing while no OnChatSend hook is set.
    auto send = [self] {
        RoomController* c = self.get();
        RoomView* v = c ? c->View() : nullptr;
        if (v && v->ChatInput && OnChatSend) OnChatSend(v->ChatInput->text());
    };
    input->onSubmit.Add([send](std::string) { send(); });
    Engine::Button* sendButton = MakeButton("BtnChatSend", multi, {255, -262}, {130, 60}, kGreen, "mp_send", send);
    sendButton->gameObject()->AddComponent<SoundButton>();
    multi->SetActive(false);
}

}  // namespace Project::App
