/*
 * Ties a button's click to a sound: Awake subscribes to the button on the same object, OnDestroy
 * unsubscribes, and a click plays through the sound service.
 */
#include "core/SoundButton.h"

#include "core/SoundController.h"
#include "engine/GameObject.h"
#include "engine/Random.h"

namespace Project::App {

void SoundButton::Awake() {
    button = GetComponent<Engine::Button>();
    if (!button) {
        Engine::Log::Warning("SoundButton without a button on " + name());
        return;
    }
    // The listener holds a reference it can test, so a click after this component is gone does
    // nothing.
    Engine::Ref<SoundButton> self(this);
    listener_ = button->onClick.Add([self] {
        if (auto* s = self.get()) s->PlaySound();
    });
}

void SoundButton::OnDestroy() {
    if (auto* b = button.get()) b->onClick.Remove(listener_);
}

void SoundButton::PlaySound() {
    // Instance() would create a missing service; asking IsAlive() first keeps a click from doing
    // that.
    if (!SoundController::IsAlive()) return;
    auto* sounds = SoundController::Instance();
    // Without clips of its own a button gives the usual tap.
    if (clips.empty())
        sounds->PlayRandomClip();
    else
        sounds->PlayClip(clips[Engine::Random::Range(0, static_cast<int>(clips.size()))]);
}

}  // namespace Project::App
