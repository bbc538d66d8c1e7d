#pragma once
// How one mini-game was played, and the task goal it counts for. Made by each
// game when it starts; the game fills in what it knows and reports the end.
#include <memory>

#include "character/FeyType.h"
#include "world/MiniGameDifficulty.h"
#include "world/TaskGoalPreset.h"
#include "world/TaskGoalState.h"

namespace Project::App {

class TaskGoalConstraintsState {
public:
    // Takes the loader's quick-play goal when it can still be played for:
    // not complete, and energy left. The loader hands a goal only to the game
    // it loads for it, so the game's kind is not compared with the goal's.
    explicit TaskGoalConstraintsState(TaskGoalType goalType);

    bool IsUseHint = false;
    bool IsUseOvertime = false;
    bool IsUseExtraMoves = false;
    MiniGameDifficulty Difficulty = MiniGameDifficulty::Easy;
    DobbleToweSize ToweSize = DobbleToweSize::SMALL;
    FeyType FairyType = FeyType::QUILLA;
    int LevelId = 0;
    std::shared_ptr<TaskGoalState> TaskGoal;

    // Whether the game as played meets the goal's rules.
    bool CheckComplete(bool isWin) const;
    // Counts the game for its goal once at most, then saves every event's tasks.
    void TryIncreseGoalCount(bool isWin);
    bool IsActive() const { return isActive; }

private:
    bool isActive = false;
};

}  // namespace Project::App
