// One flush of the settings store: a typical save after a change (a few
// documents rewritten, one of them large).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/SettingsStore.h"

static void BM_SettingsFlush(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "lumora-bench-settings";
    // Clears what an interrupted run may have left, so the store starts empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Engine::SettingsStore::Open((dir / "settings.db").string());
    const int keys = static_cast<int>(state.range(0));
    std::string large(static_cast<size_t>(state.range(1)), 'x');
    int round = 0;
    for (auto _ : state) {
        ++round;
        state.PauseTiming();
        // The round number is the value, so each key differs from what the last flush wrote. These
        // edits happen with the clock paused; only Save is timed.
        for (int k = 0; k < keys; ++k) Engine::SettingsStore::SetInt("key" + std::to_string(k), round);
        large[static_cast<size_t>(round) % large.size()] = 'y';
        Engine::SettingsStore::SetString("Characters", large);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Engine::SettingsStore::Save());
    }
    Engine::SettingsStore::Close();
    std::filesystem::remove_all(dir);
}
// The number of small keys, then the length of the large document, which is written in addition to
// them: 2 values, then 13.
BENCHMARK(BM_SettingsFlush)->Args({1, 1024})->Args({12, 64 * 1024})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
