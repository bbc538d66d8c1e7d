#include "media/GalleryController.h"

#include "core/menus/MainMenuController.h"
#include "engine/GameObject.h"

namespace Project::App {

void GalleryController::OnBtnBack() {
    gameObject()->SetActive(false);
    if (auto* view = View())
        if (auto* menu = view->UIMainMenuController.get()) menu->ShowLobby();
}

}  // namespace Project::App
