/*
 * Controls sound for one component through two ids: an owner, held from constructor to destructor,
 * and the voice of the main clip, where 0 means none. Volume, mute and mixer group are set on the
 * owner; pause and time act on the voice. One-shots play under the owner without their voice being
 * kept, so Stop and Pause do not reach them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"

namespace Engine {

AudioSource::AudioSource() {
    AudioSystem::EnsureStarted();
    owner_ = AudioSystem::CreateOwner();
}

AudioSource::~AudioSource() { AudioSystem::DestroyOwner(owner_); }

void AudioSource::set_clip(std::shared_ptr<AudioClip> c) {
    // Setting the same clip again leaves it playing.
    if (c == clip_) return;
    Stop();
    clip_ = std::move(c);
}

void AudioSource::set_volume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    AudioSystem::SetOwnerVolume(owner_, volume_);
}

void AudioSource::set_loop(bool l) {
    loop_ = l;
    // A running voice changes at once; the stored flag serves the next Play.
    if (voice_) AudioSystem::SetLoop(voice_, l);
}

void AudioSource::set_mute(bool m) {
    mute_ = m;
    AudioSystem::SetOwnerMute(owner_, m);
}

void AudioSource::set_outputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> g) {
    group_ = std::move(g);
    mixer_ = group_ ? group_->mixer() : nullptr;
    AudioSystem::SetOwnerGroup(owner_, group_);
}

bool AudioSource::isPlaying() const {
    return voice_ && AudioSystem::IsActive(voice_) && !AudioSystem::IsPaused(voice_);
}

float AudioSource::time() const { return voice_ ? static_cast<float>(AudioSystem::Time(voice_)) : 0.0f; }

void AudioSource::set_time(float seconds) {
    // Without a voice the value is dropped, not kept for the next Play.
    if (voice_) AudioSystem::SetTime(voice_, seconds);
}

void AudioSource::Play() {
    // The old voice stops first, so a call on a disabled source or without a clip still ends the
    // main clip.
    if (voice_) AudioSystem::Stop(voice_);
    voice_ = 0;
    if (!clip_ || !isActiveAndEnabled()) return;
    voice_ = AudioSystem::Play(owner_, clip_, loop_, false);
}

void AudioSource::Stop() {
    if (voice_) AudioSystem::Stop(voice_);
    voice_ = 0;
}

void AudioSource::Pause() {
    if (voice_) AudioSystem::SetPaused(voice_, true);
}

void AudioSource::UnPause() {
    if (voice_) AudioSystem::SetPaused(voice_, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    if (!c || !isActiveAndEnabled()) return;
    AudioSystem::Play(owner_, std::move(c), false, true, std::max(0.0f, volumeScale));
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

// Clearing the voice makes isPlaying false and a later UnPause do nothing.
void AudioSource::OnDisable() { AudioSystem::StopOwner(owner_); voice_ = 0; }

void AudioSource::OnDestroy() { AudioSystem::StopOwner(owner_); voice_ = 0; }

}  // namespace Engine
