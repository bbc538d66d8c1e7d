/*
 * Keeps its state in the active flag of the on-object rather than in a field of its own. Changes
 * go through SetIsOn, which swaps the two objects and raises the change event; Toggle adds the
 * click event and switches off the other group members.
 */
#include "core/widgets/ToggleButton.h"

namespace Project::App {

bool ToggleButton::IsOn() const {
    Engine::GameObject* on = isOnState.get();
    return on && on->activeSelf();
}

void ToggleButton::SetIsOn(bool value) {
    if (value == IsOn()) return;
    if (auto* on = isOnState.get()) on->SetActive(value);
    if (auto* off = isOffState.get()) off->SetActive(!value);
    OnToggleButtonChanged.Invoke(value);
}

Engine::GameObject* ToggleButton::ActiveState() const { return IsOn() ? isOnState.get() : isOffState.get(); }

Engine::GameObject* ToggleButton::GroupRoot() const {
    if (Engine::GameObject* p = parent.get()) return p;
    return gameObject()->parent();
}

void ToggleButton::Refresh() {
    allButtonsInGroup.clear();
    Engine::GameObject* root = GroupRoot();
    if (!root) return;
    if (searchInChildren) {
        for (ToggleButton* t : root->GetComponentsInChildren<ToggleButton>(true)) allButtonsInGroup.emplace_back(t);
    } else {
        for (auto& child : root->children())
            if (auto* t = child->GetComponent<ToggleButton>()) allButtonsInGroup.emplace_back(t);
    }
}

void ToggleButton::Awake() {
    Refresh();
    // Listeners hear the starting state either way, as SetIsOn is silent when nothing changes.
    if (IsOn() != initialValue)
        SetIsOn(initialValue);
    else
        OnToggleButtonChanged.Invoke(IsOn());
}

void ToggleButton::OnEnable() {
    if (resetInitialOnEnable) SetIsOn(initialValue);
}

void ToggleButton::Toggle() {
    if (IsOn() && !allowSwitchOff) return;
    const bool now = !IsOn();
    SetIsOn(now);
    // Raised before the rest of the group is switched off, so a handler may still find the
    // previous member on.
    OnToggleButtonClick.Invoke(now);
    if (!parentAsToggleGroup || !now) return;
    if (alwaysRefresh) Refresh();
    // The others raise their change event but no click event.
    for (auto& member : allButtonsInGroup)
        if (ToggleButton* other = member.get(); other && other != this) other->SetIsOn(false);
}

void ToggleButton::SetInteractable(bool value) {
    _interactable = value;
    // Collected once, on the first call; selectables added later are not reached.
    if (!buttonsCollected_) {
        buttonsCollected_ = true;
        for (Engine::Selectable* s : gameObject()->GetComponentsInChildren<Engine::Selectable>(true)) buttons.emplace_back(s);
    }
    for (auto& b : buttons)
        if (b) b->interactable = value;
}

}  // namespace Project::App
