#pragma once
// The wardrobe scene: its preloader makes the fairy on her stand and opens
// the wardrobe popup; the screen's menu button leads out.
#include <functional>

#include "core/Preloader.h"
#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Engine {
class Camera;
}

namespace Project::App {

class CharacterModel;
class PopupWardrobeView;

class WardrobeController : public SimplePreloader {
public:
    static inline Engine::Ref<WardrobeController> Current;

    Engine::Ref<Engine::GameObject> characterRoot;
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<PopupWardrobeView> popup;
    Engine::Ref<CharacterModel> model;

protected:
    void Awake() override;
    void OnDestroy() override;
    Engine::Routine LoadIternal() override;

private:
    static Engine::Routine Run(Engine::Ref<WardrobeController> self);
    // The wardrobe tutorial, once the loading screen has gone.
    static Engine::Routine ShowTutorial(Engine::Ref<WardrobeController> self);
};

class WardrobeUIView : public UIView {
public:
    Engine::Ref<Engine::GameObject> MenuButton;
};

class WardrobeUIController : public UIController<WardrobeUIView> {
public:
    // Leaving the wardrobe.
    void OnBtnMenu();
    // The offer of the salon next; set by the contest code. Without it the
    // wardrobe asks with a yes/no popup.
    static inline std::function<void(std::function<void()> onClose)> ShowSalonNext;

protected:
    // The back key closes the upper popup, and leaves from the wardrobe itself.
    void OnUpdate() override;
};

// Builds the wardrobe scene "Wardrobe" and registers its popup templates.
void RegisterWardrobeScene();

}  // namespace Project::App
