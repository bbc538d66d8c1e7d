/*
 * Turns a tap on a door into a scene change. The shared Update casts a ray on the press and
 * remembers whether this door was hit; on the release it checks the travel and CanTap before
 * calling the door's own StartMiniGame. The two doors work together through the camera pose in
 * AppData: the way in writes it, the way out puts back whatever was stored last.
 */
#include "world/LocationTriggers.h"

#include "core/AppData.h"
#include "core/MyExtensions.h"
#include "core/SceneLoader.h"
#include "core/SoundController.h"
#include "core/popups/PopupManager.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "world/SceneCameraMove.h"
#include "world/WorldEffects.h"

namespace Project::App {

// The scene search for the rig comes last, so it runs only once the state checks have passed.
// Without a rig or its CharacterRoot the answer is no.
bool LocationTriggerBase::CanTap() const {
    auto* app = AppData::Instance();
    if (app->IsMiniGameActive || app->IsPlayingGreetingAnimation) return false;
    if (PopupManager::IsAlive() && PopupManager::Instance()->IsShowing()) return false;
    if (MyExtensions::IsPointerOverUIBesidesJoystick(Engine::EventSystem::current())) return false;
    auto* rig = Engine::FindObjectOfType<SceneCameraMove>();
    Engine::GameObject* fairy = rig && rig->CharacterRoot ? rig->CharacterRoot.get() : nullptr;
    if (!fairy) return false;
    Engine::Vector3 d = fairy->transform().position() - transform().position();
    // Height is dropped, so only the distance along the floor counts: with MinDistance 3.2, a
    // fairy 2 away in x and 2 in z gives 8 against 10.24 and passes.
    d.y = 0;
    return d.SqrMagnitude() <= MinDistance * MinDistance;
}

void LocationTriggerBase::Update() {
    Engine::Camera* cam = Engine::Camera::main();
    if (!cam) return;
    Engine::Vector2 p = Engine::Input::mousePosition();
    if (Engine::Input::GetMouseButtonDown(0)) {
        // Cleared on every new press, so one that misses this door can't leave an earlier press
        // armed.
        pressed_ = false;
        Engine::RaycastHit hit;
        if (Engine::Physics::Raycast(cam->ScreenPointToRay(p), hit, 1000.0f, Engine::Physics::DefaultRaycastLayers,
                                    Engine::QueryTriggerInteraction::Ignore) &&
            hit.gameObject() == gameObject()) {
            pressed_ = true;
            mouseDownPosition = {p.x, p.y, 0};
        }
    }
    if (Engine::Input::GetMouseButtonUp(0) && pressed_) {
        pressed_ = false;
        if (!IsTapDistance({mouseDownPosition.x, mouseDownPosition.y}, p) || !CanTap()) return;
        StartMiniGame();
        if (SoundController::IsAlive()) SoundController::Instance()->PlayRandomClip();
    }
}

void MoveToLocationTrigger::StartMiniGame() {
    if (IsLock) return;
    auto* app = AppData::Instance();
    if (Engine::Camera* cam = Engine::Camera::main()) {
        app->LastCameraPosition = cam->transform().position();
        app->LastCameraRotation = cam->transform().rotation();
    }
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadScene(MoveToScene, 0, ActionAfterLoadSceneType::None);
}

void QuitFromLocationTrigger::StartMiniGame() {
    Engine::Log::Info("StartMiniGame");
    auto* app = AppData::Instance();
    if (Engine::Camera* cam = Engine::Camera::main()) {
        // The pose goes back before the room load is asked for; with no main camera only the load
        // happens.
        cam->transform().set_position(app->LastCameraPosition);
        cam->transform().set_rotation(app->LastCameraRotation);
    }
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadRoom();
}

}  // namespace Project::App
