// What the player sees and waits for.
//
// BM_FairyChoiceFrame: the game booted to the fairy choice as a player gets
// there (five animated fairies on the carousel over the menu), each frame
// stepped, drawn and shown on a window surface: an Xvfb window when DISPLAY is
// set, else SDL's off-screen surface with the same swap. Counters per frame:
// wall time (p50, p99), main-thread CPU and process CPU (llvmpipe's threads
// included). Argument 1: the renderer as it runs; 0: its general path
// (FramePose off: every frame checked, skin matrices worked out on every ask),
// which is what the game did before, measured in the same run.
//
// BM_ProcessStartToFirstFrame: from process start to the first frame shown,
// in a window (argument 0 = 1) or headless (0), with 0, 10 or 100 saved
// looks per fairy: libraries, the GL context, the start-up services, the
// audio device and the first draw with its shader programs. Argument
// "cached" 1: the programs come from a cache folder of the benchmark's own
// (a second start); 0: they are compiled, as every start did before.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "app/GameSetup.h"
#include "character/SelectController.h"
#include "core/SceneLoader.h"
#include "core/menus/MainMenuController.h"
#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/render/FramePose.h"
#include "engine/render/Gpu.h"
#include "engine/render/Graphics.h"
#include "engine/window/Window.h"
#include "support/SavedDocuments.h"

namespace {

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// The looks document of a player with this many saved looks for every fairy.
std::string LooksDocument(int looksPerFairy) {
    using namespace TestSupport::SavedDocuments;
    JsonValue doc;
    doc["OldVersion"] = 2;
    doc["ByName"] = JsonValue::object();
    for (int fairy = 1; fairy <= 5; ++fairy) {
        JsonValue saved = JsonValue::array();
        for (int slot = 0; slot < looksPerFairy; ++slot) saved.push_back(Look(slot));
        doc["ByCharacterName"]["Fairy" + std::to_string(fairy) + "Pose1"] = {
            {"CurrentAppearance", Look(0)}, {"SavedAppearances", saved}, {"HasAnyUnwatched", true}};
    }
    return JSON::Dump(doc);
}

void PrepareDataFolder(const std::filesystem::path& dir, int looksPerFairy) {
    std::filesystem::remove_all(dir);
    Engine::Application::SetPersistentDataPath(dir.string());
    if (looksPerFairy > 0) Engine::SettingsStore::SetString("Characters", LooksDocument(looksPerFairy));
    Engine::SettingsStore::Close();
}

void QuietGame() {
    Engine::Log::SetConsoleEnabled(false);
    // No benchmark talks to a backend: a closed loopback port fails at once.
    ::setenv("LUMORA_BACKEND_URL", "http://127.0.0.1:9", 0);
    ::setenv("LUMORA_TIME_SERVICE", "http://127.0.0.1:9/time{0}", 0);
    ::setenv("LUMORA_PROBE_URLS", "http://127.0.0.1:9/", 0);
    Project::App::SceneLoader::IsShowStartBanner = false;
}

bool OpenWindow() {
    // Without a display, SDL's off-screen driver gives a surface with the same swap.
    if (!std::getenv("DISPLAY")) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return Engine::Window::Open("Lumora", 1280, 720);
}

}  // namespace

static void BM_FairyChoiceFrame(benchmark::State& state) {
    QuietGame();
    const auto dir = std::filesystem::temp_directory_path() / "lumora-bench-fairy-choice";
    PrepareDataFolder(dir, 10);
    Engine::Application::SetPersistentDataPath(dir.string());
    if (!OpenWindow()) {
        state.SkipWithError("no window surface");
        return;
    }
    Engine::FramePose::SetEnabled(state.range(0) == 1);
    Project::App::RegisterGame();
    Engine::Runtime::Options o;
    o.fixedDeltaTime = 1.0f / 60.0f;
    o.virtualRealtime = true;
    Engine::Runtime::Start(o);
    Project::App::MainMenuController* menu = nullptr;
    for (int i = 0; i < 1200; ++i) {
        Engine::Runtime::Step();
        if (!menu) menu = Engine::FindObjectOfType<Project::App::MainMenuController>();
        auto* select = menu ? menu->View()->UISelectController.get() : nullptr;
        if (select && select->gameObject()->activeInHierarchy()) break;
    }
    auto* select = menu ? menu->View()->UISelectController.get() : nullptr;
    if (!select || !select->gameObject()->activeInHierarchy()) {
        state.SkipWithError("the fairy choice never showed");
    } else {
        for (int i = 0; i < 30; ++i) Engine::Runtime::Step();  // the carousel settles, programs are made
        Engine::Gpu::Finish();
        std::vector<double> walls;
        double thread = 0, process = 0;
        const int drawnBefore = Engine::Graphics::framesRendered();
        for (auto _ : state) {
            const double w0 = Seconds(CLOCK_MONOTONIC), t0 = Seconds(CLOCK_THREAD_CPUTIME_ID),
                         p0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
            Engine::Runtime::Step();
            Engine::Gpu::Finish();  // the frame is shown when the GPU is done with it
            walls.push_back(Seconds(CLOCK_MONOTONIC) - w0);
            thread += Seconds(CLOCK_THREAD_CPUTIME_ID) - t0;
            process += Seconds(CLOCK_PROCESS_CPUTIME_ID) - p0;
        }
        std::sort(walls.begin(), walls.end());
        const double n = static_cast<double>(walls.size());
        auto pct = [&](double p) { return walls[std::min(walls.size() - 1, static_cast<size_t>(p * n))] * 1e3; };
        state.counters["p50_ms"] = pct(0.50);
        state.counters["p99_ms"] = pct(0.99);
        state.counters["main_cpu_ms"] = thread / n * 1e3;
        state.counters["process_cpu_ms"] = process / n * 1e3;
        // At 60 frames a second, the cores the game keeps busy.
        state.counters["cores_at_60Hz"] = process / n * 60;
        state.counters["drawn"] = (Engine::Graphics::framesRendered() - drawnBefore) / n;
        state.counters["draws"] = Engine::Graphics::drawCallsLastFrame();
    }
    Engine::FramePose::SetEnabled(true);
    Engine::Runtime::Shutdown();
    Engine::SettingsStore::Close();
    Engine::Window::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FairyChoiceFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

static const char* kChildVariable = "LUMORA_BENCH_FIRST_FRAME_CHILD";

// The child: "<pipe fd> <window 0/1> <data folder>". Writes one byte once the
// first frame is shown (or, headless, drawn), then exits.
static int RunChild(const char* spec) {
    char* rest = nullptr;
    const int fd = static_cast<int>(std::strtol(spec, &rest, 10));
    const bool window = std::strtol(rest, &rest, 10) == 1;
    QuietGame();
    Engine::Application::SetPersistentDataPath(rest + 1);
    Engine::Application::SetHeadless(true);
    if (window && !OpenWindow()) return 1;
    if (!Engine::Gpu::Ensure()) return 1;
    Project::App::RegisterGame();
    Engine::Runtime::Start();
    if (window) {
        for (int i = 0; i < 600 && Engine::Graphics::framesRendered() == 0; ++i) Engine::Runtime::Step();
    } else {
        Engine::Runtime::Step();
        Engine::Graphics::RenderFrame();
    }
    Engine::Gpu::Finish();
    const char shown = Engine::Graphics::framesRendered() > 0 ? 'f' : 'x';
    if (::write(fd, &shown, 1) != 1) return 1;
    Engine::Runtime::Shutdown();
    Engine::SettingsStore::Close();
    Engine::Window::Close();
    return 0;
}

static void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    const bool window = state.range(0) == 1;
    const int looks = static_cast<int>(state.range(1));
    const bool cached = state.range(2) == 1;
    const auto dir = std::filesystem::temp_directory_path() / "lumora-bench-first-frame";
    const auto cache = std::filesystem::temp_directory_path() / "lumora-bench-first-frame-programs";
    QuietGame();
    PrepareDataFolder(dir, looks);
    const std::string programs = "LUMORA_SHADER_CACHE=" + (cached ? cache.string() : std::string());
    // One start of the child; only the time from its spawn to its frame counts.
    auto start = [&](bool timed) {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        const std::string spec = std::string(kChildVariable) + "=" + std::to_string(fds[1]) + " " +
                                 (window ? "1 " : "0 ") + dir.string();
        if (timed) state.ResumeTiming();
        pid_t pid = 0;
        const bool spawned = Bench::SpawnSelf({spec, programs}, pid);
        ::close(fds[1]);
        char shown = 0;
        const bool reached = spawned && ::read(fds[0], &shown, 1) == 1 && shown == 'f';
        if (timed) state.PauseTiming();
        ::close(fds[0]);
        int status = 0;
        if (spawned) ::waitpid(pid, &status, 0);
        return reached;
    };
    if (cached && !start(false)) state.SkipWithError("the first start drew no frame");  // fills the cache
    for (auto _ : state) {
        state.PauseTiming();
        const bool reached = start(true);
        state.ResumeTiming();
        if (!reached) {
            state.SkipWithError(window ? "the child showed no frame (no display?)" : "the child drew no frame");
            break;
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProcessStartToFirstFrame)
    ->ArgsProduct({{0, 1}, {0, 10, 100}, {0, 1}})
    ->ArgNames({"window", "looks", "cached"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(8);

int main(int argc, char** argv) { return Bench::MainWithChild(argc, argv, kChildVariable, RunChild); }
