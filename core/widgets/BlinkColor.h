#pragma once
// Blinks the opacity of an image and/or a canvas group between two values.
#include "engine/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Project::App {

class BlinkColor : public Engine::Component {
public:
    float BlinkPerSec = 1.0f;
    float alphaStart = 0.0f;  // 0..1
    float alphaEnd = 1.0f;    // 0..1
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    bool rising = true;

protected:
    void Update() override;

private:
    float Step(float alpha, float k);
};

}  // namespace Project::App
