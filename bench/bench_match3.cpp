// The match-3 board model: possible swaps on a full 9 x 9 board, one
// resolution step (match, explode, gravity, refill) and random play.
#include <benchmark/benchmark.h>

#include "minigames/match3/model/Board.h"

namespace {

using namespace Mosslight::Game::Common;

Level NineByNine() {
    Level l;
    l.width = l.height = 9;
    l.limit = 1 << 30;
    l.availableColors = {CandyColor::Red, CandyColor::Blue, CandyColor::Green, CandyColor::Yellow, CandyColor::Purple};
    LevelTile random;
    random.kind = LevelTile::Kind::Candy;
    random.type = static_cast<int>(CandyType::RandomCandy);
    l.tiles.assign(81, random);
    return l;
}

GameConfiguration Config() {
    GameConfiguration c;
    c.defaultTileScore = 20;
    return c;
}

void BM_DetectPossibleSwaps9x9(benchmark::State& state) {
    Board b;
    b.Load(NineByNine(), Config(), 42);
    for (auto _ : state) {
        b.DetectPossibleSwaps();
        benchmark::DoNotOptimize(b.possibleSwaps.data());
    }
}
BENCHMARK(BM_DetectPossibleSwaps9x9);

// One step of a cascade: the matches found and exploded, the columns fall and
// the refill, and the moves found again. The copy of the board each step
// starts from is timed too (a few hundred bytes).
void BM_ResolutionStep9x9(benchmark::State& state) {
    Board base;
    base.Load(NineByNine(), Config(), 42);
    // A line of three in the middle row so that every step has one to resolve.
    for (int x = 3; x < 6; ++x) base.Place(base.Index(x, 4), TileKind::Candy, static_cast<int>(CandyColor::Red));
    Board b = base;
    for (auto _ : state) {
        b = base;
        b.HandleMatches(false);
        b.ApplyGravity();
        b.DetectPossibleSwaps();
        b.ClearEvents();
        benchmark::DoNotOptimize(b.possibleSwaps.data());
    }
}
BENCHMARK(BM_ResolutionStep9x9);

// Random play: a move is a swap, its resolution and every cascade it sets off.
void BM_RandomPlayMoves(benchmark::State& state) {
    Board b;
    b.Load(NineByNine(), Config(), 7);
    int64_t moves = 0;
    for (auto _ : state) {
        if (b.possibleSwaps.empty()) b.Reshuffle();
        if (b.possibleSwaps.empty()) continue;
        const Swap s = b.possibleSwaps[b.rng()() % b.possibleSwaps.size()];
        if (b.TrySwap(s.a, s.b) != SwapOutcome::Invalid) {
            b.ResolveSwap();
            b.SettleNow();
        }
        b.ClearEvents();
        ++moves;
    }
    state.counters["moves/s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RandomPlayMoves);

}  // namespace

BENCHMARK_MAIN();
