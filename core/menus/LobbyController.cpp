/*
 * Handles the lobby's two buttons by hiding the lobby and asking the main menu for the next panel;
 * without a menu to ask, only the hiding happens.
 */
#include "core/menus/LobbyController.h"

#include "core/menus/MainMenuController.h"
#include "engine/GameObject.h"

namespace Project::App {

void LobbyController::OnBtnSelect() {
    gameObject()->SetActive(false);
    if (auto* view = View())
        if (auto* menu = view->UIMainMenuController.get()) menu->ShowSelect();
}

void LobbyController::OnBtnTest() {
    gameObject()->SetActive(false);
    if (auto* view = View())
        if (auto* menu = view->UIMainMenuController.get()) menu->ShowTest();
}

}  // namespace Project::App
