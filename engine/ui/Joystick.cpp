/*
 * Turns a held pointer or pressed keys into one stored offset and reports it through events.
 * Pointer events store the offset, Update takes it from the keys when no pointer is down, and both
 * paths move the knob. Only Update raises onMove, so several drags within a frame give one report.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace Engine {

namespace {

// Rescales what lies past the dead zone so the output starts at 0 instead of jumping. With a dead
// zone of 0.1, 0.1 gives 0, 0.55 gives 0.5 and 1 gives 1. The small floor avoids dividing by zero
// when the dead zone is 1.
float DeadZoned(float v, float dead) {
    float a = std::fabs(v);
    if (a <= dead) return 0;
    float k = std::min(1.0f, (a - dead) / std::max(1e-4f, 1 - dead));
    return v < 0 ? -k : k;
}

}  // namespace

void Joystick::OnPointerDown(PointerEventData& e) {
    if (pointerId_ != kNone) return;  // one finger per joystick
    pointerId_ = e.pointerId;
    SetFromScreen(e.position);
}

void Joystick::OnDrag(PointerEventData& e) {
    if (e.pointerId != pointerId_) return;
    SetFromScreen(e.position);
}

void Joystick::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != pointerId_) return;
    pointerId_ = kNone;
    // If keys were held when the pointer landed, the next Update decides: it carries on with the
    // keys or releases, so onRelease still comes once.
    if (!keysHeld_) Release();
}

void Joystick::SetFromScreen(Vector2 screen) {
    auto* rt = GetComponent<RectTransform>();
    Vector2 local;
    if (!rt || !rt->ScreenPointToLocal(screen, local)) return;
    Rect r = rt->rect();
    Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    float radius = std::max(1.0f, std::min(r.width, r.height) * 0.5f * handleRange);
    Vector2 v = (local - centre) / radius;
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    // Limits the push to a circle before the dead zone is applied per axis: (3, 3) becomes about
    // (0.71, 0.71), then about 0.67 on each axis at the default dead zone.
    if (len > 1) v = v / len;
    value_ = {DeadZoned(v.x, deadZone), DeadZoned(v.y, deadZone)};
    PlaceHandle();
}

Vector2 Joystick::KeyValue() const {
    Vector2 v;
    auto push = [&](KeyCode l, KeyCode r, KeyCode d, KeyCode u) {
        if (l != KeyCode::None && Input::GetKey(l)) v.x -= 1;
        if (r != KeyCode::None && Input::GetKey(r)) v.x += 1;
        if (d != KeyCode::None && Input::GetKey(d)) v.y -= 1;
        if (u != KeyCode::None && Input::GetKey(u)) v.y += 1;
    };
    push(keyLeft, keyRight, keyDown, keyUp);
    // A trailing group of fewer than four keys is ignored.
    for (size_t i = 0; i + 3 < extraKeys.size(); i += 4) push(extraKeys[i], extraKeys[i + 1], extraKeys[i + 2], extraKeys[i + 3]);
    v.x = std::clamp(v.x, -1.0f, 1.0f);
    v.y = std::clamp(v.y, -1.0f, 1.0f);
    return v;
}

void Joystick::Update() {
    if (pointerId_ == kNone) {
        Vector2 keys = KeyValue();
        bool held = keys.x != 0 || keys.y != 0;
        if (held) {
            value_ = keys;
            PlaceHandle();
        } else if (keysHeld_) {
            keysHeld_ = false;
            Release();
            return;
        }
        keysHeld_ = held;
    }
    if (IsHeld()) onMove.Invoke(value_.x * sensitivity * valueScale, value_.y * sensitivity * valueScale);
}

void Joystick::OnDisable() {
    // Must be read before the two fields below are reset, because IsHeld is computed from them.
    bool held = IsHeld();
    pointerId_ = kNone;
    keysHeld_ = false;
    if (held) Release();
}

void Joystick::Release() {
    // Saved first because the event reports the last offset, while Value() already reads zero and
    // the knob is centred when handlers run.
    Vector2 last = value_;
    value_ = {};
    PlaceHandle();
    onRelease.Invoke(last.x * sensitivity * valueScale, last.y * sensitivity * valueScale);
}

void Joystick::PlaceHandle() {
    auto* knob = handle.get();
    auto* rt = GetComponent<RectTransform>();
    if (!knob || !rt) return;
    Rect r = rt->rect();
    float radius = std::min(r.width, r.height) * 0.5f * handleRange;
    knob->anchoredPosition = value_ * radius;
}

}  // namespace Engine
