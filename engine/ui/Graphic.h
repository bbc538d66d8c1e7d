#pragma once
// Things a canvas draws: images, raw textures and texts.
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/render/Font.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/UIBatch.h"
#include "engine/render/Texture.h"

namespace Engine {

class RectTransform;
class Canvas;

// What a UI element draws with: the frame's batch, clip, its matrix to target pixels.
struct UIDrawContext {
    UIBatch* batch = nullptr;
    PixelRect clip;
    Matrix4x4 toPixels;  // element space to target pixels (y down)
    Rect rect;           // element's local rectangle
    float alpha = 1.0f;  // from canvas groups
    float pixelScale = 1.0f;
};

// Anything on a UI element that draws itself.
class IUIDrawable {
public:
    virtual ~IUIDrawable() = default;
    virtual void DrawUI(const UIDrawContext& ctx) = 0;
};

class Graphic : public Component, public IUIDrawable {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Hit test in element space; the rectangle by default.
    virtual bool RaycastLocal(Vector2 local) const;
    // The size the content wants (layout groups, size fitters, SetNativeSize).
    virtual Vector2 preferredSize() const;
    // For fades: a colour change with its alpha.
    void CrossFadeAlpha(float alpha) { color.a = alpha; }

protected:
    void Awake() override;
    // The rect drawn as a parallelogram in target pixels.
    static void Corners(const UIDrawContext& ctx, Rect r, Vector2& origin, Vector2& eu, Vector2& ev);
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Sliced and tiled: whether the middle is drawn, and how many sprite
    // pixels make one canvas unit at the edges and tiles (2 for pictures
    // drawn at twice their size).
    bool fillCenter = true;
    float pixelsPerUnitMultiplier = 1.0f;

    // The sprite's edges in canvas units (left, bottom, right, top).
    Vector4 border() const;
    bool hasBorder() const;

    void SetNativeSize();
    Vector2 preferredSize() const override;
    void DrawUI(const UIDrawContext& ctx) override;

private:
    void DrawSliced(const UIDrawContext& ctx, Rect r, Color c) const;
    void DrawTiled(const UIDrawContext& ctx, Rect r, Color c) const;
    // One piece: the rect in element space showing the uv region of the sprite.
    void Piece(const UIDrawContext& ctx, Rect r, Rect uv, Color c) const;
};

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
    void SetNativeSize();
    Vector2 preferredSize() const override;
    void DrawUI(const UIDrawContext& ctx) override;
};

class Text : public Graphic {
public:
    enum class Overflow { Wrap, Overflow };

    std::string text;
    std::shared_ptr<Font> font;  // the packed default when empty
    int fontSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Overflow horizontalOverflow = Overflow::Wrap;
    // Shrinks the size (down to bestFitMinSize) until the text fits its box
    // on one line; below that it wraps.
    bool bestFit = false;
    int bestFitMinSize = 10;
    // Colour tags: "<color=#rrggbb>" (or #rrggbbaa) up to "</color>"; text
    // inside "<noparse>" and "</noparse>" is shown as it stands. Nothing else
    // is markup: any other tag shows as typed.
    bool richText = false;

    Font* resolvedFont() const;
    Vector2 preferredSize() const override;
    float preferredWidth() const { return preferredSize().x; }
    float preferredHeight() const;
    void DrawUI(const UIDrawContext& ctx) override;
    // Layout in element pixels at the given scale (input fields place their caret with it).
    TextLayout LayoutAt(float pixelScale, Vector2 boxPixels) const;

    // The text without its markup, and the colour of each code point (none: the text's own).
    struct Rich {
        std::string plain;
        std::vector<std::optional<Color>> colors;
    };
    static Rich ParseRich(const std::string& text);
    // What is laid out and measured: the text itself, or without its markup.
    std::string shownText() const { return richText ? ParseRich(text).plain : text; }
};

}  // namespace Engine
