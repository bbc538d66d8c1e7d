// The packed match-3 levels: every one reads, has its tutorial where the map
// expects one, and is won on the real board rules by a player who looks one move ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

#include "minigames/match3/model/Board.h"

namespace {

using namespace Mosslight::Game::Common;

std::string ReadResource(const std::string& path) {
    std::ifstream in(std::string(LUMORA_RESOURCES_DIR) + "/" + path + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool AllGoalsComplete(Board& b) {
    for (auto& g : b.level.goals) {
        if (g.kind == Goal::Kind::DestroyAllChocolate && b.gameState.destroyedAllChocolates) g.completed = true;
        if (!g.IsComplete(b.gameState)) return false;
    }
    return true;
}

// How far a board is towards its goals, for the player below.
int Progress(Board& b) {
    int p = 0;
    for (auto& g : b.level.goals) {
        switch (g.kind) {
            case Goal::Kind::ReachScore: p += std::min(b.gameState.score, g.score) / 50; break;
            case Goal::Kind::DestroyAllChocolate: p -= 4 * b.CountChocolate(); break;
            default: p += 4 * std::min(g.Collected(b.gameState), g.amount);
        }
    }
    return p;
}

bool Play(Board& b, const Swap& s) {
    if (b.TrySwap(s.a, s.b) == SwapOutcome::Invalid && b.TrySwap(s.b, s.a) == SwapOutcome::Invalid) return false;
    b.ResolveSwap();
    b.SettleNow();
    b.ClearEvents();
    return true;
}

// One game of a player who tries each move on a copy of the board and takes
// the one that gets furthest (ties at random); true when every goal completes
// within the limit.
bool GreedyGame(const Level& level, const GameConfiguration& config, uint32_t seed) {
    Board b;
    b.Load(level, config, seed);
    const int moves = level.limitType == LimitType::Time ? level.limit / 4 : level.limit;
    for (int m = 0; m < moves; ++m) {
        if (b.possibleSwaps.empty()) {
            b.Reshuffle();
            continue;
        }
        int best = INT32_MIN;
        std::vector<Swap> picks;
        for (const Swap& s : b.possibleSwaps) {
            Board trial = b;
            if (!Play(trial, s)) continue;
            const int p = Progress(trial);
            if (p > best) picks.clear(), best = p;
            if (p == best) picks.push_back(s);
        }
        if (picks.empty() || !Play(b, picks[b.rng()() % picks.size()])) continue;
        if (AllGoalsComplete(b)) return true;
    }
    return false;
}

TEST(PackedLevels, EveryLevelReadsAndALookAheadPlayerWinsIt) {
    std::string error;
    auto config = ReadGameConfiguration(ReadResource("game_configuration"), error);
    ASSERT_TRUE(config) << error;
    for (int id = 1; id <= 10; ++id) {
        auto level = ReadLevel(ReadResource("Levels/" + std::to_string(id)), error);
        ASSERT_TRUE(level) << id << ": " << error;
        EXPECT_EQ(level->availableBoosters.size(), 4u) << "the booster bar reads all four";
        EXPECT_LT(level->score1, level->score2);
        EXPECT_LT(level->score2, level->score3);
        int wins = 0;
        for (uint32_t seed = 1; seed <= 30 && wins == 0; ++seed) wins += GreedyGame(*level, *config, seed * 7919);
        EXPECT_GT(wins, 0) << "level " << id;
        if (id <= 9) {
            auto tutorial = ReadTutorial(ReadResource("Tutorials/" + std::to_string(id)), error);
            ASSERT_TRUE(tutorial) << id << ": " << error;
            ASSERT_FALSE(tutorial->steps.empty());
            if (id >= 6) {
                EXPECT_EQ(tutorial->steps[0].kind, TutorialStep::Kind::Booster) << "free boosters on 6 to 9";
            }
        }
    }
}

}  // namespace
