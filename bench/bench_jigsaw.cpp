// Letting go of a jigsaw piece on an 8 x 8 board (64 pieces): the drop tries
// the strip, every slot and every other piece. Target: under 0.2 ms.
#include <benchmark/benchmark.h>

#include "picturegames/jigsaw/board/PuzzleBoard.h"

using namespace Project::Jigsaw;

namespace {

PuzzleBoard Board() {
    PuzzleBoard b(11);
    PuzzleBoard::Settings s;
    s.CountX = s.CountY = 8;
    s.Cell = {55, 55};
    s.Unit = 16;
    s.StripX = 470;
    s.StripWidth = 200;
    b.NewGame(s);
    // Everything loose on the board, turned, and near nothing it could join.
    for (auto& p : b.Pieces) {
        p.OnScroll = false;
        p.Angle = 90;
        p.Pos = {-2000.0f + 70.0f * static_cast<float>(p.Id % 8), -2000.0f + 70.0f * static_cast<float>(p.Id / 8)};
    }
    b.Strip.clear();
    return b;
}

// The worst drop: nothing pins or docks, so every rule looks at everything.
void BM_JigsawDrop64(benchmark::State& state) {
    PuzzleBoard b = Board();
    for (auto _ : state) {
        b.Select(63, {0, 0}, b.Pieces[63].Pos);
        b.Update(0.2f, true, {100, 0}, {100, 100});
        benchmark::DoNotOptimize(b.Drop());
    }
}
BENCHMARK(BM_JigsawDrop64);

}  // namespace

BENCHMARK_MAIN();
