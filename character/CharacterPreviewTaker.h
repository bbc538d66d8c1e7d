#pragma once
// Makes the picture of a saved look: renders the model's preview camera off
// screen at the end of a frame, cuts the centred square, halves it, and hands
// the texture to the caller, who saves it as a PNG when the look is saved.
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Engine {
class Camera;
class Material;
class RenderTexture;
class Texture2D;
}  // namespace Engine

namespace Project::App {

class CharacterPreviewTaker : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> renderCamera;
    std::shared_ptr<Engine::RenderTexture> fullscreenRT;
    Engine::Vector2 screenSize{0, 0};
    std::shared_ptr<Engine::Material> squareMaterial;  // cuts and halves the capture on the GPU

    // The data folder's "/CharacterPreviews/".
    static std::string PathToPreviews();
    // The caller owns the texture it gets.
    void TakeScreenshot(std::function<void(std::shared_ptr<Engine::Texture2D>)> callback);
    // The capture itself, now, for a screen of that size.
    std::shared_ptr<Engine::Texture2D> Capture(int screenWidth, int screenHeight);
    // Writes the picture as a PNG and returns its path; "" (logged) when the
    // file could not be written. A name already taken gets a suffix.
    static std::string SaveScreenshot(const Engine::Texture2D& texture);

protected:
    void Awake() override;

private:
    static Engine::Routine CaptureRoutine(Engine::Ref<CharacterPreviewTaker> self,
                                          std::function<void(std::shared_ptr<Engine::Texture2D>)> callback);
};

}  // namespace Project::App
