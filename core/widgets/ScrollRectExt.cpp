/*
 * Scrolls to a child after forcing a layout pass; a null argument does nothing.
 */
#include "core/widgets/ScrollRectExt.h"

#include "engine/ui/Canvas.h"

namespace Project::App {

void ScrollRectExt::SnapTo(Engine::ScrollRect* scroller, Engine::RectTransform* child) {
    if (!scroller || !child) return;
    Engine::Canvas::ForceUpdateCanvases();
    scroller->SnapTo(child);
}

}  // namespace Project::App
