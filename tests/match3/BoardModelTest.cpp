// The match-3 board model on small fixed boards: detection and the shape
// rules, special candies, combinations, chains, elements, blocks, gravity,
// refill, fruit, hints, reshuffle, boosters and the award.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "minigames/match3/model/Board.h"

namespace {

using namespace Mosslight::Game::Common;

using Rows = std::vector<std::string>;

// Counts the cells whose text is exactly the token, by cutting each row of ToText at its single
// spaces. Whole tokens are compared, so "R" does not count "R-" or "R*".
int CountToken(const Board& b, const std::string& token) {
    int n = 0;
    for (auto& row : b.ToText()) {
        size_t start = 0;
        // The last token of a row has no space after it, so end becomes row.size() and start ends
        // one past it, which stops the loop. For "R G" the tokens start at 0 and 2, and the next
        // start, 4, is beyond the size of 3.
        while (start <= row.size()) {
            size_t end = row.find(' ', start);
            if (end == std::string::npos) end = row.size();
            if (row.substr(start, end - start) == token) ++n;
            start = end + 1;
        }
    }
    return n;
}

struct ShapeCase {
    const char* name;
    Rows rows;
    std::vector<std::pair<MatchType, size_t>> expected;  // the reduced matches: type and size
};

class ShapeRules : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeRules, ReduceToTheExpectedMatches) {
    const ShapeCase& c = GetParam();
    Board b = Board::FromText(c.rows);
    auto matches = b.ReducedMatches();
    // The sizes must agree before the loop, which uses the same index into both lists. The order
    // of the matches is therefore part of what is expected.
    ASSERT_EQ(matches.size(), c.expected.size());
    for (size_t i = 0; i < matches.size(); ++i) {
        EXPECT_EQ(matches[i].type, c.expected[i].first) << i;
        EXPECT_EQ(matches[i].cells.size(), c.expected[i].second) << i;
    }
}

using MT = MatchType;
// The expected size counts a shared tile once: an L of two lines of three has 3 + 3 - 1 = 5 cells,
// and the T with the long stem has 3 + 4 - 1 = 6. The name of each case becomes the test's name,
// so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Board, ShapeRules,
    ::testing::Values(
        ShapeCase{"ThreeInARow", {"R R R G", "G B G B", "B G B G"}, {{MT::Horizontal, 3}}},
        ShapeCase{"FourInAColumn", {"R G B", "R B G", "R G B", "R B G"}, {{MT::Vertical, 4}}},
        ShapeCase{"SixIsOneMatch", {"R R R R R R", "G B G B G B"}, {{MT::Horizontal, 6}}},
        ShapeCase{"TwoLinesInARow", {"R R R G B B B", "G B G B G G R"}, {{MT::Horizontal, 3}, {MT::Horizontal, 3}}},
        ShapeCase{"TStemRight", {"R G B G", "R R R B", "R G B G"}, {{MT::TShaped, 5}}},
        ShapeCase{"TStemLeft", {"G B R G", "R R R B", "G B R G"}, {{MT::TShaped, 5}}},
        ShapeCase{"TStemUp", {"G R G", "B R B", "R R R", "G B G"}, {{MT::TShaped, 5}}},
        ShapeCase{"TStemDown", {"R R R", "B R B", "G R G", "B G B"}, {{MT::TShaped, 5}}},
        ShapeCase{"TWithLongStem", {"R G B G B", "R R R R G", "R G B G B"}, {{MT::TShaped, 6}}},
        ShapeCase{"LRightDown", {"R R R", "R G B", "R B G"}, {{MT::LShaped, 5}}},
        ShapeCase{"LRightUp", {"R G B", "R B G", "R R R"}, {{MT::LShaped, 5}}},
        ShapeCase{"LLeftDown", {"R R R", "G B R", "B G R"}, {{MT::LShaped, 5}}},
        ShapeCase{"LLeftUp", {"G B R", "B G R", "R R R"}, {{MT::LShaped, 5}}},
        // A plus keeps only its row: the column shares the middle tile.
        ShapeCase{"PlusKeepsItsRow", {"G R G", "R R R", "G R G", "B G B"}, {{MT::Horizontal, 3}}},
        // A T anywhere on the board leaves the L matches out of the pass; the
        // L's own lines stay as lines.
        ShapeCase{"TPushesOutL",
                  {"R G B G Y Y Y", "R R R B Y G B", "R G B G Y B G"},
                  {{MT::TShaped, 5}, {MT::Horizontal, 3}, {MT::Vertical, 3}}},
        ShapeCase{"LThenDisjointLine", {"R R R G B B B", "R G B G O O G", "R B G B G B O"},
                  {{MT::LShaped, 5}, {MT::Horizontal, 3}}}),
    [](const auto& info) { return info.param.name; });

// HandleMatches clears the row but moves nothing down, so the gaps show as dots. The column's two
// outer reds are left with a gap between them, and the second pass finds no line.
TEST(BoardModel, PlusOfFiveLeavesNothingSpecialAndItsColumnEnds) {
    Board b = Board::FromText({"G R G", "R R R", "G R G", "B G B"});
    ASSERT_TRUE(b.HandleMatches(false));
    EXPECT_EQ(b.ToText(), (Rows{"G R G", ". . .", "G R G", "B G B"}));
    EXPECT_FALSE(b.HandleMatches(false)) << "nothing left to match";
}

// Special candies: where they go and what they are.
TEST(BoardModel, PlayerLineOfFiveLeavesAColourBombOnTheSwappedCell) {
    // Moving the red up from (2, 1) completes five reds in row 0. The green that goes down also
    // lines up three greens in row 1, so the test compares row 0 alone.
    Board b = Board::FromText({"R R G R R", "B G R G B", "G B G B G"});
    ASSERT_EQ(b.TrySwap(b.Index(2, 1), b.Index(2, 0)), SwapOutcome::Match);
    b.ResolveSwap();
    EXPECT_EQ(b.ToText()[0], ". . @ . .");
    EXPECT_EQ(b.currentLimit, 19) << "a move is counted";
}

// No swap took place here, so there is no swapped cell to hold the bomb. Several seeds are tried
// and the tokens counted instead of comparing a fixed row: one bomb and four gaps make up the five
// matched cells.
TEST(BoardModel, CascadeLineOfFiveLeavesTheBombOnOneOfItsCells) {
    for (uint32_t seed = 1; seed < 6; ++seed) {
        Board b = Board::FromText({"R R R R R", "B G B G B"}, "BGOPRY", seed);
        ASSERT_TRUE(b.HandleMatches(false));
        EXPECT_EQ(CountToken(b, "@"), 1);
        EXPECT_EQ(CountToken(b, "."), 4);
        EXPECT_EQ(b.consecutiveCascades, 1);
    }
}

// The four reds lie in a row, but the tiles were exchanged between rows 1 and 0. The stripe
// follows the direction of the swap, not of the line, and sits on the swapped cell (2, 0).
TEST(BoardModel, LineOfFourByAVerticalSwapLeavesAVerticalStripe) {
    Board b = Board::FromText({"R R G R", "B G R G", "G B G B"});
    ASSERT_EQ(b.TrySwap(b.Index(2, 1), b.Index(2, 0)), SwapOutcome::Match);
    b.ResolveSwap();
    EXPECT_EQ(b.ToText()[0], ". . R| .");
}

TEST(BoardModel, TLeavesAWrappedCandyAndOnlyTheFirstLineOfFourLeavesAStripe) {
    Board t = Board::FromText({"R G B G", "R R R B", "R G B G"});
    ASSERT_TRUE(t.HandleMatches(false));
    EXPECT_EQ(CountToken(t, "R*"), 1);

    // Rows 0 and 2 each hold a line of four and are cleared in the same pass. The sum of the two
    // stripe tokens must be 1, so a stripe from each line would fail here.
    Board two = Board::FromText({"R R R R G", "G B G B R", "B B B B G"});
    ASSERT_TRUE(two.HandleMatches(false));
    EXPECT_EQ(CountToken(two, "R-") + CountToken(two, "B-"), 1) << "one special per pass";
}

// Four reds in a row would otherwise leave a stripe, but one of them already is a stripe. It fires
// along row 1 and takes the blue at the end, which was not part of the match. The block at (2, 2)
// touches the match from below and still stands.
TEST(BoardModel, AMatchWithAStripeFiresItAndCreatesNothing) {
    Board b = Board::FromText({"G B G B G", "R R- R R B", "B G M G B", "G B G B G"});
    ASSERT_TRUE(b.HandleMatches(false));
    EXPECT_EQ(b.ToText()[1], ". . . . .") << "the whole row went";
    EXPECT_EQ(b.ToText()[2], "B G M G B") << "blocks next to the match stay while a stripe fired";
    EXPECT_FLOAT_EQ(b.settleDelay, 0.5f);
    EXPECT_EQ(CountToken(b, "R-") + CountToken(b, "R|") + CountToken(b, "@"), 0);
}

TEST(BoardModel, ChainsReachEachTileOnceAndGoOnThroughEverySpecial) {
    // A row stripe reaches a wrapped candy, whose square reaches a column stripe.
    Board b = Board::FromText({"G B G B G", "R- G O* B G", "G B G Y| G", "B G B G B"});
    // The row stripe takes the 5 cells of row 1, the wrapped candy's 3 x 3 square adds 6 more in
    // rows 0 and 2, and the column stripe adds (3, 3). That makes 12 tiles, so the explosion below
    // scores 120. Counting a tile twice would raise the score.
    auto chain = b.ChainOf(b.Index(0, 1));
    std::set<int> unique(chain.begin(), chain.end());
    EXPECT_EQ(unique.size(), chain.size()) << "no tile twice";
    EXPECT_EQ(chain.front(), b.Index(0, 1));
    EXPECT_TRUE(unique.count(b.Index(3, 3))) << "the column stripe at (3, 2) fired down to row 3";
    EXPECT_TRUE(unique.count(b.Index(3, 0)));
    EXPECT_FALSE(unique.count(b.Index(0, 3)));
    b.ExplodeTile(b.Index(0, 1), false);
    EXPECT_EQ(b.gameState.score, static_cast<int>(chain.size()) * 10);
}

// The stripe's blast passes over the fruit and the unbreakable block instead of ending at them:
// the blue and the green to their right are cleared too.
TEST(BoardModel, ExplosionsLeaveFruitAndUnbreakableBlocksStanding) {
    Board b = Board::FromText({"G B G B G", "R- c U B G", "G B G B G"});
    b.ExplodeTile(b.Index(0, 1), true);
    EXPECT_EQ(b.ToText()[1], ". c U . .");
}

// The match takes one layer off the cell under the middle red. What is collected is booked under
// the element as it was before the hit, while ElementAt gives what remains.
TEST(BoardModel, TwoSyrupsBecomeOneAndCountOnceAsTwoSyrups) {
    Board b = Board::FromText({"R R:S R G", "G B G B"});
    ASSERT_TRUE(b.HandleMatches(false));
    EXPECT_EQ(b.ElementAt(1), ElementType::Syrup1);
    EXPECT_EQ(b.gameState.collectedElements[static_cast<size_t>(ElementType::Syrup2)], 1);
    EXPECT_EQ(b.gameState.collectedElements[static_cast<size_t>(ElementType::Syrup1)], 0);
}

TEST(BoardModel, BlocksNextToAPlainMatchBreakAndAllChocolateGoneIsNoticed) {
    // The marshmallow and the chocolate sit right above matched cells and break. The green beside
    // them is no block and stays, and the unbreakable block is above the unmatched green at (3,
    // 1).
    Board b = Board::FromText({"M C G U", "R R R G", "G B G B"});
    ASSERT_TRUE(b.HandleMatches(false));
    EXPECT_EQ(b.ToText()[0], ". . G U");
    EXPECT_EQ(b.gameState.collectedSpecialBlocks[0], 1);
    EXPECT_EQ(b.gameState.collectedSpecialBlocks[1], 1);
    EXPECT_TRUE(b.explodedChocolate);
    EXPECT_TRUE(b.gameState.destroyedAllChocolates);
}

TEST(BoardModel, ChocolateSpreadsOnlyInATurnThatDestroyedNone) {
    Board b = Board::FromText({"C G B", "G B G", "B G B"});
    // The flag is set by hand to stand for a turn in which chocolate broke. With it set nothing
    // grows; once it is cleared, one of the two greens beside the corner chocolate is taken, not
    // both.
    b.explodedChocolate = true;
    b.ExpandChocolate();
    EXPECT_EQ(b.CountChocolate(), 1);
    b.explodedChocolate = false;
    b.ExpandChocolate();
    EXPECT_EQ(b.CountChocolate(), 2) << "exactly one grows";
    // The chocolate's two neighbours are blocks, and the green at (1, 1) touches it only
    // diagonally, so it has nowhere to grow.
    Board walled = Board::FromText({"C U", "M G"});
    walled.ExpandChocolate();
    EXPECT_EQ(walled.CountChocolate(), 1) << "no non-block neighbour";
}

TEST(BoardModel, GravityPassesHolesStopsAtBlocksAndRefillsAboveTheFirstBlock) {
    Board b = Board::FromText({"G R", "B #", ". .", "M .", ". B", ". G"});
    // The ids identify the tiles themselves, so a refilled candy of the same colour cannot be
    // mistaken for the one that fell.
    const int red = b.At(1, 0).id;
    const int blue = b.At(0, 1).id;
    b.ApplyGravity();
    EXPECT_EQ(b.At(1, 3).id, red) << "the red candy fell past the hole";
    EXPECT_EQ(b.At(0, 2).id, blue) << "stopped above the marshmallow";
    EXPECT_TRUE(b.At(0, 4).empty() && b.At(0, 5).empty()) << "below a block stays empty";
    EXPECT_FALSE(b.At(0, 0).empty());
    EXPECT_FALSE(b.At(1, 0).empty() || b.At(1, 2).empty());
    EXPECT_TRUE(b.IsHole(b.Index(1, 1)) && b.At(1, 1).empty()) << "a hole is never filled";
    // One new tile fills (0, 0), after the green and the blue each dropped a row, and two fill (1,
    // 0) and (1, 2), above and below the hole. The gaps under the marshmallow get none.
    EXPECT_EQ(b.spawned.size(), 3u);
    for (auto& s : b.spawned) EXPECT_LT(s.fromY, 0) << "new tiles fall in from above";
}

// With two colours a cell can have two reds to its left and two greens above it, so that neither
// colour avoids a line. Each of the 20 cells must still be filled, whatever the seed.
TEST(BoardModel, RefillNeverMakesALineWithTheTwoLeftOrAbove) {
    for (uint32_t seed = 1; seed < 30; ++seed) {
        Board b = Board::FromText({". . . . .", ". . . . .", ". . . . .", ". . . . ."}, "RG", seed);
        b.ApplyGravity();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_FALSE(b.At(x, y).empty());
    }
}

// The cherry counts as lowest although two unbreakable blocks lie under it. Collecting it empties
// its cell at once, without waiting for gravity.
TEST(BoardModel, FruitLowestInItsColumnIsCollected) {
    Board b = Board::FromText({"G w", "c B", "U G", "U G"});
    EXPECT_TRUE(b.CheckCollectables()) << "the cherry stands on unbreakable blocks only";
    EXPECT_EQ(b.gameState.collectedCollectables[0], 1);
    EXPECT_EQ(b.gameState.collectedCollectables[1], 0) << "the watermelon has tiles below";
    EXPECT_TRUE(b.At(0, 1).empty());
}

TEST(BoardModel, RefillBringsOwedFruitByChance) {
    Level l;
    l.width = 3;
    l.height = 3;
    l.tiles.resize(9);
    l.availableColors = {CandyColor::Red, CandyColor::Green, CandyColor::Blue};
    // At a chance of 100 nothing is left to luck, so the number of fruit depends on what the goal
    // still owes: two of the nine cells get fruit, and the list of owed fruit is then empty.
    l.collectableChance = 100;
    Goal g;
    g.kind = Goal::Kind::CollectCollectable;
    g.type = 1;
    g.amount = 2;
    l.goals = {g};
    Board b;
    b.Load(l, {}, 3);
    b.ApplyGravity();
    EXPECT_EQ(b.CountKind(TileKind::Collectable), 2);
    EXPECT_TRUE(b.eligibleCollectables.empty());
}

// Exchanging (0, 0) and (1, 0) gives "G R R R". The hint names the cells where the three reds
// stand now, so it holds 0, 2 and 3 rather than the finished line at 1, 2 and 3.
TEST(BoardModel, HintLightsTheSwappedTileAndItsLine) {
    Board b = Board::FromText({"R G R R", "B O G B", "G B O G"});
    ASSERT_EQ(b.possibleSwaps.size(), 1u);
    auto hint = b.HintCells();
    EXPECT_EQ(hint, (std::vector<int>{b.Index(0, 0), b.Index(2, 0), b.Index(3, 0)}));
    EXPECT_EQ(b.At(0, 0).color(), CandyColor::Red) << "the grid is restored";
}

TEST(BoardModel, WithoutAMoveTheHintTriesABombThenAReshuffleKeepsSpecials) {
    // Swaps with a colour bomb are not listed in possibleSwaps, so an empty list does not mean
    // that the player is stuck. The hint then falls back on the bomb and a neighbour.
    Board bomb = Board::FromText({"@ G", "B R"});
    EXPECT_TRUE(bomb.possibleSwaps.empty());
    EXPECT_EQ(bomb.HintCells(), (std::vector<int>{0, 1}));

    // Here there is neither a matching swap nor a bomb, so the hint is empty and a reshuffle is
    // due. It must leave the stripe, the block and the fruit in their cells; the stripe is
    // followed by its id.
    Board stuck = Board::FromText({"R G B R-", "G B M G", "B c G B"}, "RGB", 5);
    ASSERT_TRUE(stuck.possibleSwaps.empty());
    EXPECT_TRUE(stuck.HintCells().empty());
    const int stripe = stuck.At(3, 0).id;
    stuck.Reshuffle();
    EXPECT_EQ(stuck.At(3, 0).id, stripe);
    EXPECT_TRUE(stuck.At(2, 1).IsBlock());
    EXPECT_EQ(stuck.At(1, 2).kind, TileKind::Collectable);
}

// The combination table, by the tiles' kinds.
struct ComboCase {
    const char* a;
    const char* b;
    ComboType expected;
};

class ComboTable : public ::testing::TestWithParam<ComboCase> {};

TEST_P(ComboTable, NamesTheCombination) {
    const ComboCase& c = GetParam();
    // The two tokens make a board of one row, with the first on the left. The table holds several
    // pairs in both orders because the result must not depend on which tile comes first.
    Board b = Board::FromText({std::string(c.a) + " " + c.b});
    EXPECT_EQ(b.GetCombo(b.At(0, 0), b.At(1, 0)), c.expected);
}

using CT = ComboType;
INSTANTIATE_TEST_SUITE_P(Board, ComboTable,
                         ::testing::Values(ComboCase{"@", "@", CT::TwoColorBomb},
                                           ComboCase{"@", "R*", CT::ColorBombWithWrappedCandy},
                                           ComboCase{"R*", "@", CT::ColorBombWithWrappedCandy},
                                           ComboCase{"@", "R-", CT::ColorBombWithStripedCandy},
                                           ComboCase{"G|", "@", CT::ColorBombWithStripedCandy},
                                           ComboCase{"@", "R", CT::ColorBombWithCandy},
                                           ComboCase{"B", "@", CT::ColorBombWithCandy},
                                           ComboCase{"R*", "G*", CT::TwoWrappedCandy},
                                           ComboCase{"R*", "G-", CT::WrappedWithStripedCandy},
                                           ComboCase{"R|", "G*", CT::WrappedWithStripedCandy},
                                           ComboCase{"R|", "G-", CT::TwoStripedCandy},
                                           ComboCase{"R-", "G", CT::None}, ComboCase{"@", "c", CT::None},
                                           ComboCase{"@", "M", CT::None}, ComboCase{"R", "G", CT::None}));

// What each combination takes: the board after the swap (selected tile first).
struct ComboResolve {
    const char* name;
    Rows rows;
    Cell selected, other;
    // The board before gravity and refill, so the cells that were taken show as dots.
    Rows after;
};

class ComboEffects : public ::testing::TestWithParam<ComboResolve> {};

TEST_P(ComboEffects, TakeTheirCells) {
    const ComboResolve& c = GetParam();
    Board b = Board::FromText(c.rows);
    ASSERT_EQ(b.TrySwap(b.Index(c.selected.x, c.selected.y), b.Index(c.other.x, c.other.y)), SwapOutcome::Combo);
    // Checked before ResolveSwap on purpose: TrySwap itself already takes the move, from 20 to 19.
    EXPECT_EQ(b.currentLimit, 19) << "a combination uses its move at once";
    b.ResolveSwap();
    // A combination may leave explosions waiting after ResolveSwap. They are set off here so that
    // one test body can compare the final cells of each case.
    if (b.HasPendingExplosions()) b.ExplodePending();
    EXPECT_EQ(b.ToText(), c.after);
}

// The effect is centred on the cell the selected tile moves to. In TwoWrapped that is (2, 2), and
// the 5 x 5 square around it clears columns and rows 0 to 4; in WrappedWithStripe it is (1, 1),
// and rows 0 to 2 and columns 0 to 2 go. Two colour bombs clear the board except for blocks and
// fruit.
INSTANTIATE_TEST_SUITE_P(
    Board, ComboEffects,
    ::testing::Values(
        ComboResolve{"BombWithCandy", {"@ R G", "G R B", "R B G"}, {0, 0}, {1, 0}, {". . G", "G . B", ". B G"}},
        ComboResolve{"BombWithAnAbsentColour", {"@ O G", "G R B", "R B G"}, {0, 0}, {1, 0}, {". . G", "G R B", "R B G"}},
        ComboResolve{"TwoBombs", {"@ @ G", "G c B", "M B G"}, {0, 0}, {1, 0}, {". . .", ". c .", "M . ."}},
        ComboResolve{"TwoRowStripes", {"G B G B", "R- G- B G", "G B G B", "B G B G"}, {0, 1}, {1, 1},
                     {". . . .", ". . . .", ". . . .", "B G B G"}},
        ComboResolve{"RowAndColumnStripes", {"G B G B", "R- G| B G", "G B G B", "B G B G"}, {1, 1}, {0, 1},
                     {". B G B", ". . . .", ". B G B", ". G B G"}},
        ComboResolve{"WrappedWithStripe", {"G B G B O", "R* G- B G O", "G B G B O", "B G B G O", "O O O O O"}, {0, 1},
                     {1, 1}, {". . . . .", ". . . . .", ". . . . .", ". . . G O", ". . . O O"}},
        ComboResolve{"TwoWrapped", {"G B G B G B", "B G B G B G", "G R* B* G B G", "B G B G B G", "G B G B G B",
                                    "B G B G B G"},
                     {1, 2}, {2, 2}, {". . . . . B", ". . . . . G", ". . . . . G", ". . . . . G", ". . . . . B", "B G B G B G"}},
        ComboResolve{"TwoBombsOnAnEmptyishBoard", {"@ @", "U c"}, {1, 0}, {0, 0}, {". .", "U c"}}),
    [](const auto& info) { return info.param.name; });

TEST(BoardModel, BombWithStripeTurnsItsColourIntoStripesThatGoOffLater) {
    Board b = Board::FromText({"@ R- G G", "G R B B", "R B G G", "B G B B"});
    ASSERT_EQ(b.TrySwap(0, 1), SwapOutcome::Combo);
    b.ResolveSwap();
    // The three are the original stripe and the plain reds at (1, 1) and (0, 2). They wait on the
    // board until ExplodePending, so a caller that stops after ResolveSwap would leave them
    // unfired.
    EXPECT_EQ(b.CountKind(TileKind::Striped), 3) << "every red candy became a stripe";
    EXPECT_EQ(b.CountKind(TileKind::ColorBomb), 0);
    ASSERT_TRUE(b.HasPendingExplosions());
    b.ExplodePending();
    EXPECT_EQ(b.CountKind(TileKind::Striped), 0);
    EXPECT_FALSE(b.HasPendingExplosions());
    EXPECT_FLOAT_EQ(b.settleDelay, 0.5f);
}

// Invalid means that the two tiles may be exchanged but nothing would match, and it plays the
// error sound. Ignored means that the pair cannot be swapped at all: a tile under ice, a block, or
// cells that are not side by side.
TEST(BoardModel, AnInvalidSwapCostsNothingAndIceAndBlocksCannotBeSwapped) {
    Board b = Board::FromText({"R G B", "G B R:i", "M R G"});
    EXPECT_EQ(b.TrySwap(0, 1), SwapOutcome::Invalid);
    EXPECT_EQ(b.sounds.back(), std::string("Error"));
    EXPECT_EQ(b.currentLimit, 20);
    EXPECT_EQ(b.At(0, 0).color(), CandyColor::Red) << "nothing moved";
    EXPECT_EQ(b.TrySwap(b.Index(2, 0), b.Index(2, 1)), SwapOutcome::Ignored) << "ice";
    EXPECT_EQ(b.TrySwap(b.Index(0, 1), b.Index(0, 2)), SwapOutcome::Ignored) << "block";
    EXPECT_EQ(b.TrySwap(0, b.Index(1, 1)), SwapOutcome::Ignored) << "diagonal";
}

TEST(BoardModel, BoostersScoreAndCountAsTheirKindSays) {
    // From the middle cell the bomb covers the whole 3 x 3 board: nine tiles at 10 points make 90.
    // The score rises although the red goal count stays at 0, while the lollipop below does count
    // its red.
    Board bomb = Board::FromText({"R R G", "G R B", "R B G"});
    ASSERT_TRUE(bomb.ApplyBooster(BoosterType::Bomb, bomb.Index(1, 1)));
    EXPECT_EQ(bomb.ToText(), (Rows{". . .", ". . .", ". . ."}));
    EXPECT_EQ(bomb.gameState.collectedCandies[static_cast<size_t>(CandyColor::Red)], 0) << "the bomb counts no goal";
    EXPECT_EQ(bomb.gameState.score, 90);

    Board lolly = Board::FromText({"R U c", "G B G"});
    EXPECT_FALSE(lolly.ApplyBooster(BoosterType::Lollipop, 1)) << "unbreakable";
    EXPECT_FALSE(lolly.ApplyBooster(BoosterType::ColorBomb, 2)) << "fruit";
    ASSERT_TRUE(lolly.ApplyBooster(BoosterType::Lollipop, 0));
    EXPECT_EQ(lolly.gameState.collectedCandies[static_cast<size_t>(CandyColor::Red)], 1);
    // Index 3 is the first cell of row 1, as the board is three wide and indexed row by row. This
    // booster clears nothing; it turns the candy there into a colour bomb.
    ASSERT_TRUE(lolly.ApplyBooster(BoosterType::ColorBomb, 3));
    EXPECT_EQ(lolly.At(3).kind, TileKind::ColorBomb);

    Board sw = Board::FromText({"R G:i R", "B R B"});
    EXPECT_TRUE(sw.SwitchTiles(1, 4)) << "the switch moves ice too, and needs no match";
    EXPECT_EQ(sw.ToText()[0], ". . .");
    EXPECT_EQ(sw.currentLimit, 20) << "no move";
}

TEST(BoardModel, TheAwardTurnsEachMoveLeftIntoASpecialThenFiresThem) {
    Board b = Board::FromText({"R G B R", "G B R G", "B R G B"});
    b.level.awardSpecialCandies = true;
    b.level.awardedSpecialCandyType = AwardedSpecialCandyType::Wrapped;
    // Three moves are left, so AwardOne succeeds three times, each time using up one move and
    // making one wrapped candy. It returns false once the limit is 0, which ends the loop.
    b.currentLimit = 3;
    int awarded = 0;
    while (b.AwardOne()) ++awarded;
    EXPECT_EQ(awarded, 3);
    EXPECT_EQ(b.currentLimit, 0);
    EXPECT_EQ(b.CountKind(TileKind::Wrapped), 3);
    int fired = 0;
    // One blast can set off other specials, so fewer than three rounds may be enough, and settling
    // can bring new matches that leave more specials. The cap of 20 keeps a board that never runs
    // out from hanging the test.
    while (b.ExplodeFirstSpecial() && fired < 20) {
        ++fired;
        b.SettleNow();
    }
    EXPECT_GE(fired, 1);
    EXPECT_EQ(b.CountKind(TileKind::Wrapped) + b.CountKind(TileKind::Striped) + b.CountKind(TileKind::ColorBomb), 0);

    // Two moves remain, but the four tiles are already special. Running out of plain candies ends
    // the award just as running out of moves does.
    Board none = Board::FromText({"R- G*", "@ B|"});
    none.currentLimit = 2;
    EXPECT_FALSE(none.AwardOne()) << "no plain candy: the award's first part ends";
}

TEST(BoardModel, MovesNeverGoBelowZero) {
    Board b = Board::FromText({"R G"});
    b.currentLimit = 1;
    b.PerformMove();
    b.PerformMove();
    EXPECT_EQ(b.currentLimit, 0);
}

// Exchanging 1 and 2 puts a green on top of column 2 and makes three in a column; exchanging 1 and
// 4 completes row 0 in red and row 1 in green. Each pair is listed once, with the smaller index
// first, even when it makes two lines.
TEST(BoardModel, PossibleSwapsAreEveryExchangeThatMatches) {
    Board b = Board::FromText({"R G R", "G R G", "B B G"});
    std::vector<std::pair<int, int>> swaps;
    for (auto& s : b.possibleSwaps) swaps.push_back({s.a, s.b});
    EXPECT_EQ(swaps, (std::vector<std::pair<int, int>>{{1, 2}, {1, 4}}));
}

}  // namespace
