#include "engine/render/TextMesh.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuInternal.h"
#include "engine/render/UIBatch.h"

namespace Engine {

Bounds TextMesh::bounds() const { return Bounds(transform().position(), Vector3{emSize(), emSize(), 0}); }

void TextMesh::Draw(const Camera& cam, UIBatch& batch, const PixelRect& view) const {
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
    int th = batch.target()->height();
    float sx = sp.x, sy = static_cast<float>(th) - sp.y;  // pixels, y down
    Vector3 v = cam.worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 c = cam.projectionMatrix() * Vector4{v.x, v.y, v.z, 1};
    float z = c.w != 0 ? c.z / c.w * 0.5f + 0.5f : 0;
    // Hidden whole when something nearer covers the anchor; else glyphs are
    // still hidden where something nearer than the anchor covers them.
    if (!batch.hashing() && z > Gpu::ReadDepth(*batch.target(), static_cast<int>(sx), static_cast<int>(sp.y)) + 1e-4f) return;
    batch.SetDepthTest(true, std::max(0.0f, z - 1e-4f));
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
    batch.Text(layout, ox, oy, color, view);
}

}  // namespace Engine
