#pragma once
// One task goal of the player's tasks: which goal preset it is and how far it got.
#include <memory>

#include "world/TaskGoalPreset.h"

namespace Project::App {

class TaskGoalState {
public:
    int ID = -1;  // the goal preset's id
    int Count = 0;
    bool IsComplete() const { return false; }
    // The goal's preset among those loaded at start-up, or null.
    std::shared_ptr<TaskGoalPreset> GetPreset() const;
};

}  // namespace Project::App
