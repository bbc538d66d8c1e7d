// The gomoku computer's choice of a move at Hard on an empty board, a
// mid-game board (40 stones) and a late one (120 stones): one frame's worth
// of thinking must stay far below the frame.
#include <benchmark/benchmark.h>

#include <random>

#include "minigames/gomoku/ai/GomokuAI.h"

using namespace Project::App;

namespace {

// Stones in turn on seeded cells near the centre (the whole board for a late
// game), never a five, as a game of that length looks.
GomokuStage Position(int stones) {
    GomokuStage s = MakeGomokuStage(15);
    std::mt19937 rng(7);
    const int lo = stones > 60 ? 0 : 2, hi = stones > 60 ? 14 : 12;
    std::uniform_int_distribution<int> cell(lo, hi);
    bool black = true;
    for (int placed = 0; placed < stones;) {
        const int x = cell(rng), y = cell(rng);
        if (s[x][y] != GomokuNote::None) continue;
        s[x][y] = black ? GomokuNote::Black : GomokuNote::White;
        if (GomokuAI::CheckWin(s, black, x, y)) {
            s[x][y] = GomokuNote::None;
            continue;
        }
        black = !black;
        ++placed;
    }
    return s;
}

void BM_GomokuAnalyseScoreHard(benchmark::State& state) {
    GomokuAI::Init(15);
    GomokuAI::Seed(1);
    GomokuAI::difficulty = AIDifficulty::Hard;
    const GomokuStage board = Position(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(GomokuAI::AnalyseScore(board, true));
}

}  // namespace

BENCHMARK(BM_GomokuAnalyseScoreHard)->Arg(0)->Arg(40)->Arg(120)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
