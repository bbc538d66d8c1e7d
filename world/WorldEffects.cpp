/*
 * Plays effects and removes them when they finish, turns a press and a release into a tap, fits
 * the camera pose to the screen's shape and drives a few endless motions. The effect code works on
 * the lists that Collect builds, so Collect must run again whenever `effect` changes. The moving
 * components share no state with each other. Spiral and camera-facing turns scale with frame time,
 * while MovePostition and RotateSelf advance by a step per frame and so run faster at a higher
 * frame rate.
 */
#include "world/WorldEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFind.h"

namespace Project::App {

using Engine::Ref;

// Both lists are emptied first, so calling this again adds no duplicates. A system with a
// mesh-renderer shape goes into both lists, and without an effect both stay empty.
void EffectControllerBase::Collect() {
    particleSystems.clear();
    meshShapes.clear();
    if (auto* root = effect.get()) {
        for (auto* ps : root->gameObject()->GetComponentsInChildren<Engine::ParticleSystem>(true)) {
            particleSystems.emplace_back(ps);
            if (ps->shape.shapeType == Engine::ParticleSystemShapeType::MeshRenderer) meshShapes.emplace_back(ps);
        }
    }
}

void EffectControllerBase::PlayEffectWithSound(std::shared_ptr<Engine::AudioClip> clip, bool autoDestroy) {
    if (auto* root = effect.get()) root->Play(true);
    // Without a source or a clip the effect still plays, only silently.
    if (auto* s = source.get(); s && clip) {
        s->set_clip(clip);
        s->Play();
    }
    if (autoDestroy) StartCoroutine(DestroyWhenDone(this));
}

// Looks at the collected systems rather than the root alone, so a child that outlasts its parent
// still counts. Systems destroyed since are skipped.
bool EffectControllerBase::isPlaing() const {
    for (auto& ps : particleSystems)
        if (auto* p = ps.get(); p && p->isPlaying()) return true;
    return false;
}

bool EffectControllerBase::Sounding() const {
    auto* s = source.get();
    return s && s->isPlaying();
}

void EffectControllerBase::SetMeshRendererShape(Engine::MeshRenderer* renderer) {
    for (auto& ps : meshShapes)
        if (auto* p = ps.get()) p->shape.meshRenderer = renderer;
}

// Polls every frame until neither particles nor sound are running, so a looping effect or clip
// keeps the object alive. The Ref turns null if the component is destroyed meanwhile, which ends
// the loop.
Engine::Routine EffectControllerBase::DestroyWhenDone(Ref<EffectControllerBase> self) {
    // One frame first, so the effect has begun.
    co_await Engine::WaitForNextFrame{};
    while (self && (self->isPlaing() || self->Sounding())) co_await Engine::WaitForNextFrame{};
    if (!self) co_return;
    // The effect may sit on another object than this component; that one is destroyed, and this
    // component's own object only when no effect is set.
    Engine::GameObject* target = self->effect ? self->effect->gameObject() : self->gameObject();
    Engine::GameObject::Destroy(target);
}

float ScreenDistanceCm(Engine::Vector2 a, Engine::Vector2 b) {
    Engine::Vector2 d = b - a;
    // A density of zero or less falls back to 96 dots per inch. A move of 30 by 40 pixels is then
    // 50 / 96 * 2.54, about 1.32 cm, while the 0.3 cm tap limit is about 11 pixels.
    float dpi = Engine::Screen::dpi() > 0 ? Engine::Screen::dpi() : 96.0f;
    return std::sqrt(d.x * d.x + d.y * d.y) / dpi * 2.54f;
}

bool IsTapDistance(Engine::Vector2 press, Engine::Vector2 release) {
    // A hair of slack for the float sum: a release exactly 0.3 cm away still counts.
    return ScreenDistanceCm(press, release) <= 0.3f + 1e-5f;
}

void MouseDownToColliderChecker::OnMouseDown(Engine::Vector2 screen) {
    pressed_ = true;
    mouseDownPosition = {screen.x, screen.y, 0};
}

void MouseDownToColliderChecker::OnMouseUp(Engine::Vector2 screen) {
    // A release counts only after a press that landed on this object, and it uses that press up
    // even when the pointer moved too far.
    if (!pressed_) return;
    pressed_ = false;
    if (IsTapDistance({mouseDownPosition.x, mouseDownPosition.y}, screen)) OnClicked.Invoke();
}

void MouseDownToColliderChecker::Update() {
    // The press must land on one of this object's colliders (or its children's).
    if (Engine::Input::GetMouseButtonDown(0)) {
        Engine::Camera* cam = Engine::Camera::main();
        if (!cam) return;
        Engine::Vector2 p = Engine::Input::mousePosition();
        Engine::RaycastHit hit;
        if (Engine::Physics::Raycast(cam->ScreenPointToRay(p), hit, 1000.0f, Engine::Physics::AllLayers, Engine::QueryTriggerInteraction::Ignore) &&
            hit.gameObject()) {
            // Climbing from the hit object through its parents is what lets a child's collider
            // count as this object.
            for (Engine::GameObject* g = hit.gameObject(); g; g = g->parent())
                if (g == gameObject()) {
                    OnMouseDown(p);
                    break;
                }
        }
    }
    if (Engine::Input::GetMouseButtonUp(0)) OnMouseUp(Engine::Input::mousePosition());
}

// For a screen of 1.6, entries of 16:9 (1.778) and 4:3 (1.333) differ by 0.178 and 0.267, so 16:9
// is chosen. Entries of equal aspect keep their list order in the sort, so walking backwards picks
// the later one. The result points into `settings` and lasts only as long as that vector is
// unchanged.
const CameraSettings* SetCameraSettings::Choose(const std::vector<CameraSettings>& settings, float screenAspect) {
    std::vector<const CameraSettings*> sorted;
    for (auto& s : settings) sorted.push_back(&s);
    std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->Aspect() < b->Aspect(); });
    const CameraSettings* best = nullptr;
    float bestDiff = 0;
    // From the largest aspect down, the first of equal distances wins.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        float diff = std::fabs(screenAspect - (*it)->Aspect());
        // The small margin keeps rounding noise from turning a tie in favour of the smaller
        // aspect.
        if (!best || diff < bestDiff - 1e-6f) {
            best = *it;
            bestDiff = diff;
        }
    }
    return best;
}

void SetCameraSettings::Start() {
    float aspect = Engine::Screen::height() > 0 ? static_cast<float>(Engine::Screen::width()) / Engine::Screen::height() : 1;
    // An empty list keeps the camera's own pose.
    const CameraSettings* s = Choose(Settings, aspect);
    if (!s) return;
    transform().set_localPosition(s->Position);
    transform().set_localEulerAngles(s->Rotation);
    if (auto* cam = GetComponent<Engine::Camera>()) cam->fieldOfView = s->Fov;
}

void SpiralController::Update() {
    float dt = Engine::Time::deltaTime();
    for (auto& e : Elements)
        if (auto* go = e.Object.get()) {
            auto& t = go->transform();
            // Multiplying on the right turns about the object's own z axis. A Speed of 90 with a
            // 0.02 second frame gives -1.8 degrees.
            t.set_localRotation(t.localRotation() * Engine::Quaternion::AngleAxis(-e.Speed * dt, Engine::Vector3::Forward()));
        }
}

// The bounds are taken anew around the current position at each enabling, so an object stopped
// midway swings around that point next time.
void MovePostition::OnEnable() {
    Engine::Vector3 p = transform().position();
    startX = p.x - distanceNegativeX;
    endX = p.x + distancePositiveX;
    startY = p.y - distanceNegativeY;
    endY = p.y + distancePositiveY;
}

void MovePostition::Update() {
    Engine::Vector3 p = transform().position();
    // Each frame covers the fraction f of the way left: from 0 towards 1 with speed 0.1, x goes
    // 0.1, 0.19, 0.271. The steps shrink and the bound is only approached, hence the 0.02 margin
    // for turning round.
    float f = std::clamp(speed, 0.0f, 1.0f);
    float tx = positive ? endX : startX, ty = positive ? endY : startY;
    float x = p.x + (tx - p.x) * f, y = p.y + (ty - p.y) * f;
    // An axis without any distance must not decide the direction: its start and end coincide, so
    // it would set `positive` to false every frame. When both axes move they share the flag, and
    // y, tested last, has the final word.
    if (distancePositiveX != 0 || distanceNegativeX != 0) {
        if (x >= endX - 0.02f) positive = false;
        else if (x <= startX + 0.02f) positive = true;
    }
    if (distancePositiveY != 0 || distanceNegativeY != 0) {
        if (y >= endY - 0.02f) positive = false;
        else if (y <= startY + 0.02f) positive = true;
    }
    transform().set_position({x, y, p.z});
}

Engine::Camera* RotateToCamera::FindCamera() {
    Engine::Camera* cam = camera.get();
    if (!cam) cam = Engine::Camera::main();
    // A camera of another name, even an assigned one, gives way to one named "Main Camera" if
    // there is such a camera. The choice is stored in `camera` for later searches.
    if (!cam || cam->gameObject()->name() != "Main Camera")
        if (Engine::Camera* named = Engine::LastCameraNamed("Main Camera")) cam = named;
    camera = cam;
    return cam;
}

void RotateToCamera::Awake() {
    if (Engine::Camera* cam = FindCamera()) MainCamera = cam->gameObject();
}

void RotateToCamera::Update() {
    if (!isRotating) return;
    Engine::GameObject* target = MainCamera.get();
    // Searches again when Awake found no camera or the one found has been destroyed.
    if (!target) {
        if (Engine::Camera* cam = FindCamera()) MainCamera = target = cam->gameObject();
        if (!target) return;
    }
    // With Speed 10 and a 0.02 second frame, t is 0.2, a fifth of the remaining turn. The clamp
    // matters because the unclamped lerp would overshoot the target on a long frame.
    float t = std::clamp(Speed * Engine::Time::deltaTime(), 0.0f, 1.0f);
    transform().set_rotation(Engine::Quaternion::LerpUnclamped(transform().rotation(), target->transform().rotation(), t));
}

void RotateSelf::Update() {
    // The flag is static, so it halts or frees every RotateSelf at once.
    if (!rotate_obj) return;
    auto& t = transform();
    t.set_localRotation(t.localRotation() * Engine::Quaternion::Euler(x_rotate_speed, y_rotate_speed, z_rotate_speed));
}

}  // namespace Project::App
