#include "core/menus/MenuUi.h"

#include "core/SoundButton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Project::App::MenuUi {

using Engine::GameObject;

GameObject* MakeCanvas(const char* name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Engine::RectTransform>();
    auto* canvas = go->AddComponent<Engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<Engine::CanvasScaler>();
    scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    // The whole 1280 x 720 layout stays on screen in any window shape; the
    // backdrops stretch over the rest.
    scaler->screenMatchMode = Engine::CanvasScaler::ScreenMatchMode::Expand;
    return go;
}

GameObject* Node(const char* name, GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = Engine::EnsureRectTransform(go);
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

GameObject* FullNode(const char* name, GameObject* parent) {
    GameObject* go = GameObject::Create(name, parent);
    Engine::EnsureRectTransform(go)->StretchToParent();
    return go;
}

Engine::Image* Box(const char* name, GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size,
                   Engine::Color color) {
    auto* img = Node(name, parent, pos, size)->AddComponent<Engine::Image>();
    img->color = color;
    return img;
}

Engine::Text* Label(const char* name, GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size,
                    const std::string& text, int fontSize, Engine::Color color) {
    auto* t = Node(name, parent, pos, size)->AddComponent<Engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = Engine::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

LocalizationText* LocalizedLabel(const char* name, GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size,
                                 const std::string& key, int fontSize, Engine::Color color) {
    Engine::Text* t = Label(name, parent, pos, size, key, fontSize, color);
    return t->gameObject()->AddComponent<LocalizationText>();
}

Engine::Button* MakeButton(const char* name, GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size,
                           Engine::Color color, const std::string& key, std::function<void()> onClick) {
    Engine::Image* img = Box(name, parent, pos, size, color);
    auto* button = img->gameObject()->AddComponent<Engine::Button>();
    button->targetGraphic = img;
    img->gameObject()->AddComponent<SoundButton>();
    if (!key.empty()) LocalizedLabel("Label", img->gameObject(), {0, 0}, size, key, 26, Engine::Color::White());
    if (onClick) button->onClick.Add(std::move(onClick));
    return button;
}

Engine::Slider* MakeSlider(const char* name, GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size) {
    Engine::Image* back = Box(name, parent, pos, size, Engine::Color(0.8f, 0.72f, 0.88f, 1.0f));
    GameObject* area = FullNode("FillArea", back->gameObject());
    GameObject* fill = FullNode("Fill", area);
    fill->AddComponent<Engine::Image>()->color = kButton;
    GameObject* handleArea = FullNode("HandleSlideArea", back->gameObject());
    Engine::Image* handle = Box("Handle", handleArea, {0, 0}, {size.y + 12, size.y + 12}, kAccent);
    auto* handleRect = handle->GetComponent<Engine::RectTransform>();
    handleRect->anchorMin = {0, 0};
    handleRect->anchorMax = {0, 1};
    handleRect->sizeDelta = {size.y + 12, 12};
    auto* slider = back->gameObject()->AddComponent<Engine::Slider>();
    slider->minValue = 0;
    slider->maxValue = 100;
    slider->wholeNumbers = true;
    slider->fillRect = fill->GetComponent<Engine::RectTransform>();
    slider->handleRect = handleRect;
    slider->targetGraphic = back;
    return slider;
}

Engine::Toggle* MakeToggle(const char* name, GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size) {
    Engine::Image* back = Box(name, parent, pos, size, Engine::Color(0.8f, 0.72f, 0.88f, 1.0f));
    Engine::Image* mark = Box("Checkmark", back->gameObject(), {0, 0}, {size.x - 14, size.y - 14}, kGreen);
    mark->raycastTarget = false;
    auto* toggle = back->gameObject()->AddComponent<Engine::Toggle>();
    toggle->targetGraphic = back;
    toggle->graphic = mark;
    return toggle;
}

}  // namespace Project::App::MenuUi
