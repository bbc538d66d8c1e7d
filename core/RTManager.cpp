/*
 * Takes full-screen pictures, either from the frame already shown or by drawing the cameras again,
 * and blurs them on the GPU with a box blur split into a horizontal and a vertical pass. Each
 * capture goes through one shared render target, so a picture returned as that target is
 * overwritten by the next capture, while the texture versions copy the pixels out. The blur shader
 * has to be registered before a material is made from it.
 */
#include "core/RTManager.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"

namespace Project::App {

namespace {

// One direction of the box blur from _MainTex into the target (same size):
// "_Radius" pixels on either side, the outermost pair weighed by the
// radius's fraction, edges repeating their last pixel.
const char* const kBlurPass = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform float _Radius;
out vec4 fragColor;
void main() {
    ivec2 size = textureSize(_MainTex, 0);
    ivec2 p = ivec2(gl_FragCoord.xy);
    float radius = clamp(_Radius, 0.0, 64.0);
    int whole = int(floor(radius));
    float fraction = radius - float(whole);
    int reach = fraction > 0.0 ? whole + 1 : whole;
    vec4 sum = vec4(0.0);
    float total = 0.0;
#ifdef BLUR_REACH
    // The reach is fixed per variant, so the loop unrolls: a software GPU
    // pays for every turn of a loop whose length it learns only per pixel.
    for (int k = -BLUR_REACH; k <= BLUR_REACH; ++k) {
#else
    for (int k = -reach; k <= reach; ++k) {
#endif
        float weight = abs(k) <= whole ? 1.0 : fraction;
        ivec2 q = clamp(p + STEP * k, ivec2(0), size - 1);
        sum += weight * texelFetch(_MainTex, q, 0);
        total += weight;
    }
    fragColor = sum / total;
}
)";


}  // namespace

void RTManager::RegisterBlurShader() {
    // A repeated call finds both passes and leaves, so each place that makes the material can call
    // this first.
    if (Engine::Shader::Find(BlurShaderName)->passCount() >= 2) return;
    // STEP is defined ahead of the shared body, which multiplies it by the sample's offset; pass 0
    // walks along x and pass 1 along y.
    Engine::Shader::RegisterPass(BlurShaderName, 0, std::string("#define STEP ivec2(1, 0)\n") + kBlurPass);
    Engine::Shader::RegisterPass(BlurShaderName, 1, std::string("#define STEP ivec2(0, 1)\n") + kBlurPass);
}

void RTManager::SetBlurRadius(Engine::Material& material, float radius) {
    material.SetFloat("_Radius", radius);
    // The pixels the shader reaches on either side, worked out as it does.
    const float r = std::clamp(radius, 0.0f, 64.0f);
    const int whole = static_cast<int>(std::floor(r));
    // A radius of 2.5 gives whole 2 and reach 3: five pixels of weight 1 and two of weight 0.5, a
    // total of 6. BLUR_REACH has to match this, since a smaller one cuts the outer pixels off and
    // a larger one adds pixels that the shader would weigh by the fraction.
    const int reach = r - static_cast<float>(whole) > 0.0f ? whole + 1 : whole;
    material.SetNumberKeyword("BLUR_REACH", reach);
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
        // The caller gets the same object with its old contents given up, so it has to draw the
        // whole target.
        fullscreenRT->DiscardContents();
        return fullscreenRT;
    }
    // Anyone still holding the earlier pointer keeps the released target, so it has to be fetched
    // again after a size change.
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
        // The radius grows each round: with blurInterpolation 1 and two iterations it is 1, then
        // 2.
        if (blurMaterial) SetBlurRadius(*blurMaterial, blurInterpolation * (1 + i));
        Engine::Graphics::Blit(renderTarget.get(), temp.get(), blurMaterial.get(), 0);
        renderTarget->DiscardContents();
        // The second pass writes back into the caller's target, so the result is there after each
        // round and temp holds just the in-between picture.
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
        // Giving the camera its empty target back matters twice: it draws to the screen again, and
        // the check above would skip it on the next capture if the shared target stayed set.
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
    // A picture of the right size is refilled in place; otherwise the caller's pointer is replaced
    // and other holders keep the old picture.
    if (!picture || picture->width() != w || picture->height() != h)
        picture = std::make_shared<Engine::Texture2D>(w, h, Engine::TextureFormat::RGB24);
    auto target = RenderCameras();
    Blur(target);
    target->ReadPixelsInto(*picture, Engine::Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}, 0, 0);
    picture->Apply();
}

// Shrinks but does not enlarge, and keeps the proportions: 2000 x 1000 into 800 x 300 becomes 800
// x 400 by the width, then 600 x 300 by the height.
void RTManager::ResizeImage(Engine::Texture2D& picture, Engine::Vector2 maxSize) {
    float w = static_cast<float>(picture.width()), h = static_cast<float>(picture.height());
    if (w <= 0 || h <= 0) return;
    if (w > maxSize.x) {
        // The factor needs the old width, so h is scaled before w is overwritten.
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
