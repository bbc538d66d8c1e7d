#include "engine/render/Graphics.h"
#include "engine/window/FrameModules.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/FramePose.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/GpuInternal.h"
#include "engine/render/UIBatch.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UIRenderer.h"

namespace Engine {

namespace {
struct State {
    std::unique_ptr<RenderTexture> screen;
    bool everyFrame = false;
    int frames = 0;
    int lastDraws = 0;
    uint64_t lastSignature = 0;
    uint64_t screenVersion = 0;  // the screen's version after the last frame drawn
    bool changed = false;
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
    FramePose::Still still;
    const int drawsBefore = Gpu::drawCalls();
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
    S().lastDraws = Gpu::drawCalls() - drawsBefore;
}

int Graphics::drawCallsLastFrame() { return S().lastDraws; }

uint64_t Graphics::FrameSignature() {
    // The frame walked as RenderFrame walks it, with every draw folded into a
    // hash instead of sent to the GPU.
    FramePose::Still still;
    UIBatch& batch = UIBatch::Shared();
    batch.StartHashing();
    const int size[2] = {Screen::width(), Screen::height()};
    batch.Fold(size);
    batch.Fold(Shader::globalsVersion());
    batch.Fold(Shader::HashGlobalTextures(0));
    RenderTexture& target = screen();
    for (Camera* c : Camera::allCameras()) {
        batch.Fold(c);
        c->Render();
    }
    UIRenderer::DrawOverlayCanvases(target);
    GUI::DrawPending(target);
    return batch.StopHashing();
}

bool Graphics::RenderFrameIfChanged() {
    FramePose::Still still;  // the check and the draw see one pose
    if (S().frames > 0 && FramePose::enabled() && FramePose::lastMovedFrame() == Time::frameCount()) {
        // Something on screen moved this frame: the frame changed, no need to
        // walk it twice. The next still frame is compared with no signature.
        RenderFrame();
        S().changed = true;
        S().lastSignature = 0;
        S().screenVersion = screen().version();
        return true;
    }
    uint64_t signature = FrameSignature();
    // Something drawn into the screen since (a blit) counts as a change too.
    S().changed = S().frames == 0 || signature != S().lastSignature || screen().version() != S().screenVersion;
    if (S().changed) {
        RenderFrame();
        S().lastSignature = signature;
        S().screenVersion = screen().version();
    }
    return S().changed;
}

bool Graphics::lastFrameChanged() { return S().changed; }

namespace {

// Draws one full-screen pass into dest with the program; source is _MainTex.
void RunPass(const Gpu::Program& prog, const Texture* source, RenderTexture& dest, const Material* material,
             const Texture* previous) {
    if (!Gpu::BindTarget(dest)) return;
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(prog.id);
    Gpu::ApplyMaterial(prog, material, source, previous);
    Gpu::DrawFullScreenTriangle();
    Gpu::MarkRendered(dest);
}

// The copy program: texel for texel between pictures of one size, bilinear otherwise.
const Gpu::Program* CopyProgram(const Texture& source, const Texture& dest) {
    const bool exact = source.width() == dest.width() && source.height() == dest.height();
    static const std::vector<std::string> kExact{"ENG_EXACT"}, kScaled;
    return Gpu::GetProgram("eng/copy", Gpu::kBlitVertex, BuiltinShaders::kCopyFragment, exact ? kExact : kScaled);
}

// A GPU copy of the target's current contents, for passes that read it while writing it.
std::shared_ptr<RenderTexture> Snapshot(RenderTexture& rt) {
    auto copy = RenderTexture::GetTemporary(rt.width(), rt.height(), 0);
    if (const Gpu::Program* prog = CopyProgram(rt, *copy)) RunPass(*prog, &rt, *copy, nullptr, nullptr);
    return copy;
}

}  // namespace

void Graphics::Blit(const Texture* source, RenderTexture* dest, const Material* material, int pass) {
    if (!dest || dest->width() == 0 || dest->height() == 0) return;
    if (!material || !material->shader || material->shader->passCount() == 0) {
        if (!source || source == dest) return;
        const Gpu::Program* prog = Gpu::Ensure() ? CopyProgram(*source, *dest) : nullptr;
        if (prog) RunPass(*prog, source, *dest, nullptr, nullptr);
        return;
    }
    const Shader& sh = *material->shader;
    auto runPass = [&](int p) {
        if (const ShaderPass* fn = sh.GetPass(p)) {
            // A pass over the CPU copies: read back, run, send again.
            Texture previous(dest->width(), dest->height());
            previous.pixels() = dest->pixels();
            ShaderPassContext ctx{source, dest, material, &previous};
            (*fn)(ctx);
            dest->MarkChanged();
            return;
        }
        const std::string& glsl = sh.GetPassGlsl(p);
        if (glsl.empty() || !Gpu::Ensure()) return;
        const Gpu::Program* prog =
            Gpu::GetProgram("pass|" + sh.name + "|" + std::to_string(p), Gpu::kBlitVertex, glsl, Gpu::KeywordsFor(material));
        if (!prog) return;
        std::shared_ptr<RenderTexture> from, previous;
        // Reading the target while writing it is undefined on a GPU: read a copy.
        if (source == dest) from = Snapshot(*dest);
        bool wantsPrevious = false;
        for (const Gpu::UniformSlot& u : prog->uniforms) wantsPrevious = wantsPrevious || u.name == "_PrevTex";
        if (wantsPrevious) previous = from ? from : Snapshot(*dest);
        RunPass(*prog, from ? from.get() : source, *dest, material, previous.get());
        if (from) RenderTexture::ReleaseTemporary(from);
        if (previous && previous != from) RenderTexture::ReleaseTemporary(previous);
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
        // A material that reads this texture reads a copy of what it held
        // before the update (the texture is its own input when double buffered).
        std::vector<std::string> selfRefs;
        for (const std::string& n : material->GetTexturePropertyNames())
            if (material->GetTexture(n).get() == this) selfRefs.push_back(n);
        if (selfRefs.empty()) {
            Graphics::Blit(nullptr, this, material.get(), 0);
        } else {
            std::shared_ptr<RenderTexture> before = Snapshot(*this);
            Material reading(*material);
            for (const std::string& n : selfRefs) reading.SetTexture(n, before);
            Graphics::Blit(nullptr, this, &reading, 0);
            RenderTexture::ReleaseTemporary(before);
        }
        ++updateCount;
    }
}

void CustomRenderTexture::Release() {
    if (material)
        for (const std::string& n : material->GetTexturePropertyNames())
            if (material->GetTexture(n).get() == this) material->SetTexture(n, nullptr);
    RenderTexture::Release();
}

std::shared_ptr<CustomRenderTexture> CustomRenderTexture::Clone() const {
    auto c = std::make_shared<CustomRenderTexture>(width_, height_);
    c->material = material;
    c->doubleBuffered = doubleBuffered;
    c->name = name + "(Clone)";
    c->pixels() = pixels();
    c->MarkChanged();
    return c;
}

}  // namespace Engine
