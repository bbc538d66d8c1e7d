/*
 * Implements pressed feedback for controls, and the behaviour of buttons, toggles, toggle groups
 * and sliders. Presses, clicks and drags act only for the left button on an interactable control.
 * Toggle and slider changes pass through a Set method that stores the value, refreshes the visuals
 * and then invokes the callback if asked. A toggle with a group registers when enabled and leaves
 * when disabled; Set consults the group before switching off, and NotifyToggleOn switches the
 * other members off directly.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    return interactable && gameObject() && CanvasGroup::EffectiveInteractable(gameObject());
}

void Selectable::SetPressed(bool pressed) {
    // A repeated press must stop here, or the tinted colours would be saved as the idle ones.
    if (pressed == pressed_) return;
    pressed_ = pressed;
    if (auto* image = dynamic_cast<Image*>(targetGraphic.get()); image && pressedSprite) {
        if (pressed) {
            idleSprite_ = image->sprite;
            // The previous sprite is held in idleSprite_ until release. It is put back only if the
            // pressed sprite is still showing, so a sprite assigned during the press survives.
            image->sprite = pressedSprite;
        } else if (image->sprite == pressedSprite) {
            image->sprite = idleSprite_;
        }
        if (!pressed) idleSprite_.reset();
    }
    if (pressed) {
        tinted_.clear();
        std::vector<Graphic*> graphics = gameObject()->GetComponentsInChildren<Graphic>();
        // The target may lie outside this object's children. It is added only when absent, since
        // tinting it twice would record an already tinted colour as idle.
        if (Graphic* t = targetGraphic.get(); t && std::find(graphics.begin(), graphics.end(), t) == graphics.end())
            graphics.push_back(t);
        for (Graphic* g : graphics) {
            const Color idle = g->color;
            // Multiplied per channel, alpha included: 0.8 under a tint of 0.5 shows as 0.4.
            const Color shown(idle.r * pressedTint.r, idle.g * pressedTint.g, idle.b * pressedTint.b,
                              idle.a * pressedTint.a);
            g->color = shown;
            // Both colours are kept: shown tells on release whether the graphic was recoloured,
            // and idle is what it returns to.
            tinted_.push_back({Ref<Graphic>(g), idle, shown});
        }
        return;
    }
    for (Tinted& t : tinted_)
        // Someone else recoloured it meanwhile: keep theirs.
        if (Graphic* g = t.graphic.get(); g && g->color == t.shown) g->color = t.idle;
    tinted_.clear();
}

void PressableSelectable::OnPointerDown(PointerEventData& e) {
    if (e.button == PointerButton::Left && isActiveAndEnabled() && IsInteractable()) SetPressed(true);
}

// Has no conditions, so a control that became non-interactable during the press still gets its
// idle look back.
void PressableSelectable::OnPointerUp(PointerEventData&) { SetPressed(false); }

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// Leaves the old group before joining the new one. A disabled toggle only stores the group, and
// OnEnable registers it later. An enabled toggle that is already on switches the new group's other
// toggles off.
void Toggle::set_group(ToggleGroup* g) {
    if (group_.get() == g) return;
    if (auto* old = group_.get()) old->UnregisterToggle(this);
    group_ = g;
    if (g && isActiveAndEnabled()) g->RegisterToggle(this);
    if (g && isOn_ && isActiveAndEnabled()) g->NotifyToggleOn(this);
}

void Toggle::OnEnable() {
    if (auto* g = group_.get()) g->RegisterToggle(this);
    UpdateGraphic();
}
void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (auto* g = group_.get()) g->UnregisterToggle(this);
}
void Toggle::OnDestroy() {
    // Does nothing if the toggle has already left, because the group then finds no matching entry.
    if (auto* g = group_.get()) g->UnregisterToggle(this);
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    ToggleGroup* g = group_.get();
    // The group keeps its last toggle on unless switching off is allowed.
    if (!value && g && isActiveAndEnabled() && !g->allowSwitchOff) {
        bool otherOn = false;
        for (Toggle* t : g->ActiveToggles())
            if (t != this) otherOn = true;
        // Refused without a callback or visual change, so clicking the only lit toggle of such a
        // group has no effect.
        if (!otherOn) return;
    }
    // Stored before the group is told, so callbacks of the toggles being switched off already see
    // this one as on. Those callbacks run before this toggle's own.
    isOn_ = value;
    if (value && g && isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
    UpdateGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
    if (graphic) graphic->set_enabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    set_isOn(!isOn_);
}

void ToggleGroup::RegisterToggle(Toggle* t) {
    // Joining twice leaves a single entry, so both set_group and OnEnable can register.
    for (auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Also drops references that have become null.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
    // Loops over a copy because a callback may add or remove toggles. State is written directly,
    // so Set and its keep-one-on rule are bypassed.
    for (auto& r : std::vector<Ref<Toggle>>(toggles_)) {
        Toggle* t = r.get();
        if (!t || t == on || !t->isOn_) continue;
        t->isOn_ = false;
        t->UpdateGraphic();
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

// Lists the lit toggles in registration order, which decides which one EnsureValidState keeps.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.get(); t && t->isOn_) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Lifted for the loop, or Set would refuse to switch off the last lit toggle of an enabled
    // group; the previous setting is restored afterwards.
    allowSwitchOff = true;
    for (auto& r : std::vector<Ref<Toggle>>(toggles_))
        if (Toggle* t = r.get()) t->Set(false, sendCallback);
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    auto on = ActiveToggles();
    // With nothing lit and switching off not allowed, the earliest registered toggle is turned on.
    if (!allowSwitchOff && on.empty() && !toggles_.empty()) toggles_.front()->set_isOn(true);
    // Read again because the line above may have lit one.
    on = ActiveToggles();
    // More than one on (set before they joined): the first one stays.
    for (size_t i = 1; i < on.size(); ++i) on[i]->set_isOn(false);
}

float Slider::normalizedValue() const {
    // An empty range has no fraction, so 0 is returned instead of dividing by zero.
    if (maxValue == minValue) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value_);
}

// In a range of 20 to 60, 0.25 becomes 30.
void Slider::set_normalizedValue(float v) { set_value(minValue + (maxValue - minValue) * Mathf::Clamp01(v)); }

void Slider::Set(float v, bool notify) {
    // Sorted so that clamping also works when minValue is above maxValue; a slider from 10 down to
    // 0 still accepts 0 to 10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = Mathf::Round(v);
    if (v == value_) {
        // Refreshed even for an equal value, because the range or direction may have changed,
        // which moves the fill and handle.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = vertical ? 1 : 0;
    // Writes only the sliding axis, leaving the anchors across it as they were laid out.
    auto setAxis = [axis](Vector2& v, float x) { (axis ? v.y : v.x) = x; };
    if (fillRect) {
        Vector2 mn = fillRect->anchorMin, mx = fillRect->anchorMax;
        // The fill grows from the end where the value is lowest: at n = 0.3 it spans 0 to 0.3, or
        // 0.7 to 1 when reversed.
        if (reverse) {
            setAxis(mn, 1 - n);
            setAxis(mx, 1);
        } else {
            setAxis(mn, 0);
            setAxis(mx, n);
        }
        fillRect->anchorMin = mn;
        fillRect->anchorMax = mx;
    }
    if (handleRect) {
        Vector2 mn = handleRect->anchorMin, mx = handleRect->anchorMax;
        float p = reverse ? 1 - n : n;
        // Both anchors meet at one point, so along this axis the handle's length comes from its
        // sizeDelta alone.
        setAxis(mn, p);
        setAxis(mx, p);
        handleRect->anchorMin = mn;
        handleRect->anchorMax = mx;
    }
}

void Slider::UpdateFromPointer(Vector2 screen) {
    // The handle moves inside its parent; without a handle, the slider's own rectangle.
    RectTransform* area = handleRect && handleRect->parentRect() ? handleRect->parentRect()
                          : fillRect && fillRect->parentRect() ? fillRect->parentRect()
                                                               : GetComponent<RectTransform>();
    if (!area) return;
    Vector2 local;
    // A point that can't be mapped leaves the value alone.
    if (!area->ScreenPointToLocal(screen, local)) return;
    Rect r = area->rect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    float len = vertical ? r.height : r.width;
    // Guards the division below against an area with no length.
    if (len <= 0) return;
    // Measured from the rectangle's edge, since local counts from the pivot. With r.x = -100,
    // width 200 and local.x = -50, n is 0.25, or 0.75 when reversed.
    float n = vertical ? (local.y - r.y) / len : (local.x - r.x) / len;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
    set_normalizedValue(Mathf::Clamp01(n));
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    // The value jumps to the pressed point at once, without waiting for a drag.
    UpdateFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    // Uses the pointer's absolute position, so dragging beyond either end holds the value at that
    // limit.
    UpdateFromPointer(e.position);
}

}  // namespace Engine
