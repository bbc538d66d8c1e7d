#pragma once
// A run of goals in a fixed order of slots. Every event's goals come up cycle
// by cycle: match-3 goals between the other games, one goal per slot.
#include <memory>
#include <vector>

#include "backend/Json.h"
#include "world/GameEventType.h"
#include "world/TaskGoalState.h"

namespace Project::App {

class TaskGoalCycle {
public:
    std::vector<std::shared_ptr<TaskGoalState>> Goals;

    // The preset's slot in a cycle of the event; -1 for no slot (retired kinds,
    // gomoku, match-3 order ids outside 0..15, another event).
    static int GetCycleId(GameEventType eventType, const TaskGoalPreset* preset);

    // The preset's slot is free, and no later slot holds a game of its kind at a lower level.
    bool CanAdd(const TaskGoalPreset& preset) const;
    // Appends an uncached goal of the preset and sorts.
    void Add(const TaskGoalPreset& preset);
    // Cached goals first by cache id, then the others by slot.
    void Sort();
    // Drops every goal that has no frozen preset copy.
    void RemoveInvalidGoals();

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Goals", &TaskGoalCycle::Goals);
    }
};

}  // namespace Project::App
