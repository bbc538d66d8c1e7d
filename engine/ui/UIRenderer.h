#pragma once
// Walks canvases in hierarchy order to draw them and to hit-test points
// against exactly what was drawn.
#include <vector>

#include "engine/render/UIBatch.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

class Camera;
class Canvas;

class UIRenderer {
public:
    static void DrawOverlayCanvases(RenderTexture& target);
    static void DrawCanvasesForCamera(Camera* camera, RenderTexture& target, const PixelRect& view);
    static void DrawCanvas(Canvas& canvas, RenderTexture& target);
    // Hits on canvases that reach the screen, topmost first.
    static std::vector<RaycastResult> RaycastScreen(Vector2 screenPoint);
};

}  // namespace Engine
