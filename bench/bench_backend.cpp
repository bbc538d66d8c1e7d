// Load on the local backend: signed GET /version from many connections, with
// keep-alive and without, and with 200 idle connections that send a header
// line now and then. Reports requests per second and the 50th and 99th
// percentile of the time from sending a request to having its whole reply.
#include <benchmark/benchmark.h>
#include <openssl/sha.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/BackendProcess.h"
#include "support/RawClient.h"

namespace {

using Clock = std::chrono::steady_clock;
const std::string kSecret = "0123456789abcdef0123456789abcdef";
const std::string kApplication = "com.lumora.fairies";

TestSupport::BackendProcess& Backend() {
    static TestSupport::BackendProcess backend({kSecret, {}});
    return backend;
}

std::string Sha256Hex(const std::string& text) {
    unsigned char d[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), d);
    char out[65];
    for (int i = 0; i < 32; ++i) std::snprintf(out + 2 * i, 3, "%02x", d[i]);
    return std::string(out, 64);
}

std::string SignedVersionRequest(bool keepAlive) {
    const std::string udid = "bench-device";
    const std::string ts = std::to_string(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    return "GET /version HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Platform: google\r\nX-User: " + udid +
           "\r\nX-Application: " + kApplication + "\r\nX-Timestamp: " + ts +
           "\r\nX-Sign: " + Sha256Hex("version" + udid + ts + kSecret) +
           (keepAlive ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n");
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
        threads.emplace_back([&] {
            Load mine;
            std::unique_ptr<TestSupport::RawClient> c;
            while (Clock::now() < until) {
                if (!c) c = std::make_unique<TestSupport::RawClient>(port);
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

double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v.end());
    return v[i];
}

// Arguments: connections, keep-alive (1/0), idle connections.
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
    ->ArgNames({"connections", "keepalive", "idle"})
    ->Args({1, 1, 0})
    ->Args({1, 0, 0})
    ->Args({200, 1, 0})
    ->Args({200, 0, 0})
    ->Args({200, 1, 200})
    ->Args({200, 0, 200})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
