// The colouring scene: one pick (every part re-baked from its pose, then the
// small sphere cast from the camera; target under 2 ms) and one whole frame
// with a part chosen, drawn at 1280 x 720 (target under 8 ms on llvmpipe).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchGame.h"
#include "core/SceneLoader.h"
#include "engine/Runtime.h"
#include "picturegames/PaintingController.h"
#include "picturegames/VV.h"

using namespace Project::App;

namespace {

VV* StartColouring(const char* folder) {
    Bench::StartGameToMenu(folder, 1280, 720, 1200);
    SceneLoader::Instance()->LoadScene("VirtualViewport_v_0_0_1", 0);
    for (int i = 0; i < 1200 && !(VV::Current && VV::Current->CurentCharacter && Bench::LoaderIdle()); ++i)
        Engine::Runtime::Step();
    for (int i = 0; i < 30; ++i) Engine::Runtime::Step();
    return VV::Current.get();
}

void Stop(const char* folder) { Bench::StopGame(std::filesystem::temp_directory_path() / folder); }

}  // namespace

static void BM_ColouringPick(benchmark::State& state) {
    VV* vv = StartColouring("lumora-bench-colouring-pick");
    if (!vv) {
        state.SkipWithError("no colouring scene");
        return;
    }
    int hits = 0;
    for (auto _ : state) hits += vv->PickPart({640, 330}) != nullptr;
    state.counters["parts"] = static_cast<double>(vv->Objects.size());
    state.counters["hit"] = hits > 0;
    Stop("lumora-bench-colouring-pick");
}
BENCHMARK(BM_ColouringPick)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_ColouringFrame1280x720(benchmark::State& state) {
    VV* vv = StartColouring("lumora-bench-colouring-frame");
    if (!vv) {
        state.SkipWithError("no colouring scene");
        return;
    }
    vv->SelectNextPart();  // a part chosen: outline, ripple and the focus at work
    for (int i = 0; i < 10; ++i) Engine::Runtime::Step();
    Bench::TimeDrawnFrames(state);
    Stop("lumora-bench-colouring-frame");
}
BENCHMARK(BM_ColouringFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
