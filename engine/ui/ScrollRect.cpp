/*
 * Moves a content rectangle within a viewport in response to drags, the wheel and code, and
 * settles it in LateUpdate. Bounds are measured in the viewport's local space, and CalculateOffset
 * turns them into the shift that would make the content cover the view again. The different kinds
 * of movement all end in SetContentPosition, which writes anchoredPosition and raises
 * onValueChanged. During a drag LateUpdate measures velocity; after the release it spends that
 * velocity on inertia, or springs the content back.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {

RectTransform* ScrollRect::View() const {
    if (auto* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

ScrollRect::Box ScrollRect::ViewBounds() const {
    Rect r = View()->rect();
    return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

ScrollRect::Box ScrollRect::ContentBounds() const {
    RectTransform* c = content.get();
    // Without content the view stands in for it, so there is no overhang to correct.
    if (!c) return ViewBounds();
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Matrix4x4 inv = View()->localToWorldMatrix().Inverse();
    // Starts inside out so that the first corner replaces both limits. All four corners are needed
    // because the content may be rotated relative to the view.
    Box b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (auto& w : corners) {
        Vector3 p = inv.MultiplyPoint3x4(w);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the view behaves as if it filled it, placed by its pivot.
    Box v = ViewBounds();
    Vector2 size = b.max - b.min, vs = v.max - v.min;
    Vector2 pivot = c->pivot;
    // Content 60 wide in a view of 100 with pivot.x 0 keeps its left edge and gains 40 on the
    // right. Vertically, pivot.y 1 keeps the top edge in the same way.
    if (size.x < vs.x) {
        float ex = vs.x - size.x;
        b.min.x -= ex * pivot.x;
        b.max.x += ex * (1 - pivot.x);
    }
    if (size.y < vs.y) {
        float ey = vs.y - size.y;
        b.min.y -= ey * pivot.y;
        b.max.y += ey * (1 - pivot.y);
    }
    return b;
}

// Returns the correction needed after a proposed move of delta. With a view of 0 to 100 and
// content at 10 to 210, off.x is -10. ContentBounds is at least as large as the view, so a gap can
// open on only one side of an axis.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 off;
    if (movementType == MovementType::Unrestricted) return off;
    Box v = ViewBounds(), c = ContentBounds();
    c.min += delta;
    c.max += delta;
    if (horizontal) {
        if (c.min.x > v.min.x) off.x = v.min.x - c.min.x;
        else if (c.max.x < v.max.x) off.x = v.max.x - c.max.x;
    }
    if (vertical) {
        if (c.min.y > v.min.y) off.y = v.min.y - c.min.y;
        else if (c.max.y < v.max.y) off.y = v.max.y - c.max.y;
    }
    return off;
}

// Damps overshoot so that it approaches viewSize but doesn't reach it, keeping the sign of over.
// For over 100 and viewSize 200: 1 - 1 / 1.275 is about 0.216, giving about 43.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    // A locked axis keeps its present coordinate, whatever the caller asked for.
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    c->Sync();
    // An unchanged position raises no event.
    if (p == c->anchoredPosition) return;
    c->anchoredPosition = p;
    c->Sync();
    onValueChanged.Invoke(normalizedPosition());
}

// A press stops any glide before a drag is even recognised.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
    Canvas::ForceUpdateCanvases();
    // From where the press began, so the content keeps up with the finger.
    if (!View()->ScreenPointToLocal(e.pressPosition, pointerStartLocal_)) return;
    content->Sync();
    // OnDrag works from this fixed start instead of adding up steps, so edge corrections don't
    // accumulate.
    contentStartPosition_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!View()->ScreenPointToLocal(e.position, local)) return;
    // The pointer's travel in the view's units; the content shares those units unless scaled.
    Vector2 pos = contentStartPosition_ + (local - pointerStartLocal_);
    Vector2 off = CalculateOffset(pos - content->anchoredPosition);
    // Puts the content exactly at the edge; the elastic case then gives back a damped part of the
    // overshoot. Pulled 100 past the edge of a 200 view, it ends up about 43 past.
    pos += off;
    if (movementType == MovementType::Elastic) {
        Box v = ViewBounds();
        if (off.x != 0) pos.x -= RubberDelta(off.x, v.max.x - v.min.x);
        if (off.y != 0) pos.y -= RubberDelta(off.y, v.max.y - v.min.y);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // Velocity is kept, so LateUpdate can carry on from the drag's speed.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    Vector2 d = e.scrollDelta;
    d.y = -d.y;  // wheel up shows what is above
    if (vertical && !horizontal) {
        // With a single scrolling axis, the stronger wheel direction drives it, so a sideways
        // wheel also scrolls a vertical list.
        if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
        d.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
        d.y = 0;
    }
    content->Sync();
    Vector2 pos = content->anchoredPosition + d * scrollSensitivity;
    // Elastic content may overshoot here; LateUpdate pulls it back.
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - content->anchoredPosition);
    SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    // Unscaled time keeps scrolling independent of the game's time scale.
    float dt = Time::unscaledDeltaTime();
    c->Sync();
    Vector2 off = CalculateOffset({});
    if (!dragging_ && (off != Vector2{} || velocity != Vector2{})) {
        Vector2 pos = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis ? pos.y : pos.x;
            float& v = axis ? velocity.y : velocity.x;
            float o = axis ? off.y : off.x;
            if (movementType == MovementType::Elastic && o != 0) {
                // Springs back over about `elasticity` seconds.
                float k = elasticity > 0 ? Mathf::Clamp01(dt / elasticity) : 1;
                // With elasticity 0.1 and a frame of 0.02 seconds, k is 0.2, so a fifth of the
                // remaining gap closes.
                p += o * k;
                v = 0;
                // Closes the last half unit at once; a purely proportional step would keep leaving
                // a remainder.
                if (std::fabs(o * (1 - k)) < 0.5f) p += o * (1 - k);
            } else if (inertia) {
                // The power makes the decay independent of frame rate: at 0.135, a speed of 1000
                // falls to 135 after one second. Below 1 it is cut to zero so the motion ends.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition);
        SetContentPosition(pos);
    }
    if (dragging_ && inertia && dt > 0) {
        Vector2 v = (c->anchoredPosition - prevPosition_) / dt;
        // Blends towards the measured speed, a fifth of the way for a 0.02 second frame, so one
        // uneven frame doesn't decide the glide after release.
        velocity = hasPrev_ ? Vector2{velocity.x + (v.x - velocity.x) * Mathf::Clamp01(dt * 10),
                                      velocity.y + (v.y - velocity.y) * Mathf::Clamp01(dt * 10)}
                            : v;
    }
    // Recorded outside drags too, so a new drag is measured from the previous frame's position.
    prevPosition_ = c->anchoredPosition;
    hasPrev_ = true;
}

Vector2 ScrollRect::normalizedPosition() const {
    Box v = ViewBounds(), c = ContentBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float cs = axis ? c.max.y - c.min.y : c.max.x - c.min.x;
        float vs = axis ? v.max.y - v.min.y : v.max.x - v.min.x;
        float cm = axis ? c.min.y : c.min.x, vm = axis ? v.min.y : v.min.x;
        // View 0 to 100 with content -50 to 250 gives 50 / 200 = 0.25. Without room to scroll the
        // division is avoided and the result is 0 or 1.
        float n = cs - vs > 0.001f ? (vm - cm) / (cs - vs) : (vm > cm ? 1.0f : 0.0f);
        (axis ? out.y : out.x) = n;
    }
    return out;
}

void ScrollRect::SetNormalized(int axis, float n) {
    RectTransform* c = content.get();
    if (!c) return;
    c->Sync();
    Box v = ViewBounds(), b = ContentBounds();
    float cs = axis ? b.max.y - b.min.y : b.max.x - b.min.x;
    float vs = axis ? v.max.y - v.min.y : v.max.x - v.min.x;
    float cm = axis ? b.min.y : b.min.x, vm = axis ? v.min.y : v.min.x;
    // Inverse of normalizedPosition: n = 0.25 in that example puts the content's min at -50.
    float target = vm - n * (cs - vs);  // where the content's min should be
    float delta = target - cm;
    Vector2 pos = c->anchoredPosition;
    (axis ? pos.y : pos.x) += delta;
    bool h = horizontal, vv = vertical;
    horizontal = vertical = true;  // setting by code moves either axis
    SetContentPosition(pos);
    horizontal = h;
    vertical = vv;
}

void ScrollRect::set_normalizedPosition(Vector2 p) {
    // The axes are applied one after the other, so changing both raises onValueChanged twice.
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}

void ScrollRect::SnapTo(RectTransform* child) {
    RectTransform* c = content.get();
    if (!c || !child) return;
    Canvas::ForceUpdateCanvases();
    // Shift the content by the child's offset from the scroller's origin.
    Matrix4x4 inv = GetComponent<RectTransform>()->localToWorldMatrix().Inverse();
    // Offset from this object's own pivot, not from the viewport's. A child at y = -120 raises the
    // content by 120.
    Vector3 ch = inv.MultiplyPoint3x4(child->position());
    c->Sync();
    Vector2 pos = c->anchoredPosition;
    if (horizontal) pos.x -= ch.x;
    if (vertical) pos.y -= ch.y;
    SetContentPosition(pos);
    // Keeps an earlier glide from carrying the content away from the child.
    velocity = {};
}

}  // namespace Engine
