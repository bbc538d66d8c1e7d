// The gomoku computer player from hand-made positions: the census of line
// patterns, the two score tables at each strength, ties broken at random,
// and the moves that must never be missed.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "minigames/gomoku/ai/GomokuAI.h"

namespace {

using namespace Project::App;
using N = GomokuNote;

constexpr AIDifficulty kAll[] = {AIDifficulty::Easy, AIDifficulty::Normal, AIDifficulty::Hard};

// A 15 x 15 board from "x y" lists of black and white stones.
GomokuStage Board(std::initializer_list<std::pair<int, int>> black, std::initializer_list<std::pair<int, int>> white = {}) {
    GomokuStage s = MakeGomokuStage(15);
    for (auto [x, y] : black) s[x][y] = N::Black;
    for (auto [x, y] : white) s[x][y] = N::White;
    return s;
}

class GomokuAITest : public ::testing::Test {
protected:
    void SetUp() override {
        GomokuAI::Init(15);
        GomokuAI::Seed(1234);
    }
    void TearDown() override { GomokuAI::difficulty = AIDifficulty::Normal; }
};

TEST_F(GomokuAITest, AttackAndDefenceScoresRowByRowAtEachStrength) {
    using Set = std::function<void(CombleInfo&)>;
    struct Row {
        const char* name;
        Set set;
        int easy, normal, hard;
    };
    // Each row holds only its own condition, so the rows above it do not.
    const Row attack[] = {
        {"five", [](CombleInfo& i) { i.Comble5 = 1; }, 100, 100, 100},
        {"six", [](CombleInfo& i) { i.Comble5Plus = true; }, 100, 100, 100},
        {"open four", [](CombleInfo& i) { i.Live4 = 1; }, 91, 91, 91},
        {"two fours", [](CombleInfo& i) { i.Dush4 = 1, i.DushJump4 = 1; }, 58, 58, 90},
        {"two open threes", [](CombleInfo& i) { i.Live3 = 1, i.LiveJump3 = 1; }, 48, 48, 80},
        {"open three and three", [](CombleInfo& i) { i.Live3 = 1, i.DushJump3 = 1; }, 59, 59, 70},
        {"four", [](CombleInfo& i) { i.Dush4 = 1; }, 30, 60, 60},
        {"split four", [](CombleInfo& i) { i.DushJump4 = 1; }, 59, 59, 59},
        {"open three", [](CombleInfo& i) { i.Live3 = 1; }, 30, 50, 50},
        {"open split three", [](CombleInfo& i) { i.LiveJump3 = 1; }, 49, 49, 49},
        {"three open twos", [](CombleInfo& i) { i.Live2 = 2, i.LiveJump2 = 1; }, 20, 20, 41},
        {"two open twos", [](CombleInfo& i) { i.Live2 = 1, i.LiveJump2 = 1; }, 19, 19, 40},
        {"three", [](CombleInfo& i) { i.Dush3 = 1; }, 30, 30, 30},
        {"split three", [](CombleInfo& i) { i.DushJump3 = 1; }, 29, 29, 29},
        {"open two", [](CombleInfo& i) { i.Live2 = 1; }, 20, 20, 20},
        {"open split two", [](CombleInfo& i) { i.LiveJump2 = 1; }, 19, 19, 19},
        {"two", [](CombleInfo& i) { i.Dush2 = 1; }, 10, 10, 10},
        {"split two", [](CombleInfo& i) { i.DushJump2 = 1; }, 9, 9, 9},
        {"nothing", [](CombleInfo&) {}, 1, 1, 1},
    };
    const Row defence[] = {
        {"open four", [](CombleInfo& i) { i.Live4 = 1; }, 86, 86, 86},
        {"two fours", [](CombleInfo& i) { i.Dush4 = 1, i.DushJump4 = 1; }, 38, 85, 85},
        {"four and open three", [](CombleInfo& i) { i.DushJump4 = 1, i.LiveJump3 = 1; }, 37, 84, 84},
        {"two open threes", [](CombleInfo& i) { i.Live3 = 2; }, 34, 75, 75},
        {"open three and three", [](CombleInfo& i) { i.Live3 = 1, i.Dush3 = 1; }, 34, 55, 55},
        {"four", [](CombleInfo& i) { i.Dush4 = 1; }, 39, 39, 39},
        {"open three", [](CombleInfo& i) { i.Live3 = 1; }, 35, 35, 35},
        {"two open twos", [](CombleInfo& i) { i.Live2 = 2; }, 35, 35, 35},
        {"three", [](CombleInfo& i) { i.Dush3 = 1; }, 25, 25, 25},
        {"open two", [](CombleInfo& i) { i.Live2 = 1; }, 15, 15, 15},
        {"two", [](CombleInfo& i) { i.Dush2 = 1; }, 5, 5, 5},
        {"split four alone is not a four here", [](CombleInfo& i) { i.LiveJump4 = 1; }, 1, 1, 1},
        {"nothing", [](CombleInfo&) {}, 1, 1, 1},
    };
    for (bool attacking : {true, false})
        for (const Row& row : attacking ? std::vector<Row>(std::begin(attack), std::end(attack))
                                        : std::vector<Row>(std::begin(defence), std::end(defence))) {
            CombleInfo info;
            row.set(info);
            const int expected[] = {row.easy, row.normal, row.hard};
            for (int d = 0; d < 3; ++d) {
                GomokuAI::difficulty = kAll[d];
                EXPECT_EQ(GomokuAI::GetScore(info, attacking), expected[d])
                    << (attacking ? "attack: " : "defence: ") << row.name << " at strength " << d;
            }
        }

    // Blocking a five: at random below Hard, exactly 95 at Hard.
    CombleInfo five;
    five.Comble5 = 1;
    struct Range {
        AIDifficulty d;
        int lo, hi;
    };
    for (Range r : {Range{AIDifficulty::Easy, 23, 94}, Range{AIDifficulty::Normal, 47, 94}, Range{AIDifficulty::Hard, 95, 95}}) {
        GomokuAI::difficulty = r.d;
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) seen.insert(GomokuAI::GetScore(five, false));
        EXPECT_EQ(*seen.begin(), r.lo);
        EXPECT_EQ(*seen.rbegin(), r.hi);
    }
}

TEST_F(GomokuAITest, CensusCountsRunsAndSplitPatternsWithTheirEnds) {
    // Black on (3,7) (4,7), a gap on (5,7), black on (6,7).
    GomokuStage s = Board({{3, 7}, {4, 7}, {6, 7}});
    CombleInfo left = GomokuAI::GetInfo(s, true, 2, 7);
    EXPECT_EQ(left.Live3, 1) << "(2,7) makes an open three";
    EXPECT_EQ(left.LiveJump4, 1) << "and, over the gap, an open split four";
    EXPECT_EQ(left.Comble3, 1);
    CombleInfo gap = GomokuAI::GetInfo(s, true, 5, 7);
    EXPECT_EQ(gap.Live4, 1) << "filling the gap makes an open four";
    EXPECT_EQ(GomokuAI::GetScore(gap, true), 91);

    // A white stone beyond the far end: the split four is no longer open.
    s[7][7] = N::White;
    CombleInfo blocked = GomokuAI::GetInfo(s, true, 2, 7);
    EXPECT_EQ(blocked.LiveJump4, 0);
    EXPECT_EQ(blocked.DushJump4, 1);
    CombleInfo gapBlocked = GomokuAI::GetInfo(s, true, 5, 7);
    EXPECT_EQ(gapBlocked.Dush4, 1);
    EXPECT_EQ(gapBlocked.Live4, 0);

    // Both ends blocked: counted only as a run.
    GomokuStage walled = Board({{4, 4}, {5, 4}}, {{3, 4}, {7, 4}});
    CombleInfo w = GomokuAI::GetInfo(walled, true, 6, 4);
    EXPECT_EQ(w.Comble3, 1);
    EXPECT_EQ(w.Live3 + w.Dush3, 0);

    // The larger split wins; on equal sizes the backward one is taken with its open flag.
    GomokuStage both = Board({{2, 9}, {6, 9}});
    EXPECT_EQ(GomokuAI::GetInfo(both, true, 4, 9).LiveJump2, 1);
    both[1][9] = N::White;  // walls the backward one only
    CombleInfo b = GomokuAI::GetInfo(both, true, 4, 9);
    EXPECT_EQ(b.DushJump2, 1) << "the backward split, walled beyond (2,9)";
    EXPECT_EQ(b.LiveJump2, 0);

    // Six or more through the cell.
    GomokuStage six = Board({{1, 1}, {2, 2}, {3, 3}, {5, 5}, {6, 6}});
    EXPECT_TRUE(GomokuAI::GetInfo(six, true, 4, 4).Comble5Plus);
    EXPECT_TRUE(GomokuAI::GetInfo(six, true, 4, 4).Live5Plus);
}

TEST_F(GomokuAITest, CensusAtTheEdgesStaysOnTheBoard) {
    // Runs that end at the edge are blocked there; nothing beyond is read.
    GomokuStage s = Board({{0, 1}, {0, 2}, {0, 3}, {14, 13}, {13, 14}});
    CombleInfo corner = GomokuAI::GetInfo(s, true, 0, 0);
    EXPECT_EQ(corner.Dush4, 1);
    EXPECT_EQ(corner.Comble4, 1);
    GomokuAI::difficulty = AIDifficulty::Hard;
    EXPECT_EQ(GomokuAI::GetScore(corner, true), 60);
    CombleInfo far = GomokuAI::GetInfo(s, true, 14, 14);
    EXPECT_EQ(far.Dush2, 2) << "along the two edges";
    // A split pattern whose far end would be off the board.
    GomokuStage edge = Board({{11, 0}, {12, 0}, {14, 0}});
    CombleInfo e = GomokuAI::GetInfo(edge, true, 13, 0);
    EXPECT_EQ(e.Dush4, 1);
    // Every cell of a crowded edge answers without leaving the board.
    GomokuStage full = Board({});
    for (int i = 0; i < 15; ++i) full[i][0] = full[0][i] = full[14][i] = full[i][14] = (i % 2 ? N::Black : N::White);
    int x = -1, y = -1;
    GomokuAI::Play(full, true, x, y);
    EXPECT_EQ(full[x][y], N::None);
}

TEST_F(GomokuAITest, CandidatesAreCellsUpToFourBeforeAndThreeAfterAStone) {
    GomokuStage s = Board({{7, 7}});
    EXPECT_TRUE(GomokuAI::HasNoteAround(s, 11, 7, 4)) << "the stone 4 cells before";
    EXPECT_TRUE(GomokuAI::HasNoteAround(s, 7, 11, 4));
    EXPECT_FALSE(GomokuAI::HasNoteAround(s, 3, 7, 4)) << "the stone 4 cells after";
    EXPECT_FALSE(GomokuAI::HasNoteAround(s, 7, 3, 4));
    EXPECT_TRUE(GomokuAI::HasNoteAround(s, 4, 4, 4));
    GomokuStage corner = Board({{14, 14}});
    EXPECT_TRUE(GomokuAI::HasNoteAround(corner, 14, 11, 4)) << "clamped at the board's high edge";
}

TEST_F(GomokuAITest, EqualBestScoresAreBrokenAtRandom) {
    // Black's open three: both ends score 86 as blocks, nothing else comes near.
    GomokuStage s = Board({{5, 7}, {6, 7}, {7, 7}}, {{7, 2}});
    for (AIDifficulty d : kAll) {
        GomokuAI::difficulty = d;
        std::set<std::pair<int, int>> seen;
        for (int i = 0; i < 40; ++i) seen.insert(GomokuAI::AnalyseScore(s, false));
        EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{4, 7}, {8, 7}})) << "strength " << static_cast<int>(d);
    }
    // The same seed gives the same choices.
    GomokuAI::Seed(99);
    auto first = GomokuAI::AnalyseScore(s, false);
    GomokuAI::Seed(99);
    EXPECT_EQ(GomokuAI::AnalyseScore(s, false), first);
}

TEST_F(GomokuAITest, TheMovesNeverMissed) {
    // White holds four with one end open; black threatens five as well.
    GomokuStage win = Board({{2, 10}, {3, 10}, {4, 10}, {5, 10}, {8, 2}}, {{8, 3}, {8, 4}, {8, 5}, {8, 6}});
    for (AIDifficulty d : kAll)
        for (uint32_t seed = 0; seed < 20; ++seed) {
            GomokuAI::difficulty = d;
            GomokuAI::Seed(seed);
            EXPECT_EQ(GomokuAI::AnalyseScore(win, false), std::make_pair(8, 7)) << "its own five first";
        }

    // Black's open three would become an open four; white's best attack is a double three (80 at most).
    GomokuStage block = Board({{5, 7}, {6, 7}, {7, 7}}, {{10, 2}, {11, 2}, {12, 3}, {12, 4}});
    for (AIDifficulty d : {AIDifficulty::Normal, AIDifficulty::Hard})
        for (uint32_t seed = 0; seed < 20; ++seed) {
            GomokuAI::difficulty = d;
            GomokuAI::Seed(seed);
            auto at = GomokuAI::AnalyseScore(block, false);
            EXPECT_TRUE(at == std::make_pair(4, 7) || at == std::make_pair(8, 7))
                << "strength " << static_cast<int>(d) << " played " << at.first << "," << at.second;
        }
    GomokuAI::difficulty = AIDifficulty::Hard;
    EXPECT_EQ(GomokuAI::GetScore(GomokuAI::GetInfo(block, false, 12, 2), true), 80) << "the double three";

    // At Hard a four of the player's is always closed.
    GomokuStage four = Board({{3, 3}, {4, 4}, {5, 5}, {6, 6}}, {{2, 2}, {10, 1}, {11, 1}, {12, 1}});
    for (uint32_t seed = 0; seed < 20; ++seed) {
        GomokuAI::Seed(seed);
        EXPECT_EQ(GomokuAI::AnalyseScore(four, false), std::make_pair(7, 7));
    }
}

TEST_F(GomokuAITest, LongestRunAndWins) {
    GomokuStage s = Board({{3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {5, 6}});
    int hx, hy, dx, dy;
    EXPECT_EQ(GomokuAI::GetMaxCombleNum(s, true, 5, 5, hx, hy, dx, dy), 6);
    EXPECT_EQ(std::make_tuple(hx, hy, dx, dy), std::make_tuple(8, 5, 1, 0)) << "the far end along +x";
    EXPECT_TRUE(GomokuAI::CheckWin(s, true, 5, 5)) << "six counts";
    EXPECT_FALSE(GomokuAI::CheckWin(s, false, 5, 5));
    // Equal runs: the earlier direction (0,1) is kept.
    GomokuStage cross = Board({{6, 7}, {7, 7}, {7, 6}});
    EXPECT_EQ(GomokuAI::GetMaxCombleNum(cross, true, 7, 7, hx, hy, dx, dy), 2);
    EXPECT_EQ(std::make_tuple(hx, hy, dx, dy), std::make_tuple(7, 7, 0, 1)) << "(7,6) is behind: the end is the cell";
    GomokuStage lone = Board({{7, 7}});
    EXPECT_EQ(GomokuAI::GetMaxCombleNum(lone, true, 7, 7, hx, hy, dx, dy), 1);
    EXPECT_EQ(std::make_tuple(hx, hy, dx, dy), std::make_tuple(7, 7, 0, 0));
    GomokuStage four = Board({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    EXPECT_FALSE(GomokuAI::CheckWin(four, true, 0, 0));
    four[4][4] = N::Black;
    EXPECT_TRUE(GomokuAI::CheckWin(four, true, 0, 0));
}

TEST_F(GomokuAITest, AnEmptyBoardGetsTheCentre) {
    EXPECT_EQ(GomokuAI::AnalyseScore(Board({}), true), std::make_pair(7, 7));
}

}  // namespace
