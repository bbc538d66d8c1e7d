/*
 * Queues text labels in a static list and paints them in one batch when DrawPending is called.
 * Drawing leaves the list alone; only EndFrame empties it, so it must run once per frame or labels
 * pile up.
 */
#include "engine/ui/GUI.h"

#include <cmath>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/UIBatch.h"
#include "engine/window/FrameModules.h"

namespace Engine {

namespace {
struct Pending {
    Rect rect;
    std::string text;
    Color color;
    int size;
};
std::vector<Pending>& Labels() {
    static std::vector<Pending> labels;
    return labels;
}
}  // namespace

void GUI::Label(Rect rect, const std::string& text, Color color, int fontSize) {
    EnsureFrameModules();
    Labels().push_back({rect, text, color, fontSize});
}

int GUI::pendingCount() { return static_cast<int>(Labels().size()); }

void GUI::DrawPending(RenderTexture& target) {
    Font* f = Font::Default().get();
    // Without a default font nothing is drawn, but the labels stay queued.
    if (!f || Labels().empty()) return;
    UIBatch& batch = UIBatch::Shared();
    if (!batch.Begin(target)) return;
    for (const Pending& p : Labels()) {
        TextLayoutSettings st;
        st.fontSize = std::max(1, p.size);
        st.wrap = true;
        st.box = {p.rect.width, p.rect.height};
        TextLayout layout = f->Layout(p.text, st);
        // Left and top round down, right and bottom up: x 10.5 with width 20 clips to 10..31,
        // keeping partly covered pixels.
        PixelRect clip{static_cast<int>(p.rect.x), static_cast<int>(p.rect.y),
                       static_cast<int>(std::ceil(p.rect.x + p.rect.width)), static_cast<int>(std::ceil(p.rect.y + p.rect.height))};
        batch.Text(layout, p.rect.x, p.rect.y, p.color, clip.Intersect(PixelRect::Of(target)));
    }
    batch.End();
}

void GUI::EndFrame() { Labels().clear(); }

}  // namespace Engine
