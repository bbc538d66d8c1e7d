#pragma once
// Flat drawing for canvases, labels and world texts: quads collected in
// drawing order and sent in as few draws as possible. A run of quads shares
// one draw while it uses at most eight textures (glyphs come from an atlas);
// quads are cut to their clipping rectangle as they are added, so masks never split a run.
// Coordinates are target pixels with y down (row 0 at the top).
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace Engine {

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect Intersect(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    static PixelRect Of(const Texture& t) { return {0, 0, t.width(), t.height()}; }
};

// Which part of a quad is drawn, for filled images.
struct QuadFill {
    enum class Method { None, Horizontal, Vertical, Radial90, Radial180, Radial360 } method = Method::None;
    float amount = 1.0f;
    // Radial360: the side the sweep starts at, 0 bottom, 1 right, 2 top, 3 left.
    // Radial180: the side it turns about, 0 bottom, 1 left, 2 top, 3 right.
    // Radial90: the corner it turns about, 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
    // Linear: 0 starts at the left/bottom.
    int origin = 0;
    bool clockwise = true;
    // Instead of a fill: an outline in quad space (s right, t down) that is
    // star-shaped about its first point, which the triangles fan out from.
    const std::vector<Vector2>* shape = nullptr;
};

class UIBatch {
public:
    // The batch every drawing code shares.
    static UIBatch& Shared();

    // Starts drawing into the target (its framebuffer bound); false without a GPU.
    bool Begin(RenderTexture& target);
    // Sends what is collected and marks the target drawn.
    void End();
    bool active() const { return target_ != nullptr; }
    RenderTexture* target() const { return target_; }

    // The quad is origin + s*eu + t*ev for s, t in 0..1: origin is its
    // top-left corner, eu runs to the top-right one, ev to the bottom-left one.
    // uv is the texture region (v from the bottom); a null texture fills.
    void Quad(Vector2 origin, Vector2 eu, Vector2 ev, const Texture* texture, Rect uv, Color tint,
              const PixelRect& clip, const QuadFill* fill = nullptr);
    void Fill(Vector2 origin, Vector2 eu, Vector2 ev, Color color, const PixelRect& clip,
              const QuadFill* fill = nullptr) {
        Quad(origin, eu, ev, nullptr, Rect(0, 0, 1, 1), color, clip, fill);
    }
    // Laid-out text with its box's top-left corner at (x, y), glyphs on whole pixels.
    void Text(const TextLayout& layout, float x, float y, Color color, const PixelRect& clip);
    // Later quads are hidden where the depth buffer holds something nearer
    // than z (depth in 0..1), as world texts are; off again with false.
    void SetDepthTest(bool on, float z = 0);

    // Quads and draws since Begin, for tests and benchmarks.
    int quadCount() const { return quads_; }

    // While hashing, nothing reaches the GPU: what would be drawn (and what
    // cameras fold in with Fold) only goes into a hash, so that a frame
    // identical to the last one need not be drawn again.
    void StartHashing();
    uint64_t StopHashing();
    bool hashing() const { return hashing_; }
    void Fold(const void* data, size_t bytes);
    template <class T>
    void Fold(const T& v) {
        Fold(&v, sizeof v);
    }

private:
    struct Vertex {
        float x, y, z;
        float u, v;
        uint8_t r, g, b, a;
        float tex;
    };
    struct ClipPoint {
        Vector2 p, uv;
    };
    struct Slot {
        const Texture* texture;
        unsigned atlas;  // a glyph page's GL name when texture is null
    };
    int SlotFor(const Texture* texture, unsigned atlas);
    void Push(Vector2 p, Vector2 uv, const uint8_t* rgba, int slot);
    void Polygon(std::vector<ClipPoint>& poly, const uint8_t* rgba, int slot, const PixelRect& clip);
    void Flush();

    RenderTexture* target_ = nullptr;
    std::vector<Vertex> vertices_;
    std::vector<Slot> slots_;
    bool depthTest_ = false;
    float depth_ = 0;
    int quads_ = 0;
    uint64_t generation_ = 0;
    unsigned vao_ = 0, vbo_ = 0;
    bool hashing_ = false;
    uint64_t hash_ = 0;
};

}  // namespace Engine
