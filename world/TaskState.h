#pragma once
// One task of a world event: a handful of goals, each worth the same reward,
// and the price (their sum) the player pays to restore the task's object.
// Built from the goal cycles at every start; never read back from a save.
#include <memory>
#include <vector>

#include "backend/Json.h"
#include "world/GameEventType.h"
#include "world/TaskGoalState.h"

namespace Project::App {

class TaskState {
public:
    // Paid; the restoration of its object is pending. Not saved.
    bool IsUnlockContent = false;
    std::vector<std::shared_ptr<TaskGoalState>> Goals;  // the same objects as in the cycles
    GameEventType EventType = GameEventType::None;
    int Price = 0;

    // Every goal has reached its count; a goal without a preset counts as reached.
    bool IsComplete() const {
        for (auto& goal : Goals)
            if (goal && !goal->IsComplete()) return false;
        return true;
    }

    void SetGoalRewardAndEventType(int value, GameEventType eventType) {
        EventType = eventType;
        for (auto& goal : Goals) {
            goal->Reward = value;
            goal->EventType = eventType;
        }
        Price = value * static_cast<int>(Goals.size());
    }

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("IsUnlockContent", &TaskState::IsUnlockContent);
        v.Member("Goals", &TaskState::Goals);
        v.Member("EventType", &TaskState::EventType);
        v.Member("Price", &TaskState::Price);
        v.Getter("IsComplete", &TaskState::IsComplete);
    }
};

}  // namespace Project::App
