// The fashion contest's busiest moment on the local backend: 200 players at
// once, each with her own keep-alive connection, listing the entries, looking
// at an entry's stats and liking others' looks (each like sent twice, as a
// retry after a lost answer would), each asking every 50 ms: 4,000 requests a
// second together, far more than players tap. Reports requests per second, the 50th and
// 99th percentile of the time from sending a request to having its whole
// reply, and whether the hearts the backend counted are exactly the likes it
// accepted.
#include <benchmark/benchmark.h>
#include <openssl/sha.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "BackendBenchSupport.h"
#include "support/BackendProcess.h"
#include "support/ContestSeed.h"
#include "support/RawClient.h"

namespace {

using Clock = std::chrono::steady_clock;
using json = nlohmann::json;
const std::string kSecret = "0123456789abcdef0123456789abcdef";
const std::string kApplication = "com.lumora.fairies";
constexpr int kPlayers = 200;
constexpr auto kThinkTime = std::chrono::milliseconds(50);

using BenchSupport::Sha256Hex;

std::string Signed(const std::string& method, const std::string& path, const std::string& udid, int64_t skew = 0,
                   const std::string& body = "") {
    const int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string ts = std::to_string(now + skew);
    const auto q = path.find('?');
    const std::string signPath = path.substr(1, q == std::string::npos ? std::string::npos : q - 1);
    std::string head = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Platform: google\r\nX-User: " + udid +
                       "\r\nX-Application: " + kApplication + "\r\nX-Timestamp: " + ts +
                       "\r\nX-Sign: " + Sha256Hex(signPath + udid + ts + kSecret) + "\r\n";
    if (!body.empty())
        head += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    return head + "\r\n" + body;
}

std::string Body(const std::string& reply) {
    auto at = reply.find("\r\n\r\n");
    return at == std::string::npos ? "" : reply.substr(at + 4);
}

using BenchSupport::Percentile;

void BM_ContestCrowd(benchmark::State& state) {
    TestSupport::ContestSeed seed(true);
    // Budgets that the crowd does not reach: every like of a fresh entry counts.
    TestSupport::BackendProcess backend(TestSupport::BackendProcess::Options{
        kSecret, {"--seed", seed.path(), "--like-budget", "100000", "--max-connections-per-address", "256"}, {}});
    if (!backend.running()) {
        state.SkipWithError("lumora-backend did not start");
        return;
    }
    const int port = backend.port();
    // Every player posts a look first, so that there are entries to like.
    std::vector<int> ids(kPlayers);
    for (int p = 0; p < kPlayers; ++p) {
        TestSupport::RawClient c(port);
        const std::string udid = "crowd-" + std::to_string(p);
        c.Send(Signed("PUT", "/fashionContest/start", udid, 0, json{{"fayId", 1 + p % 5}, {"fashionData", "{}"}}.dump()));
        c.Receive(5);
        c.Send(Signed("GET", "/fashionContest/myId", udid));
        ids[static_cast<size_t>(p)] = json::parse(Body(c.Receive(5)), nullptr, false).value("playerId", 0);
    }

    std::mutex mutex;
    std::vector<double> latencies;
    std::atomic<size_t> requests{0}, failures{0};
    std::map<int, int> accepted;  // entry -> likes the backend said it counted
    const double seconds = 3.0;
    for (auto _ : state) {
        const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        std::vector<std::thread> threads;
        for (int p = 0; p < kPlayers; ++p)
            threads.emplace_back([&, p] {
                const std::string udid = "crowd-" + std::to_string(p);
                const std::string from = "127.0.3." + std::to_string(1 + p % 4);
                std::vector<double> mine;
                std::map<int, int> counted;
                std::unique_ptr<TestSupport::RawClient> c;
                size_t failed = 0;
                auto send = [&](const std::string& request) {
                    if (!c) c = std::make_unique<TestSupport::RawClient>(port, from.c_str());
                    auto sent = Clock::now();
                    std::string reply = c->Send(request) ? c->Receive(5) : std::string();
                    if (TestSupport::RawClient::Status(reply) != 200) {
                        ++failed;
                        c.reset();
                        return std::string();
                    }
                    mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                    std::this_thread::sleep_until(sent + kThinkTime);
                    return Body(reply);
                };
                for (int round = 0; Clock::now() < until; ++round) {
                    switch (round % 3) {
                        case 0: send(Signed("GET", "/fashionContest/top", udid)); break;
                        case 1: {
                            int id = ids[static_cast<size_t>((p + round) % kPlayers)];
                            send(Signed("GET", "/fashionContest/stats?playerId=" + std::to_string(id), udid));
                            break;
                        }
                        default: {
                            // A different entry each time; sent twice, the second a retry.
                            int id = ids[static_cast<size_t>((p + 1 + round / 3) % kPlayers)];
                            const std::string like =
                                Signed("GET", "/fashionContest/like?playerId=" + std::to_string(id), udid);
                            std::string first = send(like), again = send(like);
                            auto a = json::parse(first, nullptr, false), b = json::parse(again, nullptr, false);
                            if (a.is_object() && a.value("likeAccepted", false)) ++counted[id];
                            if (a.is_object() && b.is_object() && a != b) ++failed;  // a retry must answer the same
                            break;
                        }
                    }
                }
                std::lock_guard<std::mutex> lock(mutex);
                latencies.insert(latencies.end(), mine.begin(), mine.end());
                requests += mine.size();
                failures += failed;
                for (auto& [id, n] : counted) accepted[id] += n;
            });
        for (auto& t : threads) t.join();
        state.SetIterationTime(seconds);
    }
    // What the backend counted: each entry's hearts are the likes it accepted.
    TestSupport::RawClient c(port);
    c.Send(Signed("GET", "/fashionContest/top", "auditor"));
    auto top = json::parse(Body(c.Receive(10)), nullptr, false);
    long long mismatched = 0, counted = 0;
    for (auto& e : top) {
        const int id = e.value("playerId", 0);
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) continue;
        const int hearts = e.value("heartsCount", 0);
        counted += hearts;
        if (hearts != accepted[id]) ++mismatched;
    }
    state.counters["requests_per_s"] = static_cast<double>(requests.load()) / seconds;
    state.counters["failures"] = static_cast<double>(failures.load());
    state.counters["p50_ms"] = Percentile(latencies, 0.50);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
    state.counters["likes_counted"] = static_cast<double>(counted);
    state.counters["entries_miscounted"] = static_cast<double>(mismatched);
}

}  // namespace

BENCHMARK(BM_ContestCrowd)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
