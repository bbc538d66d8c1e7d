/*
 * Collects UI quads and text as triangles for one render target and draws them in runs, each run
 * being one draw call over up to eight textures. Begin picks the target, Quad and Text append
 * clipped triangles, and End flushes what is left; Quad and Text do nothing without a target.
 * Flush also runs early when the texture slots are full or the depth state changes, which keeps
 * the painting order. Between StartHashing and StopHashing the same calls feed a running hash
 * instead of the GPU, so a caller can compare what would be drawn. Glyph masks are packed into
 * shared atlas pages the first time they are drawn.
 */
#include "engine/render/UIBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GpuInternal.h"

namespace Engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Tied to the shader: kUiFragment declares eng_Tex0 to eng_Tex7, so raising this needs matching
// samplers and branches there.
constexpr int kSlots = 8;
constexpr int kAtlasSize = 1024;

// Positions arrive in target pixels with y down and are turned into clip space with y up. On an
// 800 by 600 target, (200, 150) becomes (-0.5, 0.5). The slot number travels as a float, so 0.5 is
// added before truncation, and it is passed on flat so that it isn't interpolated across the
// triangle.
const char* const kUiVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 6) in float a_texture;
uniform vec2 eng_TargetSize;
out vec2 v_uv;
out vec4 v_color;
flat out int v_texture;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_texture = int(a_texture + 0.5);
    gl_Position = vec4(a_position.x / eng_TargetSize.x * 2.0 - 1.0, 1.0 - a_position.y / eng_TargetSize.y * 2.0,
                       a_position.z, 1.0);
}
)";

// SLOTS is defined by the line Flush puts in front of this source. Slot 0 needs no test because it
// is the fall-through, so a run with a single texture has no branch at all.
const char* const kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
flat in int v_texture;
uniform sampler2D eng_Tex0;
#if SLOTS > 1
uniform sampler2D eng_Tex1;
#endif
#if SLOTS > 2
uniform sampler2D eng_Tex2;
#endif
#if SLOTS > 3
uniform sampler2D eng_Tex3;
#endif
#if SLOTS > 4
uniform sampler2D eng_Tex4;
#endif
#if SLOTS > 5
uniform sampler2D eng_Tex5;
#endif
#if SLOTS > 6
uniform sampler2D eng_Tex6;
#endif
#if SLOTS > 7
uniform sampler2D eng_Tex7;
#endif
out vec4 fragColor;
vec4 Pick(vec2 uv) {
    // Sampler arrays take only constant indices in GLSL ES; and a software
    // GPU pays for every branch, so a run compiles in only the slots it uses.
#if SLOTS > 7
    if (v_texture == 7) return texture(eng_Tex7, uv);
#endif
#if SLOTS > 6
    if (v_texture == 6) return texture(eng_Tex6, uv);
#endif
#if SLOTS > 5
    if (v_texture == 5) return texture(eng_Tex5, uv);
#endif
#if SLOTS > 4
    if (v_texture == 4) return texture(eng_Tex4, uv);
#endif
#if SLOTS > 3
    if (v_texture == 3) return texture(eng_Tex3, uv);
#endif
#if SLOTS > 2
    if (v_texture == 2) return texture(eng_Tex2, uv);
#endif
#if SLOTS > 1
    if (v_texture == 1) return texture(eng_Tex1, uv);
#endif
    return texture(eng_Tex0, uv);
}
void main() {
    fragColor = Pick(v_uv) * v_color;
}
)";

// Glyph pages: one-channel textures read as white with the coverage as alpha.
struct Atlas {
    // Filled in shelves: glyphs go left to right from shelfX, and shelfH is the height of the
    // tallest one on the current shelf, which decides where the next shelf starts.
    struct Page {
        GLuint name = 0;
        int shelfX = 0, shelfY = 0, shelfH = 0;
    };
    std::vector<Page> pages;
    // The GPU context the pages belong to; a glyph's stored place counts only while its own
    // generation equals this one.
    uint64_t generation = 0;

    // Makes sure the glyph is in a page and records where in the glyph itself, so later calls
    // return early. Only the last page is tried for new glyphs; space left in earlier ones is not
    // revisited.
    void Place(const Glyph& g) {
        if (generation != Gpu::generation()) {
            pages.clear();  // the old context took the pages with it
            generation = Gpu::generation();
        }
        if (g.atlasPage >= 0 && g.atlasGeneration == generation && g.atlasPage < static_cast<int>(pages.size())) return;
        const int w = g.width + 1, h = g.height + 1;  // a blank pixel between neighbours
        if (pages.empty() || !Fits(pages.back(), w, h)) NewPage();
        Page& p = pages.back();
        // With shelfX at 1000, a glyph 30 wide needs 31 and would end at 1031, past 1024, so it
        // starts a new shelf below the tallest glyph of this one.
        if (p.shelfX + w > kAtlasSize) {
            p.shelfY += p.shelfH;
            p.shelfX = 0;
            p.shelfH = 0;
        }
        g.atlasPage = static_cast<int>(pages.size()) - 1;
        g.atlasX = p.shelfX;
        g.atlasY = p.shelfY;
        g.atlasGeneration = generation;
        p.shelfX += w;
        p.shelfH = std::max(p.shelfH, h);
        if (g.width > 0 && g.height > 0) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, p.name);
            // Masks are one byte per pixel with rows packed tightly. The default alignment of 4
            // would skew a glyph whose width is not a multiple of 4.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, g.atlasX, g.atlasY, g.width, g.height, GL_RED, GL_UNSIGNED_BYTE, g.mask.data());
        }
    }
    // True when the glyph fits on the current shelf, which may grow taller for it, or on a new
    // shelf beneath. Place relies on this having been checked and only decides between those two.
    static bool Fits(const Page& p, int w, int h) {
        if (p.shelfX + w <= kAtlasSize && p.shelfY + std::max(p.shelfH, h) <= kAtlasSize) return true;
        return p.shelfY + p.shelfH + h <= kAtlasSize && w <= kAtlasSize;
    }
    void NewPage() {
        Page p;
        glGenTextures(1, &p.name);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, p.name);
        // Zeroed so that the spare pixel column and row beside each glyph read as no coverage.
        std::vector<uint8_t> zero(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
        // Text puts glyphs on whole pixels at their own size, so one texel lands on one pixel and
        // no filtering is wanted.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Lets glyphs go through the same shader as pictures: the texel reads as (1, 1, 1,
        // coverage), and multiplying by the vertex colour gives tinted text.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        pages.push_back(p);
    }
};

Atlas& Glyphs() {
    // Allocated once and not destroyed at exit, so no destructor runs after the GPU context may be
    // gone.
    static Atlas* a = new Atlas;
    return *a;
}

// Rounds to nearest: 0.5 gives 127.5 + 0.5, which is 128. Values outside 0..1 are clamped first,
// so the cast can't overflow.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

// The filled part of the unit square (s right, t down) as a convex polygon.
std::vector<Vector2> FillPolygon(const QuadFill* fill) {
    // A custom shape wins over method and amount.
    if (fill && fill->shape) return *fill->shape;
    if (!fill || fill->method == QuadFill::Method::None || fill->amount >= 1.0f) return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const float a = fill->amount;
    // Nothing is filled; Quad drops polygons with fewer than three points.
    if (a <= 0) return {};
    switch (fill->method) {
        case QuadFill::Method::Horizontal: {
            // With amount 0.25, origin 0 covers s from 0 to 0.25 and any other origin covers 0.75
            // to 1.
            float s0 = fill->origin == 0 ? 0 : 1 - a, s1 = fill->origin == 0 ? a : 1;
            return {{s0, 0}, {s1, 0}, {s1, 1}, {s0, 1}};
        }
        case QuadFill::Method::Vertical: {
            float t0 = fill->origin == 0 ? 0 : 1 - a, t1 = fill->origin == 0 ? a : 1;
            return {{0, t0}, {1, t0}, {1, t1}, {0, t1}};
        }
        default: break;
    }
    // Radial: a wedge about a pivot (the centre, an edge's middle or a
    // corner), measured with t running up; the angle counts from the origin
    // side in the fill direction.
    Vector2 pivot{0.5f, 0.5f};
    float start = 0, range = 2 * kPi;
    // Brings any origin into 0..3, negatives included (-1 becomes 3), so it can index the tables
    // below.
    const int o = ((fill->origin % 4) + 4) % 4;
    if (fill->method == QuadFill::Method::Radial360) {
        start = o == 0 ? -kPi / 2 : o == 1 ? 0.0f : o == 2 ? kPi / 2 : kPi;
    } else if (fill->method == QuadFill::Method::Radial180) {
        // The half plane over the pivot edge spans [base, base + pi].
        static const Vector2 kEdge[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float kBase[4] = {0, -kPi / 2, kPi, kPi / 2};
        pivot = kEdge[o];
        range = kPi;
        // A clockwise fill runs through the same half plane from its other end, so it starts at
        // base + pi and the angle decreases.
        start = fill->clockwise ? kBase[o] + kPi : kBase[o];
    } else {
        static const Vector2 kCorner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const float kBase[4] = {0, -kPi / 2, kPi, kPi / 2};
        pivot = kCorner[o];
        range = kPi / 2;
        start = fill->clockwise ? kBase[o] + kPi / 2 : kBase[o];
    }
    const float sign = fill->clockwise ? -1.0f : 1.0f, sweep = a * range;
    auto wrap = [](float x) {
        x = std::fmod(x, 2 * kPi);
        return x < 0 ? x + 2 * kPi : x;
    };
    // Angles are measured from the start in the fill direction. Corners of the square that lie
    // strictly inside the sweep are added, since without them the outline would cut straight
    // across the corner.
    std::vector<float> angles{0, sweep};
    for (Vector2 c : {Vector2{1, 1}, Vector2{0, 1}, Vector2{0, 0}, Vector2{1, 0}}) {
        Vector2 d{c.x - pivot.x, c.y - pivot.y};
        // A corner that is the pivot itself has no direction.
        if (std::fabs(d.x) + std::fabs(d.y) < 1e-6f) continue;
        float th = wrap(sign * (std::atan2(d.y, d.x) - start));
        if (th > 1e-6f && th < sweep - 1e-6f) angles.push_back(th);
    }
    std::sort(angles.begin(), angles.end());
    // Where a ray from the pivot leaves the unit square.
    auto exit = [&](float dx, float dy) {
        // The ray leaves by the nearest of the sides it is heading for. A component close to zero
        // is left out, as dividing by it would be meaningless.
        float k = 1e9f;
        if (dx > 1e-7f) k = std::min(k, (1 - pivot.x) / dx);
        if (dx < -1e-7f) k = std::min(k, -pivot.x / dx);
        if (dy > 1e-7f) k = std::min(k, (1 - pivot.y) / dy);
        if (dy < -1e-7f) k = std::min(k, -pivot.y / dy);
        return k;
    };
    // The pivot comes first because Polygon fans its triangles from the first point. Radial360
    // from origin 0, counterclockwise, amount 0.25: the sweep is pi/2 and the bottom right corner
    // lies at pi/4, giving (0.5, 0.5), (0.5, 1), (1, 1), (1, 0.5).
    std::vector<Vector2> poly{{pivot.x, 1 - pivot.y}};
    for (float th : angles) {
        float phi = start + sign * th;
        float dx = std::cos(phi), dy = std::sin(phi);
        float k = exit(dx, dy);
        poly.push_back({Mathf::Clamp01(pivot.x + dx * k), Mathf::Clamp01(1 - (pivot.y + dy * k))});
    }
    return poly;
}

}  // namespace

UIBatch& UIBatch::Shared() {
    static UIBatch* b = new UIBatch;
    return *b;
}

void UIBatch::StartHashing() {
    // Finishes an open target in the old mode, so its queued quads are still drawn rather than
    // hashed.
    if (target_) End();
    hashing_ = true;
    hash_ = 14695981039346656037ull;
}

uint64_t UIBatch::StopHashing() {
    // Ends the target before hashing is switched off, so the last run still goes into the result.
    if (target_) End();
    hashing_ = false;
    return hash_;
}

// FNV-1a over the bytes, continuing from the current hash, so the order of the calls matters.
void UIBatch::Fold(const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = hash_;
    for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    hash_ = h;
}

// Ends a target that is still open, then starts empty with the depth test off; SetDepthTest
// therefore has to come after this. On false no target is set, and the drawing calls that follow
// are ignored.
bool UIBatch::Begin(RenderTexture& target) {
    if (target_) End();
    if (hashing_) {
        Fold(&target, sizeof(&target));
        target_ = &target;
        vertices_.clear();
        slots_.clear();
        depthTest_ = false;
        quads_ = 0;
        return true;
    }
    if (!Gpu::BindTarget(target)) return false;
    target_ = &target;
    vertices_.clear();
    slots_.clear();
    depthTest_ = false;
    quads_ = 0;
    return true;
}

void UIBatch::End() {
    if (!target_) return;
    Flush();
    if (!hashing_) Gpu::MarkRendered(*target_);
    target_ = nullptr;
}

// Finds or adds the texture's slot in the current run. A full table flushes, which empties
// vertices and slots, so a slot number is good only until the next call and must be fetched before
// the vertices that use it are pushed.
int UIBatch::SlotFor(const Texture* texture, unsigned atlas) {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].texture == texture && slots_[i].atlas == atlas) return static_cast<int>(i);
    if (static_cast<int>(slots_.size()) == kSlots) Flush();
    slots_.push_back({texture, atlas});
    return static_cast<int>(slots_.size()) - 1;
}

void UIBatch::Push(Vector2 p, Vector2 uv, const uint8_t* rgba, int slot) {
    // Depth 0..1 is stretched to clip space -1..1, so 0.25 becomes -0.5.
    vertices_.push_back({p.x, p.y, depthTest_ ? depth_ * 2 - 1 : 0, uv.x, uv.y, rgba[0], rgba[1], rgba[2], rgba[3],
                         static_cast<float>(slot)});
}

void UIBatch::Polygon(std::vector<ClipPoint>& poly, const uint8_t* rgba, int slot, const PixelRect& clip) {
    // Cut to the clip box here rather than per pixel on the GPU: a clipped
    // quad stays one polygon with its texture coordinates carried along.
    bool inside = true;
    for (const ClipPoint& c : poly)
        inside = inside && c.p.x >= clip.x0 && c.p.x <= clip.x1 && c.p.y >= clip.y0 && c.p.y <= clip.y1;
    if (!inside) {
        std::vector<ClipPoint> out;
        // Keeps the part of the polygon where dist is not negative, adding a point wherever an
        // edge crosses the line. With da = -5 and db = 15, t is 0.25, and position and texture
        // coordinates are both taken a quarter of the way along.
        auto cut = [&](auto dist) {
            out.clear();
            for (size_t i = 0; i < poly.size(); ++i) {
                const ClipPoint& a = poly[i];
                const ClipPoint& b = poly[(i + 1) % poly.size()];
                float da = dist(a.p), db = dist(b.p);
                if (da >= 0) out.push_back(a);
                if ((da >= 0) != (db >= 0)) {
                    float t = da / (da - db);
                    out.push_back({a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t});
                }
            }
            poly.swap(out);
        };
        const float x0 = static_cast<float>(clip.x0), x1 = static_cast<float>(clip.x1);
        const float y0 = static_cast<float>(clip.y0), y1 = static_cast<float>(clip.y1);
        cut([x0](Vector2 p) { return p.x - x0; });
        // Fewer than three points means nothing is left, and the fan below then adds no triangles.
        if (poly.size() >= 3) cut([x1](Vector2 p) { return x1 - p.x; });
        if (poly.size() >= 3) cut([y0](Vector2 p) { return p.y - y0; });
        if (poly.size() >= 3) cut([y1](Vector2 p) { return y1 - p.y; });
    }
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        Push(poly[0].p, poly[0].uv, rgba, slot);
        Push(poly[i].p, poly[i].uv, rgba, slot);
        Push(poly[i + 1].p, poly[i + 1].uv, rgba, slot);
    }
}

// Maps the unit square to the target: o is the corner at s = t = 0, eu and ev are the full edges,
// so rotated quads work too. t runs down while the texture's v runs up, hence 1 - st.y.
void UIBatch::Quad(Vector2 o, Vector2 eu, Vector2 ev, const Texture* texture, Rect uv, Color tint,
                   const PixelRect& clip, const QuadFill* fill) {
    if (!target_ || clip.Empty() || tint.a <= 0) return;
    std::vector<Vector2> poly = FillPolygon(fill);
    if (poly.size() < 3) return;
    // A missing or empty picture is drawn with the white one, leaving the plain tint.
    if (texture && (texture->width() == 0 || texture->height() == 0)) texture = nullptr;
    int slot = SlotFor(texture ? texture : Texture2D::whiteTexture().get(), 0);
    const uint8_t rgba[4] = {ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
    std::vector<ClipPoint> points;
    points.reserve(poly.size() + 4);
    for (Vector2 st : poly) points.push_back({o + eu * st.x + ev * st.y, {uv.x + st.x * uv.width, uv.y + (1 - st.y) * uv.height}});
    Polygon(points, rgba, slot, clip);
    ++quads_;
}

void UIBatch::Text(const TextLayout& layout, float x, float y, Color color, const PixelRect& clip) {
    if (!target_ || clip.Empty() || color.a <= 0) return;
    const uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    Atlas& atlas = Glyphs();
    // The origin and each glyph offset are rounded separately, so the spacing inside a text stays
    // the same wherever it is put. With x = 10.4 and an offset of 3.4 the glyph lands at 13, not
    // at the 14 that rounding the sum would give.
    const int ox = static_cast<int>(std::lround(x)), oy = static_cast<int>(std::lround(y));
    const float inv = 1.0f / kAtlasSize;
    for (const PlacedGlyph& pg : layout.glyphs) {
        const Glyph& g = *pg.glyph;
        if (g.width <= 0 || g.height <= 0) continue;
        float gx = static_cast<float>(ox + static_cast<int>(std::lround(pg.x)));
        float gy = static_cast<float>(oy + static_cast<int>(std::lround(pg.y)));
        // Glyphs wholly outside the clip box are skipped before they take up atlas space.
        if (gx >= clip.x1 || gy >= clip.y1 || gx + g.width <= clip.x0 || gy + g.height <= clip.y0) continue;
        if (hashing_) {
            const Glyph* which = &g;
            Fold(which);
        } else {
            // Must come before the page and position are read below. Uploading while earlier
            // glyphs are still queued is fine, because Place puts new glyphs beside the old ones
            // and not over them.
            atlas.Place(g);
        }
        int slot = SlotFor(nullptr, hashing_ ? 0 : atlas.pages[g.atlasPage].name);
        // Atlas rows hold the glyph's rows top down from atlasY.
        // (While hashing the glyph itself counts, not where the atlas keeps it.)
        const int ax = hashing_ ? 0 : g.atlasX, ay = hashing_ ? 0 : g.atlasY;
        float u0 = ax * inv, u1 = (ax + g.width) * inv;
        float v0 = ay * inv, v1 = (ay + g.height) * inv;
        float x1 = gx + g.width, y1 = gy + g.height;
        std::vector<ClipPoint> points{{{gx, gy}, {u0, v0}}, {{x1, gy}, {u1, v0}}, {{x1, y1}, {u1, v1}}, {{gx, y1}, {u0, v1}}};
        Polygon(points, rgba, slot, clip);
        ++quads_;
    }
}

void UIBatch::SetDepthTest(bool on, float z) {
    // When the test is off and stays off, a different z changes nothing, so the run is not broken.
    if (on == depthTest_ && (!on || z == depth_)) return;
    Flush();
    depthTest_ = on;
    depth_ = z;
}

void UIBatch::Flush() {
    // Slots can be taken by quads that were then clipped away entirely; they are dropped here
    // without a draw.
    if (!target_ || vertices_.empty()) {
        slots_.clear();
        return;
    }
    if (hashing_) {
        Fold(vertices_.data(), vertices_.size() * sizeof(Vertex));
        for (const Slot& sl : slots_) {
            Fold(sl.texture);
            // The version makes a picture whose pixels changed count as different even though the
            // object is the same.
            Fold(sl.texture ? sl.texture->version() : 0);
        }
        Fold(depthTest_);
        vertices_.clear();
        slots_.clear();
        return;
    }
    const int used = static_cast<int>(slots_.size());
    // One program per number of slots in use, told apart by its name.
    const Gpu::Program* prog = Gpu::GetProgram("eng/ui/" + std::to_string(used), kUiVertex,
                                               "#define SLOTS " + std::to_string(used) + "\n" + kUiFragment, {});
    if (!prog) {
        vertices_.clear();
        slots_.clear();
        return;
    }
    if (generation_ != Gpu::generation()) {
        // The names belonged to the old context, so they are forgotten rather than deleted and
        // made anew below.
        vao_ = vbo_ = 0;
        generation_ = Gpu::generation();
    }
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        auto attr = [](GLuint loc, int n, GLenum type, bool norm, size_t off) {
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, n, type, norm ? GL_TRUE : GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(off));
        };
        // The locations match the layout numbers in kUiVertex. Colour bytes are normalised, so 255
        // reaches the shader as 1.0.
        attr(0, 3, GL_FLOAT, false, offsetof(Vertex, x));
        attr(2, 2, GL_FLOAT, false, offsetof(Vertex, u));
        attr(3, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, r));
        attr(6, 1, GL_FLOAT, false, offsetof(Vertex, tex));
    }
    Gpu::BindTarget(*target_);
    // Textures after the target: binding may send changed pixels.
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].texture) {
            Gpu::BindTexture(slots_[i].texture, static_cast<int>(i));
        } else {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
            glBindTexture(GL_TEXTURE_2D, slots_[i].atlas);
        }
    }
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(prog->id);
    glUniform2f(prog->Loc("eng_TargetSize"), static_cast<float>(target_->width()), static_cast<float>(target_->height()));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    // The winding depends on the fill direction and on the axes passed to Quad, so either side
    // must show.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: half-transparent over alpha
    // 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The UI may be hidden by depth already in the target but doesn't add its own, so overlapping
    // quads don't block each other.
    glDepthMask(GL_FALSE);
    if (depthTest_ && target_->hasDepth()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    Gpu::CountDraw();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    vertices_.clear();
    slots_.clear();
}

}  // namespace Engine
