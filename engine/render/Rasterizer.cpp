/*
 * Draws solid quads, textured quads and coverage masks straight into a texture's pixel array on
 * the CPU. FillQuad and TexturedQuad both pass a per-pixel callback to Scan, which clips the quad,
 * turns pixel centres into (s, t) and calls back for those inside. The callbacks drop pixels
 * outside a partial fill through InFill, then work out a colour and composite it with Blend. Mask
 * has a simpler loop of its own, because its cells line up with whole pixels. Drawing is limited
 * to both the clip and the target, and the target is marked changed once after the loop rather
 * than per pixel.
 */
#include "engine/render/Rasterizer.h"

#include <cmath>

namespace Engine::Raster {

PixelRect Bounds(const Texture& target) { return {0, 0, target.width(), target.height()}; }

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Whether the point (s, t) of the quad is inside the filled part.
bool InFill(const QuadFill* fill, float s, float t) {
    if (!fill || fill->method == QuadFill::Method::None) return true;
    // The two limits are settled before any geometry: a full fill cannot lose pixels to rounding,
    // and an empty one cannot leave a line where s or t is exactly 0.
    float a = fill->amount;
    if (a >= 1.0f) return true;
    if (a <= 0.0f) return false;
    switch (fill->method) {
        case QuadFill::Method::Horizontal:
            // With amount 0.25, origin 0 keeps s up to 0.25 and any other origin keeps s from 0.75
            // on.
            return fill->origin == 0 ? s <= a : s >= 1.0f - a;
        case QuadFill::Method::Vertical:
            // t counts from the bottom here, so callers flip Scan's t first and origin 0 grows
            // upwards.
            return fill->origin == 0 ? t <= a : t >= 1.0f - a;
        case QuadFill::Method::Radial360: {
            // The offset is from the quad's centre in (s, t) units, not pixels, so the sweep
            // stretches with a quad that is not square.
            float dx = s - 0.5f, dy = t - 0.5f;
            // Angle measured from the origin side, in the fill direction.
            float start = fill->origin == 0 ? -kPi / 2 : fill->origin == 1 ? 0.0f : fill->origin == 2 ? kPi / 2 : kPi;
            // atan2 grows counterclockwise with t up, so a clockwise fill negates the angle before
            // it is wrapped into one turn. Origin 2, clockwise, amount 0.25: the middle of the
            // right side gives 0 - pi/2, negated to pi/2, which just meets the limit of pi/2. The
            // middle of the left side gives -pi/2, wraps to 3pi/2 and is left out.
            float ang = std::atan2(dy, dx) - start;
            if (fill->clockwise) ang = -ang;
            ang = std::fmod(ang, 2 * kPi);
            if (ang < 0) ang += 2 * kPi;
            return ang <= a * 2 * kPi;
        }
        default:
            return true;
    }
}

// Walks the pixels of the parallelogram; fn(pixel, s, t) for each centre inside.
template <class Fn>
void Scan(Texture& target, const PixelRect& clip, Vector2 o, Vector2 eu, Vector2 ev, Fn&& fn) {
    // The determinant is the signed area of the parallelogram. A nearly flat quad is skipped
    // because the inverse below divides by it; a negative value is fine and simply means a
    // mirrored quad.
    float det = eu.x * ev.y - eu.y * ev.x;
    if (std::fabs(det) < 1e-8f) return;
    Vector2 corners[4] = {o, o + eu, o + ev, o + eu + ev};
    float minx = corners[0].x, maxx = minx, miny = corners[0].y, maxy = miny;
    for (auto& c : corners) {
        minx = std::min(minx, c.x);
        maxx = std::max(maxx, c.x);
        miny = std::min(miny, c.y);
        maxy = std::max(maxy, c.y);
    }
    // Rounding outwards gives a half-open box that holds every pixel the quad can touch. The tests
    // in the loop then decide by pixel centre.
    PixelRect box{static_cast<int>(std::floor(minx)), static_cast<int>(std::floor(miny)),
                  static_cast<int>(std::ceil(maxx)), static_cast<int>(std::ceil(maxy))};
    box = box.Intersect(clip).Intersect(Bounds(target));
    if (box.Empty()) return;
    // (s, t) = inverse([eu ev]) * (p - o), linear in x along a row.
    float inv = 1.0f / det;
    // These are the steps of s and t for one pixel right or down. For eu = (10, 0) and ev = (0,
    // 20) the determinant is 200, so s grows by 0.1 per column and t by 0.05 per row.
    float dsdx = ev.y * inv, dtdx = -eu.y * inv;
    float dsdy = -ev.x * inv, dtdy = eu.x * inv;
    const int w = target.width();
    Color32* px = target.data();
    bool axisAligned = eu.y == 0 && ev.x == 0;
    for (int y = box.y0; y < box.y1; ++y) {
        float py = y + 0.5f - o.y;
        float px0 = box.x0 + 0.5f - o.x;
        float s = dsdx * px0 + dsdy * py;
        float t = dtdx * px0 + dtdy * py;
        int xs = box.x0, xe = box.x1;
        if (axisAligned) {
            // t is constant along the row; s is a straight ramp, so the span is known.
            if (t < 0 || t > 1) continue;
            if (dsdx != 0) {
                // Solves for the column offsets where s reaches 0 and 1, swapped when the quad is
                // mirrored. With origin x 2.3 and width 10 the box starts at 2 and s starts at
                // 0.02, so a = -0.2 and b = 9.8, which gives columns 2 to 11. The small tolerance
                // keeps edge pixels that rounding would drop.
                float a = (0 - s) / dsdx, b = (1 - s) / dsdx;
                if (a > b) std::swap(a, b);
                xs = std::max(box.x0, box.x0 + static_cast<int>(std::ceil(a - 1e-4f)));
                xe = std::min(box.x1, box.x0 + static_cast<int>(std::floor(b + 1e-4f)) + 1);
                // s was computed for the first column of the box, so it has to move along with the
                // new start.
                s += dsdx * (xs - box.x0);
            }
        }
        Color32* row = px + static_cast<size_t>(y) * w;
        for (int x = xs; x < xe; ++x, s += dsdx, t += dtdx) {
            // Rotated quads depend on this test, since their box also covers pixels outside. For
            // upright quads it rejects what the tolerance above let in.
            if (s < 0 || s > 1 || t < 0 || t > 1) continue;
            fn(row[x], s, t);
        }
    }
    target.MarkChanged();
}

}  // namespace

void FillQuad(Texture& target, const PixelRect& clip, Vector2 origin, Vector2 eu, Vector2 ev, Color32 color,
              const QuadFill* fill) {
    if (color.a == 0) return;
    if (fill && fill->method != QuadFill::Method::None)
        Scan(target, clip, origin, eu, ev, [&](Color32& d, float s, float t) {
            // Scan's t runs down from the top edge, while InFill counts from the bottom.
            if (InFill(fill, s, 1.0f - t)) Blend(d, color);
        });
    else
        Scan(target, clip, origin, eu, ev, [&](Color32& d, float, float) { Blend(d, color); });
}

namespace {

// Bilinear fetch at fixed-point texel coordinates (16.16, texel centres at
// +0.5 already removed); clamps only near the edges.
inline Color32 Bilinear(const Texture& tex, int32_t fx, int32_t fy) {
    const int w = tex.width(), h = tex.height();
    // The right shift rounds towards minus infinity, so coordinates left of or above the first
    // texel centre still split correctly: -0.5 is -32768, which gives texel -1 and weight 128.
    int x0 = fx >> 16, y0 = fy >> 16;
    unsigned wx = (fx >> 8) & 0xFF, wy = (fy >> 8) & 0xFF;
    const Color32* d = tex.data();
    Color32 a, b, c, e;
    // Inside the picture the 2x2 block is read directly; at the borders PixelAt deals with the
    // outside indices.
    if (x0 >= 0 && y0 >= 0 && x0 + 1 < w && y0 + 1 < h) {
        const Color32* p = d + static_cast<size_t>(y0) * w + x0;
        a = p[0];
        b = p[1];
        c = p[w];
        e = p[w + 1];
    } else {
        a = tex.PixelAt(x0, y0);
        b = tex.PixelAt(x0 + 1, y0);
        c = tex.PixelAt(x0, y0 + 1);
        e = tex.PixelAt(x0 + 1, y0 + 1);
    }
    auto mix = [wx, wy](unsigned p, unsigned q, unsigned r, unsigned s2) {
        // The four weights add up to 65536, so adding 32768 before the shift rounds to nearest and
        // the result cannot exceed 255.
        unsigned top = p * (256 - wx) + q * wx;
        unsigned bottom = r * (256 - wx) + s2 * wx;
        return static_cast<uint8_t>((top * (256 - wy) + bottom * wy + 32768) >> 16);
    };
    return {mix(a.r, b.r, c.r, e.r), mix(a.g, b.g, c.g, e.g), mix(a.b, b.b, c.b, e.b), mix(a.a, b.a, c.a, e.a)};
}

}  // namespace

void TexturedQuad(Texture& target, const PixelRect& clip, Vector2 origin, Vector2 eu, Vector2 ev, const Texture& tex,
                  Rect uv, Color32 tint, const QuadFill* fill) {
    if (tint.a == 0) return;
    // A texture without pixels draws as a solid quad in the tint colour.
    if (tex.width() == 0 || tex.height() == 0) {
        FillQuad(target, clip, origin, eu, ev, tint, fill);
        return;
    }
    bool plainTint = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    const float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
    const bool point = tex.filterMode == FilterMode::Point;
    // Texel coordinates (rows top-down) are linear in (s, t), so in 16.16 fixed point.
    Scan(target, clip, origin, eu, ev, [&](Color32& d, float s, float t) {
        float tv = 1.0f - t;
        if (fill && !InFill(fill, s, tv)) return;
        float fx = (uv.x + s * uv.width) * tw - 0.5f;
        // uv counts from the bottom and texel rows from the top, hence the flip. With a full uv
        // rectangle this comes down to t * th - 0.5.
        float fy = (1.0f - (uv.y + tv * uv.height)) * th - 0.5f;
        // Point sampling adds the half texel back, so floor picks the texel that contains the
        // position.
        Color32 c = point ? tex.PixelAt(static_cast<int>(std::floor(fx + 0.5f)), static_cast<int>(std::floor(fy + 0.5f)))
                          : Bilinear(tex, static_cast<int32_t>(std::floor(fx * 65536.0f)),
                                     static_cast<int32_t>(std::floor(fy * 65536.0f)));
        Blend(d, plainTint ? c : Modulate(c, tint));
    });
}

void Mask(Texture& target, const PixelRect& clip, int x, int y, const uint8_t* mask, int w, int h, int stride,
          Color32 color) {
    PixelRect box = PixelRect{x, y, x + w, y + h}.Intersect(clip).Intersect(Bounds(target));
    if (box.Empty() || color.a == 0) return;
    const int tw = target.width();
    for (int py = box.y0; py < box.y1; ++py) {
        // Mask rows and columns are counted from the unclipped corner, so a glyph cut at the left
        // or top keeps its alignment: with x = -3 the first visible pixel reads column 3. The
        // stride is the number of bytes from one mask row to the next.
        const uint8_t* m = mask + static_cast<size_t>(py - y) * stride;
        Color32* row = target.data() + static_cast<size_t>(py) * tw;
        for (int px = box.x0; px < box.x1; ++px) {
            unsigned cov = m[px - x];
            if (!cov) continue;
            Color32 c = color;
            // Coverage scales the colour's own alpha: coverage 128 with alpha 200 gives 100.
            c.a = static_cast<uint8_t>((cov * color.a + 127) / 255);
            Blend(row[px], c);
        }
    }
    target.MarkChanged();
}

}  // namespace Engine::Raster
