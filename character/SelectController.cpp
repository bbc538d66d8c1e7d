#include "character/SelectController.h"

#include "core/Localization.h"
#include "core/PresetsData.h"
#include "core/menus/MainMenuController.h"
#include "engine/GameObject.h"

namespace Project::App {

void LumoraSelectCharacterController::Start() {
    auto* presets = PresetsData::Instance();
    ShowName(presets->CurrentPreset() ? presets->CurrentPreset()
                                      : (Models.empty() ? nullptr : Models.front().Preset));
}

void LumoraSelectCharacterController::ShowName(const std::shared_ptr<ModelPreset>& preset) {
    if (!textName || !preset) return;
    textName->text = Localization::GetValue(preset->Name, preset->Name);
}

void LumoraSelectCharacterController::OnCharacterSelected(const std::shared_ptr<ModelPreset>& preset) {
    if (!preset) return;
    PresetsData::Instance()->SetCurrentPreset(preset);
    if (auto* menu = mainMenuController.get()) menu->LoadRoom();
}

void SelectController::OnBtnTest() {
    gameObject()->SetActive(false);
    if (auto* view = View())
        if (auto* menu = view->UIMainMenuController.get()) menu->ShowTest();
}

void SelectController::OnBtnBack() {
    gameObject()->SetActive(false);
    if (auto* view = View())
        if (auto* menu = view->UIMainMenuController.get()) menu->ShowLobby();
}

}  // namespace Project::App
