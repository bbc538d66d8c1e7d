#pragma once
namespace Project::App {
// The lobby scene, the room's multiplayer hooks and the networked spawn.
void RegisterMultiplayer();
}  // namespace Project::App
