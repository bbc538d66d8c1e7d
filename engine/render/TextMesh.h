#pragma once
// Text placed in the 3D world (name labels over models), drawn facing the camera.
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

namespace Engine {

class Camera;
class UIBatch;
struct PixelRect;

enum class TextAlignment { Left, Center, Right };

class TextMesh : public Renderer {
public:
    std::string text;
    std::shared_ptr<Font> font;  // the packed default when empty
    int fontSize = 0;            // 0: the font's usual size (13)
    float characterSize = 1.0f;  // world units per 10 font pixels
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color = Color::White();

    // Height of one em in world units.
    float emSize() const { return characterSize * static_cast<float>(fontSize > 0 ? fontSize : 13) / 10.0f; }
    Bounds bounds() const override;

    // Called by the camera: projects the anchor point and draws the glyphs
    // upright, hidden where something nearer than the anchor was drawn.
    void Draw(const Camera& camera, UIBatch& batch, const PixelRect& view) const;
};

}  // namespace Engine
