#pragma once
namespace Project::App {

// The salon and the wardrobe.
void RegisterCharacterScenes();

}  // namespace Project::App
