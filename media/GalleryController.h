#pragma once
// The photo gallery panel; the menu opens it by showing its object.
#include "core/screens/UIController.h"
#include "core/screens/UIView.h"

namespace Project::App {

class MainMenuController;

class GalleryView : public UIView {
public:
    Engine::Ref<MainMenuController> UIMainMenuController;
};

class GalleryController : public UIController<GalleryView> {
public:
    void OnBtnBack();
};

}  // namespace Project::App
