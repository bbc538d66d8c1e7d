#pragma once
namespace Project::App {

// The picture games, look-and-find and the colouring.
void RegisterPictureGameScenes();

}  // namespace Project::App
