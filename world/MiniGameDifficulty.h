#pragma once
// How hard a mini-game is played; None for games without a difficulty.
#include "backend/Json.h"

namespace Project::App {

enum class MiniGameDifficulty { None = -1, Easy = 0, Medium = 1, Hard = 2, VeryHard = 3 };
LUMORA_ENUM_NAMES(MiniGameDifficulty, None, Easy, Medium, Hard, VeryHard)

}  // namespace Project::App
