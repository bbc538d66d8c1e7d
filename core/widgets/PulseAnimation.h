#pragma once
// An attention pulse of a UI image: colour and scale loop out and back.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace Project::App {

class PulseAnimation : public Engine::Component {
public:
    Engine::Color targetColor = Engine::Color::White();
    float maxSize = 1.1f;
    float colorChangeTime = 0.2f;
    float scaleChangeTime = 0.5f;
    Engine::Ref<Engine::Image> image;
    // Paused while the pulse runs (they would fight over the same values).
    std::vector<Engine::Ref<Engine::Component>> animators;

    void PlayAnimation();
    void StopAnimation();
    bool IsPlaying() const;

protected:
    void Awake() override;

private:
    Engine::Color defaultColor_ = Engine::Color::White();
    Engine::Vector3 defaultScale_{1, 1, 1};
    Engine::Vector3 targetScale_{1, 1, 1};
    Engine::TweenPtr colorLoop_;
    Engine::TweenPtr scaleLoop_;
};

}  // namespace Project::App
