// The salon's makeup merge (all six body layers into the 512 x 512 body
// texture) and one preview-picture capture at 1920 x 1080, on a packed
// salon fairy.
#include <benchmark/benchmark.h>
#include "BenchEngine.h"
#include <epoxy/gl.h>

#include <filesystem>

#include "character/CharacterModel.h"
#include "character/CharacterPreviewTaker.h"
#include "character/ManagerMT.h"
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
    const auto data = std::filesystem::temp_directory_path() / "lumora-bench-salon";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Engine::Application::SetPersistentDataPath(data.string());
    Engine::Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
    Bench::StartEngine();
    Engine::RegisterModelLoaders();
    CharacterModel::RegisterFactories();
    PresetsData::Instance()->Load();
    PrefsData::Instance()->Load();
    Engine::GameObject* go = Engine::Resources::Instantiate("Prefabs/Salon/Quilla");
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

BENCHMARK_MAIN();
