#pragma once
// A blurred picture of the screen behind an overlay, captured when shown.
#include <memory>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace Project::App {

class BlurredBackground : public Engine::Component {
public:
    Engine::Ref<Engine::RawImage> image;
    bool autoActivate = true;
    std::shared_ptr<Engine::RenderTexture> background;

    void ShowBackground();
    void HideBackground();
    // Hides the image and puts it back beneath this object.
    void DiscardBackground();

protected:
    void Awake() override { HideBackground(); }
    void OnEnable() override;

private:
    static Engine::Routine Capture(Engine::Ref<BlurredBackground> self);
};

}  // namespace Project::App
