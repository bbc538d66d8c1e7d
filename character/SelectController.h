#pragma once
// The menu's fairy choice: the carousel of the five fairies and the panel
// that holds it. Tapping a fairy chooses her and leaves the menu.
#include <memory>
#include <vector>

#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/ui/Graphic.h"

namespace Project::App {

class MainMenuController;
class ModelPreset;

class LumoraSelectCharacterController : public Engine::Component {
public:
    struct Model {
        std::shared_ptr<ModelPreset> Preset;
        Engine::Ref<Engine::GameObject> Root;
    };
    Engine::Ref<MainMenuController> mainMenuController;
    std::vector<Model> Models;
    // The name label's text.
    Engine::Ref<Engine::Text> textName;

    void OnCharacterSelected(const std::shared_ptr<ModelPreset>& preset);
    // Shows the localized name of the fairy.
    void ShowName(const std::shared_ptr<ModelPreset>& preset);

protected:
    void Start() override;
};

class SelectView : public UIView {
public:
    Engine::Ref<MainMenuController> UIMainMenuController;
};

class SelectController : public UIController<SelectView> {
public:
    // The quiz instead of choosing by hand.
    void OnBtnTest();
    void OnBtnBack();
};

}  // namespace Project::App
