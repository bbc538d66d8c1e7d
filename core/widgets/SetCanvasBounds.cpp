/*
 * Checks the safe area and canvas size each frame and, when either changed, rewrites the panel's
 * anchors as fractions of the screen.
 */
#include "core/widgets/SetCanvasBounds.h"

#include "engine/input/Screen.h"

namespace Project::App {

void SetCanvasBounds::Update() {
    const Engine::Rect area = Engine::Screen::safeArea();
    const Engine::Vector2 canvasSize = canvasRectTransform ? canvasRectTransform->size() : Engine::Vector2{};
    if (applied_ && area.x == lastSafeArea_.x && area.y == lastSafeArea_.y && area.width == lastSafeArea_.width &&
        area.height == lastSafeArea_.height && canvasSize.x == lastCanvasSize_.x && canvasSize.y == lastCanvasSize_.y)
        return;
    const float screenW = static_cast<float>(Engine::Screen::width());
    const float screenH = static_cast<float>(Engine::Screen::height());
    float yMin = area.y, yMax = area.y + area.height;
    if (yMax < screenH && canvasSize.y > 0) {
        // Turns canvas units into pixels: a 2400 pixel screen on a canvas 1200 high gives 94 *
        // 2400 / 1200 = 188.
        const float outset = kOutset * screenH / canvasSize.y;
        yMin -= outset;
        yMax += outset;
    }
    if (Engine::RectTransform* p = panel.get()) {
        // The outset may push anchors past 0..1: yMin 0 becomes -188 / 2400, about -0.08.
        p->anchorMin = {area.x / screenW, yMin / screenH};
        p->anchorMax = {(area.x + area.width) / screenW, yMax / screenH};
    }
    lastSafeArea_ = area;
    lastCanvasSize_ = canvasSize;
    applied_ = true;
}

}  // namespace Project::App
