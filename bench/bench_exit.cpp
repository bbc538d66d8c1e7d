// Quitting with a request stuck in a name lookup that never answers: how long
// the web transport takes to stop (the end of the process waits for it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/web/CurlTransport.h"
#include "support/HangingResolver.h"

static void BM_StopWithAHangingLookup(benchmark::State& state) {
    // A resolver that gives up after five seconds, as the system's does by default.
    TestSupport::hangingLookupSeconds = 5;
    for (auto _ : state) {
        state.PauseTiming();
        auto transport = std::make_shared<Engine::CurlTransport>();
        Engine::WebRequestData request;
        request.url = "http://time7.hang.test/time.php";
        auto transfer = std::make_shared<Engine::WebTransfer>(request, [](Engine::WebResponse) {});
        const int before = TestSupport::hangingLookups;
        transport->Send(transfer);
        while (TestSupport::hangingLookups == before) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.ResumeTiming();
        transport.reset();
    }
}
BENCHMARK(BM_StopWithAHangingLookup)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

BENCHMARK_MAIN();
