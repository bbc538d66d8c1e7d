/*
 * Holds the hint's settings and the one sequence that lives while the component is enabled.
 */
#pragma once
// The swipe hint: a hand slides, fades out, waits, and starts again.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"

namespace Project::App {

class TutorialSwipeHand : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> _root;
    // Local position; each round begins at zero.
    Engine::Vector3 _shiftEndPosition{-3, 0, 0};
    float _moveDuration = 1.0f;
    float _fadeDuration = 1.0f;
    // The pause after the fade, before the next round.
    float _interval = 1.0f;

    bool IsRunning() const { return sequence_ && sequence_->IsActive(); }

protected:
    // Fetched here because OnEnable, which runs after Awake, builds the fade from it.
    void Awake() override { group_ = GetComponent<Engine::CanvasGroup>(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::CanvasGroup> group_;
    Engine::TweenPtr sequence_;
};

}  // namespace Project::App
