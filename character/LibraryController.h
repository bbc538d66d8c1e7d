#pragma once
// The menu's older fairy screen: one badge per fairy; choosing one leaves the menu.
#include <memory>
#include <vector>

#include "core/screens/UIController.h"
#include "core/screens/UIView.h"

namespace Project::App {

class MainMenuController;
class ModelPreset;

class LibraryView : public UIView {
public:
    Engine::Ref<MainMenuController> UIMainMenuController;
};

class LibraryController : public UIController<LibraryView> {
public:
    // The fairy becomes the chosen one, the screen hides and the menu loads the room.
    void OnCharacterSelected(const std::shared_ptr<ModelPreset>& preset);
    void OnBtnBack();
};

}  // namespace Project::App
