#pragma once
// Interactive widgets: buttons, toggles with groups, sliders.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class Graphic;
class RectTransform;
class ToggleGroup;

class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    // Multiplies the colours of the widget's graphics (its own and those
    // under it) while a pointer holds it down.
    Color pressedTint{0.72f, 0.72f, 0.72f, 1.0f};
    // Shown by the target image instead of its own sprite while held down.
    std::shared_ptr<Sprite> pressedSprite;
    // Interactable and not switched off by a canvas group above.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

protected:
    // Shows (or stops showing) the pressed look on the target graphic.
    void SetPressed(bool pressed);
    void OnDisable() override { SetPressed(false); }

private:
    struct Tinted {
        Ref<Graphic> graphic;
        Color idle;
        Color shown;
    };
    bool pressed_ = false;
    std::vector<Tinted> tinted_;
    std::shared_ptr<Sprite> idleSprite_;
};

// A button or toggle: darkens while held down.
class PressableSelectable : public Selectable, public IPointerDownHandler, public IPointerUpHandler {
public:
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
};

class Button : public PressableSelectable, public IPointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

class Toggle : public PressableSelectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;
    // Shown while on (enabled/disabled).
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void set_isOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const { return group_.get(); }
    void set_group(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void UpdateGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

// Keeps at most one toggle on, and exactly one unless switching off is allowed.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    void NotifyToggleOn(Toggle* t, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns the first toggle on when none is and switching off is not allowed.
    void EnsureValidState();

protected:
    void Start() override { EnsureValidState(); }

private:
    std::vector<Ref<Toggle>> toggles_;
};

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float value() const { return value_; }
    void set_value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void set_normalizedValue(float v);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

protected:
    void Start() override { UpdateVisuals(); }

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateFromPointer(Vector2 screen);
    float value_ = 0;
};

}  // namespace Engine
