#pragma once
// Immediate labels for debug overlays: asked for each frame, drawn over
// everything else in that frame's picture, then forgotten.
#include <string>

#include "engine/Math.h"

namespace Engine {

class RenderTexture;

class GUI {
public:
    // Screen rectangle in pixels from the top-left corner, as overlays lay themselves out.
    static void Label(Rect rect, const std::string& text, Color color = Color::White(), int fontSize = 14);
    static int pendingCount();

    // The renderer draws the frame's labels; the end of the frame clears them.
    static void DrawPending(RenderTexture& target);
    static void EndFrame();
};

}  // namespace Engine
