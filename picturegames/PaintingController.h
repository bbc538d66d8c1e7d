#pragma once
// The 3D colouring panel; the menu opens it by showing its object.
#include "core/screens/UIController.h"
#include "core/screens/UIView.h"

namespace Project::App {

class MainMenuController;

class PaintingView : public UIView {
public:
    Engine::Ref<MainMenuController> UIMainMenuController;
};

class PaintingController : public UIController<PaintingView> {
public:
    void OnBtnBack();
};

}  // namespace Project::App
