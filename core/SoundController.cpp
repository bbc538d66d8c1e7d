/*
 * Plays one-shot effects through one audio source and turns the two volume settings into decibels
 * on the main mixer. BuildTemplate puts the source, the tap clips and the disabled service on one
 * object; Start later makes it persistent, loads the mixer, finds the source and applies the saved
 * volumes. Without a source PlayClip does nothing, and without a mixer a volume is only
 * remembered.
 */
#include "core/SoundController.h"

#include <cmath>

#include "core/PrefsData.h"
#include "engine/Random.h"
#include "engine/Resources.h"

namespace Project::App {

// The negated test also catches NaN, which "level <= 0" would let through. A level of 0.5 gives
// about -6 dB, and 1 gives 0 dB.
float SoundController::LevelToDb(float level) {
    if (!(level > 0.0f)) level = 0.0001f;
    return 20.0f * std::log10(level);
}

Engine::AudioSource* SoundController::AddRoutedSource(Engine::GameObject& root, const std::string& group) {
    auto* s = root.AddComponent<Engine::AudioSource>();
    if (auto m = Engine::Resources::Load<Engine::AudioMixer>(MixerPath)) s->set_outputAudioMixerGroup(m->group(group));
    return s;
}

std::vector<std::shared_ptr<Engine::AudioClip>> SoundController::LoadClips(const std::vector<std::string>& paths) {
    std::vector<std::shared_ptr<Engine::AudioClip>> out;
    for (auto& p : paths) {
        // A path that fails to load is logged and left out, so the result can be shorter than the
        // list but holds no null.
        if (auto clip = Engine::Resources::Load<Engine::AudioClip>(p)) out.push_back(clip);
        else Engine::Log::Error("No sound at " + p);
    }
    return out;
}

void SoundController::BuildTemplate(Engine::GameObject& root) {
    AddRoutedSource(root, "Sound");
    auto* sounds = root.AddComponent<SoundController>();
    sounds->defaultClips = LoadClips({"Sounds/Tap1", "Sounds/Tap2"});
    sounds->set_enabled(false);
}

void SoundController::Start() {
    if (Instance() != this) {
        // A later scene brought its own copy; the first one keeps playing.
        Engine::GameObject::Destroy(gameObject());
        return;
    }
    Engine::GameObject::DontDestroyOnLoad(gameObject()->root());
    mixer = Engine::Resources::Load<Engine::AudioMixer>(MixerPath);
    if (!mixer) Engine::Log::Error(std::string("No audio mixer at ") + MixerPath);
    source = GetComponent<Engine::AudioSource>();
    const SettingsPrefs& settings = PrefsData::Instance()->Settings();
    // Settings count from 0 to 100 and levels from 0 to 1: a saved 80 becomes 0.8, about -1.9 dB.
    SetVolume(settings.Volume / 100.0f);
    SetMusicVolume(settings.MusicVolume / 100.0f);
}

void SoundController::Apply(const char* parameter, float level) {
    if (mixer) mixer->SetFloat(parameter, LevelToDb(level));
}

void SoundController::SetVolume(float level) {
    // Kept even when there is no mixer, so Volume() reports the last level set, which is 0 while
    // muted.
    volume_ = level;
    Apply(SoundVolumeParameter, level);
}

void SoundController::SetMusicVolume(float level) {
    musicVolume_ = level;
    Apply(MusicVolumeParameter, level);
}

void SoundController::PlayRandomClip() {
    if (defaultClips.empty()) return;
    PlayClip(defaultClips[Engine::Random::Range(0, static_cast<int>(defaultClips.size()))]);
}

void SoundController::PlayClip(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (auto* s = source.get()) s->PlayOneShot(clip);
}

void SoundController::Mute(bool mute) {
    if (mute) {
        SetVolume(0);
        SetMusicVolume(0);
        return;
    }
    // Muting leaves the saved settings alone, so they can be read back here. A level that was set
    // but not stored in them is lost by muting and unmuting.
    const SettingsPrefs& settings = PrefsData::Instance()->Settings();
    SetVolume(settings.Volume / 100.0f);
    SetMusicVolume(settings.MusicVolume / 100.0f);
}

}  // namespace Project::App
