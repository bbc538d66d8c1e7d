#pragma once
// The frame: cameras, then screen-space canvases, into the screen's render
// target, which the window shows. Also blits through shader passes and screenshots.
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace Engine {

class Graphics {
public:
    // The screen's picture, the size of the screen.
    static RenderTexture& screen();
    // The picture as shown now: the last frame drawn, or, when frames are not
    // drawn every frame (headless), one drawn now.
    static RenderTexture& shownFrame();
    // Renders one frame now: cameras by depth, then overlay canvases.
    static void RenderFrame();
    // Renders the frame unless it would come out as the last one did (the
    // window's frames: an idle menu costs no drawing). True when it drew.
    static bool RenderFrameIfChanged();
    static bool lastFrameChanged();
    // A hash of everything the frame would draw (cameras, meshes with their
    // materials and pictures' versions, canvases' quads and glyphs).
    static uint64_t FrameSignature();
    // Whether the frame's render stage draws (the window turns it on; headless
    // runs draw only when asked, e.g. for a screenshot).
    static void SetRenderEveryFrame(bool on);
    static bool renderEveryFrame();
    static int framesRendered();
    // GL draw calls the last RenderFrame made.
    static int drawCallsLastFrame();

    // Copies source into dest through the material's pass (all passes in
    // order for -1); without a material or pass, a scaled copy.
    static void Blit(const Texture* source, RenderTexture* dest, const Material* material = nullptr, int pass = -1);
    static void Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& dest,
                     const Material* material = nullptr, int pass = -1) {
        Blit(source.get(), dest.get(), material, pass);
    }

    // A copy of shownFrame() as a 24-bit picture.
    static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
    static bool SaveScreenshot(const std::string& file);

    static void Reset();
};

// A render texture whose contents a material's shader writes on request.
class CustomRenderTexture : public RenderTexture {
public:
    CustomRenderTexture(int width, int height) : RenderTexture(width, height, 0) {}
    std::shared_ptr<Material> material;
    bool doubleBuffered = false;
    int updateCount = 0;  // how many updates ran
    // Runs the material's first pass count times into this texture.
    void Update(int count = 1);
    void Initialize() { DiscardContents(); }
    std::shared_ptr<CustomRenderTexture> Clone() const;
};

}  // namespace Engine
