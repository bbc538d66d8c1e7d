#pragma once
// A two-state button: one of two objects shows at a time, optionally as one
// of a radio group of its siblings.
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"

namespace Project::App {

class ToggleButton : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> isOnState;
    Engine::Ref<Engine::GameObject> isOffState;
    bool parentAsToggleGroup = true;
    bool allowSwitchOff = false;
    Engine::Ref<Engine::GameObject> parent;  // the group's root; the button's parent when unset
    bool searchInChildren = true;
    bool alwaysRefresh = false;
    bool initialValue = false;
    bool resetInitialOnEnable = false;
    // Raised by the user's toggles only.
    Engine::Event<bool> OnToggleButtonClick;
    // Raised on every state change.
    Engine::Event<bool> OnToggleButtonChanged;
    std::vector<Engine::Ref<ToggleButton>> allButtonsInGroup;

    bool IsOn() const;
    void SetIsOn(bool value);
    Engine::GameObject* ActiveState() const;
    // Calls the owner's handler on each of the user's toggles, while the owner lives.
    template <class Owner>
    static void BindClick(ToggleButton* toggle, Owner* owner, void (Owner::*handler)(bool)) {
        if (!toggle) return;
        Engine::Ref<Owner> self(owner);
        toggle->OnToggleButtonClick.Add([self, handler](bool isOn) {
            if (auto* o = self.get()) (o->*handler)(isOn);
        });
    }
    void SetInitialValue(bool value) { initialValue = value; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);

    void Refresh();
    // The user's tap.
    void Toggle();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::GameObject* GroupRoot() const;

    bool _interactable = true;
    std::vector<Engine::Ref<Engine::Selectable>> buttons;
    bool buttonsCollected_ = false;
};

}  // namespace Project::App
