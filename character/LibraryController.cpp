#include "character/LibraryController.h"

#include "core/PresetsData.h"
#include "core/menus/MainMenuController.h"
#include "engine/GameObject.h"

namespace Project::App {

void LibraryController::OnCharacterSelected(const std::shared_ptr<ModelPreset>& preset) {
    if (!preset) return;
    PresetsData::Instance()->SetCurrentPreset(preset);
    gameObject()->SetActive(false);
    if (auto* view = View())
        if (auto* menu = view->UIMainMenuController.get()) menu->LoadRoom();
}

void LibraryController::OnBtnBack() {
    gameObject()->SetActive(false);
    if (auto* view = View())
        if (auto* menu = view->UIMainMenuController.get()) menu->ShowLobby();
}

}  // namespace Project::App
