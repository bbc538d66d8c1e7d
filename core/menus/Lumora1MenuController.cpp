/*
 * Fills the hub with tiles copied from a template object, one for each entry of ScenesData, and
 * turns a tile's choice or the back key into a scene load. Without a view, a template or a content
 * root no tiles are made.
 */
#include "core/menus/Lumora1MenuController.h"

#include "core/Localization.h"
#include "core/SceneLoader.h"
#include "core/menus/BackKey.h"
#include "engine/GameObject.h"

namespace Project::App {

void Lumora1MenuItem::SetSceneType(const Lumora1SceneData& data) {
    Type = data.Type;
    if (Preview) Preview->sprite = data.Sprite;
    const std::string name = Utils::EnumToString(Type);
    if (LabelText) LabelText->text = Localization::GetValue(name, name);
}

void Lumora1MenuItem::LoadScene() {
    if (Type == SceneType::PhotoStudio || Type == SceneType::Chat) return;
    SceneLoader::Instance()->LoadScene(Type, 0, ActionAfterLoadSceneType::None);
}

void Lumora1MenuController::OnCreate() {
    auto* view = View();
    if (!view || !view->MenuItem || !view->ContentRoot) return;
    for (const auto& data : view->ScenesData) {
        Engine::GameObject* copy = Engine::GameObject::Instantiate(view->MenuItem.get(), view->ContentRoot.get());
        if (!copy) continue;
        // The template may be inactive, and a copy of it would then stay hidden.
        copy->SetActive(true);
        // A copy without the item component stays in the scene but is not filled in or listed in
        // items_.
        if (auto* item = copy->GetComponent<Lumora1MenuItem>()) {
            item->SetSceneType(data);
            items_.emplace_back(item);
        }
    }
}

void Lumora1MenuController::OnUpdate() {
    // Pressed() uses up the press for this frame. If a popup closes on it, the hub stays open.
    if (BackKey::Pressed() && !BackKey::CloseUpperPopup()) OnBtnBack();
}

void Lumora1MenuController::OnBtnBack() { SceneLoader::Instance()->LoadScene("Start", 0); }

}  // namespace Project::App
