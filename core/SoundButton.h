#pragma once
// A click sound for the UI button on the same object.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Selectable.h"

namespace Project::App {

class SoundButton : public Engine::Component {
public:
    std::vector<std::shared_ptr<Engine::AudioClip>> clips;
    Engine::Ref<Engine::Button> button;

    // One of the clips at random (the sound service's tap clips when there
    // are none), through the sound service.
    void PlaySound();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int listener_ = 0;
};

}  // namespace Project::App
