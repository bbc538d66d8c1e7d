#pragma once
// The task goal kinds; most name the mini-game that counts for them.
#include "backend/Json.h"

namespace Project::App {

enum class TaskGoalType {
    Gomoku = 0,
    Memo = 1,
    FindDifferences = 2,
    Dobble = 3,
    Match3_1 = 4,
    Puzzle = 5,
    Painting = 6,
    Salon = 7,
    Match3_2 = 8,
    Match3 = 9,
    Match3D = 10,
    LookAndFind = 11,
};
LUMORA_ENUM_NAMES(TaskGoalType, Gomoku, Memo, FindDifferences, Dobble, Match3_1, Puzzle, Painting, Salon, Match3_2,
                  Match3, Match3D, LookAndFind)

}  // namespace Project::App
