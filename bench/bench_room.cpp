// The shared room with the walking fairy: the per-frame logic of a frame with
// both joysticks held (no drawing), and the drawn frame at 1280 x 720 beside
// the menu's drawn frame in the same run.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cmath>
#include <filesystem>

#include "BenchGame.h"
#include "app/GameSetup.h"
#include "core/PrefsData.h"
#include "core/SceneLoader.h"
#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/input/Screen.h"
#include "engine/render/Graphics.h"
#include "world/HighlightManager.h"
#include "world/SceneCameraMove.h"

using namespace Project::App;

namespace {

std::filesystem::path gDir;

void StepUntil(const std::function<bool()>& done, int frames = 2000) {
    for (int i = 0; i < frames && !done(); ++i) Engine::Runtime::Step();
}

// The game started on a fresh data folder, at the menu.
void StartToMenu() {
    gDir = Bench::StartGameToMenu("lumora-bench-room", 1280, 720);
}

// The base room with the walking tutorial done, the greeting over.
SceneCameraMove* EnterRoom() {
    auto& t = PrefsData::Instance()->Tutorial();
    t.IsRotationControl = t.IsMoveControl = t.IsMoveToZone = t.IsTutorEnded = true;
    SceneLoader::Instance()->LoadScene(SceneType::RoomBase);
    StepUntil([] { return Engine::FindObjectOfType<SceneCameraMove>() && !SceneLoader::Instance()->IsLoading(); });
    auto* rig = Engine::FindObjectOfType<SceneCameraMove>();
    StepUntil([&] { return rig && !rig->IsGreeting(); }, 600);
    return rig;
}

void Stop() { Bench::StopGame(gDir); }

void DrawnFrame() {
    Engine::Graphics::RenderFrame();
    glFinish();  // the frame is done when the GPU is
}

}  // namespace

static void BM_RoomFrameLogicWalking(benchmark::State& state) {
    StartToMenu();
    SceneCameraMove* rig = EnterRoom();
    float turn = 1;
    for (auto _ : state) {
        // Walking in a circle: forward with a steady turn, both joysticks held.
        rig->UpdatePosition(0, 0.25f);
        rig->UpdateRotation(turn, 0);
        Engine::Runtime::Step();
    }
    Stop();
}
BENCHMARK(BM_RoomFrameLogicWalking)->Unit(benchmark::kMicrosecond);

// The zones' frame work alone: every zone checked (the current one twice), the
// spots marked and the glow globals set, with the fairy walking past the zones.
static void BM_RoomHighlightZonesFrame(benchmark::State& state) {
    StartToMenu();
    SceneCameraMove* rig = EnterRoom();
    auto* zones = Engine::FindObjectOfType<HighlightManager>();
    if (!rig || !zones) {
        state.SkipWithError("no room");
        Stop();
        return;
    }
    Engine::GameObject* fairy = rig->CharacterRoot.get();
    int frame = 0;
    for (auto _ : state) {
        // Round the room at 4 units from its middle, through the rings and the zones.
        float a = static_cast<float>(frame++ % 720) * 3.14159265f / 360.0f;
        fairy->transform().set_position({std::sin(a) * 4.0f, 0, std::cos(a) * 4.0f});
        zones->Tick();
    }
    state.counters["zones"] = static_cast<double>(zones->HighlightZones.size());
    Stop();
}
BENCHMARK(BM_RoomHighlightZonesFrame)->Unit(benchmark::kMicrosecond);

static void BM_MenuAndRoomDrawnFrame1280x720(benchmark::State& state) {
    StartToMenu();
    const bool room = state.range(0) == 1;
    SceneCameraMove* rig = room ? EnterRoom() : nullptr;
    DrawnFrame();
    for (auto _ : state) {
        if (rig) rig->UpdatePosition(0, 0.1f);
        Engine::Runtime::Step();
        DrawnFrame();
    }
    state.SetLabel(room ? "room with the fairy" : "menu");
    state.counters["drawCalls"] = Engine::Graphics::drawCallsLastFrame();
    Stop();
}
BENCHMARK(BM_MenuAndRoomDrawnFrame1280x720)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
