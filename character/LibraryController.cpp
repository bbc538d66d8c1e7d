/*
 * Runs the screen where the player turns the fairy circle and taps the one she wants. Pointer
 * events are translated into calls on a shared spin helper, which is ticked every frame and keeps
 * the current model. Showing the screen makes and shows the circle, hiding it stops the spin and
 * hides the circle. A tap on the current fairy stores her preset and loads the room, while the
 * back button returns to the lobby.
 */
#include "character/LibraryController.h"

#include "character/CharacterModel.h"
#include "character/LibraryCharactersController.h"
#include "character/SelectCharacterController.h"
#include "core/PresetsData.h"
#include "core/menus/MainMenuController.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Project::App {

Engine::Button* LibraryItem::button() {
    if (!button_) button_ = GetComponent<Engine::Button>();
    return button_.get();
}

// Either object may be unset; the two are switched as opposites.
void LibraryItem::SetIsLocked(bool value) {
    if (auto* l = locked.get()) l->SetActive(value);
    if (auto* u = unlocked.get()) u->SetActive(!value);
}

void LibraryController::Bind() {
    spin_.Characters = Characters;
    spin_.camera = Engine::Camera::main();
    // The side of the circle that faces the main camera, wherever it looks from.
    spin_.CameraSide = [] {
        // The camera is looked up on each call, so a changed main camera is followed. Without one,
        // the side falls back to world -Z, where model 0 stands.
        Engine::Camera* cam = Engine::Camera::main();
        return cam ? cam->transform().forward() * -1.0f : Engine::Vector3{0, 0, -1};
    };
}

void LibraryController::OnStart() {
    Bind();
    started_ = true;
    // The first fairy counts as facing; the carousel is left as it stands.
    if (Characters && !Characters->Models.empty()) spin_.currentModel = Characters->Models.front();
}

void LibraryController::_OnEnable() {
    if (Characters) {
        // The models must exist before OnStart picks the first one; later showings find them
        // already made.
        Characters->EnsureModels();
        Characters->gameObject()->SetActive(true);
    }
    // Until OnStart has run there is no current model to restore, and OnStart does its own
    // binding.
    if (!started_) return;
    Bind();
    // The choice screen may have turned the shared circle meanwhile.
    spin_.TurnNearest(false);
}

void LibraryController::_OnDisable() {
    spin_.Stop();
    isDrag = false;
    if (auto* c = Characters.get()) c->gameObject()->SetActive(false);
}

void LibraryController::OnUpdate() {
    // A second finger freezes the rest of the drag.
    if (isDrag && Engine::Input::touchCount() > 1) canDrag = false;
    spin_.Tick(Engine::Time::deltaTime());
}

void LibraryController::OnPointerDown(Engine::PointerEventData&) { spin_.Stop(); }

void LibraryController::OnBeginDrag(Engine::PointerEventData& e) {
    // A drag is refused while the helper is turning a model to the camera, or with more than one
    // finger down.
    canDrag = !spin_.IsRotateModelToCamera() && Engine::Input::touchCount() <= 1;
    if (!canDrag) return;
    isDrag = true;
    spin_.startDragEulerY = spin_.Yaw();
    spin_.lastPos = e.position;
}

void LibraryController::OnDrag(Engine::PointerEventData& e) {
    if (Engine::Input::touchCount() > 1) canDrag = false;
    if (!canDrag) return;
    spin_.lastPos = e.position;
    const float screen = static_cast<float>(Engine::Screen::width());
    // Converts screen pixels to canvas units: a canvas 1080 wide on a 2160 pixel screen gives 0.5.
    // Without a canvas or a screen width, pixels are used as they are.
    const float ratio = Canvas && screen > 0 ? Canvas->rect().width / screen : 1.0f;
    spin_.DragTo(e.position.x, e.pressPosition.x, ratio);
}

void LibraryController::OnEndDrag(Engine::PointerEventData& e) {
    if (!isDrag) return;
    // Cleared before the next check, so a drag cancelled by a second finger still ends and later
    // clicks are accepted.
    isDrag = false;
    if (!canDrag) return;
    const float screen = static_cast<float>(Engine::Screen::width());
    const float ratio = Canvas && screen > 0 ? Canvas->rect().width / screen : 1.0f;
    spin_.Release(SelectCharacterController::ReleaseVelocity(e, ratio));
}

void LibraryController::OnPointerClick(Engine::PointerEventData& e) {
    if (isDrag) return;
    // The current model is settled first, because the hit below is compared with it.
    if (!spin_.IsCameraRotates()) spin_.TurnNearest(false);
    CharacterModel* current = spin_.currentModel.get();
    Engine::Camera* cam = Engine::Camera::main();
    const int layer = Engine::LayerMask::NameToLayer(TapLayer);
    // The layer is -1 until something has named it, and shifting by a negative number is
    // undefined.
    if (!current || !cam || layer < 0) return;
    Engine::RaycastHit hit;
    // The mask has one bit set, so layer 10 gives 1024 and colliders on other layers cannot block
    // the tap.
    if (!Engine::Physics::Raycast(cam->ScreenPointToRay(e.position), hit, SelectCharacterController::TapDistance,
                                  1 << layer))
        return;
    Engine::GameObject* go = hit.gameObject();
    // The collider sits on a child of the fairy, so the model is searched for upwards. Tapping a
    // neighbour selects nothing.
    if (go && go->GetComponentInParent<CharacterModel>() == current) OnCharacterSelected(current);
}

void LibraryController::OnCharacterSelected(CharacterModel* model) {
    if (!model || !model->Preset) return;
    // The choice is stored before the room is asked to load.
    PresetsData::Instance()->SetCurrentPreset(model->Preset);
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
