#pragma once
// Builders of the menu scenes and their popup templates.
#include "engine/Scene.h"

namespace Project::App {

// Fake time that fills the menu's loading bar when the previews are in.
constexpr float MenuFakeLoadTimeSec = 2.0f;

// The menu scene "Start".
void BuildMenuScene(Engine::Scene& scene);
// The scene hub "Lumora1Menu".
void BuildLumora1MenuScene(Engine::Scene& scene);
// "Popups/PopupNickNameView", "Popups/PopupSettingsView", "Popups/PopupParentalControlView".
void RegisterMenuTemplates();

}  // namespace Project::App
