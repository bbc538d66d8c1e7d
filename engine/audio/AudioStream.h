#pragma once
// Sound made while it plays (a video's sound track): a producer thread pushes
// interleaved stereo samples at the mixer's rate, the mixer pulls them. The
// frames actually pulled are the stream's clock, so whatever follows the sound
// (a video's pictures) stays with what was heard, underruns included.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Engine {

class AudioStream {
public:
    explicit AudioStream(int rate, int capacityFrames);

    int rate() const { return rate_; }
    // Appends as many frames as fit; returns how many did.
    int Push(const float* stereo, int frames);
    // Mixes up to `frames` output frames into out (scaled by gain), moving the
    // clock on by the stream frames heard; silent and still while paused or
    // empty. An output at another rate (a device that would not take the
    // stream's) gets the sound resampled, so its pitch and clock stay true.
    int MixInto(float* out, int frames, float gain, int outRate = 0);
    // Drops up to `frames` frames as if heard (the headless clock).
    int Skip(int frames);
    // Empties the buffer and sets the clock to this many frames (a seek).
    void Reset(int64_t clockFrames);
    int BufferedFrames() const;
    int CapacityFrames() const { return capacity_; }
    // Frames heard since the last reset (plus the frames the reset set).
    int64_t PlayedFrames() const { return played_.load(); }
    double PlayedSeconds() const { return static_cast<double>(played_.load()) / rate_; }

    std::atomic<bool> paused{false};
    std::atomic<float> volume{1.0f};

private:
    int MixResampled(float* out, int frames, float gain, double step);
    int rate_;
    int capacity_;
    mutable std::mutex mutex_;
    std::vector<float> ring_;  // capacity_ stereo frames
    int head_ = 0;             // first buffered frame
    int count_ = 0;
    double between_ = 0;  // how far past the first buffered frame the resampled output is
    std::atomic<int64_t> played_{0};
};

}  // namespace Engine
