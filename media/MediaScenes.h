#pragma once
namespace Project::App {

// The computer, the video screens and the photo gallery.
void RegisterMediaScenes();

}  // namespace Project::App
