#pragma once
// Sound effects through one shared source, and the two volume settings,
// applied to the main mixer in decibels. Made from "Prefabs/Sounds".
#include <memory>
#include <string>
#include <vector>

#include "core/Singletons.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

namespace Project::App {

class SoundController : public Core::DontDestroyMonoSingleton<SoundController> {
public:
    static constexpr const char* MixerPath = "Sounds/MainMixer";
    static constexpr const char* SoundVolumeParameter = "SoundVolume";
    static constexpr const char* MusicVolumeParameter = "MusicVolume";

    Engine::Ref<Engine::AudioSource> source;
    std::vector<std::shared_ptr<Engine::AudioClip>> defaultClips;
    std::shared_ptr<Engine::AudioMixer> mixer;

    float Volume() const { return volume_; }
    void SetVolume(float level);
    float MusicVolume() const { return musicVolume_; }
    void SetMusicVolume(float level);

    // Tap feedback: one of the default clips at random.
    void PlayRandomClip();
    void PlayClip(const std::shared_ptr<Engine::AudioClip>& clip);
    // True silences both groups; false restores the saved levels.
    void Mute(bool mute);

    // 20 log10(level), with a level of 0 (or less) counting as 0.0001, so -80 dB.
    static float LevelToDb(float level);

    // "Prefabs/Sounds": the effect source on the mixer's "Sound" group, the tap
    // clips, and the service switched off until start-up turns it on.
    static void BuildTemplate(Engine::GameObject& root);
    // A source on this object routed to the main mixer's group of that name.
    static Engine::AudioSource* AddRoutedSource(Engine::GameObject& root, const std::string& group);
    static std::vector<std::shared_ptr<Engine::AudioClip>> LoadClips(const std::vector<std::string>& paths);

protected:
    void Start() override;

private:
    void Apply(const char* parameter, float level);
    float volume_ = 1.0f;
    float musicVolume_ = 1.0f;
};

}  // namespace Project::App
