#include "core/RTManager.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"

namespace Project::App {

namespace {

// One direction of the box blur from source into dest (same size).
void BoxBlurPass(const Engine::ShaderPassContext& ctx, bool horizontal) {
    if (!ctx.source || !ctx.dest) return;
    const Engine::Texture& src = *ctx.source;
    Engine::RenderTexture& dst = *ctx.dest;
    const int w = std::min(src.width(), dst.width()), h = std::min(src.height(), dst.height());
    const float radius = std::max(0.0f, ctx.material ? ctx.material->GetFloat("_Radius") : 0.0f);
    const int whole = static_cast<int>(std::floor(radius));
    const float fraction = radius - whole;
    const int reach = fraction > 0 ? whole + 1 : whole;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum[4] = {0, 0, 0, 0};
            float total = 0;
            for (int k = -reach; k <= reach; ++k) {
                const float weight = std::abs(k) <= whole ? 1.0f : fraction;
                const Engine::Color32 c = horizontal ? src.PixelAt(x + k, y) : src.PixelAt(x, y + k);
                sum[0] += weight * c.r;
                sum[1] += weight * c.g;
                sum[2] += weight * c.b;
                sum[3] += weight * c.a;
                total += weight;
            }
            auto channel = [&](int i) { return static_cast<uint8_t>(std::lround(sum[i] / total)); };
            dst.pixels()[static_cast<size_t>(y) * dst.width() + x] =
                Engine::Color32{channel(0), channel(1), channel(2), channel(3)};
        }
}

}  // namespace

void RTManager::RegisterBlurShader() {
    if (Engine::Shader::Find(BlurShaderName)->passCount() >= 2) return;
    Engine::Shader::RegisterPass(BlurShaderName, 0, [](const Engine::ShaderPassContext& c) { BoxBlurPass(c, true); });
    Engine::Shader::RegisterPass(BlurShaderName, 1, [](const Engine::ShaderPassContext& c) { BoxBlurPass(c, false); });
}

void RTManager::BuildTemplate(Engine::GameObject& root) {
    RegisterBlurShader();
    auto* manager = root.AddComponent<RTManager>();
    manager->blurMaterial = std::make_shared<Engine::Material>(BlurShaderName);
    manager->blurInterpolation = 1.0f;
    manager->blurIterations = 2;
    // Start-up switches it on once it exists.
    manager->set_enabled(false);
}

void RTManager::OnCreate() {
    if (!blurMaterial) {
        RegisterBlurShader();
        blurMaterial = std::make_shared<Engine::Material>(BlurShaderName);
    }
}

std::shared_ptr<Engine::RenderTexture> RTManager::GetFullScreenTarget() {
    const Engine::Vector2 size{static_cast<float>(Engine::Screen::width()),
                               static_cast<float>(Engine::Screen::height())};
    if (fullscreenRT && screenSize.x == size.x && screenSize.y == size.y) {
        fullscreenRT->DiscardContents();
        return fullscreenRT;
    }
    if (fullscreenRT) fullscreenRT->Release();
    fullscreenRT = std::make_shared<Engine::RenderTexture>(Engine::Screen::width(), Engine::Screen::height(), 0);
    screenSize = size;
    return fullscreenRT;
}

std::shared_ptr<Engine::RenderTexture> RTManager::MakeBlurredScreenShot() {
    auto target = GetFullScreenTarget();
    Engine::Graphics::Blit(&Engine::Graphics::shownFrame(), target.get());
    Blur(target);
    return target;
}

void RTManager::Blur(const std::shared_ptr<Engine::RenderTexture>& renderTarget) {
    if (!renderTarget) return;
    auto temp = Engine::RenderTexture::GetTemporary(renderTarget->width(), renderTarget->height(), 0);
    const int iterations = std::clamp(blurIterations, 1, 16);
    for (int i = 0; i < iterations; ++i) {
        if (blurMaterial) blurMaterial->SetFloat("_Radius", blurInterpolation * (1 + i));
        Engine::Graphics::Blit(renderTarget.get(), temp.get(), blurMaterial.get(), 0);
        renderTarget->DiscardContents();
        Engine::Graphics::Blit(temp.get(), renderTarget.get(), blurMaterial.get(), 1);
        temp->DiscardContents();
    }
    Engine::RenderTexture::ReleaseTemporary(temp);
}

std::shared_ptr<Engine::RenderTexture> RTManager::RenderCameras() {
    auto target = GetFullScreenTarget();
    target->DiscardContents();
    for (Engine::Camera* cam : Engine::Camera::allCameras()) {
        if (cam->targetTexture) continue;
        auto own = cam->targetTexture;
        cam->targetTexture = target;
        cam->Render();
        cam->targetTexture = own;
    }
    return target;
}

std::shared_ptr<Engine::Texture2D> RTManager::MakeScreenShot() {
    auto target = RenderCameras();
    const int w = Engine::Screen::width(), h = Engine::Screen::height();
    auto picture = std::make_shared<Engine::Texture2D>(w, h, Engine::TextureFormat::RGB24);
    target->ReadPixelsInto(*picture, Engine::Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}, 0, 0);
    picture->Apply();
    return picture;
}

void RTManager::MakeBlurredScreenShot(std::shared_ptr<Engine::Texture2D>& picture) {
    const int w = Engine::Screen::width(), h = Engine::Screen::height();
    if (!picture || picture->width() != w || picture->height() != h)
        picture = std::make_shared<Engine::Texture2D>(w, h, Engine::TextureFormat::RGB24);
    auto target = RenderCameras();
    Blur(target);
    target->ReadPixelsInto(*picture, Engine::Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}, 0, 0);
    picture->Apply();
}

void RTManager::ResizeImage(Engine::Texture2D& picture, Engine::Vector2 maxSize) {
    float w = static_cast<float>(picture.width()), h = static_cast<float>(picture.height());
    if (w <= 0 || h <= 0) return;
    if (w > maxSize.x) {
        h *= maxSize.x / w;
        w = maxSize.x;
    }
    if (h > maxSize.y) {
        w *= maxSize.y / h;
        h = maxSize.y;
    }
    const int newW = static_cast<int>(w), newH = static_cast<int>(h);
    if (newW == picture.width() && newH == picture.height()) return;
    // Re-creating the picture alone would blank it: resample what it showed.
    auto scaled = Engine::Texture2D::Scaled(picture, newW, newH);
    picture.Reinitialize(newW, newH);
    picture.pixels() = scaled->pixels();
    picture.Apply();
}

}  // namespace Project::App
