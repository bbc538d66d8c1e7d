/*
 * Turns a touch or mouse press on a collider into a shrink, a message on release and a short
 * pause. Update starts the Press coroutine when a pointer goes down on the uncovered button, and
 * buttonDown then keeps Update from starting another. Press follows the same pointer frame by
 * frame through PointerHeld and HitsSelf, growing the object back when the pointer leaves it and
 * shrinking it again when it returns.
 */
#include "core/widgets/ButtonNew.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"

namespace Project::App {

// An object without a collider gets a box of depth 0.2, since HitsSelf can find nothing without
// one.
void ButtonNew::Start() {
    if (!GetComponent<Engine::Collider>()) {
        auto* box = gameObject()->AddComponent<Engine::BoxCollider>();
        Engine::Vector3 size = box->size;
        size.z = 0.2f;
        box->size = size;
    }
}

Engine::Camera* ButtonNew::ViewCamera() const {
    if (Engine::Camera* c = viewCamera.get()) return c;
    return Engine::Camera::main();
}

Engine::Transform& ButtonNew::Scaled() const {
    if (Engine::GameObject* g = ScaleTransform.get()) return g->transform();
    return gameObject()->transform();
}

// Sets distance only on a hit; a missing camera or a disabled collider counts as a miss.
bool ButtonNew::HitsSelf(Engine::Vector2 screen, float maxDistance, float& distance) const {
    Engine::Camera* cam = ViewCamera();
    auto* collider = GetComponent<Engine::Collider>();
    if (!cam || !collider || !collider->enabled()) return false;
    Engine::RaycastHit hit;
    if (!collider->Raycast(cam->ScreenPointToRay(screen), hit, maxDistance)) return false;
    distance = hit.distance;
    return true;
}

bool ButtonNew::PressableAt(Engine::Vector2 screen) const {
    float distance = 0;
    if (!HitsSelf(screen, 1e8f, distance)) return false;
    // Anything closer on the same ray covers the button.
    return !Engine::Physics::Raycast(ViewCamera()->ScreenPointToRay(screen), distance - 0.01f);
}

bool ButtonNew::PointerHeld(bool touch) const {
    if (!touch) return Engine::Input::GetMouseButton(0);
    // Only finger 0 is followed; when it is no longer in the list, the press counts as released.
    for (const Engine::Touch& t : Engine::Input::touches())
        if (t.fingerId == 0) return t.phase != Engine::TouchPhase::Ended && t.phase != Engine::TouchPhase::Canceled;
    return false;
}

Engine::Vector2 ButtonNew::PointerPosition(bool touch) const {
    if (touch)
        for (const Engine::Touch& t : Engine::Input::touches())
            if (t.fingerId == 0) return t.position;
    return Engine::Input::mousePosition();
}

void ButtonNew::Update() {
    if (buttonDown) return;
    Engine::Camera* cam = ViewCamera();
    if (!cam || !cam->gameObject()->activeInHierarchy() || !cam->enabled()) return;
    if (Engine::Input::touchCount() > 0) {
        const Engine::Touch t = Engine::Input::GetTouch(0);
        if (t.phase == Engine::TouchPhase::Began && PressableAt(t.position)) {
            StartCoroutine(Press(this, true));
            return;
        }
    }
    // A touch that started no press still falls through to this mouse check.
    if (Engine::Input::GetMouseButtonDown(0) && PressableAt(Engine::Input::mousePosition()))
        StartCoroutine(Press(this, false));
}

// Runs on real time from begin. Going from 1 to 0.9 in 0.04 s, after 0.02 s k is 0.5 and the
// factor 0.95. A scaleTime of zero jumps to the end at once, and a targetScale of 1 leaves the
// scale untouched.
bool ButtonNew::ScaleStep(double begin, float from, float to) {
    if (targetScale == 1.0f) return true;
    const float elapsed = static_cast<float>(Engine::Time::realtimeSinceStartup() - begin);
    const float k = scaleTime > 0 ? std::clamp(elapsed / scaleTime, 0.0f, 1.0f) : 1.0f;
    Scaled().set_localScale(defaultScale_ * (from + (to - from) * k));
    return k >= 1.0f;
}

// The scale runs to its end before the press goes on; written out in place
// so the press resumes in the very frame the scale ends.
#define LUMORA_SCALE(self, from, to)                                                       \
    do {                                                                                   \
        const double begin_ = Engine::Time::realtimeSinceStartup();                        \
        while ((self) && !(self)->ScaleStep(begin_, (from), (to))) co_await Engine::WaitForNextFrame(); \
    } while (false)

// The object may be destroyed during any wait, so self is tested again after each one before it is
// used.
Engine::Routine ButtonNew::Press(Engine::Ref<ButtonNew> self, bool touch) {
    self->buttonDown = true;
    self->pressed_ = true;
    // Read afresh on each press, so a size changed between presses is the one the button returns
    // to.
    self->defaultScale_ = self->Scaled().localScale();
    LUMORA_SCALE(self, 1.0f, self->targetScale);
    while (self && self->PointerHeld(touch)) {
        float distance = 0;
        const bool over = self->HitsSelf(self->PointerPosition(touch), 1e30f, distance);
        if (self->pressed_ && !over) {
            self->pressed_ = false;
            LUMORA_SCALE(self, self->targetScale, 1.0f);
            continue;
        }
        if (!self->pressed_ && over) {
            self->pressed_ = true;
            LUMORA_SCALE(self, 1.0f, self->targetScale);
            continue;
        }
        co_await Engine::WaitForNextFrame();
    }
    if (!self) co_return;
    // Released away from the button: the scale is already back, so there is no message and no
    // pause.
    if (!self->pressed_) {
        self->buttonDown = false;
        co_return;
    }
    self->pressed_ = false;
    LUMORA_SCALE(self, self->targetScale, 1.0f);
    if (!self) co_return;
    if (Engine::GameObject* target = self->targetObject.get()) target->SendMessage(self->messageName);
    // The message's receiver may have destroyed or deactivated this button, so both are checked
    // before waiting.
    if (!self || !self->gameObject()->activeInHierarchy()) {
        if (self) self->buttonDown = false;
        co_return;
    }
    // No new press during the wait.
    co_await Engine::WaitForSecondsRealtime(self->pressedWaitTime);
    if (self) self->buttonDown = false;
}

#undef LUMORA_SCALE

}  // namespace Project::App
