#pragma once
// An on-screen joystick: a round base on the "Joystick" layer with a knob
// that follows the finger (or the mouse) inside it. While it is held, every
// frame raises onMove with the knob's offset (each axis in -1..1 past the dead
// zone) times its sensitivity; letting go raises onRelease once. Keys can drive
// it as well, a desktop convenience.
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class Joystick : public Component,
                 public IPointerDownHandler,
                 public IInitializePotentialDragHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
public:
    // The knob; it moves inside this object's rectangle.
    Ref<RectTransform> handle;
    // How far the knob travels, as a share of the base's radius.
    float handleRange = 0.7f;
    // Offsets below this share of the travel count as 0.
    float deadZone = 0.1f;
    float sensitivity = 1;
    // What a full push reports at sensitivity 1 (the scene's unit of input).
    float valueScale = 1;
    // Keys that push the knob (left, right, down, up); KeyCode::None for none.
    KeyCode keyLeft = KeyCode::None, keyRight = KeyCode::None, keyDown = KeyCode::None, keyUp = KeyCode::None;
    std::vector<KeyCode> extraKeys;  // further keys, in the same order, four at a time

    Event<float, float> onMove;
    Event<float, float> onRelease;

    // The knob's offset now (-1..1 per axis, dead zone applied, no sensitivity).
    Vector2 Value() const { return value_; }
    bool IsHeld() const { return pointerId_ != kNone || keysHeld_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    // Puts the pointer's screen point on the knob (tests drive it this way too).
    void SetFromScreen(Vector2 screen);

protected:
    void Update() override;
    void OnDisable() override;

private:
    static constexpr int kNone = -1000;
    Vector2 KeyValue() const;
    void Release();
    void PlaceHandle();

    int pointerId_ = kNone;
    bool keysHeld_ = false;
    Vector2 value_;
};

}  // namespace Engine
