#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* Graphic::rectTransform() const { return EnsureRectTransform(gameObject()); }
Canvas* Graphic::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }
void Graphic::Awake() { EnsureRectTransform(gameObject()); }

bool Graphic::RaycastLocal(Vector2 local) const { return rectTransform()->rect().Contains(local); }
Vector2 Graphic::preferredSize() const { return rectTransform()->size(); }

void Graphic::Corners(const UIDrawContext& ctx, Rect r, Vector2& origin, Vector2& eu, Vector2& ev) {
    Vector3 tl = ctx.toPixels.MultiplyPoint3x4({r.x, r.y + r.height, 0});
    Vector3 tr = ctx.toPixels.MultiplyPoint3x4({r.x + r.width, r.y + r.height, 0});
    Vector3 bl = ctx.toPixels.MultiplyPoint3x4({r.x, r.y, 0});
    origin = {tl.x, tl.y};
    eu = {tr.x - tl.x, tr.y - tl.y};
    ev = {bl.x - tl.x, bl.y - tl.y};
}

namespace {
Rect FitAspect(Rect r, float aspect) {
    if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}
}  // namespace

Vector2 Image::preferredSize() const {
    if (sprite) return {sprite->rect.width, sprite->rect.height};
    return Graphic::preferredSize();
}

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform* rt = rectTransform();
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {sprite->rect.width, sprite->rect.height};
}

void Image::DrawUI(const UIDrawContext& ctx) {
    Color c = color;
    c.a *= ctx.alpha;
    if (c.a <= 0) return;
    Rect r = ctx.rect;
    if (preserveAspect && sprite && sprite->rect.height > 0) r = FitAspect(r, sprite->rect.width / sprite->rect.height);
    QuadFill fill;
    if (type == Type::Filled) {
        fill.amount = Mathf::Clamp01(fillAmount);
        fill.origin = fillOrigin;
        fill.clockwise = fillClockwise;
        fill.method = fillMethod == FillMethod::Horizontal ? QuadFill::Method::Horizontal
                      : fillMethod == FillMethod::Vertical ? QuadFill::Method::Vertical
                                                           : QuadFill::Method::Radial360;
        if (fill.amount <= 0) return;
    }
    Vector2 o, eu, ev;
    Corners(ctx, r, o, eu, ev);
    const QuadFill* f = type == Type::Filled ? &fill : nullptr;
    if (sprite && sprite->texture) ctx.batch->Quad(o, eu, ev, sprite->texture.get(), sprite->uvRect(), c, ctx.clip, f);
    else ctx.batch->Fill(o, eu, ev, c, ctx.clip, f);
}

Vector2 RawImage::preferredSize() const {
    if (texture) return {texture->width() * uvRect.width, texture->height() * uvRect.height};
    return Graphic::preferredSize();
}

void RawImage::SetNativeSize() {
    if (!texture) return;
    RectTransform* rt = rectTransform();
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = preferredSize();
}

void RawImage::DrawUI(const UIDrawContext& ctx) {
    Color c = color;
    c.a *= ctx.alpha;
    if (c.a <= 0) return;
    Vector2 o, eu, ev;
    Corners(ctx, ctx.rect, o, eu, ev);
    if (texture) ctx.batch->Quad(o, eu, ev, texture.get(), uvRect, c, ctx.clip);
    else ctx.batch->Fill(o, eu, ev, c, ctx.clip);
}

Font* Text::resolvedFont() const {
    if (font) return font.get();
    return Font::Default().get();
}

TextLayout Text::LayoutAt(float pixelScale, Vector2 box) const {
    Font* f = resolvedFont();
    if (!f) return {};
    TextLayoutSettings st;
    st.fontSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
    st.lineSpacing = lineSpacing;
    st.alignment = alignment;
    st.wrap = horizontalOverflow == Overflow::Wrap;
    st.box = box;
    return f->Layout(text, st);
}

Vector2 Text::preferredSize() const {
    Font* f = resolvedFont();
    if (!f) return {};
    return f->PreferredSize(text, fontSize, lineSpacing);
}

float Text::preferredHeight() const {
    Font* f = resolvedFont();
    if (!f) return 0;
    // Wrapped at the element's current width.
    float w = horizontalOverflow == Overflow::Wrap ? rectTransform()->size().x : 0;
    return f->PreferredSize(text, fontSize, lineSpacing, w).y;
}

void Text::DrawUI(const UIDrawContext& ctx) {
    if (text.empty()) return;
    Color c = color;
    c.a *= ctx.alpha;
    if (c.a <= 0) return;
    Vector2 o, eu, ev;
    Corners(ctx, ctx.rect, o, eu, ev);
    Vector2 box{ctx.rect.width * ctx.pixelScale, ctx.rect.height * ctx.pixelScale};
    TextLayout layout = LayoutAt(ctx.pixelScale, box);
    // Texts draw upright from the rectangle's top-left corner.
    ctx.batch->Text(layout, o.x, o.y, c, ctx.clip);
}

}  // namespace Engine
