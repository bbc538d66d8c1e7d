#pragma once
// A level's state on a level map (match-3 and match-3D): below the current
// level, the current one, above it.
namespace Project::App {

enum class LevelState { Complete = 0, Current = 1, Locked = 2 };

}  // namespace Project::App
