#pragma once
namespace Project::App {

// The mini-games and their shared popups.
void RegisterMiniGameScenes();

}  // namespace Project::App
