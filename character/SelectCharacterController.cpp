/*
 * Turns a ring of character models by drag and fling, and treats a tap on the front model as the
 * choice. Pointer events feed spin_, which holds the angle and the current model; Update advances
 * it, and OnTurnEnded brings the new front model back through OnCurrentModelChanged. SetUp has to
 * run first, because it gives spin_ its models, camera and callback. Both menu variants store the
 * chosen model's preset before they load anything, and the main menu's one also runs the name
 * label and the tutorial hints from the saved tutorial flags.
 */
#include "character/SelectCharacterController.h"

#include <algorithm>

#include "character/CharacterModel.h"
#include "character/LibraryCharactersController.h"
#include "character/ManagerMT.h"
#include "core/Localization.h"
#include "core/LocalizationText.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "core/menus/MainMenuController.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Project::App {

// Drags are refused while the ring is turning a model to the camera and while two or more fingers
// are down. A mouse passes, as it adds no touches.
bool SelectCharacterController::CanDrag() const {
    return !spin_.IsRotateModelToCamera() && Engine::Input::touchCount() < 2;
}

// A canvas 1280 wide on a screen of 2560 pixels gives 0.5. Without a canvas or a screen width it
// falls back to 1, which also avoids dividing by zero.
float SelectCharacterController::CanvasUnitsPerPixel() const {
    const float screen = static_cast<float>(Engine::Screen::width());
    if (!Canvas || screen <= 0) return 1;
    return Canvas->rect().width / screen;
}

float SelectCharacterController::ReleaseVelocity(const Engine::PointerEventData& e, float unitsPerPixel) {
    // The release frame's drag event has already moved lastPos onto the end
    // point, so the fling is the pointer's own move in that frame.
    return unitsPerPixel * e.delta.x;
}

void SelectCharacterController::Start() { SetUp(); }

void SelectCharacterController::SetUp() {
    if (!_camera) _camera = Engine::Camera::main();
    if (Characters) Characters->EnsureModels();
    if (auto* root = charactersRoot.get()) root->SetActive(true);
    spin_.Characters = Characters;
    spin_.camera = _camera;
    Engine::Ref<SelectCharacterController> self(this);
    spin_.OnTurnEnded = [self](CharacterModel* m) {
        if (auto* s = self.get()) s->OnCurrentModelChanged(m);
    };
    // The callback and camera are already wired at this point; only the choice of a front model
    // needs the characters.
    if (!Characters) return;
    auto* presets = PresetsData::Instance();
    std::shared_ptr<ModelPreset> preset = presets->CurrentPreset();
    if (!preset && !presets->Models.empty()) preset = presets->Models.front();
    CharacterModel* facing = nullptr;
    // Presets are compared by pointer, so only the very same preset object matches. The loop
    // doesn't stop early, so the last of several matches would win.
    for (auto& m : Characters->Models)
        if (m && preset && m->Preset == preset) facing = m.get();
    // A fairy missing from the carousel: the first one faces the camera.
    if (!facing && !Characters->Models.empty()) facing = Characters->Models.front().get();
    spin_.currentModel = facing;
    spin_.oldModel = facing;
    // Turns the ring in one step, without a visible spin: at yaw 10 with the model 72 degrees off,
    // the new yaw is -62.
    if (facing) spin_.SetYaw(spin_.Yaw() - spin_.SignedAngleToCameraSide(*facing));
}

void SelectCharacterController::Update() { spin_.Tick(Engine::Time::deltaTime()); }

// A touch halts the ring at once, before it is known whether it becomes a drag or a tap.
void SelectCharacterController::OnPointerDown(Engine::PointerEventData&) { spin_.Stop(); }

void SelectCharacterController::OnBeginDrag(Engine::PointerEventData& e) {
    if (!CanDrag()) return;
    isDrag = true;
    spin_.startDragEulerY = spin_.Yaw();
    spin_.lastPos = e.position;
}

void SelectCharacterController::OnDrag(Engine::PointerEventData& e) {
    if (!CanDrag()) return;
    spin_.lastPos = e.position;
    // DragTo gets the current and the pressed x, so it has the whole distance since the press and
    // not just this event's step.
    spin_.DragTo(e.position.x, e.pressPosition.x, CanvasUnitsPerPixel());
}

void SelectCharacterController::OnEndDrag(Engine::PointerEventData& e) {
    if (!isDrag) return;
    // Cleared before the CanDrag test, because a flag left on by a second finger would make
    // OnPointerClick ignore later taps.
    isDrag = false;
    if (!CanDrag()) return;
    spin_.Release(ReleaseVelocity(e, CanvasUnitsPerPixel()));
}

bool SelectCharacterController::TapHits(Engine::Vector2 screenPoint, const CharacterModel& model,
                                        const char* layer) const {
    Engine::Camera* cam = _camera ? _camera.get() : Engine::Camera::main();
    const int l = Engine::LayerMask::NameToLayer(layer);
    if (!cam || l < 0) return false;
    Engine::RaycastHit hit;
    // Only colliders on the given layer count: layer 8 gives the mask 256. The collider may sit on
    // a child, so the model is looked up among the hit object's parents.
    if (!Engine::Physics::Raycast(cam->ScreenPointToRay(screenPoint), hit, TapDistance, 1 << l)) return false;
    Engine::GameObject* go = hit.gameObject();
    return go && go->GetComponentInParent<CharacterModel>() == &model;
}

void SelectCharacterController::OnPointerClick(Engine::PointerEventData& e) {
    // A click that arrives while a drag is still open belongs to that drag and is no choice.
    if (isDrag) return;
    // Pressing down has stopped the ring, perhaps between two models, so it is sent on to the
    // nearest one.
    if (!spin_.IsCameraRotates()) spin_.TurnNearest(false);
    CharacterModel* current = spin_.currentModel.get();
    if (current && TapHits(e.position, *current, TapLayer)) OnCharacterSelected(current);
}

// ---- the main menu's carousel ----

void LumoraSelectCharacterController::SetUp() {
    SelectCharacterController::SetUp();
    started_ = true;
    if (auto* hint = swipeTutorialHand.get()) hint->SetActive(false);
    if (auto* hand = worldTutorialHand.get()) hand->SetActive(false);
    if (Characters)
        for (auto& m : Characters->Models)
            if (m)
                if (auto* makeup = m->GetComponent<ManagerMT>()) makeup->ResetModel(true, nullptr);
    // No turn has ended yet, so the first name has to be shown directly.
    ShowName(CurrentModel());
}

void LumoraSelectCharacterController::OnEnable() {
    // Before SetUp has run, spin_ has no models or camera to work with.
    if (!started_) return;
    if (auto* root = charactersRoot.get()) root->SetActive(true);
    // The library may have turned the shared circle meanwhile.
    spin_.TurnNearest(false);
}

void LumoraSelectCharacterController::OnDisable() {
    spin_.Stop();
    // The end of a drag may not arrive once this is disabled, so the flag is cleared here.
    isDrag = false;
    if (auto* root = charactersRoot.get()) root->SetActive(false);
}

void LumoraSelectCharacterController::Update() {
    SelectCharacterController::Update();
    const bool rotating = IsCameraRotates();
    const bool touching = Engine::Input::touchCount() > 0 || Engine::Input::GetMouseButton(0);
    if (auto* label = name.get()) label->SetActive(!rotating);
    if (touching || rotating)
        if (auto* hand = worldTutorialHand.get()) hand->SetActive(false);
    // Until the first swipe is done, the hint comes back whenever the ring is at rest and nothing
    // is pressed.
    if (!PrefsData::Instance()->Tutorial().IsMenuSwipeEnded)
        if (auto* hint = swipeTutorialHand.get()) hint->SetActive(!touching && !rotating);
}

void LumoraSelectCharacterController::OnCurrentModelChanged(CharacterModel* newModel) {
    auto& tutorial = PrefsData::Instance()->Tutorial();
    if (!tutorial.IsMenuSwipeEnded) {
        // Stored at once: a player whose menu tutorial already ended (she chose
        // through the quiz) would otherwise see the hint again next time.
        tutorial.IsMenuSwipeEnded = true;
        tutorial.Save();
        if (auto* hint = swipeTutorialHand.get()) hint->SetActive(false);
    }
    if (!tutorial.IsMenuEnded && newModel) PlaceWorldHand(*newModel);
    ShowName(newModel);
}

void LumoraSelectCharacterController::PlaceWorldHand(const CharacterModel& model) {
    Engine::GameObject* hand = worldTutorialHand.get();
    Engine::Camera* cam = _camera.get();
    if (!hand) return;
    auto* rt = hand->GetComponent<Engine::RectTransform>();
    if (rt && cam) {
        // Just above her head, in the hint's canvas.
        const float height = model.Preset ? model.Preset->Height : 1.25f;
        const Engine::Vector3 p = cam->WorldToScreenPoint(model.transform().position() + Engine::Vector3{0, height + 0.12f, 0});
        Engine::Canvas* canvas = hand->GetComponentInParent<Engine::Canvas>();
        const float scale = canvas ? canvas->rootCanvas()->scaleFactor() : 1.0f;
        const Engine::Vector2 centre{Engine::Screen::width() * 0.5f, Engine::Screen::height() * 0.5f};
        // Converts pixels to canvas units measured from the screen's centre. On 1920 by 1080 with
        // scale 1.5, the point (1200, 840) becomes (160, 200).
        rt->anchoredPosition = {(p.x - centre.x) / scale, (p.y - centre.y) / scale};
    } else if (!rt) {
        hand->transform().set_position(model.transform().position());
    }
    hand->SetActive(true);
}

void LumoraSelectCharacterController::ShowName(const CharacterModel* model) {
    // The preset's Name serves as the localization key.
    if (!textName || !model || !model->Preset) return;
    // A localized label follows later language changes too.
    if (auto* localized = textName->GetComponent<LocalizationText>())
        localized->SetLocalizationKey(model->Preset->Name);
    else
        textName->text = Localization::GetValue(model->Preset->Name, model->Preset->Name);
}

void LumoraSelectCharacterController::OnCharacterSelected(CharacterModel* model) {
    // The player has to turn the ring once before a tap can choose.
    if (!PrefsData::Instance()->Tutorial().IsMenuSwipeEnded) return;
    if (!model || !model->Preset) return;
    PresetsData::Instance()->SetCurrentPreset(model->Preset);
    if (auto* menu = mainMenuController.get()) menu->LoadRoom();
}

// ---- the salon menu's carousel ----

void SalonSelectCharacterController::OnCharacterSelected(CharacterModel* model) {
    if (!model || !model->Preset) return;
    PresetsData::Instance()->SetCurrentPreset(model->Preset);
    SceneLoader::Instance()->LoadScene(SalonScene);
}

}  // namespace Project::App
