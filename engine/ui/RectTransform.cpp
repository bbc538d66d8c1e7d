/*
 * Derives a UI element's rectangle from its parent's size and its own anchors, and reconciles
 * anchoredPosition with the position held by the object's Transform. Sizes and anchor points are
 * computed on demand by walking up the parents. Sync is the meeting point: localToWorldMatrix runs
 * it before reading the Transform, then multiplies by the parent's matrix, and the corner,
 * position and screen-point functions build on that result. A root canvas ends the walk, because
 * its size, position and scale come from its pixel rectangle and scale factor.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

RectTransform* EnsureRectTransform(GameObject* go) {
    if (!go) return nullptr;
    if (auto* r = go->GetComponent<RectTransform>()) return r;
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

// Example: a parent 800 wide, anchors at 0.25 and 0.75 and a sizeDelta.x of 20 give a width of
// 420; with pivot 0.5 the rectangle starts at x = -210.
Rect RectTransform::rect() const {
    Vector2 size;
    Canvas* own = gameObject() ? gameObject()->GetComponent<Canvas>() : nullptr;
    if (own && own->isRootCanvas()) {
        // A root canvas covers its output, in canvas units.
        Rect px = own->pixelRect();
        float sf = own->scaleFactor();
        size = {px.width / sf, px.height / sf};
    } else {
        // Stays zero without a parent rectangle, so the size is then sizeDelta alone.
        Vector2 parentSize;
        if (RectTransform* p = parentRect()) parentSize = p->size();
        size = {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The pivot's fraction of the way between the two anchors. In a parent spanning -400 to 400,
// anchors 0.25 and 0.75 lie at -200 and 200, so pivot 0.5 gives 0 and pivot 1 gives 200.
Vector2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    if (!p) return {};
    Rect pr = p->rect();
    Vector2 amin{pr.x + pr.width * anchorMin.x, pr.y + pr.height * anchorMin.y};
    Vector2 amax{pr.x + pr.width * anchorMax.x, pr.y + pr.height * anchorMax.y};
    return {amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
}

void RectTransform::Sync() const {
    if (!gameObject()) return;
    Transform& t = gameObject()->transform();
    Canvas* own = gameObject()->GetComponent<Canvas>();
    // The canvas output dictates the placement here, so anchoredPosition plays no part and only z
    // survives from the Transform.
    if (own && own->isRootCanvas()) {
        Rect px = own->pixelRect();
        float sf = own->scaleFactor();
        Vector3 lp = t.localPosition();
        t.set_localPosition({px.x + px.width * 0.5f, px.y + px.height * 0.5f, lp.z});
        t.set_localScale({sf, sf, sf});
        return;
    }
    Vector3 lp = t.localPosition();
    Vector2 ref = AnchorReference();
    auto* self = const_cast<RectTransform*>(this);
    // Checked first because a written anchoredPosition beats a moved Transform when both changed.
    bool fieldMoved = hasSynced_ && !(anchoredPosition == syncedAnchored_);
    if (hasSynced_ && !fieldMoved && !(lp == synced_)) {
        // Someone moved the Transform since the last sync: carry it over.
        self->anchoredPosition += Vector2{lp.x - synced_.x, lp.y - synced_.y};
    } else if (!hasSynced_ && (lp.x != 0 || lp.y != 0) && anchoredPosition == Vector2{}) {
        // Placed through the Transform before the element was first laid out.
        self->anchoredPosition = {lp.x - ref.x, lp.y - ref.y};
    }
    // Rebuilt from the current reference, so a resized parent or changed anchors move the
    // Transform while anchoredPosition stays put. Recording the result in synced_ keeps that shift
    // from looking like an outside move next time.
    Vector3 np{ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, lp.z};
    if (!(np == lp)) t.set_localPosition(np);
    synced_ = np;
    syncedAnchored_ = anchoredPosition;
    hasSynced_ = true;
}

Matrix4x4 RectTransform::localToWorldMatrix() const {
    Sync();
    const Transform& t = transform();
    Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    Canvas* own = gameObject()->GetComponent<Canvas>();
    // Anything above a root canvas is left out of the matrix.
    if (own && own->isRootCanvas()) return local;
    if (RectTransform* p = parentRect()) return p->localToWorldMatrix() * local;
    return LocalToWorldMatrix(t);
}

void RectTransform::GetLocalCorners(Vector3 (&c)[4]) const {
    Rect r = rect();
    c[0] = {r.x, r.y, 0};
    c[1] = {r.x, r.y + r.height, 0};
    c[2] = {r.x + r.width, r.y + r.height, 0};
    c[3] = {r.x + r.width, r.y, 0};
}

void RectTransform::GetWorldCorners(Vector3 (&c)[4]) const {
    GetLocalCorners(c);
    Matrix4x4 m = localToWorldMatrix();
    for (auto& p : c) p = m.MultiplyPoint3x4(p);
}

Vector3 RectTransform::position() const { return localToWorldMatrix().MultiplyPoint3x4({}); }

// Without a parent rectangle the world point is taken as the local position.
void RectTransform::set_position(Vector3 world) {
    RectTransform* p = parentRect();
    Vector3 local = p ? p->localToWorldMatrix().Inverse().MultiplyPoint3x4(world) : world;
    set_localPosition(local);
}

Vector3 RectTransform::localPosition() const {
    Sync();
    return transform().localPosition();
}

void RectTransform::set_localPosition(Vector3 p) {
    // Settles pending changes before the overwrite. Both sides are recorded below, so the next
    // Sync sees neither as changed.
    Sync();
    Vector2 ref = AnchorReference();
    anchoredPosition = {p.x - ref.x, p.y - ref.y};
    transform().set_localPosition(p);
    synced_ = p;
    syncedAnchored_ = anchoredPosition;
}

// Distance from the lower-left anchor to the rectangle's lower-left corner: position 10, sizeDelta
// 100 and pivot 0.5 give -40, and offsetMax gives 60.
Vector2 RectTransform::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}
Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}
// Moves one corner and keeps the opposite one. Going from -40 to -20 in that example makes
// sizeDelta 80 and the position 20, so offsetMax is still 60.
void RectTransform::set_offsetMin(Vector2 v) {
    Vector2 off = v - offsetMin();
    sizeDelta -= off;
    anchoredPosition += Vector2{off.x * (1 - pivot.x), off.y * (1 - pivot.y)};
}
void RectTransform::set_offsetMax(Vector2 v) {
    Vector2 off = v - offsetMax();
    sizeDelta += off;
    anchoredPosition += Vector2{off.x * pivot.x, off.y * pivot.y};
}

// Solves the formula in rect() for sizeDelta: size 300 in an 800 wide parent with anchors 0 and 1
// needs -500.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 parentSize;
    if (RectTransform* p = parentRect()) parentSize = p->size();
    if (axis == Axis::Horizontal) sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
    else sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
    Matrix4x4 inv = localToWorldMatrix().Inverse();
    // An invertible affine matrix has 1 here in its inverse, so zero is read as no usable inverse,
    // and local is left unwritten.
    if (inv.m[3][3] == 0) return false;
    Vector3 p = inv.MultiplyPoint3x4({screen.x, screen.y, 0});
    local = {p.x, p.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 l;
    return ScreenPointToLocal(screen, l) && rect().Contains(l);
}

}  // namespace Engine
