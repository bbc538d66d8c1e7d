#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Project::App {

class ScrollRectExt {
public:
    // Lays the canvases out first, so the child's place is current.
    static void SnapTo(Engine::ScrollRect* scroller, Engine::RectTransform* child);
};

}  // namespace Project::App
