#pragma once
// Small helpers shared by the world's popups and bars: taps bound to a
// component for as long as it exists, and texts by localization key.
#include <string>

#include "core/Localization.h"
#include "core/menus/MenuUi.h"
#include "engine/Object.h"
#include "engine/ui/Selectable.h"

namespace Project::App::WorldUi {

// The button calls the component's handler while the component exists.
template <class T>
void OnTap(Engine::Button* button, T* target, void (T::*handler)()) {
    if (!button) return;
    Engine::Ref<T> self(target);
    button->onClick.Add([self, handler] {
        if (T* t = self.get()) (t->*handler)();
    });
}

// The translation of key, or fallback.
inline std::string Text(const std::string& key, const std::string& fallback) {
    return Localization::Instance()->GetValueByKey(key, fallback);
}

// The round red "X" in a panel's corner; the popup's handler runs on a tap.
template <class T>
Engine::Button* MakeCloseButton(Engine::GameObject* panel, Engine::Vector2 pos, T* popup, void (T::*handler)()) {
    Engine::Button* close = MenuUi::MakeButton("BtnClose", panel, pos, {64, 64}, Engine::Color(0.85f, 0.35f, 0.4f, 1.0f), "");
    // The skin's round close picture carries its own X.
    if (!MenuUi::SkinCloseButton(close)) MenuUi::Label("X", close->gameObject(), {0, 0}, {64, 64}, "X", 34, Engine::Color::White());
    OnTap(close, popup, handler);
    return close;
}

}  // namespace Project::App::WorldUi
