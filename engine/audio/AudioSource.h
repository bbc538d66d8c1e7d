#pragma once
// Plays clips on its object: one main clip (volume, loop, time, state) plus
// any number of one-shots, routed through an optional mixer group.
#include <memory>

#include "engine/Component.h"

namespace Engine {

class AudioClip;
class AudioMixer;
class AudioMixerGroup;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A new clip stops what was playing.
    void set_clip(std::shared_ptr<AudioClip> c);
    float volume() const { return volume_; }
    void set_volume(float v);
    bool loop() const { return loop_; }
    void set_loop(bool l);
    bool mute() const { return mute_; }
    void set_mute(bool m);
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
    void set_outputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> g);
    // Starts the clip when the source is enabled.
    bool playOnAwake = false;

    // The main clip is playing (not paused, not at its end).
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;
    void set_time(float seconds);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays the clip once alongside the main clip; Stop does not end one-shots.
    void PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1.0f);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int owner_ = 0;
    int voice_ = 0;
    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<AudioMixerGroup> group_;
    std::shared_ptr<AudioMixer> mixer_;  // keeps the routed-to mixer loaded
    float volume_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
};

}  // namespace Engine
