// The whole game in a multiplayer room with a second player beside it: the
// lobby, the networked fairies in their looks with their nicknames, the
// chat with its filter, gestures, and leaving after 10 s in the background.
#include <gtest/gtest.h>

#include "RoomFixture.h"
#include "app/GameSetup.h"
#include "backend/SaveWebUserData.h"
#include "character/CharacterModel.h"
#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/SceneLoader.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupManager.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/anim/Animator.h"
#include "engine/render/TextMesh.h"
#include "online/PopupNickNameView.h"
#include "online/multiplayer/MultiplayerRoomNet.h"
#include "world/RoomController.h"

namespace MultiplayerTest {
namespace {

using namespace Project::App;
using Engine::Runtime;

// Runs the game against a broker and a backend started for each test. Net() is the game's own
// client, playing Mira, and peer is a second client in the same process. Messages arrive in real
// time, so tests wait for a condition with PumpUntil; PumpFor gives an unwanted effect time to
// show itself.
class MultiplayerRoomTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The services come first because the game reads the backend's address from the
        // environment, and that address is known only once the backend runs.
        services = std::make_unique<TestSupport::RoomServices>(kSecret);
        ASSERT_TRUE(services->running()) << services->broker->Log() << services->backend->Log();
        ::setenv("LUMORA_BACKEND_URL", services->backend->Url().c_str(), 1);
        ::setenv("LUMORA_AUTH_SECRET", kSecret, 1);
        Engine::Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
        RegisterGame();
        Start();
        // Waits until the loader is idle too, so that a test's own LoadScene does not fall into a
        // load still under way.
        ASSERT_TRUE(PumpUntil([] {
            auto* scene = Engine::SceneManager::GetActiveScene();
            return scene && scene->name() == "Start" && SceneLoader::IsAlive() && !SceneLoader::Instance()->IsLoading();
        }, 20));
        // The lobby stays shut until the tutorial has ended, so every test that enters it needs
        // this. The nickname is the one the labels and player lists are checked against.
        PrefsData::Instance()->Tutorial().IsTutorEnded = true;
        AppData::Instance()->PlayerNickName = "Mira";
    }
    void TearDown() override {
        // The peer leaves her room in her destructor, so she goes while the engine and the broker
        // still run. The services are stopped last.
        peer.reset();
        EngineTest::TearDown();
        services.reset();
        ::unsetenv("LUMORA_BACKEND_URL");
        ::unsetenv("LUMORA_AUTH_SECRET");
    }
    // Looks the room up afresh on each call and gives null while no scene has one. Callers test it
    // while waiting, and fetch it again after a scene change instead of keeping the pointer.
    static RoomController* Room() { return Engine::FindObjectOfType<RoomController>(); }
    static NetworkClient& Net() { return NetworkClient::Default(); }

    // From the normal room through the lobby into the network room, as the player goes.
    void EnterMultiplayer() {
        SceneLoader::Instance()->LoadScene(SceneType::RoomBase);
        ASSERT_TRUE(PumpUntil([] { return Room() && !SceneLoader::Instance()->IsLoading(); }, 20));
        // The next call goes straight to the controller, so the button's visibility is checked
        // separately here.
        ASSERT_TRUE(Room()->View()->MultiplayerButton->activeInHierarchy());
        Room()->LoadMultiplayerLobby();
        // These come true at different moments, and tests use GetCharacter and the view directly
        // afterwards, so all must hold together. A failed ASSERT here leaves only this helper, and
        // the calling test carries on.
        ASSERT_TRUE(PumpUntil([] {
            return AppData::Instance()->RoomMode == RoomModeType::Multiplayer && Room() && Net().InRoom() &&
                   Room()->GetCharacter() && !SceneLoader::Instance()->IsLoading();
        }, 30));
    }
    // A second player in the same room, her Linnet in a look of her own.
    Engine::GameObject* AddPeer(const std::string& nick) {
        peer = std::make_unique<TestPlayer>(services->backend->port(), "device-peer", nick);
        // Rooms are matched by version. With the default test version she would not look for the
        // room the game made.
        peer->JoinRandom(Engine::Application::version());
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(PumpUntil([&] { return peer->client->InRoom(); }, 10));
        CharacterAppearanceData look;
        look.HairsIndex = 1;
        look.ObjectsColors["Body"].ByProperty["_Color"] = Engine::Color(0.9f, 0.6f, 0.8f, 1);
        // The nickname travels as the last element of the serialized look, and the other players'
        // labels are filled from it.
        auto data = Project::Utils::SaveWebUserData::SerializeAppearance(look, nick);
        return peer->client->Instantiate("Prefabs/Multiplayer/Linnet_m", {0, 0, 1}, {}, 0, &data);
    }
    static std::string Label(Engine::GameObject* fairy) {
        auto* model = fairy ? fairy->GetComponentInChildren<CharacterModel>(true) : nullptr;
        return model && model->NickName ? model->NickName->text : "<none>";
    }

    std::unique_ptr<TestSupport::RoomServices> services;
    std::unique_ptr<TestPlayer> peer;
};

TEST_F(MultiplayerRoomTest, TwoPlayersSeeEachOtherChatAndGesture) {
    EnterMultiplayer();
    RoomView* view = Room()->View();
    EXPECT_FALSE(view->SingleplayerRoot->activeSelf());
    EXPECT_TRUE(view->MultiplayerRoot->activeSelf());
    EXPECT_EQ(Label(Room()->GetCharacter()), "Mira");
    const int myView = Room()->GetCharacter()->GetComponent<Engine::Net::NetworkView>()->ViewID;

    Engine::GameObject* peerFairy = AddPeer("Peer");
    ASSERT_NE(peerFairy, nullptr);
    const int peerView = peerFairy->GetComponent<Engine::Net::NetworkView>()->ViewID;
    // The two directions travel separately, so both are awaited before either side is examined.
    ASSERT_TRUE(PumpUntil([&] { return Net().GetView(peerView) && peer->client->GetView(myView); }));
    // Each sees the other's fairy with her nickname over her head and her look.
    Engine::GameObject* seen = Net().GetView(peerView)->gameObject();
    EXPECT_EQ(Label(seen), "Peer");
    auto& mine = peer->client->GetView(myView)->InstantiationData;
    ASSERT_EQ(mine.size(), 8u);
    // Eight elements, with the nickname at index 7.
    EXPECT_EQ(*mine[7].Get<std::string>(), "Mira");
    ASSERT_TRUE(PumpUntil([&] { return view->PlayersCount->text == "2"; }));
    EXPECT_NE(view->PlayersList->text.find("Mira\n"), std::string::npos);
    EXPECT_NE(view->PlayersList->text.find("Peer\n"), std::string::npos);

    // Her chat lines: the filter masks a listed stem in any case, inside any word.
    auto chat = [&](const std::string& text) { peer->client->RaiseEvent(2, {NetworkValue(text), NetworkValue("Peer")}); };
    chat("what a SHITake hat");
    ASSERT_TRUE(PumpUntil([&] { return view->LastChatMessage->text.find("***") != std::string::npos; }));
    // The whole line gives way to "***", not just the matched word. The nickname stands in noparse
    // as well, so it cannot act as markup either.
    EXPECT_EQ(view->LastChatMessage->text, "<color=#b6a3ff><noparse>Peer</noparse> : </color>***");
    chat("<color=#ff0000>pretty</color> dress!");
    ASSERT_TRUE(PumpUntil([&] { return view->LastChatMessage->text.find("dress") != std::string::npos; }));
    // Her text is shown as typed, never read as markup.
    EXPECT_EQ(Engine::Text::ParseRich(view->LastChatMessage->text).plain, "Peer : <color=#ff0000>pretty</color> dress!");

    // Mira's own line shows once, as hers, and reaches the peer once.
    auto* net = Engine::FindObjectOfType<MultiplayerRoomNet>();
    ASSERT_NE(net, nullptr);
    view->ChatInput->set_text("hello Peer");
    RoomController::OnChatSend(view->ChatInput->text());
    EXPECT_EQ(view->ChatInput->text(), "");
    const int miraActor = Net().LocalPlayer()->ActorNumber;
    // The recorder also hears the peer's own events, so they are sorted out by sender. The copy is
    // made anew on each call and indexes by order of arrival.
    auto fromMira = [&] {
        std::vector<Recorder::Ev> out;
        for (auto& e : peer->heard.events)
            if (e.sender == miraActor) out.push_back(e);
        return out;
    };
    ASSERT_TRUE(PumpUntil([&] { return !fromMira().empty(); }));
    // Half a second more, in which a duplicate or a returning echo would turn up.
    PumpFor(0.5);
    EXPECT_EQ(Engine::Text::ParseRich(view->LastChatMessage->text).plain, "Mira : (you) hello Peer");
    // Three lines: the masked one, the one with the tag, and Mira's. Her own event coming back
    // must not add a fourth.
    EXPECT_EQ(view->ChatScrollContent->gameObject()->transform().childCount(), 3);
    ASSERT_EQ(fromMira().size(), 1u);
    EXPECT_EQ(*fromMira()[0].content.Get<NetworkValue::Array>()->at(0).Get<std::string>(), "hello Peer");

    // A gesture moves only the sender's own fairy.
    peer->client->RaiseEvent(1, {NetworkValue(3), NetworkValue(myView)});
    peer->client->RaiseEvent(1, {NetworkValue(2), NetworkValue(peerView)});
    auto* animator = seen->GetComponentInChildren<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return animator->GetInteger("ActionID") == 2; }));
    auto* myAnimator = Room()->GetCharacter()->GetComponentInChildren<Engine::Animator>();
    EXPECT_NE(myAnimator->GetInteger("ActionID"), 3);
    RoomController::OnGesture(1);
    // No frame is stepped in between: the player's own fairy reacts at once, without waiting for
    // the broker.
    EXPECT_EQ(myAnimator->GetInteger("ActionID"), 1);
    // The earlier chat line is the first event, so the gesture is the second.
    ASSERT_TRUE(PumpUntil([&] { return fromMira().size() == 2; }));
    EXPECT_EQ(fromMira()[1].code, 1);
    EXPECT_EQ(*fromMira()[1].content.Get<NetworkValue::Array>()->at(1).Get<int>(), myView);

    // She leaves: gone from Mira's room.
    peer->client->LeaveRoom();
    ASSERT_TRUE(PumpUntil([&] { return !Net().GetView(peerView) && view->PlayersCount->text == "1"; }));
}

TEST_F(MultiplayerRoomTest, TenSecondsInTheBackgroundReturnToTheOwnRoom) {
    EnterMultiplayer();
    AddPeer("Peer");
    // The peer must have seen both players first, or a list of one later on would prove nothing.
    ASSERT_TRUE(PumpUntil([&] { return peer->client->PlayerList().size() == 2; }));
    // A short pause keeps her in.
    Runtime::Pause(true);
    for (int i = 0; i < 300; ++i) Runtime::Step();  // 5 s of game time
    Runtime::Pause(false);
    PumpFor(0.2);
    EXPECT_TRUE(Net().InRoom());
    EXPECT_EQ(AppData::Instance()->RoomMode, RoomModeType::Multiplayer);
    // A long one takes her back to her own room, and out of the others'.
    Runtime::Pause(true);
    // Eleven seconds at the same 60 steps per second, just past the limit of ten. The loop does
    // not sleep, so the limit is measured in game time, and the steps count although the game is
    // paused.
    for (int i = 0; i < 660; ++i) Runtime::Step();
    // Mode and seat change while the game is still paused. Only the arrival in the own room is
    // awaited after it resumes.
    EXPECT_EQ(AppData::Instance()->RoomMode, RoomModeType::Default);
    EXPECT_FALSE(Net().InRoom());
    ASSERT_TRUE(PumpUntil([&] { return peer->client->PlayerList().size() == 1; }));
    Runtime::Pause(false);
    ASSERT_TRUE(PumpUntil([] { return Room() && !SceneLoader::Instance()->IsLoading(); }, 20));
    EXPECT_TRUE(Room()->View()->SingleplayerRoot->activeSelf());
}

TEST_F(MultiplayerRoomTest, ABrokerThatGoesAwayTakesThePlayerBackToHerRoom) {
    EnterMultiplayer();
    const int coins = AppData::Instance()->CurrencySoft();
    // SIGKILL gives the broker no chance to say goodbye, so the game has to notice the lost
    // connection itself.
    services->broker->Stop(SIGKILL);
    ASSERT_TRUE(PumpUntil([] { return AppData::Instance()->RoomMode == RoomModeType::Default; }, 10));
    ASSERT_TRUE(PumpUntil([] { return Room() && !SceneLoader::Instance()->IsLoading(); }, 20));
    // She is told, and nothing of hers is lost.
    auto* popup = PopupManager::Instance()->GetRegisteredPopup<PopupDefaultView>();
    ASSERT_NE(popup, nullptr);
    // Being registered says nothing about being shown, since popups can be looked up while hidden;
    // only this check proves that she sees it.
    EXPECT_TRUE(popup->gameObject()->activeInHierarchy());
    EXPECT_EQ(AppData::Instance()->CurrencySoft(), coins);
    EXPECT_TRUE(Room()->View()->SingleplayerRoot->activeSelf());
}

TEST_F(MultiplayerRoomTest, TheLobbyButtonWaitsForTheEndOfTheTutorial) {
    // Undoes what SetUp arranged for the other tests.
    PrefsData::Instance()->Tutorial().IsTutorEnded = false;
    SceneLoader::Instance()->LoadScene(SceneType::RoomBase);
    ASSERT_TRUE(PumpUntil([] { return Room() && !SceneLoader::Instance()->IsLoading(); }, 20));
    // Called directly, past the button, so the refusal must lie in the method itself.
    Room()->LoadMultiplayerLobby();
    PumpFor(0.5);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name() == "MultiplayerLobby", false);
    EXPECT_FALSE(SceneLoader::Instance()->IsLoading());
}

TEST_F(MultiplayerRoomTest, SpawnDataWithoutANicknameOrNoneAtAllShowsNoName) {
    EnterMultiplayer();
    peer = std::make_unique<TestPlayer>(services->backend->port(), "device-peer", "Peer");
    peer->JoinRandom(Engine::Application::version());
    ASSERT_TRUE(PumpUntil([&] { return peer->client->InRoom(); }));
    auto seven = Project::Utils::SaveWebUserData::SerializeAppearance(CharacterAppearanceData{}, "Peer");
    // Drops the last element, the nickname, and leaves a look of seven.
    seven.pop_back();
    // Too short and of the wrong kinds, so no look can be read from it.
    NetworkValue::Array broken{NetworkValue("not a look"), NetworkValue(1), NetworkValue(2)};
    int a = peer->client->Instantiate("Prefabs/Multiplayer/Linnet_m", {}, {}, 0, &seven)
                ->GetComponent<Engine::Net::NetworkView>()->ViewID;
    int b = peer->client->Instantiate("Prefabs/Multiplayer/Marvie_m", {}, {}, 0, nullptr)
                ->GetComponent<Engine::Net::NetworkView>()->ViewID;
    int c = peer->client->Instantiate("Prefabs/Multiplayer/Hazelle_m", {}, {}, 0, &broken)
                ->GetComponent<Engine::Net::NetworkView>()->ViewID;
    ASSERT_TRUE(PumpUntil([&] { return Net().GetView(a) && Net().GetView(b) && Net().GetView(c); }));
    EXPECT_EQ(Label(Net().GetView(a)->gameObject()), "");
    // Without any spawn data no label is found at all, whereas unusable data still leaves one with
    // empty text.
    EXPECT_EQ(Label(Net().GetView(b)->gameObject()), "<none>");
    EXPECT_EQ(Label(Net().GetView(c)->gameObject()), "");  // the default look, and no name
}

TEST_F(MultiplayerRoomTest, TheNicknamePopupJudgesAsThePlayerTypes) {
    SceneLoader::Instance()->LoadScene(SceneType::RoomBase);
    ASSERT_TRUE(PumpUntil([] { return Room() && !SceneLoader::Instance()->IsLoading(); }, 20));
    auto* popup = PopupManager::Instance()->GetRegisteredPopup<PopupNickNameView>();
    ASSERT_NE(popup, nullptr);
    popup->Show("", true, nullptr);
    struct Case {
        const char* text;
        bool longEnough, allowed;
    } cases[] = {{"Kit", false, false}, {"Kitty", true, true}, {"ShiTake", true, false}, {"Пиздец", true, false},
                 {"Mira", false, false}, {"     ", true, true}};
    // The two marks are judged apart. Five characters are long enough: "Mira" with four fails,
    // "Kitty" passes. The main mark needs the length and a permitted word, so "Kit" fails it
    // although it is harmless, and "ShiTake" fails it although it is long enough.
    for (auto& c : cases) {
        popup->NickInput->set_text(c.text);
        EXPECT_EQ(popup->vldCountYes->activeSelf(), c.longEnough) << c.text;
        EXPECT_EQ(popup->vldCountNo->activeSelf(), !c.longEnough) << c.text;
        EXPECT_EQ(popup->vldMainYes->activeSelf(), c.allowed) << c.text;
        EXPECT_EQ(popup->vldMainNo->activeSelf(), !c.allowed) << c.text;
    }
    // Forbidden words and one to three blanks are never sent.
    for (const char* never : {"shitake", " ", "  ", "   "}) {
        popup->NickInput->set_text(never);
        popup->OnBtnOk();
        // Time for a request to be answered, had one been sent. The popup staying open and the
        // name staying "Mira" show that none took effect.
        PumpFor(0.3);
        EXPECT_TRUE(popup->gameObject()->activeSelf()) << never;
        EXPECT_EQ(AppData::Instance()->PlayerNickName, "Mira");
    }
    popup->NickInput->set_text("Sunny");
    popup->OnBtnOk();
    // The new name is not there as soon as the button is pressed, so it is awaited.
    ASSERT_TRUE(PumpUntil([] { return AppData::Instance()->PlayerNickName == "Sunny"; }, 10));
}

TEST_F(MultiplayerRoomTest, ALateJoinerListsEveryoneAlreadyThere) {
    peer = std::make_unique<TestPlayer>(services->backend->port(), "device-peer", "Peer");
    // She finds no room and makes one, so this time Mira is the one who joins, and must learn of a
    // player who was there before her.
    peer->JoinRandom(Engine::Application::version());
    ASSERT_TRUE(PumpUntil([&] { return peer->client->InRoom(); }, 10));
    EnterMultiplayer();
    RoomView* view = Room()->View();
    ASSERT_TRUE(PumpUntil([&] { return view->PlayersCount->text == "2"; }));
    EXPECT_NE(view->PlayersList->text.find("Peer\n"), std::string::npos);
    EXPECT_NE(view->PlayersList->text.find("Mira\n"), std::string::npos);
}

}  // namespace
}  // namespace MultiplayerTest
