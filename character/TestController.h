#pragma once
// The personality quiz panel of the menu. For now it opens on its start page
// and closes again; its questions come with the quiz.
#include "core/screens/UIController.h"
#include "core/screens/UIView.h"

namespace Project::App {

class MainMenuController;

class TestView : public UIView {
public:
    // The menu to return to.
    Engine::Ref<MainMenuController> UIMainMenuController;
};

class TestController : public UIController<TestView> {
public:
    void OnBtnBack();
};

}  // namespace Project::App
