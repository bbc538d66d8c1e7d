#pragma once
// The menu's lobby: the entry to the fairy choice, the quiz and the other panels.
#include "core/screens/UIController.h"
#include "core/screens/UIView.h"

namespace Project::App {

class MainMenuController;

class LobbyView : public UIView {
public:
    Engine::Ref<MainMenuController> UIMainMenuController;
};

class LobbyController : public UIController<LobbyView> {
public:
    void OnBtnSelect();
    void OnBtnTest();
};

}  // namespace Project::App
