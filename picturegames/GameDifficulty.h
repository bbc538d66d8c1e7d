#pragma once
// The picture games' difficulty: the same numbers as MiniGameDifficulty's Easy, Medium and Hard.

namespace Project::App {

enum class GameDifficulty { Easy = 0, Medium = 1, Hard = 2 };

}  // namespace Project::App
