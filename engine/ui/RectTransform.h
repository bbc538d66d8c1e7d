#pragma once
// The rectangle of a UI element: anchors in its parent's rectangle, pivot,
// size and position. The object's Transform is kept in step: its local
// position is the pivot's place in the parent (so moving the Transform, as
// tweens do, moves the element), and its rotation and scale apply as usual.
// Whichever of the two was written since they were last in step wins.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Matrix4x4.h"

namespace Engine {

class Canvas;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    // Local rectangle, relative to the pivot.
    Rect rect() const;
    Vector2 size() const { Rect r = rect(); return {r.width, r.height}; }
    RectTransform* parentRect() const;
    // The canvas this element is drawn by (the nearest above, itself included).
    Canvas* canvas() const;

    // Element space to canvas output pixels (origin bottom-left).
    Matrix4x4 localToWorldMatrix() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    void GetLocalCorners(Vector3 (&corners)[4]) const;
    // The pivot in world space.
    Vector3 position() const;
    void set_position(Vector3 world);
    Vector3 localPosition() const;
    void set_localPosition(Vector3 p);

    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void set_offsetMin(Vector2 v);
    void set_offsetMax(Vector2 v);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Stretches over the whole parent.
    void StretchToParent();

    // A screen point in this element's local space; false when it cannot be mapped.
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // Brings the Transform and the anchored position into step (see above).
    void Sync() const;
    // The anchor reference point (where anchoredPosition counts from) in the parent's space.
    Vector2 AnchorReference() const;

private:
    // What the last sync wrote on each side; whichever changed since wins
    // (the anchored position when both did).
    mutable Vector3 synced_{};
    mutable Vector2 syncedAnchored_{};
    mutable bool hasSynced_ = false;
};

// Gets the element's rectangle, adding one to a plain object.
RectTransform* EnsureRectTransform(GameObject* go);

}  // namespace Engine
