// The networking service on a real broker: rooms, presence, events, poses,
// what the broker's rules keep players from, and a broker that goes away.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <map>
#include <set>

#include "RoomFixture.h"
#include "engine/net/MqttClient.h"

namespace MultiplayerTest {
namespace {

using Engine::Net::MqttClient;

// The doomed player's own process: connects with her will, shows her
// presence, and waits to be killed.
const bool kDoomedPlayer = [] {
    const char* spec = std::getenv("LUMORA_DOOMED_PLAYER");
    if (!spec) return false;
    auto t = nlohmann::json::parse(spec);
    MqttClient c("doomed");
    std::string topic = "lumora/r/" + t["room"].get<std::string>() + "/p/" + t["user"].get<std::string>() + "/presence";
    c.SetWill(topic, "", 1, true);
    c.Connect(t["host"], t["port"], t["user"], t["password"], 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    c.Publish(topic, R"({"nick":"Doomed","actor":)" + std::to_string(t["actor"].get<int>()) + R"(,"objects":[]})", 1, true);
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}();

TEST(NetworkPayload, RoundTripsEveryKindAndRefusesWhatIsNotOne) {
    NetworkValue::Array inner{NetworkValue("_Color"), NetworkValue(Engine::Color(0.1f, 0.2f, 0.3f, 0.4f))};
    NetworkValue::Array all{NetworkValue(nullptr), NetworkValue(true), NetworkValue(7), NetworkValue(2.5f),
                            NetworkValue("héllo"), NetworkValue(Engine::Vector3(1, 2, 3)), NetworkValue(inner)};
    NetworkValue back;
    ASSERT_TRUE(NetworkClient::Decode(NetworkClient::Encode(NetworkValue(all)), back));
    const auto* a = back.Get<NetworkValue::Array>();
    ASSERT_TRUE(a && a->size() == all.size());
    EXPECT_TRUE((*a)[0].IsNull());
    EXPECT_EQ(*(*a)[1].Get<bool>(), true);
    EXPECT_EQ(*(*a)[2].Get<int>(), 7);  // an int stays an int
    EXPECT_FLOAT_EQ(*(*a)[3].Get<float>(), 2.5f);  // and a float a float
    EXPECT_EQ(*(*a)[4].Get<std::string>(), "héllo");
    EXPECT_EQ(*(*a)[5].Get<Engine::Vector3>(), Engine::Vector3(1, 2, 3));
    const auto* in = (*a)[6].Get<NetworkValue::Array>();
    ASSERT_TRUE(in && in->size() == 2);
    EXPECT_EQ(*(*in)[1].Get<Engine::Color>(), Engine::Color(0.1f, 0.2f, 0.3f, 0.4f));

    std::string deep = std::string(40, '[') + std::string(40, ']');
    for (const std::string& bad : {std::string("{\"x\":1}"), std::string("{\"c\":[1,2]}"), std::string("not json"),
                                   std::string("12345678901234"), deep}) {
        NetworkValue v;
        EXPECT_FALSE(NetworkClient::Decode(bad, v)) << bad;
    }
}

class RoomServiceTest : public RoomFixture {};

TEST_F(RoomServiceTest, RandomJoinFillsARoomToFiveAndTheSixthGetsANewOne) {
    std::vector<TestPlayer*> six;
    for (int i = 0; i < 6; ++i) {
        six.push_back(&AddPlayer("Fairy" + std::to_string(i)));
        six.back()->JoinRandom();
        ASSERT_TRUE(PumpUntil([&] { return six.back()->client->InRoom(); })) << i;
    }
    // The first found no room and made one; the sixth found it full and made another.
    EXPECT_EQ(six[0]->heard.randomFailed, 1);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(six[i]->heard.randomFailed, 0) << i;
    EXPECT_EQ(six[5]->heard.randomFailed, 1);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(six[i]->client->RoomName(), six[0]->client->RoomName());
    EXPECT_NE(six[5]->client->RoomName(), six[0]->client->RoomName());
    EXPECT_EQ(six[0]->client->RoomProperties().at("version"), "1.0-test");
    ASSERT_TRUE(PumpUntil([&] {
        for (int i = 0; i < 5; ++i)
            if (six[i]->client->PlayerList().size() != 5) return false;
        return six[5]->client->PlayerList().size() == 1;
    }));
    std::set<std::string> nicks;
    for (auto& p : six[2]->client->PlayerList()) nicks.insert(p.NickName);
    EXPECT_EQ(nicks, (std::set<std::string>{"Fairy0", "Fairy1", "Fairy2", "Fairy3", "Fairy4"}));
    // A player of another version never meets them.
    TestPlayer& other = AddPlayer("Newer");
    other.JoinRandom("2.0-test");
    ASSERT_TRUE(PumpUntil([&] { return other.client->InRoom(); }));
    EXPECT_EQ(other.heard.randomFailed, 1);
    EXPECT_EQ(other.client->PlayerList().size(), 1u);
}

TEST_F(RoomServiceTest, SeatsAreNeverGivenTwiceWhenPlayersAskAtOnce) {
    // Ten players ask for one named room together, then ten more to join it:
    // the backend hands out rooms and seats under one lock.
    std::vector<TestPlayer*> all;
    for (int i = 0; i < 20; ++i) all.push_back(&AddPlayer("P" + std::to_string(i)));
    auto together = [&](size_t from, size_t to, const std::string& path, const std::string& body) {
        std::vector<std::pair<int, std::string>> replies(to - from);
        std::vector<std::thread> askers;
        for (size_t i = from; i < to; ++i)
            askers.emplace_back([&, i] { replies[i - from] = all[i]->matchmaker->Call("POST", path, body); });
        for (auto& t : askers) t.join();
        std::map<int, int> byStatus;
        for (auto& r : replies) ++byStatus[r.first];
        return byStatus;
    };
    auto made = together(0, 10, "/multiplayer/create", R"({"name":"Crowded","maxPlayers":5,"properties":{"version":"1"}})");
    EXPECT_EQ(made[200], 1);
    EXPECT_EQ(made[409], 9);
    auto joined = together(10, 20, "/multiplayer/join", R"({"name":"Crowded"})");
    EXPECT_EQ(joined[200], 4);  // the maker's seat and four more
    EXPECT_EQ(joined[409], 6);
}

TEST_F(RoomServiceTest, EachSeesTheOthersObjectsWithTheirDataAndALateJoinerSeesEveryone) {
    TestPlayer& a = AddPlayer("Aria");
    TestPlayer& b = AddPlayer("Bell");
    a.JoinRandom();
    ASSERT_TRUE(PumpUntil([&] { return a.client->InRoom(); }));
    b.JoinRandom();
    ASSERT_TRUE(PumpUntil([&] { return b.client->InRoom(); }));
    NetworkValue::Array data{NetworkValue("look of Aria"), NetworkValue(3)};
    Engine::GameObject* mine = a.client->Instantiate("Test/Fairy", {1, 0, 2}, {}, 0, &data);
    ASSERT_NE(mine, nullptr);
    int viewId = mine->GetComponent<Engine::Net::NetworkView>()->ViewID;
    b.client->Instantiate("Test/Fairy", {-1, 0, 0}, {}, 0, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return b.client->GetView(viewId) != nullptr; }));
    auto* seen = b.client->GetView(viewId);
    EXPECT_FALSE(seen->IsMine);
    ASSERT_TRUE(seen->HasInstantiationData);
    EXPECT_EQ(*seen->InstantiationData[0].Get<std::string>(), "look of Aria");
    EXPECT_NEAR(seen->transform().position().x, 1, 1e-4);

    // Her walk reaches the other screen through the pose stream.
    mine->transform().set_position({4, 0, 2});
    ASSERT_TRUE(PumpUntil([&] { return std::abs(b.client->GetView(viewId)->transform().position().x - 4) < 0.05f; }));

    TestPlayer& late = AddPlayer("Cleo");
    late.JoinRandom();
    ASSERT_TRUE(PumpUntil([&] { return late.client->InRoom() && late.client->PlayerList().size() == 3; }));
    ASSERT_TRUE(PumpUntil([&] { return late.client->GetView(viewId) != nullptr; }));
    EXPECT_EQ(*late.client->GetView(viewId)->InstantiationData[1].Get<int>(), 3);
    // A clean leave takes her fairy off every screen.
    a.client->LeaveRoom();
    ASSERT_TRUE(PumpUntil([&] { return !b.client->GetView(viewId) && !late.client->GetView(viewId); }));
    EXPECT_EQ(b.heard.playerLeft, 1);
}

TEST_F(RoomServiceTest, AnEventReachesEveryPlayerOnceFromItsSender) {
    std::vector<TestPlayer*> three{&AddPlayer("A"), &AddPlayer("B"), &AddPlayer("C")};
    for (auto* p : three) {
        p->JoinRandom();
        ASSERT_TRUE(PumpUntil([&] { return p->client->InRoom(); }));
    }
    ASSERT_TRUE(PumpUntil([&] { return three[0]->client->PlayerList().size() == 3; }));
    const int sender = three[1]->client->LocalPlayer()->ActorNumber;
    ASSERT_TRUE(three[1]->client->RaiseEvent(2, {NetworkValue("hi all"), NetworkValue("B")}));
    ASSERT_TRUE(three[1]->client->RaiseEvent(1, {NetworkValue(2), NetworkValue(sender * 1000 + 1)}));
    ASSERT_TRUE(PumpUntil([&] {
        for (auto* p : three)
            if (p->heard.events.size() < 2) return false;
        return true;
    }));
    PumpFor(0.3);
    for (auto* p : three) {
        ASSERT_EQ(p->heard.events.size(), 2u) << p->client->NickName;  // once each, the sender's echo included
        EXPECT_EQ(p->heard.events[0].code, 2);
        EXPECT_EQ(p->heard.events[0].sender, sender);
        EXPECT_EQ(*p->heard.events[0].content.Get<NetworkValue::Array>()->at(0).Get<std::string>(), "hi all");
        EXPECT_EQ(p->heard.events[1].code, 1);
    }
}

TEST_F(RoomServiceTest, TheBrokersRulesKeepEachPlayerToHerOwnTopics) {
    TestPlayer& a = AddPlayer("Ava");
    TestPlayer& b = AddPlayer("Bea");
    a.JoinRandom();
    ASSERT_TRUE(PumpUntil([&] { return a.client->InRoom(); }));
    b.JoinRandom();
    ASSERT_TRUE(PumpUntil([&] { return b.client->InRoom() && a.client->PlayerList().size() == 2; }));
    const auto ta = a.matchmaker->last, tb = b.matchmaker->last;

    // Bea, with her own credentials, tries to clear Ava's presence and to speak as her.
    MqttClient rogue("rogue-bea");
    ASSERT_TRUE(rogue.Connect(tb.Host, tb.Port, tb.Username, tb.Password, 10));
    PumpFor(0.3);
    const std::string room = "lumora/r/" + ta.RoomId + "/p/";
    rogue.Publish(room + ta.Username + "/presence", "", 1, true);
    rogue.Publish(room + ta.Username + "/ev", R"({"code":2,"data":["I am Ava","Ava"]})", 1, false);
    // A room she has no seat in is closed to her.
    rogue.Publish("lumora/r/elsewhere/p/" + tb.Username + "/ev", R"({"code":2,"data":["x","y"]})", 1, false);
    // What she sends under her own name is read with care: nonsense is dropped.
    rogue.Publish(room + tb.Username + "/ev", "{{{{ not json", 1, false);
    // Nor may she have things made on Ava's screen outside the folders the game allows.
    Engine::Resources::RegisterPrefab("Elsewhere/Thing", [](Engine::GameObject&) {});
    NetworkClient::AllowedPrefabFolders = {"Test/"};
    const int bActor = b.client->LocalPlayer()->ActorNumber;
    rogue.Publish(room + tb.Username + "/presence",
                  nlohmann::json{{"nick", "Bea"}, {"actor", bActor},
                                 {"objects", {{{"view", bActor * 1000 + 7}, {"prefab", "Elsewhere/Thing"}},
                                              {{"view", (bActor + 1) * 1000 + 8}, {"prefab", "Test/Fairy"}},
                                              {{"view", bActor * 1000 + 9}, {"prefab", "Test/../Elsewhere/Thing"}},
                                              {{"view", bActor * 1000 + 10}, {"prefab", "Test/Fairy"}}}}}
                      .dump(),
                  1, true);
    ASSERT_TRUE(PumpUntil([&] { return a.client->GetView(bActor * 1000 + 10) != nullptr; }));
    EXPECT_EQ(a.client->GetView(bActor * 1000 + 7), nullptr);
    EXPECT_EQ(a.client->GetView((bActor + 1) * 1000 + 8), nullptr);  // not in her own range of ids
    EXPECT_EQ(a.client->GetView(bActor * 1000 + 9), nullptr);
    NetworkClient::AllowedPrefabFolders.clear();
    rogue.Publish(room + tb.Username + "/presence", R"({"actor":"one"})", 1, true);
    // And what she may send does arrive, so the refusals above were the broker's.
    rogue.Publish(room + tb.Username + "/ev", R"({"code":2,"data":["I am Bea","Bea"]})", 1, false);
    ASSERT_TRUE(PumpUntil([&] { return a.heard.events.size() == 1; }));
    PumpFor(0.5);
    rogue.Disconnect();
    EXPECT_EQ(b.client->PlayerList().size(), 2u);  // Ava is still there
    for (auto& e : b.heard.events) EXPECT_NE(e.sender, a.client->LocalPlayer()->ActorNumber);
    ASSERT_EQ(a.heard.events.size(), 1u);
    EXPECT_EQ(a.heard.events[0].sender, b.client->LocalPlayer()->ActorNumber);
    EXPECT_EQ(*a.heard.events[0].content.Get<NetworkValue::Array>()->at(0).Get<std::string>(), "I am Bea");

    // A stranger without a seat gets nowhere at all.
    MqttClient stranger("stranger");
    ASSERT_TRUE(stranger.Connect(ta.Host, ta.Port, "nobody", "guess", 10));
    PumpFor(0.5);
    bool refused = false;
    for (auto& e : stranger.Poll()) refused |= e.kind != MqttClient::EventKind::Connected;
    stranger.Disconnect();
    EXPECT_TRUE(refused);
}

TEST_F(RoomServiceTest, APlayerKilledMidGameDisappearsFromTheOthers) {
    TestPlayer& stay = AddPlayer("Stay");
    stay.JoinRandom();
    ASSERT_TRUE(PumpUntil([&] { return stay.client->InRoom(); }));
    Engine::Net::RoomTicket seat;
    {
        // The doomed player's seat comes from the backend like anyone's.
        DeviceMatchmaker m(services->backend->port(), "device-doomed");
        auto reply = m.Call("POST", "/multiplayer/joinRandom", R"({"expected":{"version":"1.0-test"},"maxPlayers":5})");
        ASSERT_EQ(reply.first, 200);
        ASSERT_TRUE(Project::App::BackendMatchmaker::ReadTicket(reply.second, seat));
    }
    // Another process: this program again, as a raw client with her will and her presence.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    nlohmann::json ticket = {{"host", seat.Host},         {"port", seat.Port},     {"user", seat.Username},
                             {"password", seat.Password}, {"room", seat.RoomId},   {"actor", seat.ActorNumber}};
    env.push_back("LUMORA_DOOMED_PLAYER=" + ticket.dump());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    pid_t child = -1;
    ASSERT_EQ(::posix_spawn(&child, self, nullptr, nullptr, argv, envp.data()), 0);
    ASSERT_GT(child, 0);
    // Whatever happens below, the child does not outlive the test.
    struct Reaper {
        pid_t pid;
        void Kill() {
            if (pid <= 0) return;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            pid = -1;
        }
        ~Reaper() { Kill(); }
    } reaper{child};
    ASSERT_TRUE(PumpUntil([&] { return stay.client->PlayerList().size() == 2; }, 5));
    reaper.Kill();
    auto killed = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntil([&] { return stay.client->PlayerList().size() == 1; }, 8));
    EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::milliseconds(7500));  // within 1.5 times her 5 s keep-alive
    EXPECT_EQ(stay.heard.playerLeft, 1);
}

TEST_F(RoomServiceTest, ABrokerThatStopsEndsTheRoomWithoutHanging) {
    TestPlayer& a = AddPlayer("Ada");
    a.JoinRandom();
    ASSERT_TRUE(PumpUntil([&] { return a.client->InRoom(); }));
    a.client->Instantiate("Test/Fairy", {}, {}, 0, nullptr);
    services->broker->Stop(SIGKILL);
    ASSERT_TRUE(PumpUntil([&] { return a.heard.disconnected == 1; }, 5));
    EXPECT_FALSE(a.client->InRoom());
    EXPECT_FALSE(a.client->RaiseEvent(2, {NetworkValue("anyone?")}));
    // Asking again fails quickly instead of waiting for ever.
    a.heard.createOnRandomFail = false;
    auto before = std::chrono::steady_clock::now();
    a.JoinRandom();
    PumpUntil([&] { return !a.client->IsJoining(); }, 8);
    EXPECT_FALSE(a.client->InRoom());
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(8));
}

}  // namespace
}  // namespace MultiplayerTest
