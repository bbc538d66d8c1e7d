#pragma once
// Building blocks of the menu scenes: panels, localized labels, buttons,
// sliders and toggles, placed by their centre in canvas units.
#include <functional>
#include <string>

#include "core/LocalizationText.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Project::App::MenuUi {

// Menu palette.
inline const Engine::Color kBackdrop{0.42f, 0.27f, 0.62f, 1.0f};
inline const Engine::Color kPanel{0.98f, 0.9f, 0.97f, 1.0f};
inline const Engine::Color kInk{0.25f, 0.14f, 0.36f, 1.0f};
inline const Engine::Color kButton{0.56f, 0.36f, 0.82f, 1.0f};
inline const Engine::Color kAccent{1.0f, 0.72f, 0.3f, 1.0f};
inline const Engine::Color kGreen{0.3f, 0.72f, 0.42f, 1.0f};

// A screen canvas scaled from 1280 x 720.
Engine::GameObject* MakeCanvas(const char* name, int sortingOrder);
Engine::GameObject* Node(const char* name, Engine::GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size);
// Stretched over its parent.
Engine::GameObject* FullNode(const char* name, Engine::GameObject* parent);
Engine::Image* Box(const char* name, Engine::GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size,
                   Engine::Color color);
Engine::Text* Label(const char* name, Engine::GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size,
                    const std::string& text, int fontSize, Engine::Color color = kInk);
// A label showing the translation of key (the key itself without one).
LocalizationText* LocalizedLabel(const char* name, Engine::GameObject* parent, Engine::Vector2 pos,
                                 Engine::Vector2 size, const std::string& key, int fontSize,
                                 Engine::Color color = kInk);
// A button with a localized label; `onClick` runs on a tap.
Engine::Button* MakeButton(const char* name, Engine::GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size,
                           Engine::Color color, const std::string& key, std::function<void()> onClick = nullptr);
// A horizontal slider over 0..100 in whole numbers.
Engine::Slider* MakeSlider(const char* name, Engine::GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size);
Engine::Toggle* MakeToggle(const char* name, Engine::GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size);

}  // namespace Project::App::MenuUi
