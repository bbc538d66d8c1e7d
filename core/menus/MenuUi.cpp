/*
 * Builds the menu's interface in code, in layers. Node and FullNode create positioned objects, Box
 * and Label put a picture or a text on them, and the button, tab, slider and toggle builders
 * combine these. Nearly every surface starts as a flat colour that ApplySkin then replaces with a
 * skin picture, so a missing picture leaves a usable plain shape. Order matters in the compound
 * builders: a button needs its target graphic and its label before SkinButton runs, and later type
 * or aspect settings must follow ApplySkin, which overwrites the type.
 */
#include "core/menus/MenuUi.h"

#include "core/SoundButton.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Project::App::MenuUi {

using Engine::GameObject;

std::shared_ptr<Engine::Sprite> SkinSprite(const std::string& name) {
    return Engine::Resources::Load<Engine::Sprite>("Sprites/UI/" + name);
}

// A null image is accepted, so callers can pass the result of a failed dynamic_cast straight in.
bool ApplySkin(Engine::Image* image, const std::string& name) {
    auto sprite = SkinSprite(name);
    if (!image || !sprite) return false;
    image->sprite = sprite;
    const Engine::Vector4& b = sprite->border;
    // One border above zero is enough for slicing; a border of 0, 0, 0, 0 draws the picture whole.
    image->type = b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0 ? Engine::Image::Type::Sliced : Engine::Image::Type::Simple;
    image->pixelsPerUnitMultiplier = 2;
    // The fallback colour is lost here, so the colour asked for must not be read back from the
    // image afterwards.
    image->color = Engine::Color::White();
    return true;
}

// Picks the tone with the smallest squared RGB distance; alpha is ignored and a tie keeps the
// earlier entry. For kButton (0.56, 0.36, 0.82), Purple gives 3 x 0.06² = 0.0108 and Lilac about
// 0.206, so Purple wins.
std::string ButtonSkinFor(Engine::Color color) {
    // The middle tone of each skin button.
    struct Tone {
        const char* name;
        Engine::Color color;
    };
    // Pink stands here twice, so a light pink and a deep red both lead to the same picture.
    static const Tone kTones[] = {
        {"Pink", {1.0f, 0.62f, 0.78f, 1}},   {"Blue", {0.6f, 0.8f, 1.0f, 1}},     {"Green", {0.5f, 0.82f, 0.5f, 1}},
        {"Yellow", {1.0f, 0.8f, 0.4f, 1}},   {"Lilac", {0.8f, 0.7f, 1.0f, 1}},    {"White", {0.95f, 0.95f, 0.98f, 1}},
        {"Purple", {0.5f, 0.3f, 0.76f, 1}}, {"Pink", {0.85f, 0.35f, 0.4f, 1}},
    };
    const char* best = "Purple";
    float bestD = 1e9f;
    for (const Tone& t : kTones) {
        float dr = t.color.r - color.r, dg = t.color.g - color.g, db = t.color.b - color.b;
        float d = dr * dr + dg * dg + db * db;
        if (d < bestD) {
            bestD = d;
            best = t.name;
        }
    }
    return best;
}

Engine::Color ButtonInk(const std::string& skin) { return skin == "Purple" ? Engine::Color::White() : kSkinInk; }

// Needs a non-null button whose targetGraphic is already set. Without the skin picture it returns
// early and leaves the pressed look and the label colours as they were.
void SkinButton(Engine::Button* button, const std::string& skin) {
    auto* image = dynamic_cast<Engine::Image*>(button->targetGraphic.get());
    if (!ApplySkin(image, "Button " + skin)) return;
    button->pressedSprite = SkinSprite("Button " + skin + " Pressed");
    // The pressed picture is darker already; the label only dims a little.
    if (button->pressedSprite) button->pressedTint = {0.92f, 0.92f, 0.92f, 1.0f};
    // Overwrites the colour of the texts found under the button, so the labels have to exist by
    // now.
    for (auto* t : button->gameObject()->GetComponentsInChildren<Engine::Text>(true)) t->color = ButtonInk(skin);
}

bool SkinCloseButton(Engine::Button* button) {
    auto* image = dynamic_cast<Engine::Image*>(button->targetGraphic.get());
    if (!ApplySkin(image, "Close")) return false;
    image->preserveAspect = true;
    // Drops a pressed picture left by an earlier SkinButton; the press then shows by tint alone,
    // hence a stronger dimming than the 0.92 used there.
    button->pressedSprite = nullptr;
    button->pressedTint = {0.8f, 0.8f, 0.8f, 1.0f};
    return true;
}

Engine::Image* ShowIcon(Engine::Image* image, const std::string& icon) {
    return ShowPicture(image, Engine::Resources::Load<Engine::Sprite>("Sprites/Icons/" + icon));
}

// Either argument may be null: the image then comes back untouched, and a null image comes back as
// null.
Engine::Image* ShowPicture(Engine::Image* image, std::shared_ptr<Engine::Sprite> picture) {
    if (!image || !picture) return image;
    image->sprite = std::move(picture);
    // An earlier ApplySkin may have left the image sliced, which would stretch the middle of an
    // icon.
    image->type = Engine::Image::Type::Simple;
    image->preserveAspect = true;
    image->color = Engine::Color::White();
    return image;
}

Engine::Image* MakeBackdrop(GameObject* parent) {
    auto* img = FullNode("Backdrop", parent)->AddComponent<Engine::Image>();
    if (!ApplySkin(img, "Backdrop")) img->color = kBackdrop;
    return img;
}

LoadingScreen MakeLoadingScreen(GameObject* parent) {
    MakeBackdrop(parent);
    Label("Logo", parent, {0, 120}, {800, 120}, "Lumora", 96, kSkinInk);
    LocalizedLabel("Subtitle", parent, {0, 30}, {800, 50}, "menu_loading", 30, kSkinInk);

    LoadingScreen screen;
    screen.progressRoot = Node("LoadingProgressRoot", parent, {0, -200}, {640, 36});
    Engine::Image* back = Box("BarBack", screen.progressRoot, {0, 0}, {640, 36}, Engine::Color(0.2f, 0.12f, 0.32f, 1));
    ApplySkin(back, "Progress Back");
    screen.bar = Box("Bar", screen.progressRoot, {0, 0}, {640, 36}, kAccent);
    // The fill is drawn at the bar's full size, so cutting it keeps its rounded ends.
    ApplySkin(screen.bar, "Progress Fill");
    // Has to come after ApplySkin, which sets the type to Sliced or Simple and would undo the
    // fill.
    screen.bar->type = Engine::Image::Type::Filled;
    screen.bar->fillMethod = Engine::Image::FillMethod::Horizontal;
    back->raycastTarget = screen.bar->raycastTarget = false;
    screen.text = Label("Text", screen.progressRoot, {0, 48}, {640, 44}, "", 30, kSkinInk);
    return screen;
}

// Expects an object without a canvas yet, since it adds the Canvas and CanvasScaler itself. As the
// whole layout must fit, the smaller ratio sets the scale: a 1920 x 1440 window gives min(1.5, 2)
// = 1.5, so the canvas measures 1280 x 960 units.
void MakeScaledCanvas(GameObject* go, int sortingOrder) {
    Engine::EnsureRectTransform(go);
    auto* canvas = go->AddComponent<Engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<Engine::CanvasScaler>();
    scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    // The whole 1280 x 720 layout stays on screen in any window shape; the
    // backdrops stretch over the rest.
    scaler->screenMatchMode = Engine::CanvasScaler::ScreenMatchMode::Expand;
}

GameObject* MakeCanvas(const char* name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    MakeScaledCanvas(go, sortingOrder);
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

// The skin is chosen by exact colour equality, so a shade even slightly off kPanel or kBackdrop
// stays a flat box.
Engine::Image* Box(const char* name, GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size,
                   Engine::Color color) {
    auto* img = Node(name, parent, pos, size)->AddComponent<Engine::Image>();
    img->color = color;
    // Palette surfaces draw with their skin picture.
    if (color == kPanel) ApplySkin(img, "Panel");
    else if (color == kBackdrop) ApplySkin(img, "Backdrop");
    return img;
}

namespace {
// White asked for on a pastel skin button reads badly: such labels take the button's ink.
Engine::Color InkOn(GameObject* parent, Engine::Color color) {
    // Only exact white is replaced, and only when the direct parent is the button; a label nested
    // deeper keeps its colour.
    if (!parent || !(color == Engine::Color::White())) return color;
    auto* button = parent->GetComponent<Engine::Button>();
    auto* image = button ? dynamic_cast<Engine::Image*>(button->targetGraphic.get()) : nullptr;
    if (!image || !image->sprite) return color;
    const std::string& path = image->sprite->path;
    const std::string prefix = "Sprites/UI/Button ";
    // A match at position 0 means the path starts with the prefix. "Sprites/UI/Button Pink" leaves
    // "Pink" and gives the dark ink, while "Purple" gives white again. The prefix must stay in
    // step with the paths built by SkinSprite and SkinButton.
    if (path.rfind(prefix, 0) != 0) return color;
    return ButtonInk(path.substr(prefix.size()));
}
}  // namespace

Engine::Text* Label(const char* name, GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size,
                    const std::string& text, int fontSize, Engine::Color color) {
    color = InkOn(parent, color);
    auto* t = Node(name, parent, pos, size)->AddComponent<Engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = Engine::TextAnchor::MiddleCenter;
    // Touches on the words go through to the button or tab underneath.
    t->raycastTarget = false;
    return t;
}

LocalizationText* LocalizedLabel(const char* name, GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size,
                                 const std::string& key, int fontSize, Engine::Color color) {
    // The key is passed on as the label's text, which is the only place the LocalizationText added
    // next can find it.
    Engine::Text* t = Label(name, parent, pos, size, key, fontSize, color);
    return t->gameObject()->AddComponent<LocalizationText>();
}

Engine::Button* MakeButton(const char* name, GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size,
                           Engine::Color color, const std::string& key, std::function<void()> onClick) {
    Engine::Image* img = Box(name, parent, pos, size, color);
    auto* button = img->gameObject()->AddComponent<Engine::Button>();
    button->targetGraphic = img;
    img->gameObject()->AddComponent<SoundButton>();
    // An empty key makes a button without a label, for one that shows only a picture.
    if (!key.empty()) {
        // Leaves 14 units free on each side: a button 240 wide gets a label 212 wide. The white is
        // provisional, as SkinButton recolours it when the picture exists.
        auto* label = LocalizedLabel("Label", img->gameObject(), {0, 0}, {size.x - 28, size.y}, key, 28, Engine::Color::White());
        auto* text = label->GetComponent<Engine::Text>();
        // Lets a long translation shrink to fit, down to size 20.
        text->bestFit = true;
        text->bestFitMinSize = 20;
    }
    // Comes after the target graphic and the label, both of which it works on.
    SkinButton(button, ButtonSkinFor(color));
    // Calling an empty std::function throws, so none is added as a listener.
    if (onClick) button->onClick.Add(std::move(onClick));
    return button;
}

// Both faces fill the same spot on the tab; which of them is active is left to the caller.
TabFaces MakeTabFaces(GameObject* tab, Engine::Vector2 size, const std::string& text, int fontSize, bool localized) {
    TabFaces faces;
    auto face = [&](const char* name, Engine::Color fallback, const std::string& skin) {
        Engine::Image* image = Box(name, tab, {0, 0}, size, fallback);
        // The faces take no touches, so these reach the tab itself.
        image->raycastTarget = false;
        // The ink is settled here because InkOn looks for a Button on the label's parent, and a
        // face has none. White is used when the skin picture is missing.
        const Engine::Color ink = ApplySkin(image, "Button " + skin) ? ButtonInk(skin) : Engine::Color::White();
        Engine::Text* label =
            localized ? LocalizedLabel("Label", image->gameObject(), {0, 0}, {size.x - 24, size.y}, text, fontSize, ink)->Text()
                      : Label("Label", image->gameObject(), {0, 0}, {size.x - 24, size.y}, text, fontSize, ink);
        label->bestFit = true;
        label->bestFitMinSize = 18;
        return image->gameObject();
    };
    faces.off = face("Off", Engine::Color(0.78f, 0.7f, 0.86f, 1.0f), "Lilac");
    faces.on = face("On", kButton, "Purple");
    return faces;
}

// The fill and the handle each sit in an area stretched over the background, and the slider is
// added last, once the rects it refers to exist.
Engine::Slider* MakeSlider(const char* name, GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size) {
    Engine::Image* back = Box(name, parent, pos, size, Engine::Color(0.8f, 0.72f, 0.88f, 1.0f));
    ApplySkin(back, "Slider Background");
    GameObject* area = FullNode("FillArea", back->gameObject());
    GameObject* fill = FullNode("Fill", area);
    auto* fillImage = fill->AddComponent<Engine::Image>();
    fillImage->color = kButton;
    ApplySkin(fillImage, "Slider Fill");
    GameObject* handleArea = FullNode("HandleSlideArea", back->gameObject());
    Engine::Image* handle = Box("Handle", handleArea, {0, 0}, {size.y + 24, size.y + 24}, kAccent);
    if (ApplySkin(handle, "Slider Handle")) handle->preserveAspect = true;
    auto* handleRect = handle->GetComponent<Engine::RectTransform>();
    // Anchored to the full height of its area, so sizeDelta.y is added to that height instead of
    // replacing it. With size.y = 36 the handle is 60 wide and 36 + 24 = 60 high.
    handleRect->anchorMin = {0, 0};
    handleRect->anchorMax = {0, 1};
    handleRect->sizeDelta = {size.y + 24, 24};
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
    // Without the skin the mark is a green box, 7 units in from each edge.
    Engine::Image* mark = Box("Checkmark", back->gameObject(), {0, 0}, {size.x - 14, size.y - 14}, kGreen);
    // A switch: the "on" picture covers the "off" one while on.
    if (ApplySkin(back, "Toggle Off") && ApplySkin(mark, "Toggle On")) {
        back->preserveAspect = true;
        mark->preserveAspect = true;
        Engine::EnsureRectTransform(mark->gameObject())->StretchToParent();
    }
    mark->raycastTarget = false;
    auto* toggle = back->gameObject()->AddComponent<Engine::Toggle>();
    toggle->targetGraphic = back;
    toggle->graphic = mark;
    return toggle;
}

}  // namespace Project::App::MenuUi
