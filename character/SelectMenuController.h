#pragma once
// A plain numbered list of the fairies: one item per fairy with her picture
// and number; choosing one frames it and lets the start button go.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Project::App {

class ModelPreset;

class ModelItem : public Engine::Component {
public:
    std::shared_ptr<ModelPreset> Preset;
    Engine::Ref<Engine::Image> Image;
    Engine::Ref<Engine::Text> Number;
    Engine::Ref<Engine::GameObject> Frame;

    void Set(std::shared_ptr<ModelPreset> preset, int number);
    void Select();
    void Deselect();
};

class SelectMenuController : public Engine::Component {
public:
    // Built hidden; each item is a copy of it.
    Engine::Ref<Engine::GameObject> ItemTemplate;
    // The list panel the items go into, and the window it scrolls in.
    Engine::Ref<Engine::RectTransform> Content, Viewport;
    Engine::Ref<Engine::Button> StartButton;
    std::vector<Engine::Ref<ModelItem>> Items;

    // The item template's width plus the gap between items.
    float ItemSize() const;
    // The list's x kept where it still fills the window: between the window
    // width less the list's width (or 0 when the list is shorter) and 0.
    float ClampScroll(float x) const;

    void OnBtnEnableStart();
    void DeselectItems();
    void OnBtnBack();
    void OnBtnStart();

protected:
    void Awake() override;
};

}  // namespace Project::App
