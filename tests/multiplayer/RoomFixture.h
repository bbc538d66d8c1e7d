/*
 * Gives the multiplayer tests their players, their clock and their services. A TestPlayer joins a
 * client to a matchmaker and a Recorder, and the Recorder both counts callbacks and opens a room
 * when a random join finds none. The pump functions step the engine until a condition holds, which
 * is how tests wait for the broker. RoomFixture starts the services before any player exists and
 * stops them after the last has gone.
 */
#pragma once
// Players on a real broker: the broker and the backend on loopback, and
// networking clients in this process, each with a device id of its own,
// asking the backend for their seats as the game does.
#include <openssl/sha.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "engine/GameObject.h"
#include "engine/MainThread.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/net/NetworkClient.h"
#include "online/multiplayer/BackendMatchmaker.h"
#include "support/BrokerProcess.h"
#include "support/DeviceMatchmaker.h"

namespace MultiplayerTest {

using TestSupport::DeviceMatchmaker;
using TestSupport::kSecret;

using Engine::NetworkValue;
using Engine::Net::NetworkClient;

// Records what a client's callbacks heard.
struct Recorder : Engine::Net::NetworkCallbacks {
    struct Ev {
        int code;
        NetworkValue content;
        int sender;
    };
    // In order of arrival, the echoes of the client's own events included.
    std::vector<Ev> events;
    int joined = 0, randomFailed = 0, createFailed = 0, left = 0, entered = 0, playerLeft = 0, disconnected = 0;
    NetworkClient* client = nullptr;
    // Set to false, a failed random join stays failed instead of leading to a new room.
    bool createOnRandomFail = true;
    void OnJoinedRoom() override { ++joined; }
    void OnJoinRandomFailed(const std::string&) override {
        ++randomFailed;
        if (!createOnRandomFail) return;
        Engine::Net::RoomOptions o;
        o.MaxPlayers = 5;
        // The room carries the version that was searched for, so the next player asking for the
        // same one finds it.
        o.CustomRoomProperties = {{"version", version}};
        client->CreateRoom("", o);
    }
    void OnCreateRoomFailed(const std::string&) override { ++createFailed; }
    void OnPlayerEnteredRoom(const Engine::Net::Player&) override { ++entered; }
    void OnPlayerLeftRoom(const Engine::Net::Player&) override { ++playerLeft; }
    void OnLeftRoom() override { ++left; }
    void OnDisconnected(Engine::Net::DisconnectCause) override { ++disconnected; }
    void OnEvent(uint8_t code, const NetworkValue& content, int sender) override {
        events.push_back({code, content, sender});
    }
    std::string version = "1.0-test";
};

struct TestPlayer {
    std::shared_ptr<DeviceMatchmaker> matchmaker;
    std::unique_ptr<NetworkClient> client = std::make_unique<NetworkClient>();
    Recorder heard;
    TestPlayer(int port, const std::string& device, const std::string& nick) {
        matchmaker = std::make_shared<DeviceMatchmaker>(port, device);
        client->SetMatchmaker(matchmaker);
        client->NickName = nick;
        heard.client = client.get();
        client->AddCallbackTarget(&heard);
    }
    ~TestPlayer() {
        // The recorder is detached before leaving, so a leave made here is not counted in heard.
        client->RemoveCallbackTarget(&heard);
        client->LeaveRoom();
    }
    void JoinRandom(const std::string& version = "1.0-test") {
        // Set before the request, because the failure callback makes the room from it.
        heard.version = version;
        client->JoinRandomRoom({{"version", version}}, 5);
    }
};

// Frames at the engine's pace while the broker's messages arrive in real time.
inline bool PumpUntil(const std::function<bool()>& condition, double seconds = 5) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (condition()) return true;
        Engine::Runtime::Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last look, since the final frame may have fulfilled the condition just as time ran out.
    return condition();
}
inline void PumpFor(double seconds) {
    PumpUntil([] { return false; }, seconds);
}

class RoomFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        services = std::make_unique<TestSupport::RoomServices>(kSecret);
        ASSERT_TRUE(services->running()) << services->broker->Log() << services->backend->Log();
        // Both are static and shared by all clients, so settings from an earlier test are cleared.
        NetworkClient::AllowedPrefabFolders.clear();
        NetworkClient::OnObjectMade = nullptr;
        Engine::Resources::RegisterPrefab("Test/Fairy", [](Engine::GameObject& root) { root.set_name("Fairy"); });
        StartWithScenes({"Init"});
    }
    void TearDown() override {
        // Players leave their rooms as they are destroyed, so they go before the engine and the
        // broker.
        players.clear();
        EngineTest::TearDown();
        services.reset();
    }
    TestPlayer& AddPlayer(const std::string& nick) {
        // The device id comes from the nickname, so a test needs different names for different
        // players. The returned reference stays good while the vector grows, since each player
        // lives on the heap.
        players.push_back(std::make_unique<TestPlayer>(services->backend->port(), "device-" + nick, nick));
        return *players.back();
    }
    std::unique_ptr<TestSupport::RoomServices> services;
    std::vector<std::unique_ptr<TestPlayer>> players;
};

}  // namespace MultiplayerTest
