// The mini-games: one dobble deal of 55 cards, and one frame of a running
// memo (32 cards) and dobble (55 cards, the computer waiting) game, headless.
#include <benchmark/benchmark.h>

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
#include "minigames/dobble/DobbleCardsGenerator.h"
#include "minigames/dobble/DobbleController.h"
#include "minigames/memo/MemoController.h"

using namespace Project::App;

namespace {

// The library may call a benchmark function several times while it looks for an iteration count,
// so each call boots anew. The Shutdown comes first because a caller that skips with an error
// returns without its own.
void BootInto(SceneType scene) {
    Engine::Runtime::Shutdown();
    Bench::StartGameToMenu("lumora-bench-minigames", 0, 0, 600);
    PrefsData::Instance()->Tutorial().IsDobbleEnded = true;
    SceneLoader::Instance()->LoadScene(scene);
    // Waits at most 600 frames and reports nothing if the loader is still busy; callers find that
    // out by checking their controller for null.
    for (int i = 0; i < 600 && !Bench::LoaderIdle(); ++i) Engine::Runtime::Step();
    Engine::Runtime::StepFrames(2);
}

void BM_DobbleDeck55(benchmark::State& state) {
    // DoNotOptimize keeps the compiler from dropping a deck that nobody reads.
    for (auto _ : state) benchmark::DoNotOptimize(DobbleCardsGenerator::Generate(55));
}
BENCHMARK(BM_DobbleDeck55)->Unit(benchmark::kMicrosecond);

void BM_MemoFrame32Cards(benchmark::State& state) {
    BootInto(SceneType::MinigameMemo);
    auto* memo = Engine::FindObjectOfType<MemoController>();
    if (!memo) {
        state.SkipWithError("no memo");
        return;
    }
    // Started once, before the loop, so neither the boot nor this call is timed.
    memo->OnBtnStartGame(3);
    for (auto _ : state) {
        // Keep two cards turning: the busiest frames of a game.
        if (memo->openedCardsCount == 0) memo->MemoItems[0]->ShowCard(1);
        Engine::Runtime::Step();
    }
    Engine::Runtime::Shutdown();
}
// Real time makes wall time, not the main thread's CPU time, set the iteration count.
BENCHMARK(BM_MemoFrame32Cards)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DobbleFrame55Cards(benchmark::State& state) {
    BootInto(SceneType::MinigameDobble);
    auto* dobble = Engine::FindObjectOfType<DobbleController>();
    if (!dobble) {
        state.SkipWithError("no dobble");
        return;
    }
    dobble->OnDiffcultyHard();
    for (auto _ : state) {
        // A game that ends is restarted within the timed loop, so the restart counts towards that
        // frame.
        if (!dobble->IsPlaying()) dobble->OnDiffcultyHard();
        Engine::Runtime::Step();
    }
    Engine::Runtime::Shutdown();
}
BENCHMARK(BM_DobbleFrame55Cards)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
