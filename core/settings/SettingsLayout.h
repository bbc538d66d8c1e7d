#pragma once
// The look of the two settings screens.
#include "engine/GameObject.h"

namespace Engine {
class Slider;
class Text;
}  // namespace Engine

namespace Project::App {

class MainMenuController;
class SettingsController;
class ToggleButton;

class SettingsLayout {
public:
    // The menu's settings panel under parent, hidden.
    static SettingsController* BuildPanel(Engine::GameObject* parent, MainMenuController* menu);
    // The settings popup's template.
    static void BuildPopup(Engine::GameObject& root);

    // Parts shared with the phone's settings card.
    struct SliderRow {
        Engine::Slider* slider;
        Engine::Text* caption;
    };
    // A titled slider with its icon and its percentage caption at the right.
    static SliderRow MakeRow(const char* name, Engine::GameObject* parent, float y, const char* key, const char* icon);
    // One language button: a lit and an unlit face, tapped through its button.
    static ToggleButton* MakeLanguageButton(const char* name, Engine::GameObject* group, float x, const char* label,
                                            float width = 200);
};

}  // namespace Project::App
