#pragma once
// Background music: plays a random clip of the current list, fades it out
// shortly before its end and fades the next one in. Made from "Prefabs/Music".
#include <memory>
#include <vector>

#include "core/Singletons.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace Project::App {

class MusicController : public Core::DontDestroyMonoSingleton<MusicController> {
public:
    Engine::Ref<Engine::AudioSource> source;
    // The source's volume when the service was made: the full music level.
    float maxVolume = 1.0f;
    // Length of each fade, and how long before a clip's end the fade-out starts.
    float fadeTime = 1.0f;
    std::vector<std::shared_ptr<Engine::AudioClip>> menuClips;
    std::vector<std::shared_ptr<Engine::AudioClip>> currentClips;

    void PlayClips(const std::vector<std::shared_ptr<Engine::AudioClip>>& clips);
    void PlayMenuMusic() { PlayClips(menuClips); }

    // "Prefabs/Music": the music source on the mixer's "Music" group, the menu
    // tunes, and the service switched off until start-up turns it on.
    static void BuildTemplate(Engine::GameObject& root);

protected:
    void OnCreate() override;

private:
    static Engine::Routine PlayMusic(Engine::Ref<MusicController> self);
    Engine::Coroutine routine_;
};

}  // namespace Project::App
