#pragma once
// Building blocks of the popup templates: a dimmed full-screen root, a panel,
// texts and buttons, in canvas units of the popup canvas.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Project::App::PopupParts {

// Stretches the root over its parent and dims what is under it; the dim
// catches taps so that nothing behind an open popup is pressed.
void MakeDimmedRoot(Engine::GameObject& root);
Engine::GameObject* MakePanel(Engine::GameObject* parent, Engine::Vector2 size, Engine::Color color);
Engine::Text* MakeText(const char* name, Engine::GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size,
                       const std::string& text, int fontSize);
Engine::Button* MakeButton(const char* name, Engine::GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size,
                           Engine::Color color, const std::string& label);

// "BtnYes" and "BtnNo" side by side at the bottom of the panel, each calling
// the popup's handler for as long as the popup exists.
template <class Popup>
Engine::Button* MakeYesNoButtons(Engine::GameObject* panel, Popup* popup) {
    Engine::Button* yes = MakeButton("BtnYes", panel, {-130, -120}, {220, 80}, Engine::Color(0.3f, 0.72f, 0.4f, 1.0f), "Yes");
    Engine::Button* no = MakeButton("BtnNo", panel, {130, -120}, {220, 80}, Engine::Color(0.85f, 0.35f, 0.4f, 1.0f), "No");
    Engine::Ref<Popup> self(popup);
    yes->onClick.Add([self] {
        if (auto* p = self.get()) p->OnBtnYes();
    });
    no->onClick.Add([self] {
        if (auto* p = self.get()) p->OnBtnNo();
    });
    return no;
}

}  // namespace Project::App::PopupParts
