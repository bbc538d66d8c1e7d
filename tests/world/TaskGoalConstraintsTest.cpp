// A mini-game's report of how it was played, and the goal it counts for.
#include <gtest/gtest.h>

#include "TaskFixture.h"
#include "backend/Json.h"
#include "core/AppData.h"
#include "core/SceneLoader.h"
#include "engine/SettingsStore.h"
#include "world/TaskGoalConstraintsState.h"

using namespace Project::App;
using Engine::SettingsStore;
using Project::Utils::JSON;
using TaskTest::TaskFixture;

namespace {

using T = TaskGoalType;

// Both tests hand a goal to SceneLoader first and build a TaskGoalConstraintsState afterwards,
// because the state takes up its TaskGoal while it is being constructed. The test then fills in
// how the game went and asks for a verdict: CheckComplete judges the report against the goal's
// rules, and TryIncreseGoalCount also raises the goal's count.
class TaskGoalConstraintsTest : public TaskFixture {
protected:
    // Energy starts above zero because a game reported without energy adds nothing to its goal, as
    // the end of the second test shows.
    void SetUp() override {
        TaskFixture::SetUp();
        PrefsData::Instance()->Load();
        AppData::Instance()->Energy(5);
    }
    // A goal of its own table preset, handed to the loader for quick play.
    std::shared_ptr<TaskGoalState> QuickGoal(const std::shared_ptr<TaskGoalPreset>& preset) {
        // The goal is given just the preset's ID, so the preset has to be registered before the
        // goal is asked for its rules.
        Add(preset);
        TaskGoalPresetRef ref;
        ref.ID = preset->ID();
        auto goal = std::make_shared<TaskGoalState>(ref);
        SceneLoader::Instance()->QuickTaskGoal = goal;
        return goal;
    }
};

// The defaults describe a won Easy game at level 0 without any aids, so a table row names just the
// fields in which its game differs.
struct Played {
    bool win = true;
    MiniGameDifficulty difficulty = MiniGameDifficulty::Easy;
    int level = 0;
    bool hint = false, overtime = false, moves = false;
    DobbleToweSize tower = DobbleToweSize::SMALL;
    FeyType fairy = FeyType::QUILLA;
};

TEST_F(TaskGoalConstraintsTest, CheckCompleteFollowsTheGoalsRules) {
    // Level -1 puts no demand on the level: such a goal accepts the default level 0. Difficulty
    // has no such wildcard. None is a value like the others, matched by a None game and missed by
    // an Easy one.
    auto mini = [](MiniGameDifficulty d, int level, bool needWin, bool hints, bool overtime, bool moves) {
        auto p = std::make_shared<TaskGoalMiniGamePreset>();
        p->Type = T::Memo;
        p->Difficulty = d;
        p->LevelId = level;
        p->IsNeedWin = needWin;
        p->CanUseHints = hints;
        p->CanUseOvertime = overtime;
        p->CanUseExtraMoves = moves;
        return std::shared_ptr<TaskGoalPreset>(p);
    };
    // Only the kind and the deck are set here, so the deck size decides these three rows. ANY
    // accepts a BIG deck, while MEDIUM refuses a SMALL one.
    auto dobble = [](DobbleToweSize size) {
        auto p = std::make_shared<TaskGoalDobblePreset>();
        p->Type = T::Dobble;
        p->ToweSize = size;
        return std::shared_ptr<TaskGoalPreset>(p);
    };
    // IsNeedWin is left untouched, yet the row with a lost game must not count, so a fairy game
    // asks for a win without the table having set that rule.
    auto fairy = [](FeyType type) {
        auto p = std::make_shared<TaskGoalFairyGamePreset>();
        p->Type = T::Salon;
        p->FairyType = type;
        return std::shared_ptr<TaskGoalPreset>(p);
    };
    using D = MiniGameDifficulty;
    struct Case {
        const char* what;
        std::shared_ptr<TaskGoalPreset> preset;
        Played played;
        bool counts;
    };
    // Rows with a refused game mostly have a twin that differs in one value and is accepted, which
    // pins the verdict to that value. A goal for level 4 counts a game at level 4 and refuses
    // level 3; a used hint passes or fails by CanUseHints alone.
    const Case cases[] = {
        {"easy game, easy goal", mini(D::Easy, -1, false, true, true, true), {}, true},
        {"lost game, no win needed", mini(D::Easy, -1, false, true, true, true), {.win = false}, true},
        {"lost game, win needed", mini(D::Easy, -1, true, true, true, true), {.win = false}, false},
        {"other difficulty", mini(D::Hard, -1, false, true, true, true), {}, false},
        {"None goal, Easy game", mini(D::None, -1, false, true, true, true), {}, false},
        {"None goal, None game", mini(D::None, -1, false, true, true, true), {.difficulty = D::None}, true},
        {"hint used, hints forbidden", mini(D::Easy, -1, false, false, true, true), {.hint = true}, false},
        {"hint used, hints allowed", mini(D::Easy, -1, false, true, true, true), {.hint = true}, true},
        {"overtime forbidden", mini(D::Easy, -1, false, true, false, true), {.overtime = true}, false},
        {"extra moves forbidden", mini(D::Easy, -1, false, true, true, false), {.moves = true}, false},
        {"required level played", mini(D::Easy, 4, false, true, true, true), {.level = 4}, true},
        {"another level", mini(D::Easy, 4, false, true, true, true), {.level = 3}, false},
        {"dobble, any deck", dobble(DobbleToweSize::ANY), {.tower = DobbleToweSize::BIG}, true},
        {"dobble, medium deck", dobble(DobbleToweSize::MEDIUM), {.tower = DobbleToweSize::MEDIUM}, true},
        {"dobble, wrong deck", dobble(DobbleToweSize::MEDIUM), {.tower = DobbleToweSize::SMALL}, false},
        {"fairy game won, any fairy", fairy(FeyType::ANY), {.fairy = FeyType::MARVIE}, true},
        {"fairy game lost", fairy(FeyType::ANY), {.win = false}, false},
        {"fairy game, other fairy", fairy(FeyType::YSELLE), {.fairy = FeyType::LINNET}, false},
        {"fairy game, her fairy", fairy(FeyType::YSELLE), {.fairy = FeyType::YSELLE}, true},
    };
    for (auto& c : cases) {
        // Each row overwrites the quick goal of the row before, and this must come ahead of the
        // state's construction or the state would judge by the previous rules.
        QuickGoal(c.preset);
        TaskGoalConstraintsState state(c.preset->Type);
        ASSERT_NE(state.TaskGoal, nullptr) << c.what;
        // The whole report is copied for every kind, including fields that the kind has no rule
        // for, such as a deck size in a Memo game.
        state.Difficulty = c.played.difficulty;
        state.LevelId = c.played.level;
        state.IsUseHint = c.played.hint;
        state.IsUseOvertime = c.played.overtime;
        state.IsUseExtraMoves = c.played.moves;
        state.ToweSize = c.played.tower;
        state.FairyType = c.played.fairy;
        EXPECT_EQ(state.CheckComplete(c.played.win), c.counts) << c.what;
    }

    TaskGoalConstraintsState none(T::Memo);
    // The goal is cleared by hand because the last row's quick goal is still with the loader, and
    // the outcome must not depend on what the constructor found.
    none.TaskGoal = nullptr;
    EXPECT_FALSE(none.CheckComplete(true)) << "no goal";
    // No goal and a goal without a preset give opposite answers: the first has nothing to count
    // for, the second has no rules that a lost game could break.
    none.TaskGoal = std::make_shared<TaskGoalState>();
    EXPECT_TRUE(none.CheckComplete(false)) << "a goal without a preset";
}

TEST_F(TaskGoalConstraintsTest, AGameCountsOnceAndIsSavedAndFlushed) {
    Match3Goals(3);
    TaskPrefs& tasks = PrefsData::Instance()->Tasks(GameEventType::ColorRestoration);
    // SetUp loaded the prefs before these three goals existed, so the event is loaded again. It
    // also has to be started, since CurrentTask() is null until the first NextTask().
    tasks.Load();
    tasks.NextTask();
    auto goal = tasks.CurrentTask()->Goals[0];
    auto preset = std::static_pointer_cast<TaskGoalMiniGamePreset>(goal->GetPreset());
    // Two games are now needed, which leaves room to tell a double count from a single one: after
    // the two calls below the goal must stand at 1, not 2.
    preset->Count = 2;
    SceneLoader::Instance()->QuickTaskGoal = goal;

    TaskGoalConstraintsState game(T::Match3);
    // Difficulty is compared for equality, so the report carries None; the Easy default of a game
    // would not match a None goal.
    game.Difficulty = MiniGameDifficulty::None;
    game.LevelId = preset->LevelId;
    EXPECT_TRUE(game.IsActive());
    game.TryIncreseGoalCount(true);
    game.TryIncreseGoalCount(true);  // the end and then the leaving of one game
    EXPECT_EQ(goal->Count, 1);
    EXPECT_FALSE(game.IsActive());

    // Another process reading the file now finds the count.
    SettingsStore::Close();
    // Closing and reopening the store makes the next read depend on what was written out, so a
    // count held only in memory would fail here.
    SettingsStore::Open();
    auto doc = JSON::Parse(SettingsStore::GetString("Tasks_ColorRestoration"));
    EXPECT_EQ(doc["GoalsCycles"][0]["Goals"][0]["Count"], 1);

    // The first state has spent its one report, so a second game needs a state of its own. The
    // lost game takes the count from 1 to 2, which equals preset->Count and completes the goal.
    TaskGoalConstraintsState lost(T::Match3);
    lost.Difficulty = MiniGameDifficulty::None;
    lost.LevelId = preset->LevelId;
    lost.TryIncreseGoalCount(false);
    EXPECT_EQ(goal->Count, 2) << "no win needed";
    EXPECT_TRUE(goal->IsComplete());

    // A complete goal, or no energy, and the game counts for nothing.
    TaskGoalConstraintsState afterwards(T::Match3);
    // The finished goal is still set as the quick goal, at 2 of 2, but a new state does not take
    // it up.
    EXPECT_EQ(afterwards.TaskGoal, nullptr);
    EXPECT_FALSE(afterwards.IsActive());
    // A goal with no progress is needed here, since the completed one would be passed over
    // whatever the energy is.
    auto other = tasks.CurrentTask()->Goals[1];
    SceneLoader::Instance()->QuickTaskGoal = other;
    AppData::Instance()->Energy(0);
    TaskGoalConstraintsState tired(T::Match3);
    tired.Difficulty = MiniGameDifficulty::None;
    tired.LevelId = 1;
    tired.TryIncreseGoalCount(true);
    EXPECT_EQ(other->Count, 0);
}

}  // namespace
