// Start-up to the menu scene: the services, presets, saved state and the
// persistent objects, then the menu load. Frames use a fixed time step, so the
// first scene's half-second wait costs only the frames it takes, not real time.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/GameSetup.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"

static void BM_StartupToMenu(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "lumora-bench-startup";
    std::filesystem::remove_all(dir);
    Engine::Log::SetConsoleEnabled(false);
    Engine::Application::SetPersistentDataPath(dir.string());
    Project::App::RegisterGame();
    for (auto _ : state) {
        Engine::Runtime::Options o;
        o.fixedDeltaTime = 1.0f / 60.0f;
        o.virtualRealtime = true;
        Engine::Runtime::Start(o);
        int frames = 0;
        while (Engine::SceneManager::GetActiveScene()->buildIndex() != Project::App::MenuSceneIndex && frames++ < 1000)
            Engine::Runtime::Step();
        state.PauseTiming();
        Engine::Runtime::Shutdown();
        Engine::SettingsStore::Close();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupToMenu)->Unit(benchmark::kMillisecond);

static void BM_StartupRoutineOnly(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "lumora-bench-startup2";
    std::filesystem::remove_all(dir);
    Engine::Log::SetConsoleEnabled(false);
    Engine::Application::SetPersistentDataPath(dir.string());
    Project::App::RegisterGame();
    for (auto _ : state) {
        Engine::Runtime::Start();  // first scene, services and persistent objects
        state.PauseTiming();
        Engine::Runtime::Shutdown();
        Engine::SettingsStore::Close();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupRoutineOnly)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
