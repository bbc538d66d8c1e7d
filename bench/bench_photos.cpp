// Taking a photo at 1920 x 1080: what the frame it is taken in costs on the
// main thread (the cameras' drawing sent to the GPU). The frames after it
// read the square back once the GPU is done (their worst is the counter
// "later_frame_ms"); the preview, the JPEG encoding and the two file writes
// run on a worker. Only the photo's own frame is timed.
#include <benchmark/benchmark.h>
#include "SalonFairy.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "character/CharacterModel.h"
#include "character/CharacterPreviewTaker.h"
#include "character/ManagerMT.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/model/Model.h"
#include "engine/render/Camera.h"
#include "media/ScreenshotsController.h"

using namespace Project::App;

static void BM_PhotoFrame1920x1080(benchmark::State& state) {
    Engine::GameObject* fairy = Bench::StartSalonFairy("lumora-bench-photos");
    fairy->GetComponent<ManagerMT>()->ResetModel(false, nullptr);
    Engine::Camera* cam = fairy->GetComponent<CharacterPreviewTaker>()->renderCamera.get();
    Engine::Screen::SetResolution(1920, 1080);
    auto* photos = ScreenshotsController::Instance();
    photos->Load();
    Engine::Runtime::Step();
    int saved = 0;
    double laterWorst = 0;
    for (auto _ : state) {
        const int before = saved;
        photos->TakeScreenshot({cam}, true, true, [&saved](const std::string&, auto, auto) { ++saved; });
        Engine::Runtime::Step();
        state.PauseTiming();
        // The read-back and the worker's share, out of the way of the next
        // photo, until the photo is handed over (a frame after it is saved).
        int idle = 0;
        while (saved == before && idle < 3) {
            const auto start = std::chrono::steady_clock::now();
            idle = photos->IsSaving() ? 0 : idle + 1;
            Engine::Runtime::Step();
            laterWorst = std::max(laterWorst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (const auto& path : std::vector<ScreenshotsController::Entry>(photos->Previews()))
            photos->RemoveScreenshot(path.first);
        state.ResumeTiming();
    }
    // Every photo taken is saved and handed over; fewer is a fault, not a figure.
    if (saved != static_cast<int>(state.iterations())) state.SkipWithError("a photo was not saved");
    state.counters["photos"] = saved;
    state.counters["later_frame_ms"] = laterWorst;
    Engine::Runtime::Shutdown();
    std::filesystem::remove_all(Engine::Application::persistentDataPath());
}
BENCHMARK(BM_PhotoFrame1920x1080)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
