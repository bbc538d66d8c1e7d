#pragma once
// The application core's scenes and templates: the start-up scene, the menus,
// the loading screen between scenes, sounds, music and the shared popups,
// plus the start-up hooks the core owns.
namespace Project::App {

void RegisterCoreScenes();

// What every scene shows until its own builder is registered: its title, a
// line that the place is still being built, and a way back to the menu.
void RegisterPlaceholderScene(const char* name);

}  // namespace Project::App
