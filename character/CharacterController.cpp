/*
 * Turns touches into rotation and zoom, for a general controller and for a character that also
 * returns to its spawn pose. Each frame Update decides at the press whether the gesture belongs to
 * the UI, then passes one finger to TurnBy and two to a zoom. In CharacterController a running
 * reset comes before the touches and holds them back until it is done. In manicure mode the model
 * stays still and a pinch moves the salon's camera instead. Speeds come from the presets, scaled
 * by the player's sensitivity.
 */
#include "character/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "character/CharacterModel.h"
#include "character/ModelPreset.h"
#include "character/SalonGame.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace Project::App {

using Engine::Vector2;
using Engine::Vector3;

namespace {

// Null while there are no presets. Callers must check it; the limits then fall back to fixed
// numbers and the speeds to 0, which stops turning and zooming.
const DefaultSettingsPreset* Settings() {
    auto* presets = PresetsData::Instance();
    return presets ? presets->DefaultSettings.get() : nullptr;
}

using Range = DefaultSettingsPreset::SensivityValueData;
using Ranges = DefaultSettingsPreset::SensivityData;

// The member pointer picks the same axis from either table. The sensitivity is read on every call,
// so a changed setting works at once.
float Speed(Range Ranges::*which, bool mobile) {
    const DefaultSettingsPreset* s = Settings();
    if (!s) return 0;
    const Range& r = (mobile ? s->SensivityRangeMobile : s->SensivityRangeEditor).*which;
    return SensitivityScaled(r.Min, r.Max, TouchSensitivity());
}

// A screen that reports no dpi counts as 96, since the callers divide by this.
float Dpi() {
    const float dpi = Engine::Screen::dpi();
    return dpi > 0 ? dpi : 96.0f;
}

// True only in the frame in which the first finger lands; a mouse button doesn't count.
bool PrimaryPress() {
    if (Engine::Input::touchCount() > 0) return Engine::Input::GetTouch(0).phase == Engine::TouchPhase::Began;
    return false;
}

// (previous distance - current distance) / dpi: positive when the fingers close.
float PinchDelta(const Engine::Touch& a, const Engine::Touch& b) {
    // Taking off the delta gives last frame's positions. Fingers going from 300 to 200 pixels
    // apart at 100 dpi give +1, which widens the view or shrinks the model.
    const Vector2 pa = a.position - a.deltaPosition, pb = b.position - b.deltaPosition;
    return (Vector2::Distance(pa, pb) - Vector2::Distance(a.position, b.position)) / Dpi();
}

void TurnBy(Engine::Transform& t, float deltaX, float speed) {
    // Only the yaw is carried over, so a turn also sets pitch and roll to 0. At 160 dpi and speed
    // 100, 16 pixels to the right lower the yaw by 10 degrees.
    Vector3 e{0, YawOf(t.localRotation()), 0};
    e.y -= deltaX / Dpi() * speed;
    t.set_localEulerAngles(e);
}

}  // namespace

// A range of 100 to 300 at sensitivity 50 gives 200; sensitivities outside 0..100 give the nearer
// end.
float SensitivityScaled(float min, float max, int sensitivity) {
    return min + (max - min) * std::clamp(static_cast<float>(sensitivity) / 100.0f, 0.0f, 1.0f);
}

int TouchSensitivity() {
    auto* prefs = PrefsData::Instance();
    return prefs ? prefs->Settings().Sensitivity : 50;
}

bool IsPointerOverUi() {
    auto* events = Engine::EventSystem::current();
    if (!events) return false;
    if (events->IsPointerOverGameObject()) return true;
    // Looks under the first finger, or under the mouse when nothing touches the screen.
    Vector2 at = Engine::Input::touchCount() > 0 ? Engine::Input::GetTouch(0).position : Engine::Input::mousePosition();
    return !events->RaycastAll(at).empty();
}

float YawOf(Engine::Quaternion q) { return CharacterModel::YawOfRotation(q); }

// --- CharacterControllerBase ---

float CharacterControllerBase::MinFov() const { return Settings() ? Settings()->MinFov : 15; }
float CharacterControllerBase::MaxFov() const { return Settings() ? Settings()->MaxFov : 60; }
float CharacterControllerBase::SpeedX() const { return Speed(&Ranges::X, false); }
float CharacterControllerBase::SpeedY() const { return Speed(&Ranges::Y, false); }
float CharacterControllerBase::PerspectiveZoomSpeed() const { return Speed(&Ranges::PerspectiveZoom, false); }
float CharacterControllerBase::OrthoZoomSpeed() const { return Speed(&Ranges::OrthoZoom, false); }
float CharacterControllerBase::SpeedXMobile() const { return Speed(&Ranges::X, true); }
float CharacterControllerBase::SpeedYMobile() const { return Speed(&Ranges::Y, true); }
// Halved after scaling: a scaled speed of 40 makes one inch of pinch change the field of view by
// 20 degrees.
float CharacterControllerBase::PerspectiveZoomSpeedMobile() const { return Speed(&Ranges::PerspectiveZoom, true) * 0.5f; }
float CharacterControllerBase::OrthoZoomSpeedMobile() const { return Speed(&Ranges::OrthoZoom, true); }
float CharacterControllerBase::ModelZoomSpeedMobile() const { return Speed(&Ranges::ModelZoom, true); }

// Only the sign of the wheel counts, 3 degrees a call. Zero zooms in like a positive value, so
// call this only when the wheel has moved.
void CharacterControllerBase::ZoomEditor(float wheel) {
    if (!CanZoom() || !camera) return;
    camera->fieldOfView = std::clamp(camera->fieldOfView + (wheel >= 0 ? -3.0f : 3.0f), MinFov(), MaxFov());
}

void CharacterControllerBase::ZoomMobile(float delta) {
    if (!CanZoom() || !camera) return;
    // The orthographic size has a lower bound only, which keeps it above zero; the field of view
    // is held at both ends.
    if (camera->orthographic)
        camera->orthographicSize = std::max(0.1f, camera->orthographicSize + OrthoZoomSpeedMobile() * delta);
    else
        camera->fieldOfView = std::clamp(camera->fieldOfView + PerspectiveZoomSpeedMobile() * delta, MinFov(), MaxFov());
}

// Takes the first camera with "Main" in its name. When there is none, camera stays as it was, and
// the zooms do nothing if it is null.
void CharacterControllerBase::Start() {
    for (auto* cam : Engine::Camera::allCameras())
        if (cam->gameObject()->name().find("Main") != std::string::npos) {
            camera = cam;
            break;
        }
}

void CharacterControllerBase::Update() {
    const bool manicure = SalonGame::IsIn(SalonGameMode::Manicure);
    // Decided once, at the press, and kept for the whole gesture: a finger that lands on the UI
    // and slides off it still doesn't turn the model. Manicure mode never locks.
    if (PrimaryPress()) lockRotation = IsPointerOverUi() && !manicure;
    const int touches = Engine::Input::touchCount();
    if (touches == 2 && !lockRotation) {
        ZoomMobile(PinchDelta(Engine::Input::GetTouch(0), Engine::Input::GetTouch(1)));
    } else if (!manicure && touches == 1 && !lockRotation) {
        const Engine::Touch t = Engine::Input::GetTouch(0);
        if (t.phase == Engine::TouchPhase::Moved) TurnBy(transform(), t.deltaPosition.x, SpeedYMobile());
    }
}

float WardrobeCharacterController::MinFov() const { return Settings() ? Settings()->WardrobeMinFov : 30; }
float WardrobeCharacterController::MaxFov() const { return Settings() ? Settings()->WardrobeMaxFov : 38; }

// --- CharacterController ---

ModelPreset* CharacterController::Preset() const { return model && model->Preset ? model->Preset.get() : nullptr; }
float CharacterController::ModelZoomSpeedMobile() const { return Speed(&Ranges::ModelZoom, true); }
float CharacterController::PerspectiveZoomSpeedMobile() const { return Speed(&Ranges::PerspectiveZoom, true) * 0.5f; }
float CharacterController::SpeedYMobile() const { return Speed(&Ranges::Y, true); }

// Only raises the flag; Update does the return over the following frames.
void CharacterController::ResetPositionAndScale() {
    if (!SalonGame::IsIn(SalonGameMode::Manicure)) isReset = true;
}

void CharacterController::Start() {
    model = GetComponent<CharacterModel>();
    if (!model) return;
    // Read before the scaling, which shifts the head, and put back after it. KeepHeadInWindow
    // later returns the head to this same height.
    spawnCenterPositionY = model->HeadCenterPositionY();
    const float minZoom = Preset() ? Preset()->MinZoom : 1;
    transform().set_localScale({minZoom, minZoom, minZoom});
    model->SetHeadCenterPositionY(spawnCenterPositionY);
    if (SalonGame::IsAlive()) {
        // The listener holds a Ref and tests it, so a mode change that comes after this object is
        // gone does nothing.
        Engine::Ref<CharacterController> self(this);
        modeListener_ = SalonGame::Current->OnGameModeChange.Add([self](SalonGameMode mode) {
            if (self) self->OnGameModeChange(mode);
        });
    }
}

void CharacterController::OnDestroy() {
    if (modeListener_ && SalonGame::IsAlive()) SalonGame::Current->OnGameModeChange.Remove(modeListener_);
    modeListener_ = 0;
}

void CharacterController::KeepHeadInWindow() {
    if (!model) return;
    const float top = model->HeadTopPositionY(), bottom = model->HeadBottomPositionY();
    // Slack for rounding: a head bottom under the limit by about a millionth of its size doesn't
    // count as too low.
    const float tolerance = std::max(1e-6f * std::max(std::abs(bottom), HeadBottomMin), 8 * std::numeric_limits<float>::min());
    if (top > HeadTopMax || (bottom < HeadBottomMin && HeadBottomMin - bottom >= tolerance))
        model->SetHeadTopPositionY(HeadTopMax);
    // Back to the spawn height when the head still fits there.
    const float shift = spawnCenterPositionY - model->HeadCenterPositionY();
    // Both edges are tested as they would stand after the move. The head thus ends either centred
    // at the spawn height or, when it is too large for that, with its top at HeadTopMax.
    if (model->HeadTopPositionY() + shift < HeadTopMax && model->HeadBottomPositionY() + shift > HeadBottomMin)
        model->SetHeadCenterPositionY(spawnCenterPositionY);
    else
        model->SetHeadTopPositionY(HeadTopMax);
}

void CharacterController::Update() {
    if (!model) return;
    const bool manicure = SalonGame::IsIn(SalonGameMode::Manicure);
    if (PrimaryPress()) lockRotation = IsPointerOverUi() && !manicure;
    if (isReset) {
        ModelPreset* preset = Preset();
        const float minZoom = preset ? preset->MinZoom : 1;
        const Engine::Quaternion spawn = Engine::Quaternion::Euler(preset ? preset->SpawnRotation : Vector3{});
        // At 60 frames per second this is 0.1, so each frame closes a tenth of the remaining gap
        // and the motion eases out. The cap keeps a long frame from shooting past the spawn pose.
        const float k = std::min(6 * Engine::Time::deltaTime(), 1.0f);
        transform().set_localRotation(Engine::Quaternion::Slerp(transform().localRotation(), spawn, k));
        const float s = Engine::Mathf::Lerp(transform().localScale().x, minZoom, k);
        transform().set_localScale({s, s, s});
        // The new scale has moved the head, so its height is set again in every frame of the
        // reset.
        KeepHeadInWindow();
        float yawDiff = std::abs(YawOf(transform().localRotation()) - YawOf(spawn));
        // Takes the short way round: yaws of 359 and 1 differ by 358 before this line and by 2
        // after it.
        yawDiff = std::min(yawDiff, 360 - yawDiff);
        // Until the pose is within 1 degree and 0.05 of scale, the return keeps touches from
        // working against the reset.
        if (!(yawDiff < 1 && transform().localScale().x - minZoom < 0.05f)) return;
        isReset = false;
    }
    // Tested after the reset, so a blocked world stops the touches but not a return to the spawn
    // pose.
    if (SalonGame::IsWorldBlocked()) return;
    Touches();
}

void CharacterController::Touches() {
    const bool manicure = SalonGame::IsIn(SalonGameMode::Manicure);
    const int touches = Engine::Input::touchCount();
    if (touches == 2 && !lockRotation) {
        const Engine::Touch a = Engine::Input::GetTouch(0), b = Engine::Input::GetTouch(1);
        const float delta = PinchDelta(a, b);
        if (!manicure) {
            ModelPreset* preset = Preset();
            // Subtracted because closing fingers give a positive delta: scale 1.5 with delta 0.5
            // and speed 0.4 becomes 1.3.
            const float s = std::clamp(transform().localScale().x - delta * ModelZoomSpeedMobile(),
                                       preset ? preset->MinZoom : 1, preset ? preset->MaxZoom : 2);
            transform().set_localScale({s, s, s});
            KeepHeadInWindow();
        } else {
            PinchManicure(delta, a.position, b.position);
        }
        return;
    }
    if (!manicure && touches == 1 && !lockRotation) {
        const Engine::Touch t = Engine::Input::GetTouch(0);
        if (t.phase == Engine::TouchPhase::Moved) TurnBy(transform(), t.deltaPosition.x, SpeedYMobile());
    }
}

// Relies on Update having checked that model is set.
void CharacterController::PinchManicure(float delta, Vector2 a, Vector2 b) {
    SalonGame* salon = SalonGame::Current.get();
    Engine::Camera* cam = salon ? salon->ManicureCamera.get() : nullptr;
    const DefaultSettingsPreset* s = Settings();
    if (!cam || !s) return;
    const float minFov = s->ManicureMinFov, maxFov = s->ManicureMaxFov;
    // The hand is chosen only at the widest view, so it can't change in the middle of a zoom. The
    // exact comparison works because the clamp below yields maxFov itself.
    if (cam->fieldOfView == maxFov) {
        const float half = static_cast<float>(Engine::Screen::width()) / 2;
        // Each finger counts by its distance from the left edge of its half, negative on the left:
        // at width 1000, fingers at 200 and 900 give -200 + 400, so the right hand is chosen.
        auto score = [half](Vector2 p) { return p.x < half ? -p.x : p.x - half; };
        ZoomDirection = score(a) + score(b) >= 0 ? ManicureZoomDirection::Right : ManicureZoomDirection::Left;
    }
    cam->fieldOfView = std::clamp(cam->fieldOfView + delta * PerspectiveZoomSpeedMobile(), minFov, maxFov);
    // 0 at the closest view and 1 at the widest. With limits 20 and 60, a field of view of 30
    // gives 0.25, which puts the camera's x a quarter of the way from the hand to its spawn point.
    ManicureZoom = (cam->fieldOfView - minFov) / (maxFov - minFov);
    const float k = std::clamp(ManicureZoom, 0.0f, 1.0f);
    auto& hand = ZoomDirection == ManicureZoomDirection::Right ? model->RightHandCameraTarget : model->LeftHandCameraTarget;
    if (!hand) return;
    const Vector3 h = hand->transform().position(), spawn = salon->ManicureCameraSpawnPostion;
    Vector3 p = cam->transform().position();
    cam->transform().set_position({h.x + k * (spawn.x - h.x), p.y + k * (spawn.y - p.y), spawn.z});
}

void CharacterController::OnGameModeChange(SalonGameMode mode) {
    if (!model) return;
    // Set before the preset is looked up, so the animation follows the mode even without a preset.
    if (auto* animator = model->Animator.get()) {
        animator->SetBool("IsSalonManicure", mode == SalonGameMode::Manicure);
        animator->SetBool("isSalonFoto", mode == SalonGameMode::Foto);
    }
    ModelPreset* preset = Preset();
    if (!preset) return;
    if (mode == SalonGameMode::Manicure) {
        ManicureZoom = 0;
        transform().set_position(preset->ManicureSpawnPosition);
        transform().set_localRotation(Engine::Quaternion::Euler(preset->SpawnRotation));
        transform().set_localScale({preset->MinZoom, preset->MinZoom, preset->MinZoom});
        // The pose was just set in one step; a reset still running would go on moving the model
        // under the manicure camera.
        isReset = false;
    } else {
        transform().set_position(preset->SpawnPosition);
        // Only the position jumps here; Update eases rotation and scale back.
        isReset = true;
    }
}

}  // namespace Project::App
