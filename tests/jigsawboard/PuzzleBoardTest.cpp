// The jigsaw's board rules, without the engine.
#include <gtest/gtest.h>

#include <set>

#include "picturegames/jigsaw/board/PuzzleBoard.h"

using namespace Project::Jigsaw;
using M = PuzzleSideMode;
using S = PuzzleSide;

namespace {

PuzzleBoard::Settings FiveByFive() {
    PuzzleBoard::Settings s;
    s.CountX = 5;
    s.CountY = 5;
    s.Cell = {100, 100};
    s.Unit = 30;
    s.StripX = 1000;
    s.StripWidth = 100;
    return s;
}

// A board with every piece out of the strip, unturned, far from everything.
PuzzleBoard LooseBoard(unsigned seed = 7) {
    PuzzleBoard b(seed);
    b.NewGame(FiveByFive());
    for (auto& p : b.Pieces) {
        p.OnScroll = false;
        p.Angle = 0;
        p.Pos = {-3000.0f - 400.0f * p.Id, -3000};
    }
    b.Strip.clear();
    return b;
}

// Holds the piece, moves it to `to` past the tap window and lets go.
PuzzleBoard::DropKind DragTo(PuzzleBoard& b, int piece, Vec2 to) {
    b.Select(piece, {0, 0}, b.Pieces[static_cast<size_t>(piece)].Pos);
    b.Update(0.2f, true, {200, 0}, to);
    return b.Drop();
}

}  // namespace

TEST(PuzzleCut, IdsAreColumnTimesRowsPlusRowAndBordersAreFlat) {
    EXPECT_EQ(PieceId(1, 2, 5), 7);
    EXPECT_EQ(PieceId(0, 4, 5), 4);
    for (unsigned seed : {1u, 2u, 3u}) {
        std::vector<PuzzleSides> sides;
        std::mt19937 rng(seed);
        CutSides(sides, 4, 3, [&] { return rng() % 2 == 0; });
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 3; ++j) {
                const PuzzleSides& s = sides[static_cast<size_t>(PieceId(i, j, 3))];
                EXPECT_EQ(s.Left == M::NONE, i == 0);
                EXPECT_EQ(s.Right == M::NONE, i == 3);
                EXPECT_EQ(s.Top == M::NONE, j == 0);
                EXPECT_EQ(s.Bot == M::NONE, j == 2);
                // Every inner side is a knob against a hole.
                if (i < 3) {
                    EXPECT_EQ(Opposite(s.Right), sides[static_cast<size_t>(PieceId(i + 1, j, 3))].Left);
                    EXPECT_NE(s.Right, M::NONE);
                }
                if (j < 2) {
                    EXPECT_EQ(Opposite(s.Bot), sides[static_cast<size_t>(PieceId(i, j + 1, 3))].Top);
                }
            }
    }
}

TEST(PuzzleCut, ANewGameDoesNotInheritTheOldRightAndBottomShapes) {
    std::vector<PuzzleSides> sides;
    CutSides(sides, 3, 3, [] { return true; });  // every fresh cut a knob
    const auto first = sides;
    int calls = 0;
    CutSides(sides, 3, 3, [&] { return ++calls, false; });  // now every fresh cut a hole
    // Cleared per game: 12 inner sides, each cut fresh once.
    EXPECT_EQ(calls, 12);
    EXPECT_EQ(sides[0].Right, M::INSIDE);
    // Kept on request: the old left shapes decide the new right ones.
    sides = first;
    calls = 0;
    CutSides(sides, 3, 3, [&] { return ++calls, false; }, true);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(sides[0].Right, first[0].Right);
}

TEST(PuzzleDocking, NeighbourTableOfAFiveByFiveBoard) {
    PuzzleSides inner{M::INSIDE, M::OUTSIDE, M::INSIDE, M::OUTSIDE};
    PuzzleSides topRow{M::INSIDE, M::NONE, M::INSIDE, M::OUTSIDE};
    struct Case {
        int piece, q;
        PuzzleSides qSides;
        std::optional<S> side;
    } cases[] = {
        {7, 8, inner, S::TOP},      // 7 is above 8: the top of 8 faces it
        {7, 6, inner, S::BOT},      // 7 is below 6
        {7, 12, inner, S::LEFT},    // 7 is left of 12
        {7, 2, inner, S::RIGHT},    // 7 is right of 2
        {4, 5, topRow, std::nullopt},  // next ids, but piece 5 starts a column: its top is flat
        {7, 9, inner, std::nullopt},
        {7, 13, inner, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckDocking(c.piece, c.q, 5, c.qSides), c.side) << c.piece << " next to " << c.q;
}

TEST(PuzzleDocking, TurnedSidesAndWholeDegrees) {
    EXPECT_EQ(TurnSide(S::TOP, 0), S::TOP);
    EXPECT_EQ(TurnSide(S::TOP, 90), S::LEFT);
    EXPECT_EQ(TurnSide(S::LEFT, 90), S::BOT);
    EXPECT_EQ(TurnSide(S::BOT, 90), S::RIGHT);
    EXPECT_EQ(TurnSide(S::RIGHT, 90), S::TOP);
    EXPECT_EQ(TurnSide(S::TOP, 270), S::RIGHT);
    EXPECT_EQ(WholeDegrees(359.9f), 359);
    EXPECT_EQ(WholeDegrees(360), 0);
    EXPECT_EQ(WholeDegrees(-90), 270);
}

TEST(PuzzleScreen, ButtonsBlendByScreenShape) {
    EXPECT_FLOAT_EQ(AspectBlend(1920, 1080), 0);
    EXPECT_FLOAT_EQ(AspectBlend(2160, 1000), 1);
    EXPECT_NEAR(AspectBlend(2000, 1000), 0.58f, 0.005f);
}

TEST(PuzzleBoardGame, NewGameFillsTheStripShuffledWithQuarterTurns) {
    PuzzleBoard b(3);
    b.NewGame(FiveByFive());
    EXPECT_EQ(b.Strip.size(), 25u);
    EXPECT_EQ(std::set<int>(b.Strip.begin(), b.Strip.end()).size(), 25u);
    for (auto& p : b.Pieces) EXPECT_EQ(static_cast<int>(p.Angle) % 90, 0);
    // Slots go column by column: slot 1 is below slot 0, slot 5 right of it.
    EXPECT_LT(b.Slots[1].Pos.y, b.Slots[0].Pos.y);
    EXPECT_GT(b.Slots[5].Pos.x, b.Slots[0].Pos.x);
    // A smaller game hides the pieces it does not use.
    auto small = FiveByFive();
    small.CountX = small.CountY = 3;
    b.NewGame(small);
    int visible = 0;
    for (auto& p : b.Pieces) visible += p.Visible;
    EXPECT_EQ(visible, 9);
}

TEST(PuzzleBoardGame, TapTurnsAQuarterOverTwoSecondsAndDragStartsPastSixtyPixels) {
    PuzzleBoard b = LooseBoard();
    PuzzlePiece& p = b.Pieces[3];
    p.Angle = 270;
    b.Select(3, {0, 0}, p.Pos);
    b.Update(0.1f, true, {10, 0}, p.Pos);
    EXPECT_EQ(b.Drop(), PuzzleBoard::DropKind::Turn);
    EXPECT_EQ(b.Selected(), 3) << "held while it turns";
    b.Update(1.0f, true, {}, {});
    EXPECT_NEAR(p.Angle, 315, 0.5f);
    b.Update(1.0f, true, {}, {});
    EXPECT_FALSE(b.IsTurning());
    EXPECT_EQ(p.Angle, 0) << "270 + 90 is 0, not 360";
    EXPECT_EQ(b.Selected(), -1);

    // Held 0.1 s and moved 80 pixels: dragged at once.
    const Vec2 from = p.Pos;
    b.Select(3, {0, 0}, from);
    b.Update(0.1f, true, {80, 0}, {from.x + 50, from.y});
    EXPECT_EQ(b.TapDelay(), 0);
    EXPECT_FLOAT_EQ(p.Pos.x, from.x + 50);
    EXPECT_EQ(b.Drop(), PuzzleBoard::DropKind::Stay);

    // A tap on a piece in the strip does not turn it: it goes back.
    PuzzleBoard s(5);
    s.NewGame(FiveByFive());
    const int first = s.Strip.front();
    const float angle = s.Pieces[static_cast<size_t>(first)].Angle;
    s.Select(first, {0, 0}, {1000, 0});
    EXPECT_EQ(s.Drop({{1000, 0}}), PuzzleBoard::DropKind::Strip);
    EXPECT_EQ(s.Pieces[static_cast<size_t>(first)].Angle, angle);
    EXPECT_EQ(s.Strip.size(), 25u);
}

TEST(PuzzleBoardGame, DropRulesInTheirOrder) {
    struct Case {
        const char* what;
        int piece;
        float angle;
        Vec2 at;  // relative to slot 12
        PuzzleBoard::DropKind kind;
    } cases[] = {
        {"on its own slot", 12, 0, {10, -10}, PuzzleBoard::DropKind::Pin},
        {"just within a unit", 12, 0, {30, 30}, PuzzleBoard::DropKind::Pin},
        {"beyond a unit", 12, 0, {31, 0}, PuzzleBoard::DropKind::Stay},
        {"turned over its slot", 12, 90, {0, 0}, PuzzleBoard::DropKind::Stay},
        {"over another's slot", 13, 0, {0, 0}, PuzzleBoard::DropKind::Stay},
        {"near the strip", 12, 0, {1000 - 0, 0}, PuzzleBoard::DropKind::Strip},
    };
    for (const Case& c : cases) {
        PuzzleBoard b = LooseBoard();
        b.Pieces[static_cast<size_t>(c.piece)].Angle = c.angle;
        Vec2 to = b.Slots[12].Pos + c.at;
        if (c.kind == PuzzleBoard::DropKind::Strip) to = {1000 + 70, 0};
        EXPECT_EQ(DragTo(b, c.piece, to), c.kind) << c.what;
    }
}

TEST(PuzzleBoardGame, DockingMakesGroupsThatMoveAndPinTogether) {
    PuzzleBoard b = LooseBoard();
    // 13 lies below 12: dropped a little off below 12, it docks and snaps.
    b.Pieces[12].Pos = {0, 2000};
    EXPECT_EQ(DragTo(b, 13, {10, 2000 - 100 + 12}), PuzzleBoard::DropKind::Dock);
    EXPECT_EQ(b.Pieces[12].Group, b.Pieces[13].Group);
    EXPECT_FLOAT_EQ(b.Pieces[13].Pos.y, 1900);
    EXPECT_FLOAT_EQ(b.Pieces[13].Pos.x, 0);
    // Turned pieces dock only at the same angle, on the turned side.
    b.Pieces[17].Angle = 90;
    EXPECT_EQ(DragTo(b, 17, {100, 2000}), PuzzleBoard::DropKind::Stay);
    // Dragging the group moves both; dropping 12 on its slot pins the group.
    const Vec2 slot12 = b.Slots[12].Pos;
    b.Select(12, {0, 0}, b.Pieces[12].Pos);
    b.Update(0.2f, true, {300, 0}, {slot12.x + 5, slot12.y});
    EXPECT_FLOAT_EQ(b.Pieces[13].Pos.x, slot12.x + 5);
    EXPECT_EQ(b.Drop(), PuzzleBoard::DropKind::Pin);
    EXPECT_TRUE(b.Pieces[12].Pinned());
    EXPECT_TRUE(b.Pieces[13].Pinned());
    EXPECT_EQ(b.Pieces[13].Group, -1);
    EXPECT_EQ(b.OccupiedCount(), 2);
    EXPECT_TRUE(b.Groups[0].Items.empty()) << "the group is emptied and free again";
    EXPECT_EQ(b.GetFreeGroup(), 0);
}

TEST(PuzzleBoardGame, TurningAGroupTurnsItAboutTheTappedPiece) {
    PuzzleBoard b = LooseBoard();
    const Vec2 base{-2000, 0};  // away from the frame's slots
    b.Pieces[12].Pos = base;
    DragTo(b, 13, base + Vec2{0, -100});
    ASSERT_GE(b.Pieces[13].Group, 0);
    b.Select(12, {0, 0}, base);
    EXPECT_EQ(b.Drop(), PuzzleBoard::DropKind::Turn);
    b.Update(2.0f, true, {}, {});
    // A quarter turn counter-clockwise about 12: the piece below moves to its right.
    EXPECT_NEAR(b.Pieces[13].Pos.x, base.x + 100, 0.01f);
    EXPECT_NEAR(b.Pieces[13].Pos.y, base.y, 0.01f);
    EXPECT_EQ(b.Pieces[12].Angle, 90);
    EXPECT_EQ(b.Pieces[13].Angle, 90);
    // 14 turned alike docks below 13 as seen on screen: to its right.
    b.Pieces[14].Angle = 90;
    EXPECT_EQ(DragTo(b, 14, base + Vec2{205, 5}), PuzzleBoard::DropKind::Dock);
    EXPECT_EQ(b.Pieces[14].Group, b.Pieces[12].Group);
    EXPECT_NEAR(b.Pieces[14].Pos.x, base.x + 200, 0.01f);
}

TEST(PuzzleBoardGame, TheLastPinWins) {
    PuzzleBoard b = LooseBoard();
    int wins = 0;
    b.OnWin = [&] { ++wins; };
    for (int id = 0; id < 25; ++id) DragTo(b, id, b.Slots[static_cast<size_t>(id)].Pos);
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(b.IsWon());
    // A pinned piece never moves again.
    b.Select(3, {0, 0}, {0, 0});
    EXPECT_EQ(b.Selected(), -1);
    b.HideItems();
    EXPECT_EQ(b.OccupiedCount(), 0);
    EXPECT_EQ(b.Strip.size(), 25u);
}
