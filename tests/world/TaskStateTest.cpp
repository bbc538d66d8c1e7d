// Saved tasks of the world events: goal cycles, task building, advancing, the
// saved form and what survives a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TaskFixture.h"
#include "backend/Json.h"
#include "core/AppData.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "world/TaskGoalCycle.h"

using namespace Project::App;
using Engine::SettingsStore;
using Project::Utils::JSON;
using Project::Utils::JsonValue;
using TaskTest::TaskFixture;

namespace {

using T = TaskGoalType;
constexpr auto CR = GameEventType::ColorRestoration;
constexpr auto YH = GameEventType::YselleHouse;

// The tests register presets, obtain a TaskPrefs through Loaded(), move it on with NextTask() and
// then compare the goals in memory with the stored document. Calling Loaded() again plays the part
// of a restart: what it returns comes from the saved text and the presets registered at that
// moment.
class TaskStateTest : public TaskFixture {
protected:
    // The kinds of the goals in play order.
    static std::vector<T> Kinds(const TaskPrefs& prefs) {
        std::vector<T> kinds;
        for (auto& goal : prefs.AllGoals()) kinds.push_back(goal->GetPreset()->Type);
        return kinds;
    }
    // One goal of every kind with a slot, and the 16 match-3 goals of a cycle.
    void FullCycle(GameEventType event) {
        // Eight single kinds and sixteen match-3 goals make 24 goals, one for each slot in use, so
        // the whole set fits into one cycle.
        for (T kind : {T::Memo, T::FindDifferences, T::Dobble, T::Puzzle, T::Painting, T::Salon, T::Match3D,
                       T::LookAndFind})
            Goal(kind, 1, event);
        Match3Goals(16, event);
    }
    // This reads the saved text directly, so a check on it cannot be satisfied by state that lives
    // only in a TaskPrefs object.
    static JsonValue Stored(const std::string& key) { return JSON::Parse(SettingsStore::GetString(key)); }
};

// A slot is the place of a goal within its cycle, and -1 means that it has none. Match-3 goals
// have the same slots in both events, while the other kinds change places.
TEST_F(TaskStateTest, CycleSlotsByKindAndEvent) {
    struct Case {
        T type;
        int order;
        int colors, yselle;
    };
    // Single kinds sit on the multiples of three from 6 to 27, and from order 2 on the match-3
    // goals fill the pairs between them. Orders 4 and 5 follow slot 9, so order 5 gets 11; orders
    // 14 and 15 follow 24, so order 15 gets 26. Orders 16 and -1 fall outside the range.
    const Case cases[] = {
        {T::Gomoku, 0, -1, -1},    {T::Memo, 0, 12, 24},       {T::FindDifferences, 0, 9, 6},
        {T::Dobble, 0, 15, 12},    {T::Match3_1, 0, -1, -1},   {T::Puzzle, 0, 21, 27},
        {T::Painting, 0, 18, 9},   {T::Salon, 0, 6, 21},       {T::Match3_2, 0, -1, -1},
        {T::Match3D, 0, 24, 15},   {T::LookAndFind, 0, 27, 18}, {T::Match3, 0, 0, 0},
        {T::Match3, 1, 1, 1},      {T::Match3, 2, 7, 7},       {T::Match3, 5, 11, 11},
        {T::Match3, 9, 17, 17},    {T::Match3, 12, 22, 22},    {T::Match3, 15, 26, 26},
        {T::Match3, 16, -1, -1},   {T::Match3, -1, -1, -1},
    };
    for (auto& c : cases) {
        TaskGoalMiniGamePreset preset;
        preset.Type = c.type;
        preset.OrderIdForTaskCycle = c.order;
        EXPECT_EQ(TaskGoalCycle::GetCycleId(CR, &preset), c.colors) << static_cast<int>(c.type) << "/" << c.order;
        EXPECT_EQ(TaskGoalCycle::GetCycleId(YH, &preset), c.yselle) << static_cast<int>(c.type) << "/" << c.order;
        // Without an event there is no slot table to consult, so even a kind that has a slot in
        // both events gets -1.
        EXPECT_EQ(TaskGoalCycle::GetCycleId(GameEventType::None, &preset), -1);
    }
    EXPECT_EQ(TaskGoalCycle::GetCycleId(CR, nullptr), -1);
}

// Presets of both events are registered before either is loaded, so each list also proves that
// foreign goals are left out. Play order comes from the slots and not from the order of adding:
// Memo is added first but plays ninth in one event and twenty-first in the other.
TEST_F(TaskStateTest, AFullCycleRunsInSlotOrderForEachEvent) {
    FullCycle(CR);
    FullCycle(YH);
    const T m = T::Match3;
    EXPECT_EQ(Kinds(*Loaded(CR)),
              (std::vector<T>{m, m, T::Salon, m, m, T::FindDifferences, m, m, T::Memo, m, m, T::Dobble, m, m,
                              T::Painting, m, m, T::Puzzle, m, m, T::Match3D, m, m, T::LookAndFind}));
    EXPECT_EQ(Kinds(*Loaded(YH)),
              (std::vector<T>{m, m, T::FindDifferences, m, m, T::Painting, m, m, T::Dobble, m, m, T::Match3D, m, m,
                              T::LookAndFind, m, m, T::Salon, m, m, T::Memo, m, m, T::Puzzle}));
}

TEST_F(TaskStateTest, GoalsWithoutASlotAreNeverPlaced) {
    Goal(T::Gomoku, 1);
    Goal(T::Match3_1, 1);
    Goal(T::Match3_2, 1);
    // Order 16 is one past the last match-3 order with a slot, which is 15. The change is made
    // before Loaded() runs, in time for the goals to be built from it.
    Goal(T::Match3, 20)->OrderIdForTaskCycle = 16;
    Goal(T::Memo, 1);
    auto prefs = Loaded();
    EXPECT_EQ(Kinds(*prefs), std::vector<T>{T::Memo});
    // A goal without a slot must not open a cycle for itself either, or there would be more than
    // one.
    EXPECT_EQ(prefs->GoalsCycles.size(), 1u);
}

TEST_F(TaskStateTest, SameSlotStartsTheNextCycleAndLevelsNeverGoBackwards) {
    Goal(T::Match3, 1);   // order 0
    Goal(T::Match3, 2);   // order 1
    Goal(T::Match3, 17);  // order 0 again
    // The third goal has order 0 and so wants slot 0, which the first goal already holds. It
    // therefore opens a second cycle, where it stands alone.
    auto prefs = Loaded();
    ASSERT_EQ(prefs->GoalsCycles.size(), 2u);
    EXPECT_EQ(prefs->GoalsCycles[0].Goals.size(), 2u);
    EXPECT_EQ(prefs->GoalsCycles[1].Goals.size(), 1u);

    // A later slot holding a lower level refuses a higher one; the other way round is accepted.
    TaskGoalCycle cycle;
    TaskGoalMiniGamePreset low, high;
    low.Type = high.Type = T::Match3;
    low.EventType = high.EventType = CR;
    low.OrderIdForTaskCycle = 5;
    low.LevelId = 2;
    high.OrderIdForTaskCycle = 1;
    high.LevelId = 9;
    Add(std::make_shared<TaskGoalMiniGamePreset>(low));
    Add(std::make_shared<TaskGoalMiniGamePreset>(high));
    // Order 5 puts level 2 into slot 11, and order 1 would put level 9 into slot 1. That slot is
    // free, but the player would meet level 9 before level 2, so CanAdd has to refuse on the level
    // and not on the slot.
    cycle.Add(low);
    EXPECT_FALSE(cycle.CanAdd(high)) << "a higher level before a lower one";
    TaskGoalCycle other;
    // The same pair is added in the opposite order. A new goal is compared with goals in later
    // slots, so level 9 waiting in slot 1 does not keep level 2 out of slot 11.
    other.Add(high);
    EXPECT_TRUE(other.CanAdd(low)) << "the rule looks one way only";
}

TEST_F(TaskStateTest, TaskSizesFollowTheConfigAndStopAtTheTaskCount) {
    struct Case {
        int goals;
        std::vector<int> sizes;
    };
    // The sizes are 3, then 4, then 4, with at most three tasks. Ten goals give 3 + 4 and the
    // remaining 3; eleven fill all places; the twelfth finds no task and must neither open a
    // fourth nor enlarge the third. No goals at all still give one empty task.
    const Case cases[] = {{0, {0}}, {2, {2}}, {10, {3, 4, 3}}, {11, {3, 4, 4}}, {12, {3, 4, 4}}};
    for (auto& c : cases) {
        // The list, the ID map and the saved document are all cleared, because each of them could
        // carry goals of the previous row into this one.
        presets->TaskGoals.clear();
        presets->TaskGoalByID.clear();
        SettingsStore::DeleteKey("Tasks_ColorRestoration");
        Match3Goals(c.goals);
        auto prefs = Loaded();
        EXPECT_EQ(TaskSizes(*prefs), c.sizes) << c.goals << " goals";
        for (auto& task : prefs->Tasks()) {
            // The price equals the rewards of the task's goals added up, for example 30 for three
            // goals at 10 each, so collecting all of them exactly pays for the task.
            EXPECT_EQ(task->Price, 10 * static_cast<int>(task->Goals.size()));
            EXPECT_EQ(task->EventType, CR);
            for (auto& goal : task->Goals) EXPECT_EQ(goal->Reward, 10);
        }
    }
    // A task index outside the list is clamped to its nearest end: -3 gives the first size and 7
    // gives the last.
    EXPECT_EQ(Config().GetMaxGoalsForTask(-3), 3);
    EXPECT_EQ(Config().GetMaxGoalsForTask(7), 4);
    EXPECT_EQ(TaskConfig().GetMaxGoalsForTask(0), 1) << "a configuration without the list: one goal a task";
}

TEST_F(TaskStateTest, FirstStartBuildsTheGoalsAndWaitsForTheEvent) {
    Match3Goals(5);
    auto prefs = Loaded();
    // Tasks are already built at this point, but -1 marks the event as not started. CurrentTask()
    // is therefore null, and this must not be mistaken for a finished event, whose current task is
    // null as well.
    EXPECT_EQ(prefs->CurrentTaskId, -1);
    EXPECT_EQ(prefs->CurrentTask(), nullptr);
    EXPECT_FALSE(prefs->IsComplete());
    EXPECT_EQ(TaskSizes(*prefs), (std::vector<int>{3, 2}));
    EXPECT_EQ(Stored("Tasks_ColorRestoration")["isReworkCacheId"], true) << "the flag is saved on a first start";
    // Loading the same object again has to replace its goals; if it appended them there would be
    // ten.
    prefs->Load();
    EXPECT_EQ(prefs->AllGoals().size(), 5u) << "loading again reads the goals once";

    // An event without a placeable goal has one empty task, complete once started.
    auto empty = Loaded(YH);
    EXPECT_EQ(empty->TaskCount(), 1);
    // The empty task becomes current like any other, and it is complete because it has no goal
    // left to finish.
    empty->NextTask();
    ASSERT_NE(empty->CurrentTask(), nullptr);
    EXPECT_TRUE(empty->CurrentTask()->IsComplete());
}

// Ten match-3 goals give tasks of 3, 4 and 3 goals, so the event is walked from its start through
// three tasks to its end, with each raised event written down in order.
TEST_F(TaskStateTest, NextTaskRaisesTheEventsInOrderAndCachesTheNewTask) {
    Match3Goals(10);
    auto prefs = Loaded();
    std::vector<std::string> events;
    TaskPrefs::OnTaskComplete.Add([&](GameEventType e, int id, std::shared_ptr<TaskState> task) {
        EXPECT_EQ(e, CR);
        EXPECT_NE(task, nullptr);
        events.push_back("complete " + std::to_string(id));
    });
    // When the change is announced, CurrentTask() must already return the new task, so the index
    // has to be moved before the event is raised.
    TaskPrefs::OnTaskChange.Add([&](GameEventType, int id, std::shared_ptr<TaskState> task) {
        EXPECT_EQ(task, prefs->CurrentTask());
        events.push_back("change " + std::to_string(id));
    });
    TaskPrefs::OnEventComplete.Add([&](GameEventType e) { events.push_back("event " + Project::Utils::EnumToString(e)); });

    prefs->NextTask();
    EXPECT_EQ(events, std::vector<std::string>{"change 0"}) << "starting raises only the change";
    prefs->NextTask();
    prefs->NextTask();
    std::vector<int> ids;
    for (auto& goal : prefs->CurrentTask()->Goals) ids.push_back(goal->CacheId());
    // The ids are the task's index times 10000 plus the goal's place in the task: the third task
    // has index 2, so its goals get 20000, 20001 and 20002.
    EXPECT_EQ(ids, (std::vector<int>{20000, 20001, 20002}));
    EXPECT_EQ(Stored("Tasks_ColorRestoration")["CurrentTaskId"], 2) << "saved at once";

    events.clear();
    // Leaving the last task reports its completion and then the end of the event. There is no
    // change event, since no new task becomes current.
    prefs->NextTask();
    EXPECT_EQ(events, (std::vector<std::string>{"complete 2", "event ColorRestoration"}));
    EXPECT_EQ(prefs->CurrentTask(), nullptr);
    EXPECT_TRUE(prefs->IsComplete());

    // Past the end (a longer chain's value from the cloud): only the event end.
    prefs->CurrentTaskId = 40;
    events.clear();
    prefs->NextTask();
    EXPECT_EQ(events, std::vector<std::string>{"event ColorRestoration"});
    // Below "not started" (a damaged copy) the event starts rather than ends.
    prefs->CurrentTaskId = -7;
    events.clear();
    prefs->NextTask();
    EXPECT_EQ(events, std::vector<std::string>{"change 0"});
}

TEST_F(TaskStateTest, BothDocumentsRoundTripWithTheirProgress) {
    // Four match-3 goals and one memo make tasks of 3 and 2 goals. In both events the memo has the
    // highest slot, so it is goal 4 of the cycle and belongs to the second task.
    for (auto event : {CR, YH}) {
        Match3Goals(4, event);
        Goal(T::Memo, 1, event);
        auto prefs = Loaded(event);
        prefs->NextTask();
        auto& first = prefs->CurrentTask()->Goals[0];
        // One game is enough to complete this goal. It is the only one with progress, so its
        // neighbours show after the reload whether values stayed with their own goal.
        first->Count = 1;
        first->IsGetReward = true;
        first->IsViewed = true;
        // The fields above were set directly on the goal, so an explicit save is needed to bring
        // them into the document.
        prefs->Save();

        JsonValue doc = Stored(prefs->PREFS_KEY());
        EXPECT_EQ(doc["CurrentTaskId"], 0);
        EXPECT_EQ(doc["CurrentTask"]["Price"], 30);
        EXPECT_EQ(doc["CurrentTask"]["IsUnlockContent"], false);
        const JsonValue& saved = doc["GoalsCycles"][0]["Goals"][0];
        EXPECT_EQ(saved["CacheId"], 0);
        EXPECT_EQ(saved["PresetRef"]["ID"], first->presetRef.ID);
        // A cached preset has a separate entry for each preset type; the one in use is filled and
        // the others are null. On loading, this tells which type to build.
        EXPECT_TRUE(saved["CachedPreset"]["Dobble"].is_null());
        EXPECT_EQ(saved["CachedPreset"]["MiniGame"]["name"], "Match3Goal 1");
        EXPECT_EQ(saved["CachedPreset"]["MiniGame"]["ID"], first->presetRef.ID);
        // The reward is left out of the document because building the tasks works it out again,
        // which is why it is back at 10 after the reload below.
        EXPECT_FALSE(saved.contains("Reward"));
        EXPECT_EQ(doc["GoalsCycles"][0]["Goals"][4]["CachedPreset"], nullptr) << "goals of later tasks are not cached";

        auto again = Loaded(event);
        ASSERT_EQ(again->AllGoals().size(), prefs->AllGoals().size());
        // ToString() covers kind, completion and caching, so each goal is compared in its place,
        // including the memo that has no cached copy.
        for (size_t i = 0; i < again->AllGoals().size(); ++i)
            EXPECT_EQ(again->AllGoals()[i]->ToString(), prefs->AllGoals()[i]->ToString()) << i;
        auto& back = again->CurrentTask()->Goals[0];
        EXPECT_EQ(back->ToString(), "Match3 | IsComplete : True | IsCached : True");
        EXPECT_EQ(again->CurrentTask()->Goals[2]->ToString(), "Match3 | IsComplete : False | IsCached : True");
        EXPECT_EQ(again->AllGoals().back()->ToString(), "Memo | IsComplete : False | IsCached : False");
        EXPECT_TRUE(back->IsGetReward);
        EXPECT_TRUE(back->IsViewed);
        EXPECT_EQ(back->Reward, 10) << "rebuilt with the tasks";
        // The reloaded goal must not share the registered preset, or a later change to that preset
        // would reach a goal already being played.
        EXPECT_NE(back->GetPreset(), presets->TaskGoalByID.at(back->presetRef.ID)) << "the copy is its own object";
        // Writing both objects out compares their whole saved form, including fields that the
        // checks above do not name.
        EXPECT_EQ(JSON::Write(*again), JSON::Write(*prefs));
    }
}

TEST_F(TaskStateTest, ACachedGoalKeepsItsValuesWhenThePresetChanges) {
    auto memo = Goal(T::Memo, 1);
    // Presets are filed by ID, and the ID changes with the preset's values. It is therefore taken
    // out before the edit and added after it; an edit in place would leave it filed under the old
    // ID.
    Remove(memo);
    memo->Count = 2;
    Add(memo);
    Match3Goals(2);
    Loaded()->NextTask();  // match-3, match-3, memo: all cached

    // The memo now needs three games: a new id, so a new goal besides the old one.
    Remove(memo);
    memo->Count = 3;
    Add(memo);
    auto prefs = Loaded();
    auto goals = prefs->AllGoals();
    // The four goals are two match-3 goals, the old memo that asks for 2 games and the new one
    // that asks for 3. The new one cannot replace the old, whose slot stays occupied, and so it
    // opens a second cycle.
    ASSERT_EQ(goals.size(), 4u);
    EXPECT_TRUE(goals[2]->IsCached());
    EXPECT_EQ(goals[2]->MaxCount(), 2) << "frozen when its task became current";
    EXPECT_FALSE(goals[3]->IsCached());
    EXPECT_EQ(goals[3]->MaxCount(), 3);
    EXPECT_EQ(prefs->GoalsCycles.size(), 2u) << "the memo slot of the played cycle is taken";

    // A cached goal whose preset left the game keeps working from its copy.
    Remove(memo);
    auto later = Loaded();
    // The uncached memo disappears with its preset, having no copy to live on. The cached one
    // stays third in line.
    ASSERT_EQ(later->AllGoals().size(), 3u);
    EXPECT_EQ(later->AllGoals()[2]->GetPreset()->Type, T::Memo);
}

// Cached goals have to form an unbroken run from the start of the list. The first goal without a
// copy ends that run, and whatever follows is rebuilt from the presets even if its own copy is
// intact.
TEST_F(TaskStateTest, ACachedGoalAfterAGapIsResetAndBuiltAgain) {
    Match3Goals(3);
    auto prefs = Loaded();
    prefs->NextTask();
    // Lose the first goal's copy, as a hand-edited save would.
    JsonValue doc = Stored("Tasks_ColorRestoration");
    // Goal 1 loses its copy while goal 2 keeps one and gets a count of 1. That count is the
    // marker: it would survive if goal 2 were kept instead of rebuilt.
    doc["GoalsCycles"][0]["Goals"][1]["CachedPreset"] = nullptr;
    doc["GoalsCycles"][0]["Goals"][2]["Count"] = 1;
    doc["GoalsCycles"][0]["Goals"].push_back(nullptr);  // and a goal that is nothing at all
    SettingsStore::SetString("Tasks_ColorRestoration", JSON::Dump(doc));

    auto again = Loaded();
    auto goals = again->AllGoals();
    // The null entry adds no goal, and the two dropped goals return from their registered presets,
    // so the total is three again.
    ASSERT_EQ(goals.size(), 3u);
    EXPECT_TRUE(goals[0]->IsCached());
    EXPECT_FALSE(goals[1]->IsCached());
    EXPECT_FALSE(goals[2]->IsCached());
    EXPECT_EQ(goals[2]->Count, 0) << "its progress went with its place";
}

// With the flag off, loading takes the stored ids as old ones, sorts the goals by them and hands
// out new ids from the document's counter.
TEST_F(TaskStateTest, AnOldSaveGetsItsCacheIdsRenumberedOnce) {
    Match3Goals(3);
    auto prefs = Loaded();
    prefs->NextTask();
    JsonValue doc = Stored("Tasks_ColorRestoration");
    doc["isReworkCacheId"] = false;
    doc["cacheId"] = 7;
    // Old ids 50, 50 and 3 put the third goal first, so it gets 7. The two that share 50 keep
    // their relative order and get 8 and 9, which leaves the counter at 10.
    doc["GoalsCycles"][0]["Goals"][0]["CacheId"] = 50;
    doc["GoalsCycles"][0]["Goals"][1]["CacheId"] = 50;
    doc["GoalsCycles"][0]["Goals"][2]["CacheId"] = 3;
    SettingsStore::SetString("Tasks_ColorRestoration", JSON::Dump(doc));

    auto again = Loaded();
    std::vector<int> ids;
    for (auto& goal : again->AllGoals()) ids.push_back(goal->CacheId());
    EXPECT_EQ(ids, (std::vector<int>{7, 8, 9})) << "by old id, ties in their order, sorted again";
    EXPECT_EQ(again->AllGoals()[0]->GetPreset()->name, "Match3Goal 3");
    EXPECT_EQ(Stored("Tasks_ColorRestoration")["cacheId"], 10);
    // Saving the flag is what makes this happen once; if it stayed off, the next load would
    // renumber the goals again.
    EXPECT_EQ(Stored("Tasks_ColorRestoration")["isReworkCacheId"], true);
}

TEST_F(TaskStateTest, AnUnreadableDocumentIsKeptAsideAndTheEventStartsOver) {
    Match3Goals(3);
    // The text is valid JSON, so parsing succeeds and the failure comes later, when a number
    // stands where the list of goals belongs. The readable CurrentTaskId of 2 comes before it and
    // must not leak into the fresh start.
    const std::string bad = R"({"CurrentTaskId": 2, "GoalsCycles": [{"Goals": 5}]})";
    SettingsStore::SetString("Tasks_YselleHouse", bad);
    Match3Goals(3, YH);
    // The capture has to exist before the load, since the message is written while loading.
    Engine::LogCapture log;
    auto prefs = Loaded(YH);
    EXPECT_EQ(SettingsStore::GetString(BasePrefs::BackupKey("Tasks_YselleHouse")), bad);
    EXPECT_EQ(prefs->CurrentTaskId, -1);
    EXPECT_EQ(prefs->AllGoals().size(), 3u) << "built from the presets";
    // The damaged text is replaced under its own key by a fresh document, so the next start reads
    // a good one while the original text stays under the backup key.
    EXPECT_EQ(Stored("Tasks_YselleHouse")["CurrentTaskId"], -1);
    bool logged = false;
    for (auto& line : log.Lines()) logged |= line.find("Tasks_YselleHouse Load(): ") != std::string::npos;
    EXPECT_TRUE(logged);
}

// The name is split into a kind and a number, with "Goal" removed from the kind. Match-3 names,
// including the two older variants, all become Match3 and turn the number into an order; other
// kinds leave the order alone.
TEST_F(TaskStateTest, KindsComeBackFromTheAssetName) {
    struct Case {
        const char* name;
        T before;
        int orderBefore;
        T after;
        int orderAfter;
        int number;
    };
    // The order is the number minus one, wrapped at 16: 5 gives 4, and 18 gives 17 and so 1. The
    // remainder keeps its sign, so -3 gives -4. A missing or unreadable number leaves the order at
    // 9. An unknown kind falls back to Gomoku, whereas a name with no kind keeps the type it had.
    const Case cases[] = {
        {"MemoGoal 3", T::Gomoku, 0, T::Memo, 0, 2},
        {"Match3Goal 5", T::Match3, 0, T::Match3, 4, 1},
        {"Match3_1Goal 18", T::Match3_1, 0, T::Match3, 1, 1},
        {"Match3_2 3", T::Match3_2, 9, T::Match3, 2, 1},
        {"Match3Goal x", T::Match3_1, 9, T::Match3, 9, 1},
        {"Match3Goal", T::Match3_1, 9, T::Match3, 9, 1},
        {"Match3Goal -3", T::Match3, 0, T::Match3, -4, 1},
        {"Match3DGoal 2", T::Memo, 0, T::Match3D, 0, 2},
        {"PuzzleGoalGoal 1", T::Memo, 0, T::Puzzle, 0, 2},
        {"WhateverGoal 1", T::Memo, 0, T::Gomoku, 0, 2},
        {"Goal 4", T::Memo, 0, T::Memo, 0, 2},  // no kind in the name: kept
        {"", T::Salon, 0, T::Salon, 0, 2},
    };
    for (auto& c : cases) {
        TaskGoalMiniGamePreset preset;
        preset.name = c.name;
        preset.Type = c.before;
        preset.OrderIdForTaskCycle = c.orderBefore;
        // Starting from 2 makes the reset visible: match-3 goals end up with 1, and the other
        // kinds keep 2.
        preset.PresetNumber = 2;
        preset.RederiveKindFromName();
        EXPECT_EQ(preset.Type, c.after) << c.name;
        EXPECT_EQ(preset.OrderIdForTaskCycle, c.orderAfter) << c.name;
        EXPECT_EQ(preset.PresetNumber, c.number) << c.name;
    }
}

// The key is put together from the kind and those rules that restrict the player. What is
// permitted or left open, such as allowed hints or a None difficulty, adds nothing.
TEST_F(TaskStateTest, DeskKeysNameTheRules) {
    TaskGoalMiniGamePreset memo;
    memo.Type = T::Memo;
    memo.Count = 3;
    memo.Difficulty = MiniGameDifficulty::Hard;
    memo.IsNeedWin = true;
    EXPECT_EQ(memo.DeskKey(), "task_goal_memo_count_3_hard_win");
    TaskGoalMiniGamePreset match3;
    match3.Type = T::Match3;
    match3.Difficulty = MiniGameDifficulty::None;
    match3.CanUseHints = match3.CanUseOvertime = match3.CanUseExtraMoves = false;
    // A required level adds just "lvl" without its number, so goals that differ only in their
    // level share one text.
    match3.LevelId = 4;
    EXPECT_EQ(match3.DeskKey(), "task_goal_match3_no_hint_no_overtime_no_moves_lvl");
    TaskGoalDobblePreset dobble;
    dobble.Type = T::Dobble;
    dobble.ToweSize = DobbleToweSize::MEDIUM;
    EXPECT_EQ(dobble.DeskKey(), "task_goal_dobble_easy_tower_medium");
    // A fairy goal names no difficulty, and it names a fairy only once a particular one is asked
    // for. An override key replaces the whole built key, not a part of it.
    TaskGoalFairyGamePreset salon;
    salon.Type = T::Salon;
    EXPECT_EQ(salon.DeskKey(), "task_goal_salon");
    salon.FairyType = FeyType::YSELLE;
    EXPECT_EQ(salon.DeskKey(), "task_goal_salon_yselle");
    salon.OverrideDeskKey = "my_key";
    EXPECT_EQ(salon.DeskKey(), "my_key");
    TaskGoalPreset retired;
    retired.Type = T::Match3_1;
    EXPECT_EQ(retired.TypeStr(), "Match3");
    EXPECT_EQ(retired.LocalizedDesk(), "") << "no localization yet";
    EXPECT_EQ(TaskGoalPreset::GoalsTypes().size(), 12u);
}

TEST_F(TaskStateTest, EventCurrencyIsTheCreditedRewardsOfTheCurrentTask) {
    Match3Goals(3);
    // The prefs are loaded after the presets are registered, so that the shared TaskPrefs used by
    // AppData has goals to build.
    PrefsData::Instance()->Load();
    auto* app = AppData::Instance();
    TaskPrefs& tasks = PrefsData::Instance()->Tasks(CR);
    EXPECT_EQ(app->CurrencyHard(), 0) << "not started";
    tasks.NextTask();
    auto task = tasks.CurrentTask();
    // Two of the three goals are credited at 10 each, which makes 20. No goal is played here: the
    // credited flag decides, not the count.
    task->Goals[0]->IsGetReward = true;
    task->Goals[2]->IsGetReward = true;
    EXPECT_EQ(app->CurrencyHard(), 20);
    EXPECT_EQ(app->GetCurrencyHard(CR), 20);
    EXPECT_EQ(app->CurrencyHard2(), 0) << "the other event";
    // Unlocking the content spends the sum, although both goals stay marked as credited.
    task->IsUnlockContent = true;
    EXPECT_EQ(app->CurrencyHard(), 0) << "paid";
    // The three goals form a single task, so this step ends the event and leaves no current task
    // to add up.
    tasks.NextTask();
    EXPECT_EQ(app->CurrencyHard(), 0) << "complete";
}

}  // namespace
