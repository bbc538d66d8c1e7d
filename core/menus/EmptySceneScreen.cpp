#include "core/menus/EmptySceneScreen.h"

#include "core/SceneLoader.h"
#include "core/menus/BackKey.h"
#include "core/menus/MenuUi.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Project::App {

using namespace MenuUi;

void EmptySceneScreen::OnBtnBack() { SceneLoader::Instance()->LoadScene(SceneType::Menu, 0, ActionAfterLoadSceneType::None); }

void EmptySceneScreen::Update() {
    if (BackKey::Pressed() && !BackKey::CloseUpperPopup()) OnBtnBack();
}

void EmptySceneScreen::BuildScene(Engine::Scene& scene) {
    // Other code finds the scene by this root.
    Engine::GameObject::Create(scene.name());
    // The loader's stop-over between two scenes shows nothing, and a scene
    // loaded beside another (a room's shared part) leaves the screen to it.
    if (scene.name() == "Temp" || Engine::FindObjectOfType<EmptySceneScreen>()) return;

    Engine::GameObject* canvas = MakeCanvas("EmptySceneCanvas", 0);
    Box("Backdrop", canvas, {0, 0}, {0, 0}, kBackdrop)->GetComponent<Engine::RectTransform>()->StretchToParent();
    auto* screen = canvas->AddComponent<EmptySceneScreen>();
    Engine::GameObject* card = Box("Panel", canvas, {0, 0}, {900, 460}, kPanel)->gameObject();
    LocalizedLabel("Title", card, {0, 140}, {840, 70}, scene.name(), 44);
    LocalizedLabel("Text", card, {0, 20}, {800, 120}, "menu_scene_empty", 30);
    Engine::Ref<EmptySceneScreen> self(screen);
    MakeButton("BtnBack", card, {0, -140}, {260, 80}, kGreen, "menu_back", [self] {
        if (auto* s = self.get()) s->OnBtnBack();
    });
}

}  // namespace Project::App
