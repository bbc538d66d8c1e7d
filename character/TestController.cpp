#include "character/TestController.h"

#include "core/menus/MainMenuController.h"
#include "engine/GameObject.h"

namespace Project::App {

void TestController::OnBtnBack() {
    gameObject()->SetActive(false);
    if (auto* view = View())
        if (auto* menu = view->UIMainMenuController.get()) menu->ShowLobby();
}

}  // namespace Project::App
