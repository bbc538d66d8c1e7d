/*
 * Draws the UI elements: images, raw textures and text. Each DrawUI multiplies its colour by the
 * context's alpha, turns its rectangle into pixel corners through Corners and hands quads or glyph
 * runs to the context's batch. Images choose between a plain, filled, sliced or tiled quad, the
 * last two cutting the sprite along its borders with SliceAxis. Text is laid out at its final
 * pixel size instead of being scaled afterwards, and rich text is split into runs of one colour.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* Graphic::rectTransform() const { return EnsureRectTransform(gameObject()); }
// Null when the component has no object or no parent carries a canvas.
Canvas* Graphic::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }
void Graphic::Awake() { EnsureRectTransform(gameObject()); }

// The hit area is the plain rectangle: transparent parts of a picture count as hit too.
bool Graphic::RaycastLocal(Vector2 local) const { return rectTransform()->rect().Contains(local); }
Vector2 Graphic::preferredSize() const { return rectTransform()->size(); }

// Describes the rectangle by its top-left corner and two edge vectors, eu to the right and ev
// downwards, in pixels. Transforming three corners keeps rotation and scale; the fourth follows
// from origin + eu + ev.
void Graphic::Corners(const UIDrawContext& ctx, Rect r, Vector2& origin, Vector2& eu, Vector2& ev) {
    Vector3 tl = ctx.toPixels.MultiplyPoint3x4({r.x, r.y + r.height, 0});
    Vector3 tr = ctx.toPixels.MultiplyPoint3x4({r.x + r.width, r.y + r.height, 0});
    Vector3 bl = ctx.toPixels.MultiplyPoint3x4({r.x, r.y, 0});
    origin = {tl.x, tl.y};
    eu = {tr.x - tl.x, tr.y - tl.y};
    ev = {bl.x - tl.x, bl.y - tl.y};
}

namespace {
// Shrinks the rectangle to the given width-to-height ratio and centres it. A 200 by 100 rectangle
// with ratio 1 becomes 100 by 100, moved 50 to the right. Sizes or ratios that are not positive
// leave it unchanged.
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
    // With the anchors together, sizeDelta is the size itself; with stretched anchors it would be
    // added to the parent's share.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {sprite->rect.width, sprite->rect.height};
}

Vector4 Image::border() const {
    if (!sprite) return {};
    // Border pixels become element units: at a multiplier of 2, a 10 pixel border is 5 units wide.
    // A multiplier that is not positive counts as 1.
    const float k = pixelsPerUnitMultiplier > 0 ? 1.0f / pixelsPerUnitMultiplier : 1.0f;
    const Vector4& b = sprite->border;
    return {b.x * k, b.y * k, b.z * k, b.w * k};
}

bool Image::hasBorder() const {
    if (!sprite) return false;
    const Vector4& b = sprite->border;
    return b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0;
}

// Draws one part of the sprite. The sprite must be set, which DrawUI checks before it slices or
// tiles. Empty parts are dropped here, so callers need not care about borders of zero.
void Image::Piece(const UIDrawContext& ctx, Rect r, Rect uv, Color c) const {
    if (r.width <= 0 || r.height <= 0) return;
    Vector2 o, eu, ev;
    Corners(ctx, r, o, eu, ev);
    ctx.batch->Quad(o, eu, ev, sprite->texture.get(), uv, c, ctx.clip);
}

namespace {
// The three spans of one axis (start edge, middle, end edge) in element
// units and in texture coordinates. Edges wider than the rectangle shrink
// together so that they meet in the middle.
struct Spans {
    float pos[4];
    float uv[4];
};
Spans SliceAxis(float at, float size, float edge0, float edge1, float uv0, float uvSize, float pixels,
                float pixel0, float pixel1) {
    // For a size of 30 with edges of 20 and 40 the scale is 0.5: the edges become 10 and 20, and
    // the middle has no width left.
    float scale = edge0 + edge1 > size && edge0 + edge1 > 0 ? size / (edge0 + edge1) : 1.0f;
    Spans s;
    s.pos[0] = at;
    s.pos[1] = at + edge0 * scale;
    s.pos[2] = at + size - edge1 * scale;
    s.pos[3] = at + size;
    const float per = pixels > 0 ? uvSize / pixels : 0;
    s.uv[0] = uv0;
    // Texture cuts come from the unscaled border pixels, so a shrunken edge still shows its whole
    // part of the picture. With 100 pixels over a uvSize of 0.5, a 20 pixel border ends 0.1 after
    // uv0.
    s.uv[1] = uv0 + pixel0 * per;
    s.uv[2] = uv0 + uvSize - pixel1 * per;
    s.uv[3] = uv0 + uvSize;
    return s;
}
}  // namespace

void Image::DrawSliced(const UIDrawContext& ctx, Rect r, Color c) const {
    // Two versions of the border are needed: b in element units places the pieces, px in sprite
    // pixels cuts the texture.
    const Vector4 b = border();
    const Vector4& px = sprite->border;
    const Rect uv = sprite->uvRect();
    Spans xs = SliceAxis(r.x, r.width, b.x, b.z, uv.x, uv.width, sprite->rect.width, px.x, px.z);
    // y and v both run up: bottom edge first.
    Spans ys = SliceAxis(r.y, r.height, b.y, b.w, uv.y, uv.height, sprite->rect.height, px.y, px.w);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Leaving out the middle piece draws only the frame.
            if (i == 1 && j == 1 && !fillCenter) continue;
            Piece(ctx, {xs.pos[i], ys.pos[j], xs.pos[i + 1] - xs.pos[i], ys.pos[j + 1] - ys.pos[j]},
                  {xs.uv[i], ys.uv[j], xs.uv[i + 1] - xs.uv[i], ys.uv[j + 1] - ys.uv[j]}, c);
        }
}

void Image::DrawTiled(const UIDrawContext& ctx, Rect r, Color c) const {
    const Vector4 b = border();
    const Vector4& px = sprite->border;
    const Rect uv = sprite->uvRect();
    Spans xs = SliceAxis(r.x, r.width, b.x, b.z, uv.x, uv.width, sprite->rect.width, px.x, px.z);
    Spans ys = SliceAxis(r.y, r.height, b.y, b.w, uv.y, uv.height, sprite->rect.height, px.y, px.w);
    const float k = pixelsPerUnitMultiplier > 0 ? 1.0f / pixelsPerUnitMultiplier : 1.0f;
    // One tile of the middle, in element units.
    const float tileW = std::max(1.0f, (sprite->rect.width - px.x - px.z) * k);
    const float tileH = std::max(1.0f, (sprite->rect.height - px.y - px.w) * k);
    // Repeats the middle of one axis (or stretches an edge's span when the
    // index is an edge), cutting the last tile short.
    auto each = [](const Spans& s, int i, float tile, auto&& draw) {
        if (i != 1) {
            draw(s.pos[i], s.pos[i + 1] - s.pos[i], s.uv[i], s.uv[i + 1] - s.uv[i]);
            return;
        }
        const float span = s.pos[2] - s.pos[1];
        // A span of 100 with tiles of 40 needs 3, the last 20 long with half the texture range.
        // The small subtraction prevents an extra sliver when rounding puts an exact fit just
        // above a whole number.
        const int count = static_cast<int>(std::ceil(span / tile - 1e-4f));
        // The cap bounds the number of quads for tiny tiles on a huge element.
        for (int n = 0; n < count && n < 4096; ++n) {
            float at = s.pos[1] + n * tile, len = std::min(tile, s.pos[2] - at);
            draw(at, len, s.uv[1], (s.uv[2] - s.uv[1]) * (len / tile));
        }
    };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // Pairs each horizontal piece with each vertical one. Corners are drawn once, edges
            // repeat along their length and the middle repeats both ways.
            each(xs, i, tileW, [&](float x, float w, float u, float uw) {
                each(ys, j, tileH, [&](float y, float h, float v, float vh) { Piece(ctx, {x, y, w, h}, {u, v, uw, vh}, c); });
            });
        }
}

void Image::DrawUI(const UIDrawContext& ctx) {
    // A copy, so that the context's alpha does not build up in the stored colour from frame to
    // frame.
    Color c = color;
    c.a *= ctx.alpha;
    if (c.a <= 0) return;
    Rect r = ctx.rect;
    const bool textured = sprite && sprite->texture;
    // A sliced image whose sprite has no border goes on to the plain quad below.
    if (textured && type == Type::Sliced && hasBorder()) return DrawSliced(ctx, r, c);
    if (textured && type == Type::Tiled) return DrawTiled(ctx, r, c);
    // Reached only by images that were neither sliced nor tiled above; those fill their whole
    // rectangle.
    if (preserveAspect && sprite && sprite->rect.height > 0) r = FitAspect(r, sprite->rect.width / sprite->rect.height);
    QuadFill fill;
    if (type == Type::Filled) {
        fill.amount = Mathf::Clamp01(fillAmount);
        fill.origin = fillOrigin;
        fill.clockwise = fillClockwise;
        fill.method = fillMethod == FillMethod::Horizontal ? QuadFill::Method::Horizontal
                      : fillMethod == FillMethod::Vertical ? QuadFill::Method::Vertical
                      : fillMethod == FillMethod::Radial90 ? QuadFill::Method::Radial90
                      : fillMethod == FillMethod::Radial180 ? QuadFill::Method::Radial180
                                                            : QuadFill::Method::Radial360;
        // Nothing to show, so no quad is sent.
        if (fill.amount <= 0) return;
    }
    Vector2 o, eu, ev;
    Corners(ctx, r, o, eu, ev);
    // Null stands for a quad without partial filling.
    const QuadFill* f = type == Type::Filled ? &fill : nullptr;
    if (sprite && sprite->texture) ctx.batch->Quad(o, eu, ev, sprite->texture.get(), sprite->uvRect(), c, ctx.clip, f);
    else ctx.batch->Fill(o, eu, ev, c, ctx.clip, f);
}

Vector2 RawImage::preferredSize() const {
    // Counts the repeated or cropped part: a texture 256 wide with a uvRect width of 2 prefers
    // 512.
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

// Lays the text out in pixels. The box must already be scaled by pixelScale, as DrawUI does; a
// font size of 14 at scale 1.5 is set at 21. Without any font the layout is empty.
TextLayout Text::LayoutAt(float pixelScale, Vector2 box) const {
    Font* f = resolvedFont();
    if (!f) return {};
    TextLayoutSettings st;
    st.fontSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
    st.lineSpacing = lineSpacing;
    st.alignment = alignment;
    st.wrap = horizontalOverflow == Overflow::Wrap;
    st.box = box;
    if (bestFit && box.x > 0) {
        // The lower limit never exceeds the starting size, even when bestFitMinSize is larger than
        // fontSize. From there the size drops pixel by pixel until the text measures no wider than
        // the box, and each step measures the text again.
        const int least = std::max(1, static_cast<int>(std::lround(std::min(bestFitMinSize, fontSize) * pixelScale)));
        while (st.fontSize > least && f->PreferredSize(shownText(), st.fontSize, lineSpacing).x > box.x) --st.fontSize;
    }
    return f->Layout(shownText(), st);
}

// Removes the markup and notes the colour of each remaining code point, left unset outside colour
// tags. The innermost open tag wins, and an unclosed one lasts to the end. Whatever is not a
// complete, valid tag stays in the text as written.
Text::Rich Text::ParseRich(const std::string& text) {
    Rich out;
    std::vector<Color> stack;
    auto append = [&](char c) {
        out.plain += c;
        // One colour per code point: continuation bytes belong to the one before.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            out.colors.push_back(stack.empty() ? std::optional<Color>() : std::optional<Color>(stack.back()));
    };
    // Takes RRGGBB or RRGGBBAA in either case, with full alpha when it is left out. c is written
    // only on success.
    auto hexColor = [](const std::string& hex, Color& c) {
        if (hex.size() != 6 && hex.size() != 8) return false;
        unsigned v[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < hex.size() / 2; ++i) {
            unsigned byte = 0;
            for (size_t k = 0; k < 2; ++k) {
                char h = hex[i * 2 + k];
                int d = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
                if (d < 0) return false;
                byte = byte * 16 + static_cast<unsigned>(d);
            }
            v[i] = byte;
        }
        c = Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
        return true;
    };
    static const std::string kNoparse = "<noparse>", kNoparseEnd = "</noparse>", kColorEnd = "</color>";
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            append(text[i++]);
            continue;
        }
        if (text.compare(i, kNoparse.size(), kNoparse) == 0) {
            size_t end = text.find(kNoparseEnd, i + kNoparse.size());
            // Without a closing tag the rest of the text is taken literally.
            size_t stop = end == std::string::npos ? text.size() : end;
            for (size_t k = i + kNoparse.size(); k < stop; ++k) append(text[k]);
            i = end == std::string::npos ? text.size() : end + kNoparseEnd.size();
            continue;
        }
        // A closing tag with no open colour falls through and is shown as text.
        if (text.compare(i, kColorEnd.size(), kColorEnd) == 0 && !stack.empty()) {
            stack.pop_back();
            i += kColorEnd.size();
            continue;
        }
        if (text.compare(i, 8, "<color=#") == 0) {
            size_t close = text.find('>', i);
            Color c;
            // The eight characters before the digits are skipped: in <color=#FF0000> at index 0,
            // the bracket is at 14 and 14 - 0 - 8 gives 6 digits.
            if (close != std::string::npos && hexColor(text.substr(i + 8, close - i - 8), c)) {
                stack.push_back(c);
                i = close + 1;
                continue;
            }
        }
        append(text[i++]);
    }
    return out;
}

// Measured at the unscaled font size with no width given, unlike preferredHeight.
Vector2 Text::preferredSize() const {
    Font* f = resolvedFont();
    if (!f) return {};
    return f->PreferredSize(shownText(), fontSize, lineSpacing);
}

float Text::preferredHeight() const {
    Font* f = resolvedFont();
    if (!f) return 0;
    // Wrapped at the element's current width.
    float w = horizontalOverflow == Overflow::Wrap ? rectTransform()->size().x : 0;
    return f->PreferredSize(shownText(), fontSize, lineSpacing, w).y;
}

void Text::DrawUI(const UIDrawContext& ctx) {
    if (text.empty()) return;
    Color c = color;
    c.a *= ctx.alpha;
    if (c.a <= 0) return;
    Vector2 o, eu, ev;
    // Only the corner o is used for text; the edge vectors are not.
    Corners(ctx, ctx.rect, o, eu, ev);
    Vector2 box{ctx.rect.width * ctx.pixelScale, ctx.rect.height * ctx.pixelScale};
    TextLayout layout = LayoutAt(ctx.pixelScale, box);
    // Texts draw upright from the rectangle's top-left corner.
    if (!richText) {
        ctx.batch->Text(layout, o.x, o.y, c, ctx.clip);
        return;
    }
    // One run per colour, each drawn as a text of its own.
    Rich rich = ParseRich(text);
    std::vector<std::pair<Color, TextLayout>> runs;
    for (const PlacedGlyph& g : layout.glyphs) {
        // source is the glyph's index into the colours. Glyphs without a tag colour, or past the
        // end of the list, take the element's own colour.
        Color gc = g.source < rich.colors.size() && rich.colors[g.source] ? *rich.colors[g.source] : color;
        gc.a *= ctx.alpha;
        // A new run starts only when the colour changes. Glyphs keep the positions from the common
        // layout, so splitting does not move them.
        if (runs.empty() || !(runs.back().first == gc)) runs.push_back({gc, TextLayout{}});
        runs.back().second.glyphs.push_back(g);
    }
    for (auto& [runColor, run] : runs) ctx.batch->Text(run, o.x, o.y, runColor, ctx.clip);
}

}  // namespace Engine
