#pragma once
// The look of the two settings screens.
#include "engine/GameObject.h"

namespace Project::App {

class MainMenuController;
class SettingsController;

class SettingsLayout {
public:
    // The menu's settings panel under parent, hidden.
    static SettingsController* BuildPanel(Engine::GameObject* parent, MainMenuController* menu);
    // The settings popup's template.
    static void BuildPopup(Engine::GameObject& root);
};

}  // namespace Project::App
