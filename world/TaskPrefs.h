#pragma once
// Saved task progress of one world event ("Tasks_" + the event's name): every
// goal of the event in its cycles, the current task's index and whether the
// event's end reward was taken. The tasks themselves are rebuilt from the
// cycles and the goal presets at every load.
#include <memory>
#include <vector>

#include "core/prefs/BasePrefs.h"
#include "engine/Event.h"
#include "world/GameEventType.h"
#include "world/TaskConfig.h"
#include "world/TaskGoalCycle.h"
#include "world/TaskState.h"

namespace Project::App {

class TaskPrefs : public Prefs<TaskPrefs> {
public:
    PREFS_DESTRUCTOR(TaskPrefs);
    TaskPrefs() = default;
    explicit TaskPrefs(GameEventType eventType) : gameEvent(eventType) {}

    // Shared by both events; listeners get the event first.
    // The current task taskId has been left for the next one.
    static inline Engine::Event<GameEventType, int, std::shared_ptr<TaskState>> OnTaskComplete;
    // Task taskId has become current.
    static inline Engine::Event<GameEventType, int, std::shared_ptr<TaskState>> OnTaskChange;
    // The last task has been left.
    static inline Engine::Event<GameEventType> OnEventComplete;

    std::vector<TaskGoalCycle> GoalsCycles;  // in the order of play
    int CurrentTaskId = -1;  // -1: not started; the task count or more: complete
    bool IsGetReward = false;  // the event's end reward was taken

    GameEventType EventType() const { return gameEvent; }
    std::string PREFS_KEY() const override { return "Tasks_" + Utils::EnumToString(gameEvent); }

    // Reads the document, then rebuilds goals and tasks (see the .cpp).
    void Load() override;
    // Leaves the current task for the next one (or starts the event), raises
    // the events and saves.
    void NextTask();

    const std::vector<std::shared_ptr<TaskState>>& Tasks() const { return tasks; }
    int TaskCount() const { return static_cast<int>(tasks.size()); }
    std::shared_ptr<TaskState> CurrentTask() const;
    bool IsComplete() const { return CurrentTaskId >= TaskCount(); }
    // The event's task set-up; null when the presets lack it.
    TaskConfig* Config() const;
    // Every goal, cycle after cycle.
    std::vector<std::shared_ptr<TaskGoalState>> AllGoals() const;

    bool ContainsGoal(const TaskGoalPreset* preset) const;
    // Puts a goal of the preset into the first cycle that takes it, past the cycles already played.
    void AddGoal(const TaskGoalPreset& preset);

    template <class V>
    static void JsonMembers(V& v) {
        BasePrefs::JsonMembers(v);
        v.Member("GoalsCycles", &TaskPrefs::GoalsCycles);
        v.Member("CurrentTaskId", &TaskPrefs::CurrentTaskId);
        v.Member("IsGetReward", &TaskPrefs::IsGetReward);
        v.Marked("isReworkCacheId", &TaskPrefs::isReworkCacheId);
        v.Marked("cacheId", &TaskPrefs::cacheId);
        // For whoever reads the document; skipped when read.
        v.Getter("CurrentTask", &TaskPrefs::CurrentTask);
        v.Ignored("IsComplete");
        v.Ignored("TaskCount");
    }

protected:
    // A fresh object still belongs to its event.
    void ResetToDefaults() override { *this = TaskPrefs(gameEvent); }

private:
    void RenumberCacheIds();
    void CheckCachedGoals();
    void GenerateTasks();

    bool isReworkCacheId = false;
    int cacheId = 0;
    GameEventType gameEvent = GameEventType::None;
    std::vector<int> goalIds;
    std::vector<std::shared_ptr<TaskState>> tasks;
};

}  // namespace Project::App
