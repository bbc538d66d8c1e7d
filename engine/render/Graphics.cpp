#include "engine/render/Graphics.h"
#include "engine/window/FrameModules.h"

#include "engine/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Rasterizer.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UIRenderer.h"

namespace Engine {

namespace {
struct State {
    std::unique_ptr<RenderTexture> screen;
    bool everyFrame = false;
    int frames = 0;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

RenderTexture& Graphics::screen() {
    auto& s = S().screen;
    if (!s || s->width() != Screen::width() || s->height() != Screen::height())
        s = std::make_unique<RenderTexture>(Screen::width(), Screen::height(), 24);
    return *s;
}

void Graphics::SetRenderEveryFrame(bool on) {
    EnsureFrameModules();
    S().everyFrame = on;
}
bool Graphics::renderEveryFrame() { return S().everyFrame; }
int Graphics::framesRendered() { return S().frames; }

void Graphics::RenderFrame() {
    RenderTexture& target = screen();
    auto cameras = Camera::allCameras();
    bool screenCleared = false;
    for (Camera* c : cameras)
        if (!c->targetTexture) {
            screenCleared = true;
            break;
        }
    if (!screenCleared) target.Clear(true, true, Color::Black());
    for (Camera* c : cameras) c->Render();
    UIRenderer::DrawOverlayCanvases(target);
    GUI::DrawPending(target);
    ++S().frames;
}

void Graphics::Blit(const Texture* source, RenderTexture* dest, const Material* material, int pass) {
    if (!dest) return;
    auto copyScaled = [&](const Texture* src) {
        if (!src) return;
        if (src->width() == dest->width() && src->height() == dest->height()) {
            dest->pixels() = src->pixels();
        } else {
            auto scaled = Texture2D::Scaled(*src, dest->width(), dest->height());
            dest->pixels() = scaled->pixels();
        }
        dest->MarkChanged();
    };
    if (!material || !material->shader || material->shader->passCount() == 0) {
        copyScaled(source);
        return;
    }
    const Shader& sh = *material->shader;
    auto runPass = [&](int p) {
        const ShaderPass* fn = sh.GetPass(p);
        if (!fn) return;
        // Passes may read the target itself through a property; give them its
        // previous contents so reads never see half-written pixels.
        Texture previous(dest->width(), dest->height());
        previous.pixels() = dest->pixels();
        ShaderPassContext ctx{source, dest, material, &previous};
        (*fn)(ctx);
        dest->MarkChanged();
    };
    if (pass >= 0) runPass(pass);
    else
        for (int p = 0; p < sh.passCount(); ++p) runPass(p);
}

RenderTexture& Graphics::shownFrame() {
    if (!S().everyFrame || S().frames == 0) RenderFrame();
    return screen();
}

std::shared_ptr<Texture2D> Graphics::CaptureScreenshotAsTexture() {
    return shownFrame().ToTexture2D(TextureFormat::RGB24);
}

bool Graphics::SaveScreenshot(const std::string& file) {
    auto tex = CaptureScreenshotAsTexture();
    if (!tex->SavePNG(file)) {
        Log::Error("Could not write the screenshot " + file);
        return false;
    }
    Log::Info("Screenshot saved to " + file);
    return true;
}

void Graphics::Reset() {
    bool everyFrame = S().everyFrame;
    S() = State{};
    S().everyFrame = everyFrame;
}

void CustomRenderTexture::Update(int count) {
    if (!material) return;
    for (int i = 0; i < count; ++i) {
        Graphics::Blit(nullptr, this, material.get(), 0);
        ++updateCount;
    }
}

std::shared_ptr<CustomRenderTexture> CustomRenderTexture::Clone() const {
    auto c = std::make_shared<CustomRenderTexture>(width_, height_);
    c->material = material;
    c->doubleBuffered = doubleBuffered;
    c->name = name + "(Clone)";
    c->pixels() = pixels_;
    return c;
}

}  // namespace Engine
