#pragma once
// Rectangles of UI elements in world space, and whether a camera sees them.
#include "engine/Math.h"

namespace Engine {
class Camera;
class RectTransform;
}  // namespace Engine

namespace Project::App {

class RendererExtensions {
public:
    static Engine::Rect GetWorldRect(const Engine::RectTransform* rt);
    static Engine::Rect GetWorldSapceRect(const Engine::RectTransform* rt);
    static bool Contains(const Engine::RectTransform* rt, const Engine::RectTransform* other);
    static bool RectOverlap(const Engine::RectTransform* rt, const Engine::RectTransform* other);
    // Corners on screen. Screen-space canvases already place their elements in
    // screen pixels; world-space ones are projected through the camera.
    static int CountCornersVisibleFrom(const Engine::RectTransform* rt, const Engine::Camera* camera);
    static bool IsFullyVisibleFrom(const Engine::RectTransform* rt, const Engine::Camera* camera) {
        return CountCornersVisibleFrom(rt, camera) == 4;
    }
    static bool IsVisibleFrom(const Engine::RectTransform* rt, const Engine::Camera* camera) {
        return CountCornersVisibleFrom(rt, camera) > 0;
    }
};

}  // namespace Project::App
