#pragma once
#include <memory>
#include <vector>

#include "world/TaskGoalState.h"

namespace Project::App {

class TaskState {
public:
    std::vector<std::shared_ptr<TaskGoalState>> Goals;
};

}  // namespace Project::App
