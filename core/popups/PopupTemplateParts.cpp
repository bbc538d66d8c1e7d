/*
 * Builds the common pieces of popups as engine objects with a rectangle and a graphic. Plain
 * colours and sizes are set first and the menu skin is applied last, so a piece is complete even
 * where it gets no skin. MakeButton uses MakeText for its label and then changes the look that
 * MakeText gave it.
 */
#include "core/popups/PopupTemplateParts.h"

#include "core/SoundButton.h"
#include "core/menus/MenuUi.h"
#include "engine/ui/RectTransform.h"

namespace Project::App::PopupParts {

using Engine::GameObject;

void MakeDimmedRoot(GameObject& root) {
    Engine::EnsureRectTransform(&root)->StretchToParent();
    root.AddComponent<Engine::Image>()->color = Engine::Color(0, 0, 0, 0.5f);
}

GameObject* MakePanel(GameObject* parent, Engine::Vector2 size, Engine::Color color) {
    GameObject* panel = GameObject::Create("Panel", parent);
    auto* rt = Engine::EnsureRectTransform(panel);
    rt->sizeDelta = size;
    auto* image = panel->AddComponent<Engine::Image>();
    image->color = color;
    // The skin's rounded frame; the colour asked for stays where the skin is missing.
    MenuUi::ApplySkin(image, "Popup Frame");
    return panel;
}

Engine::Text* MakeText(const char* name, GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size,
                       const std::string& text, int fontSize) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = Engine::EnsureRectTransform(go);
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    auto* t = go->AddComponent<Engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = Engine::TextAnchor::MiddleCenter;
    t->color = Engine::Color(0.2f, 0.12f, 0.3f, 1.0f);
    // Texts take no taps, so a press on a label reaches the button under it.
    t->raycastTarget = false;
    return t;
}

Engine::Button* MakeButton(const char* name, GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size,
                           Engine::Color color, const std::string& label) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = Engine::EnsureRectTransform(go);
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    auto* img = go->AddComponent<Engine::Image>();
    img->color = color;
    auto* button = go->AddComponent<Engine::Button>();
    button->targetGraphic = img;
    go->AddComponent<SoundButton>();
    // The label "X" marks a close button. If its skin can be applied, the button is returned
    // without a text; otherwise it goes on as a plain button showing the letter X.
    if (label == "X" && MenuUi::SkinCloseButton(button)) return button;
    // The label is 28 units narrower than the button: 192 for a button 220 wide.
    Engine::Text* t = MakeText("Label", go, {0, 0}, {size.x - 28, size.y}, label, 28);
    t->color = Engine::Color::White();
    t->bestFit = true;
    // A long label may shrink from 28 down to 20 to fit.
    t->bestFitMinSize = 20;
    // The skin is picked by the button's colour, so changing a colour in a template can change the
    // skin too.
    MenuUi::SkinButton(button, MenuUi::ButtonSkinFor(color));
    return button;
}

}  // namespace Project::App::PopupParts
