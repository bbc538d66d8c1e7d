/*
 * Measures UI elements as axis-aligned rectangles in world space, compares two of them, and counts
 * how many corners land on the screen. The comparisons turn each rectangle into its edges first. A
 * null element gives a default rectangle or a count of zero.
 */
#include "core/RendererExtensions.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Project::App {

namespace {

struct Box {
    float xMin, yMin, xMax, yMax;
};

Box BoxOf(const Engine::Rect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

}  // namespace

// Takes the position from corner 0 and the size from the local rect times the world scale, so 100
// x 50 at scale 2 gives 200 x 100 whatever the rotation.
Engine::Rect RendererExtensions::GetWorldRect(const Engine::RectTransform* rt) {
    if (!rt) return {};
    Engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    const Engine::Vector3 scale = rt->transform().lossyScale();
    const Engine::Rect local = rt->rect();
    return {corners[0].x, corners[0].y, local.width * scale.x, local.height * scale.y};
}

// Encloses all four corners instead, so a rotated element gets a larger rectangle: a square of
// side 10 turned by 45 degrees measures about 14.1 each way.
Engine::Rect RendererExtensions::GetWorldSapceRect(const Engine::RectTransform* rt) {
    if (!rt) return {};
    Engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (auto& c : corners) {
        xMin = std::min(xMin, c.x);
        xMax = std::max(xMax, c.x);
        yMin = std::min(yMin, c.y);
        yMax = std::max(yMax, c.y);
    }
    return {xMin, yMin, xMax - xMin, yMax - yMin};
}

bool RendererExtensions::Contains(const Engine::RectTransform* rt, const Engine::RectTransform* other) {
    Box a = BoxOf(GetWorldRect(rt)), b = BoxOf(GetWorldRect(other));
    return a.xMin <= b.xMin && a.yMin <= b.yMin && a.xMax >= b.xMax && a.yMax >= b.yMax;
}

// The comparisons are strict, so rectangles that just share an edge, such as x 0..10 and 10..20,
// do not overlap, while Contains accepts shared edges.
bool RendererExtensions::RectOverlap(const Engine::RectTransform* rt, const Engine::RectTransform* other) {
    Box a = BoxOf(GetWorldRect(rt)), b = BoxOf(GetWorldRect(other));
    return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

int RendererExtensions::CountCornersVisibleFrom(const Engine::RectTransform* rt, const Engine::Camera* camera) {
    if (!rt) return 0;
    Engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    Engine::Canvas* canvas = rt->canvas();
    const bool worldSpace = canvas && canvas->rootCanvas()->renderMode == Engine::RenderMode::WorldSpace;
    const float w = static_cast<float>(Engine::Screen::width()), h = static_cast<float>(Engine::Screen::height());
    int visible = 0;
    for (auto& c : corners) {
        Engine::Vector3 p = (worldSpace && camera) ? camera->WorldToScreenPoint(c) : c;
        // Points exactly on the screen's border count as visible.
        if (p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h) ++visible;
    }
    return visible;
}

}  // namespace Project::App
