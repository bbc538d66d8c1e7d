// Multiplayer rooms under load: 50 rooms of 5 players on one loopback broker,
// every player's fairy streaming her pose at 10 Hz through the game's own
// networking client, the poses sent at QoS 1 so that any loss shows. Counted:
// the time from a pose's sending to its receipt on each other player's client
// (p50, p99, max; on the receiving client's network thread, so that the one
// main thread serving all 250 simulated players here is not counted) and
// every pose that did not arrive.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/net/NetworkClient.h"
#include "support/BrokerProcess.h"
#include "support/DeviceMatchmaker.h"

namespace {

using Engine::Net::NetworkClient;
using Clock = std::chrono::steady_clock;

struct Player : Engine::Net::NetworkCallbacks {
    std::unique_ptr<NetworkClient> client = std::make_unique<NetworkClient>();
    Engine::GameObject* fairy = nullptr;
    bool failed = false;
    void OnJoinRandomFailed(const std::string&) override {
        Engine::Net::RoomOptions o;
        o.MaxPlayers = 5;
        o.CustomRoomProperties = {{"version", "bench"}};
        client->CreateRoom("", o);
    }
    void OnCreateRoomFailed(const std::string&) override { failed = true; }
};

void Pump(const std::function<bool()>& done, double seconds) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && Clock::now() < until) {
        Engine::Runtime::Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void BM_RoomsOfFiveStreamingPoses(benchmark::State& state) {
    const int rooms = 50, perRoom = 5;
    const double seconds = 10;
    ::setenv("LUMORA_BROKER_ADMIN_PASSWORD", "bench-admin", 1);
    TestSupport::RoomServices services(TestSupport::kSecret);
    if (!services.running()) {
        state.SkipWithError("the broker or the backend did not start");
        return;
    }
    Engine::SceneManager::ClearRegistry();
    Engine::SceneManager::RegisterScene("Bench", nullptr);
    Engine::Resources::RegisterPrefab("Bench/Fairy", [](Engine::GameObject& root) { root.set_name("Fairy"); });
    Engine::Runtime::Start();

    std::vector<int64_t> latencies;
    latencies.reserve(static_cast<size_t>(rooms * perRoom * (perRoom - 1) * 10 * (seconds + 2)));
    uint64_t received = 0;
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < rooms * perRoom; ++i) {
        auto p = std::make_unique<Player>();
        p->client->SetMatchmaker(
            std::make_shared<TestSupport::DeviceMatchmaker>(services.backend->port(), "bench-" + std::to_string(i)));
        p->client->NickName = "Fairy" + std::to_string(i);
        p->client->PoseQos = std::getenv("LUMORA_BENCH_POSE_QOS0") ? 0 : 1;
        p->client->SendRate = 0;  // quiet until every room is full
        p->client->AddCallbackTarget(p.get());
        // Receipt is when the receiving client's network thread has it: the
        // game's main thread would take it at its next frame.
        p->client->OnPoseReceived = [&](const std::string&, int, int64_t sent, int64_t arrived) {
            latencies.push_back(arrived - sent);
            ++received;
        };
        p->client->JoinRandomRoom({{"version", "bench"}}, perRoom);
        Player* raw = p.get();
        Pump([raw] { return raw->client->InRoom() || raw->failed; }, 10);
        if (!raw->client->InRoom()) {
            state.SkipWithError("a player found no seat");
            return;
        }
        raw->fairy = raw->client->Instantiate("Bench/Fairy", {static_cast<float>(i % perRoom), 0, 0}, {}, 0, nullptr);
        players.push_back(std::move(p));
    }
    Pump([&] {
        for (auto& p : players)
            if (p->client->PlayerList().size() != static_cast<size_t>(perRoom)) return false;
        return true;
    }, 20);

    for (auto _ : state) {
        latencies.clear();
        received = 0;
        auto start = Clock::now();
        float t = 0;
        while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
            t += 0.01f;
            // Players on different devices do not send in step: each starts
            // at her own moment of the first pose interval.
            const double since = std::chrono::duration<double>(Clock::now() - start).count();
            for (size_t i = 0; i < players.size(); ++i)
                if (players[i]->client->SendRate == 0 && since >= 0.1 * static_cast<double>(i) / players.size())
                    players[i]->client->SendRate = 10;
            for (auto& p : players)
                if (p->fairy) p->fairy->transform().set_position({std::sin(t), 0, std::cos(t)});
            Engine::Runtime::Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        for (auto& p : players) p->client->SendRate = 0;
        // What is still on its way is given two seconds.
        uint64_t sent = 0;
        for (auto& p : players) sent += p->client->PosesSent();
        const uint64_t expected = sent * (perRoom - 1);
        Pump([&] { return received >= expected; }, 2);
        std::vector<int64_t> sorted = latencies;
        std::sort(sorted.begin(), sorted.end());
        auto at = [&](double q) {
            return sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * sorted.size()))] / 1000.0;
        };
        state.counters["p50_ms"] = at(0.50);
        state.counters["p99_ms"] = at(0.99);
        state.counters["max_ms"] = sorted.empty() ? 0.0 : sorted.back() / 1000.0;
        state.counters["poses_sent"] = static_cast<double>(sent);
        state.counters["receipts"] = static_cast<double>(received);
        state.counters["lost"] = static_cast<double>(expected > received ? expected - received : 0);
    }
    for (auto& p : players) {
        p->client->RemoveCallbackTarget(p.get());
        p->client->LeaveRoom();
    }
    players.clear();
    Engine::Runtime::Shutdown();
}
BENCHMARK(BM_RoomsOfFiveStreamingPoses)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
