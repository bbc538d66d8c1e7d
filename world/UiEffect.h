#pragma once
// A short burst on a UI element (a glow that swells and fades): the effect
// the wallet and the rewards play when something is gained.
#include "engine/Component.h"
#include "engine/tween/Tween.h"

namespace Project::App {

class UiEffect : public Engine::Component {
public:
    float duration = 0.5f;
    // How often it was played (the views' tests read it).
    int PlayCount() const { return playCount_; }
    void Play();

protected:
    void OnDisable() override;

private:
    Engine::TweenPtr tween_;
    int playCount_ = 0;
};

}  // namespace Project::App
