#pragma once
// 2D drawing into a picture: filled and textured parallelograms, glyph masks.
// Coordinates here are pixels with y down (row 0 at the top), pixel centres at +0.5.
#include <cstdint>

#include "engine/Math.h"
#include "engine/render/Texture.h"

namespace Engine {

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect Intersect(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

// Which part of a quad is drawn, for filled images.
struct QuadFill {
    enum class Method { None, Horizontal, Vertical, Radial360 } method = Method::None;
    float amount = 1.0f;
    int origin = 0;  // radial: 0 bottom, 1 right, 2 top, 3 left; linear: 0 start at left/bottom
    bool clockwise = true;
};

namespace Raster {

// Source-over blend of a straight-alpha colour.
inline void Blend(Color32& d, Color32 s) {
    if (s.a == 255) {
        d = s;
        return;
    }
    if (s.a == 0) return;
    unsigned a = s.a, ia = 255 - a;
    d.r = static_cast<uint8_t>((s.r * a + d.r * ia + 127) / 255);
    d.g = static_cast<uint8_t>((s.g * a + d.g * ia + 127) / 255);
    d.b = static_cast<uint8_t>((s.b * a + d.b * ia + 127) / 255);
    d.a = static_cast<uint8_t>(a + (d.a * ia + 127) / 255);
}

inline Color32 ToColor32(Color c) {
    auto b = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

inline Color32 Modulate(Color32 a, Color32 b) {
    return {static_cast<uint8_t>((a.r * b.r + 127) / 255), static_cast<uint8_t>((a.g * b.g + 127) / 255),
            static_cast<uint8_t>((a.b * b.b + 127) / 255), static_cast<uint8_t>((a.a * b.a + 127) / 255)};
}

PixelRect Bounds(const Texture& target);

// The quad is origin + s*eu + t*ev for s, t in 0..1: origin is its top-left
// corner, eu runs to the top-right one, ev to the bottom-left one.
void FillQuad(Texture& target, const PixelRect& clip, Vector2 origin, Vector2 eu, Vector2 ev, Color32 color,
              const QuadFill* fill = nullptr);
void TexturedQuad(Texture& target, const PixelRect& clip, Vector2 origin, Vector2 eu, Vector2 ev, const Texture& tex,
                  Rect uv, Color32 tint, const QuadFill* fill = nullptr);
// An 8-bit coverage mask drawn in one colour at integer pixel (x, y) (its top-left).
void Mask(Texture& target, const PixelRect& clip, int x, int y, const uint8_t* mask, int w, int h, int stride,
          Color32 color);

}  // namespace Raster
}  // namespace Engine
