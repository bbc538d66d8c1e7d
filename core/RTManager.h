#pragma once
// Full-screen captures for blurred backdrops. Made from "Prefabs/RTManager",
// which carries the blur material.
#include <memory>

#include "core/Singletons.h"
#include "engine/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace Project::App {

class RTManager : public Core::DontDestroyMonoSingleton<RTManager> {
public:
    // The two-pass blur: pass 0 across, pass 1 down, each a box of "_Radius" pixels
    // on either side (a fractional radius weighs the outermost pixels by its fraction).
    static constexpr const char* BlurShaderName = "Hidden/LumoraBlur";
    static void RegisterBlurShader();
    // Sets "_Radius" on a blur material together with the shader variant
    // made for that reach (much quicker than the general one, same result).
    static void SetBlurRadius(Engine::Material& material, float radius);

    float blurInterpolation = 1.0f;  // 0..1, radius step
    int blurIterations = 1;          // 1..16
    std::shared_ptr<Engine::Material> blurMaterial;

    // The shared full-screen target, re-made only when the screen size changed.
    std::shared_ptr<Engine::RenderTexture> GetFullScreenTarget();
    // The screen as shown, blurred; always the same target.
    std::shared_ptr<Engine::RenderTexture> MakeBlurredScreenShot();
    void Blur(const std::shared_ptr<Engine::RenderTexture>& renderTarget);
    // Every camera without a target of its own, drawn into the full-screen target.
    std::shared_ptr<Engine::RenderTexture> RenderCameras();
    std::shared_ptr<Engine::Texture2D> MakeScreenShot();
    void MakeBlurredScreenShot(std::shared_ptr<Engine::Texture2D>& picture);

    // Scales the picture down to fit maxSize (width first, then height), resampling its pixels.
    static void ResizeImage(Engine::Texture2D& picture, Engine::Vector2 maxSize);

    Engine::Vector2 screenSize{0, 0};
    const std::shared_ptr<Engine::RenderTexture>& fullscreenTarget() const { return fullscreenRT; }

    static void BuildTemplate(Engine::GameObject& root);

protected:
    void OnCreate() override;

private:
    std::shared_ptr<Engine::RenderTexture> fullscreenRT;
};

}  // namespace Project::App
