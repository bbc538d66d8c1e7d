#pragma once
// Registers the game with the engine: the build list of scenes, the object
// templates and the start-up hooks. Safe to call again (tests do).
namespace Project::App {

void RegisterGame();

// Build indices of the first two scenes.
constexpr int FirstSceneIndex = 0;
constexpr int MenuSceneIndex = 1;

}  // namespace Project::App
