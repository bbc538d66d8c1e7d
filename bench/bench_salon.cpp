// The salon's makeup merge (all six body layers into the 512 x 512 body
// texture) and one preview-picture capture at 1920 x 1080, on a packed
// salon fairy.
#include <benchmark/benchmark.h>
#include "BenchGame.h"
#include "SalonFairy.h"
#include <epoxy/gl.h>

#include <filesystem>

#include "character/CharacterModel.h"
#include "character/CharacterPreviewTaker.h"
#include "app/GameSetup.h"
#include "character/ManagerMT.h"
#include "character/SalonGame.h"
#include "core/SceneLoader.h"
#include "engine/SettingsStore.h"
#include "engine/render/Gpu.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/input/Screen.h"
#include "engine/model/Model.h"
#include "engine/render/Graphics.h"

using namespace Project::App;

namespace {

Engine::GameObject* StartSalonFairy() {
    Engine::GameObject* go = Bench::StartSalonFairy("lumora-bench-salon");
    Engine::Runtime::Step();
    return go;
}

}  // namespace

static void BM_MakeupMergeAllLayers(benchmark::State& state) {
    auto* mt = StartSalonFairy()->GetComponent<ManagerMT>();
    mt->ResetModel(false, nullptr);
    glFinish();
    for (auto _ : state) {
        mt->Merge();
        glFinish();
    }
    state.counters["layers"] = static_cast<double>(mt->Makeups.size());
    state.counters["size"] = mt->m_customRenderTexture->width();
    Engine::Runtime::Shutdown();
}
BENCHMARK(BM_MakeupMergeAllLayers)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_PreviewCapture1920x1080(benchmark::State& state) {
    Engine::GameObject* go = StartSalonFairy();
    go->GetComponent<ManagerMT>()->ResetModel(false, nullptr);
    auto* taker = go->GetComponent<CharacterPreviewTaker>();
    taker->Capture(1920, 1080);
    for (auto _ : state) benchmark::DoNotOptimize(taker->Capture(1920, 1080));
    Engine::Runtime::Shutdown();
}
BENCHMARK(BM_PreviewCapture1920x1080)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// The whole game headless into the salon: menu first, then the salon scene through the loader.
bool StartSalonScene(const char* folder) {
    Bench::StartGameToMenu(folder, 0, 0, 1200);
    Project::App::SceneLoader::Instance()->LoadScene(Project::App::SceneType::Salon);
    for (int i = 0; i < 1200 && !(Project::App::SalonGame::IsAlive() && ManagerMT::IsAlive() &&
                                  !Project::App::SceneLoader::Instance()->IsLoading());
         ++i)
        Engine::Runtime::Step();
    for (int i = 0; i < 30; ++i) Engine::Runtime::Step();
    return Project::App::SalonGame::IsAlive();
}

void StopSalonScene(const char* folder) { Bench::StopGame(std::filesystem::temp_directory_path() / folder); }

}  // namespace

// Every per-frame hook of the salon scene (tables, triggers, touch controls,
// lists, the fairy's animator), without drawing.
static void BM_SalonFrameLogicHeadless(benchmark::State& state) {
    if (!StartSalonScene("lumora-bench-salon-logic")) state.SkipWithError("no salon");
    for (auto _ : state) Engine::Runtime::Step();
    StopSalonScene("lumora-bench-salon-logic");
}
BENCHMARK(BM_SalonFrameLogicHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

// One salon frame with the fairy and the lips chooser open, drawn at 1280 x 720.
static void BM_SalonFrameWithFairy1280x720(benchmark::State& state) {
    if (!StartSalonScene("lumora-bench-salon-frame")) state.SkipWithError("no salon");
    if (ManagerMT::Current) ManagerMT::Current->ShowPopupJewelries(PartType::Lip, nullptr);
    Bench::TimeDrawnFrames(state);
    StopSalonScene("lumora-bench-salon-frame");
}
BENCHMARK(BM_SalonFrameWithFairy1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
