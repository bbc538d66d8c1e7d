#pragma once
// Building blocks of the menu scenes: panels, localized labels, buttons,
// sliders and toggles, placed by their centre in canvas units.
#include <functional>
#include <memory>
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

// The generated skin (resources/Sprites/UI): its pictures are drawn at twice
// their 1280 x 720 size.
inline const Engine::Color kSkinInk{0.24f, 0.12f, 0.31f, 1.0f};
std::shared_ptr<Engine::Sprite> SkinSprite(const std::string& name);
// Draws the image with the named skin picture ("Panel", "Button Pink"),
// sliced where the picture has edges; false (and unchanged) without it.
bool ApplySkin(Engine::Image* image, const std::string& name);
// The skin's button colour nearest to a palette colour ("Pink", "Purple", ...).
std::string ButtonSkinFor(Engine::Color color);
// The text colour readable on that button.
Engine::Color ButtonInk(const std::string& skin);
// Gives a button its rounded look and darker pressed picture, with its label's colour.
void SkinButton(Engine::Button* button, const std::string& skin);
// The round close picture with its X; false without it (the caller then labels the button).
bool SkinCloseButton(Engine::Button* button);
// Shows the named icon (resources/Sprites/Icons) in the image, kept in
// shape; the image is unchanged without it. Returns the image.
Engine::Image* ShowIcon(Engine::Image* image, const std::string& icon);
// The same for a picture already loaded (a preset's bonus picture, say).
Engine::Image* ShowPicture(Engine::Image* image, std::shared_ptr<Engine::Sprite> picture);
// The gradient backdrop with sparkles, stretched over its parent.
Engine::Image* MakeBackdrop(Engine::GameObject* parent);

// The loading screen every loader shows: the backdrop, the game's name, a
// line of text and the bar with its percentage above it.
struct LoadingScreen {
    Engine::GameObject* progressRoot = nullptr;  // the bar and its percentage
    Engine::Image* bar = nullptr;                // filled from the left
    Engine::Text* text = nullptr;                // the percentage
};
LoadingScreen MakeLoadingScreen(Engine::GameObject* parent);

// A screen canvas scaled from 1280 x 720.
Engine::GameObject* MakeCanvas(const char* name, int sortingOrder);
// Makes an existing object such a canvas (templates get their root given).
void MakeScaledCanvas(Engine::GameObject* go, int sortingOrder);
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
// The two faces of a tab (or a language choice) on tab: a pale one while off
// and the strong one while on, each with its own label in the ink that reads
// on it; the text is a localization key unless `localized` is false.
struct TabFaces {
    Engine::GameObject* off = nullptr;
    Engine::GameObject* on = nullptr;
};
TabFaces MakeTabFaces(Engine::GameObject* tab, Engine::Vector2 size, const std::string& text, int fontSize,
                      bool localized = true);
// A horizontal slider over 0..100 in whole numbers.
Engine::Slider* MakeSlider(const char* name, Engine::GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size);
Engine::Toggle* MakeToggle(const char* name, Engine::GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size);

}  // namespace Project::App::MenuUi
