// Start-up to the menu scene: the services, presets, saved state and the
// persistent objects, then the menu load. Frames use a fixed time step, so the
// first scene's half-second wait costs only the frames it takes, not real time.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "app/GameSetup.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "support/SavedDocuments.h"

// Starts the game and steps frames until the menu is the active scene.
static void StartToMenu() {
    Engine::Runtime::Options o;
    o.fixedDeltaTime = 1.0f / 60.0f;
    o.virtualRealtime = true;
    Engine::Runtime::Start(o);
    int frames = 0;
    while (Engine::SceneManager::GetActiveScene()->buildIndex() != Project::App::MenuSceneIndex && frames++ < 1000)
        Engine::Runtime::Step();
}

static void BM_StartupToMenu(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "lumora-bench-startup";
    std::filesystem::remove_all(dir);
    Engine::Log::SetConsoleEnabled(false);
    Engine::Application::SetPersistentDataPath(dir.string());
    Project::App::RegisterGame();
    for (auto _ : state) {
        StartToMenu();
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

// The same from process start: this program runs itself as a child that
// starts the game, says so on a pipe once the menu is up, and exits. The time
// includes starting the process and loading its libraries. Argument 1: a first
// start (empty data folder); 0: a later one; 2: a later one of a player with
// ten saved looks for every fairy (the largest saved document, 370 KB).
static const char* kChildVariable = "LUMORA_BENCH_STARTUP_CHILD";

static int RunChild(const char* spec) {
    // "<pipe fd> <data folder>"
    char* rest = nullptr;
    const int fd = static_cast<int>(std::strtol(spec, &rest, 10));
    Engine::Log::SetConsoleEnabled(false);
    Engine::Application::SetPersistentDataPath(rest + 1);
    Project::App::RegisterGame();
    StartToMenu();
    const char up = 'm';
    if (::write(fd, &up, 1) != 1) return 1;
    Engine::Runtime::Shutdown();
    Engine::SettingsStore::Close();
    return 0;
}

static void BM_ProcessStartToMenu(benchmark::State& state) {
    const bool firstStart = state.range(0) == 1;
    const auto dir = std::filesystem::temp_directory_path() / "lumora-bench-process-start";
    std::filesystem::remove_all(dir);
    if (state.range(0) == 2) {
        Engine::Application::SetPersistentDataPath(dir.string());
        Engine::SettingsStore::SetString("Characters", TestSupport::SavedDocuments::CharactersDocument());
        Engine::SettingsStore::Close();
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (firstStart) std::filesystem::remove_all(dir);
        int fds[2];
        if (::pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        const std::string spec = std::string(kChildVariable) + "=" + std::to_string(fds[1]) + " " + dir.string();
        state.ResumeTiming();
        pid_t pid = 0;
        const bool spawned = Bench::SpawnSelf({spec}, pid);
        ::close(fds[1]);
        char up = 0;
        const bool reached = spawned && ::read(fds[0], &up, 1) == 1;
        state.PauseTiming();
        ::close(fds[0]);
        int status = 0;
        if (spawned) ::waitpid(pid, &status, 0);
        if (!reached) {
            state.SkipWithError("the child did not reach the menu");
            break;
        }
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProcessStartToMenu)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) { return Bench::MainWithChild(argc, argv, kChildVariable, RunChild); }
