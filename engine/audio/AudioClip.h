#pragma once
// Sound data: float samples, interleaved by channel, loaded from WAV files.
#include <memory>
#include <string>
#include <vector>

#include "engine/Resources.h"

namespace Engine {

class AudioClip : public Asset {
public:
    // An empty clip of the given size, filled in with SetData (tests, generated tones).
    static std::shared_ptr<AudioClip> Create(const std::string& name, int lengthSamples, int channels, int frequency);
    // Parses a RIFF/WAVE file (PCM 8, 16, 24, 32 bit or 32-bit float); null when malformed.
    static std::shared_ptr<AudioClip> FromWav(const std::string& bytes);
    static std::shared_ptr<AudioClip> LoadWavFile(const std::string& file);

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Samples per channel.
    int samples() const { return channels_ > 0 ? static_cast<int>(data_.size() / channels_) : 0; }
    // Seconds.
    float length() const { return frequency_ > 0 ? static_cast<float>(samples()) / frequency_ : 0.0f; }
    const std::vector<float>& data() const { return data_; }
    // Copies interleaved samples in from the given sample offset; false when they do not fit.
    bool SetData(const std::vector<float>& samples, int offsetSamples = 0);

private:
    int channels_ = 1;
    int frequency_ = 44100;
    std::vector<float> data_;
};

// Lets Resources load AudioClip (.wav) and AudioMixer (.mixer) assets.
void RegisterAudioAssetKinds();

}  // namespace Engine
