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

}  // namespace Project::App::PopupParts
