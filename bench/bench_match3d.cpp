// Match-3D: one 60 Hz physics step of a heap of 60 toys (falling and settling,
// then lying still), and the drawn frame of the game scene at 1280 x 720 with
// the last level's heap.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <chrono>
#include <filesystem>

#include "BenchEngine.h"
#include "BenchGame.h"
#include "app/GameSetup.h"
#include "core/SceneLoader.h"
#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Graphics.h"
#include "minigames/match3d/Match3dController.h"

using namespace Project::App;

namespace {

// The stage and 60 toys (three sets of the template) dropped from 2..3 m over the mat.
std::vector<Engine::Rigidbody*> Heap60() {
    Engine::Resources::Instantiate("Prefabs/MiniGames/Match3d/Stage");
    std::vector<Engine::Rigidbody*> bodies;
    for (int set = 0; set < 3 && bodies.size() < 60; ++set) {
        Engine::GameObject* toys = Engine::Resources::Instantiate("Prefabs/MiniGames/Match3d/Toys");
        for (int i = 0; i < toys->transform().childCount() && bodies.size() < 60; ++i) {
            Engine::GameObject* go = toys->transform().GetChild(i)->gameObject();
            auto* rb = go->AddComponent<Engine::Rigidbody>();
            rb->isKinematic = false;
            rb->useGravity = true;
            auto* hull = go->AddComponent<Engine::MeshCollider>();
            hull->convex = true;
            hull->sharedMesh = go->GetComponent<Engine::MeshFilter>()->sharedMesh;
            bodies.push_back(rb);
        }
    }
    return bodies;
}

void Drop(const std::vector<Engine::Rigidbody*>& bodies) {
    for (auto* rb : bodies) {
        rb->transform().set_position({Engine::Random::Range(-3.6f, 3.6f), Engine::Random::Range(2.0f, 3.0f),
                                      Engine::Random::Range(-2.5f, 2.5f)});
        rb->transform().set_rotation(Engine::Quaternion::Euler(Engine::Random::Range(0.0f, 358.0f),
                                                               Engine::Random::Range(0.0f, 358.0f), 0));
        rb->velocity = {};
        rb->angularVelocity = {};
    }
}

// Falling and settling: the first three seconds after a drop, step by step.
void BM_Match3dPhysicsStepHeap60Settling(benchmark::State& state) {
    Bench::StartEngine();
    auto bodies = Heap60();
    int steps = 0;
    Drop(bodies);
    for (auto _ : state) {
        if (steps == 180) {
            state.PauseTiming();
            Drop(bodies);
            steps = 0;
            state.ResumeTiming();
        }
        Engine::PhysicsWorld::StepAll(1.0f / 60.0f);
        ++steps;
    }
    state.counters["bodies"] = Engine::PhysicsWorld::BodyCount();
    Engine::Runtime::Shutdown();
}
BENCHMARK(BM_Match3dPhysicsStepHeap60Settling)->Unit(benchmark::kMicrosecond);

// The heap lying on the mat, as it does between drags.
void BM_Match3dPhysicsStepHeap60Resting(benchmark::State& state) {
    Bench::StartEngine();
    auto bodies = Heap60();
    Drop(bodies);
    for (int i = 0; i < 600; ++i) Engine::PhysicsWorld::StepAll(1.0f / 60.0f);
    for (auto _ : state) Engine::PhysicsWorld::StepAll(1.0f / 60.0f);
    Engine::Runtime::Shutdown();
}
BENCHMARK(BM_Match3dPhysicsStepHeap60Resting)->Unit(benchmark::kMicrosecond);

// The whole game frame, drawn: the last level's heap at 1280 x 720.
void BM_Match3dDrawnFrame1280x720(benchmark::State& state) {
    const auto dir = Bench::StartGameToMenu("lumora-bench-match3d", 1280, 720);
    SceneLoader::Instance()->LoadScene(SceneType::MinigameMatch3d);
    for (int i = 0; i < 600 && !Bench::LoaderIdle(); ++i) Engine::Runtime::Step();
    auto* game = Engine::FindObjectOfType<Match3dController>();
    if (!game || game->MenuItems.empty()) {
        state.SkipWithError("no match-3D");
        return;
    }
    game->LoadLevelData(game->MenuItems.back().get());
    Engine::Runtime::StepFrames(240);
    for (auto _ : state) {
        Engine::Runtime::Step();
        Engine::Graphics::RenderFrame();
        glFinish();
    }
    state.counters["drawCalls"] = Engine::Graphics::drawCallsLastFrame();
    state.counters["bodies"] = Engine::PhysicsWorld::BodyCount();
    Bench::StopGame(dir);
}
BENCHMARK(BM_Match3dDrawnFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
