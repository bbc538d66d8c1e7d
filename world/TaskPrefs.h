#pragma once
// Saved task progress of one world event ("Tasks_" + the event's name). The
// goal cycles are carried as stored until the goal records are declared with
// the task goals.
#include <memory>
#include <vector>

#include "engine/Event.h"
#include "world/TaskState.h"

#include "core/prefs/BasePrefs.h"
#include "world/GameEventType.h"

namespace Project::App {

class TaskPrefs : public Prefs<TaskPrefs> {
public:
    TaskPrefs() = default;
    explicit TaskPrefs(GameEventType eventType) : gameEvent(eventType) {}

    std::vector<Utils::JsonValue> GoalsCycles;
    int CurrentTaskId = -1;  // -1: the event has not started
    bool IsGetReward = false;

    static inline Engine::Event<GameEventType, int, std::shared_ptr<TaskState>> OnTaskChange, OnTaskComplete;
    static inline Engine::Event<GameEventType> OnEventComplete;
    std::shared_ptr<TaskState> CurrentTask() const { return currentTask_; }
    bool IsComplete() const { return false; }
    std::shared_ptr<TaskState> currentTask_;

    GameEventType EventType() const { return gameEvent; }
    std::string PREFS_KEY() const override { return "Tasks_" + Utils::EnumToString(gameEvent); }

    template <class V>
    static void JsonMembers(V& v) {
        BasePrefs::JsonMembers(v);
        v.Member("GoalsCycles", &TaskPrefs::GoalsCycles);
        v.Member("CurrentTaskId", &TaskPrefs::CurrentTaskId);
        v.Member("IsGetReward", &TaskPrefs::IsGetReward);
        v.Marked("isReworkCacheId", &TaskPrefs::isReworkCacheId);
        v.Marked("cacheId", &TaskPrefs::cacheId);
        v.Ignored("IsComplete");
        v.Ignored("TaskCount");
    }

protected:
    // A fresh object still belongs to its event.
    void ResetToDefaults() override { *this = TaskPrefs(gameEvent); }

private:
    bool isReworkCacheId = false;
    int cacheId = 0;
    GameEventType gameEvent = GameEventType::None;
};

}  // namespace Project::App
