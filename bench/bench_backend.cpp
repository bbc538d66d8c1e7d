// Load on the local backend: signed GET /version from many connections, with
// keep-alive and without, and with 200 idle connections that send a header
// line now and then; then the same legitimate load while other peers attack
// the service (idle sockets past the cap, headers and bodies a byte at a time,
// replies nobody reads, floods of sessions, likes and uploads). Reports
// requests per second and the 50th and 99th percentile of the time from
// sending a request to having its whole reply.
//
// LUMORA_BENCH_BACKEND names another build of the backend to measure (an
// older one, say), started with the same arguments.
#include <benchmark/benchmark.h>
#include <openssl/sha.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BackendBenchSupport.h"
#include "support/BackendProcess.h"
#include "support/RawClient.h"

namespace {

using Clock = std::chrono::steady_clock;
const std::string kSecret = "0123456789abcdef0123456789abcdef";
const std::string kApplication = "com.lumora.fairies";

TestSupport::BackendProcess& Backend() {
    static TestSupport::BackendProcess backend = [] {
        TestSupport::BackendProcess::Options options{kSecret, {}, {}};
        if (const char* exe = std::getenv("LUMORA_BENCH_BACKEND"); exe && *exe) options.exe = exe;
        return TestSupport::BackendProcess(options);
    }();
    return backend;
}

using BenchSupport::Sha256Hex;

// A signed request's header; `extra` holds further header lines.
std::string SignedHead(const std::string& method, const std::string& path, const std::string& udid,
                       const std::string& extra = "") {
    const std::string ts = std::to_string(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    const std::string signPath = path.substr(1, path.find('?') == std::string::npos ? std::string::npos : path.find('?') - 1);
    return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Platform: google\r\nX-User: " + udid +
           "\r\nX-Application: " + kApplication + "\r\nX-Timestamp: " + ts +
           "\r\nX-Sign: " + Sha256Hex(signPath + udid + ts + kSecret) + "\r\n" + extra + "\r\n";
}

std::string SignedVersionRequest(bool keepAlive) {
    return SignedHead("GET", "/version", "bench-device", keepAlive ? "" : "Connection: close\r\n");
}

// Connections that never finish their header; closed ones are opened again.
class IdleCrowd {
public:
    IdleCrowd(int port, int count) {
        thread_ = std::thread([this, port, count] {
            std::vector<std::unique_ptr<TestSupport::RawClient>> crowd;
            int line = 0;
            while (!stop_.load()) {
                crowd.resize(static_cast<size_t>(count));
                for (auto& c : crowd)
                    if (!c || !c->Send("X-Idle-" + std::to_string(line) + ": 1\r\n")) {
                        c = std::make_unique<TestSupport::RawClient>(port);
                        c->Send("GET /version HTTP/1.1\r\n");
                    }
                ++line;
                for (int i = 0; i < 10 && !stop_.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ~IdleCrowd() {
        stop_.store(true);
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Attacks from other addresses than the measured players'.
enum class Attack { None, IdleSockets, SlowHeaders, SlowBodies, DeafReaders, SessionFlood, LikeFlood, UploadFlood };

class Attacker {
public:
    Attacker(int port, Attack kind) {
        if (kind == Attack::None) return;
        thread_ = std::thread([this, port, kind] { Run(port, kind); });
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
    ~Attacker() {
        stop_.store(true);
        if (thread_.joinable()) thread_.join();
    }

private:
    using Crowd = std::vector<std::unique_ptr<TestSupport::RawClient>>;
    void Run(int port, Attack kind) {
        Crowd crowd;
        auto pause = [&](int ms) {
            for (int i = 0; i < ms / 20 && !stop_.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        };
        switch (kind) {
            case Attack::IdleSockets:
                for (int i = 0; i < 1200 && !stop_.load(); ++i)
                    crowd.push_back(std::make_unique<TestSupport::RawClient>(port, "127.0.0.2"));
                while (!stop_.load()) pause(100);
                break;
            case Attack::SlowHeaders:
                for (int i = 0; i < 1000 && !stop_.load(); ++i) {
                    const std::string from = "127.0.1." + std::to_string(1 + i % 20);
                    crowd.push_back(std::make_unique<TestSupport::RawClient>(port, from.c_str()));
                    crowd.back()->Send("GET /version HTTP/1.1\r\n");
                }
                while (!stop_.load()) {
                    for (size_t i = 0; i < crowd.size(); ++i)
                        if (!crowd[i]->Send("X")) {
                            const std::string from = "127.0.1." + std::to_string(1 + i % 20);
                            crowd[i] = std::make_unique<TestSupport::RawClient>(port, from.c_str());
                            crowd[i]->Send("GET /version HTTP/1.1\r\n");
                        }
                    pause(300);
                }
                break;
            case Attack::SlowBodies:
                for (int i = 0; i < 64; ++i) {
                    crowd.push_back(std::make_unique<TestSupport::RawClient>(port, "127.0.0.3"));
                    crowd.back()->Send(SignedHead("PUT", "/fashionContest/start", "slow-" + std::to_string(i),
                                                  "Content-Length: 100000\r\nContent-Type: application/json\r\n"));
                }
                while (!stop_.load()) {
                    for (auto& c : crowd) c->Send("{");
                    pause(1000);
                }
                break;
            case Attack::DeafReaders: {
                std::string many;
                for (int r = 0; r < 100; ++r) many += "GET /files/videos/7.mp4 HTTP/1.1\r\nHost: x\r\n\r\n";
                for (int i = 0; i < 64; ++i) {
                    crowd.push_back(std::make_unique<TestSupport::RawClient>(port, "127.0.0.4"));
                    crowd.back()->Send(many);
                }
                while (!stop_.load()) pause(100);
                break;
            }
            case Attack::SessionFlood:
            case Attack::LikeFlood:
            case Attack::UploadFlood: Flood(port, kind); break;
            case Attack::None: break;
        }
    }
    // One request after another on one connection.
    void Flood(int port, Attack kind) {
        std::string body;
        if (kind == Attack::UploadFlood) {
            std::ifstream in(std::string(LUMORA_BACKEND_SEED_DIR) + "/images/15.png", std::ios::binary);
            const std::string png((std::istreambuf_iterator<char>(in)), {});
            body = "--b0undary\r\nContent-Disposition: form-data; name=\"imageData\"; filename=\"a.png\"\r\n"
                   "Content-Type: image/png\r\n\r\n" +
                   png + "\r\n--b0undary--\r\n";
        }
        auto c = std::make_unique<TestSupport::RawClient>(port, "127.0.0.5");
        for (int i = 0; !stop_.load(); ++i) {
            const std::string udid = "flood-" + std::to_string(i);
            std::string request;
            if (kind == Attack::SessionFlood) {
                const std::string b = "{\"id\":\"" + udid + "\"}";
                request = SignedHead("POST", "/auth/xuser", udid,
                                     "Content-Type: application/json\r\nContent-Length: " + std::to_string(b.size()) + "\r\n") +
                          b;
            } else if (kind == Attack::LikeFlood) {
                request = SignedHead("GET", "/fashionContest/like?playerId=1", "one-fan");
            } else {
                request = SignedHead("POST", "/postimage", udid,
                                     "Content-Type: multipart/form-data; boundary=b0undary\r\nContent-Length: " +
                                         std::to_string(body.size()) + "\r\n") +
                          body;
            }
            if (!c->Send(request) || TestSupport::RawClient::Status(c->Receive(2)) == 0)
                c = std::make_unique<TestSupport::RawClient>(port, "127.0.0.5");
        }
    }

    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct Load {
    size_t requests = 0;
    size_t failures = 0;
    std::vector<double> latenciesMs;
};

Load Run(int port, int connections, bool keepAlive, double seconds) {
    const std::string request = SignedVersionRequest(keepAlive);
    std::mutex mutex;
    Load total;
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (int t = 0; t < connections; ++t)
        threads.emplace_back([&, t] {
            const std::string from = "127.0.2." + std::to_string(1 + t % 4);
            Load mine;
            std::unique_ptr<TestSupport::RawClient> c;
            while (Clock::now() < until) {
                // The players come from a few addresses of their own, as a few households would.
                if (!c) c = std::make_unique<TestSupport::RawClient>(port, from.c_str());
                auto sent = Clock::now();
                std::string reply = c->Send(request) ? c->Receive(5) : std::string();
                if (TestSupport::RawClient::Status(reply) == 200) {
                    ++mine.requests;
                    mine.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                } else {
                    ++mine.failures;
                    c.reset();
                    continue;
                }
                // Without keep-alive, or when the server ends this connection.
                if (!keepAlive || reply.find("Connection: close") != std::string::npos) c.reset();
            }
            std::lock_guard<std::mutex> lock(mutex);
            total.requests += mine.requests;
            total.failures += mine.failures;
            total.latenciesMs.insert(total.latenciesMs.end(), mine.latenciesMs.begin(), mine.latenciesMs.end());
        });
    for (auto& t : threads) t.join();
    return total;
}

using BenchSupport::Percentile;

// Arguments: connections, keep-alive (1/0), idle connections, attack.
void BM_BackendLoad(benchmark::State& state) {
    auto& backend = Backend();
    if (!backend.running()) {
        state.SkipWithError("lumora-backend did not start");
        return;
    }
    const int connections = static_cast<int>(state.range(0));
    const bool keepAlive = state.range(1) != 0;
    std::unique_ptr<IdleCrowd> idle;
    if (state.range(2) > 0) idle = std::make_unique<IdleCrowd>(backend.port(), static_cast<int>(state.range(2)));
    Attacker attacker(backend.port(), static_cast<Attack>(state.range(3)));
    const double seconds = 2.0;
    Load load;
    for (auto _ : state) {
        load = Run(backend.port(), connections, keepAlive, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["requests_per_s"] = static_cast<double>(load.requests) / seconds;
    state.counters["failures"] = static_cast<double>(load.failures);
    state.counters["p50_ms"] = Percentile(load.latenciesMs, 0.50);
    state.counters["p99_ms"] = Percentile(load.latenciesMs, 0.99);
}

}  // namespace

BENCHMARK(BM_BackendLoad)
    ->ArgNames({"connections", "keepalive", "idle", "attack"})
    ->Args({1, 1, 0, 0})
    ->Args({1, 0, 0, 0})
    ->Args({200, 1, 0, 0})
    ->Args({200, 0, 0, 0})
    ->Args({200, 1, 200, 0})
    ->Args({200, 0, 200, 0})
    // Attacks (1 idle sockets, 2 slow headers, 3 slow bodies, 4 deaf readers,
    // 5 session flood, 6 like flood, 7 upload flood) under 8 keep-alive players.
    ->Args({8, 1, 0, 1})
    ->Args({8, 1, 0, 2})
    ->Args({8, 1, 0, 3})
    ->Args({8, 1, 0, 4})
    ->Args({8, 1, 0, 5})
    ->Args({8, 1, 0, 6})
    ->Args({8, 1, 0, 7})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
