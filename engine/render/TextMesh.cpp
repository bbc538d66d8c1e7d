#include "engine/render/TextMesh.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Rasterizer.h"

namespace Engine {

Bounds TextMesh::bounds() const { return Bounds(transform().position(), Vector3{emSize(), emSize(), 0}); }

void TextMesh::Draw(const Camera& cam, RenderTexture& target, const PixelRect& view) const {
    if (text.empty() || color.a <= 0) return;
    Font* f = font ? font.get() : Font::Default().get();
    if (!f) return;
    Vector3 world = transform().position();
    Vector3 sp = cam.WorldToScreenPoint(world);
    if (sp.z <= cam.nearClipPlane || sp.z >= cam.farClipPlane) return;
    // Pixels per world unit at the text's depth, from a point one unit above it on screen.
    Vector3 up = cam.WorldToScreenPoint(world + cam.transform().up());
    float ppu = std::sqrt((up.x - sp.x) * (up.x - sp.x) + (up.y - sp.y) * (up.y - sp.y));
    float scale = std::fabs(transform().lossyScale().y);
    int px = static_cast<int>(std::lround(emSize() * ppu * scale));
    if (px < 2) return;
    int th = target.height();
    float sx = sp.x, sy = static_cast<float>(th) - sp.y;  // pixels, y down
    // Hidden behind what is nearer at the anchor.
    if (target.hasDepth()) {
        int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
        if (ix >= 0 && iy >= 0 && ix < target.width() && iy < th) {
            Vector3 v = cam.worldToCameraMatrix().MultiplyPoint3x4(world);
            Vector4 c = cam.projectionMatrix() * Vector4{v.x, v.y, v.z, 1};
            float z = c.w != 0 ? c.z / c.w * 0.5f + 0.5f : 0;
            if (z > target.depthBuffer()[static_cast<size_t>(iy) * target.width() + ix] + 1e-4f) return;
        }
    }
    TextLayoutSettings st;
    st.fontSize = px;
    st.lineSpacing = lineSpacing;
    st.wrap = false;
    TextLayout probe = f->Layout(text, st);
    st.box = {probe.width, probe.height};
    st.alignment = alignment == TextAlignment::Left ? TextAnchor::UpperLeft
                   : alignment == TextAlignment::Center ? TextAnchor::UpperCenter
                                                        : TextAnchor::UpperRight;
    TextLayout layout = f->Layout(text, st);
    int a = static_cast<int>(anchor);
    float ox = sx - layout.width * ((a % 3) * 0.5f);
    float oy = sy - layout.height * ((a / 3) * 0.5f);
    Color32 col = Raster::ToColor32(color);
    for (const PlacedGlyph& g : layout.glyphs)
        Raster::Mask(target, view, static_cast<int>(std::lround(ox + g.x)), static_cast<int>(std::lround(oy + g.y)),
                     g.glyph->mask.data(), g.glyph->width, g.glyph->height, g.glyph->width, col);
}

}  // namespace Engine
