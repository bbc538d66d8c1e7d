/*
 * Holds stereo frames in a ring between a producer that calls Push and a consumer that calls
 * MixInto or Skip, under one mutex. Reading starts at head_, the oldest frame, and writing at
 * head_ + count_. Consumed frames add to played_, a clock that Reset sets anew.
 */
#include "engine/audio/AudioStream.h"

#include <algorithm>

namespace Engine {

// The ring holds two floats per frame, and a capacity of at least 1 keeps the modulo from dividing
// by zero.
AudioStream::AudioStream(int rate, int capacityFrames)
    : rate_(rate > 0 ? rate : 48000), capacity_(std::max(1, capacityFrames)), ring_(static_cast<size_t>(capacity_) * 2) {}

int AudioStream::Push(const float* stereo, int frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Frames that do not fit are left out rather than overwriting unread ones: with capacity 8 and
    // 6 held, a push of 4 stores 2 and returns 2.
    const int n = std::min(frames, capacity_ - count_);
    for (int i = 0; i < n; ++i) {
        const int at = (head_ + count_ + i) % capacity_;
        ring_[static_cast<size_t>(at) * 2] = stereo[i * 2];
        ring_[static_cast<size_t>(at) * 2 + 1] = stereo[i * 2 + 1];
    }
    count_ += n;
    return n;
}

int AudioStream::MixInto(float* out, int frames, float gain, int outRate) {
    if (paused.load()) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    const float g = gain * volume.load();
    // The step is source frames per output frame: 24000 into 48000 gives 0.5. The lock is already
    // held for MixResampled.
    if (outRate > 0 && outRate != rate_) return MixResampled(out, frames, g, static_cast<double>(rate_) / outRate);
    const int n = std::min(frames, count_);
    for (int i = 0; i < n; ++i) {
        const int at = (head_ + i) % capacity_;
        out[i * 2] += ring_[static_cast<size_t>(at) * 2] * g;
        out[i * 2 + 1] += ring_[static_cast<size_t>(at) * 2 + 1] * g;
    }
    head_ = (head_ + n) % capacity_;
    count_ -= n;
    played_ += n;
    return n;
}

int AudioStream::MixResampled(float* out, int frames, float g, double step) {
    // Straight lines between neighbouring frames: the last buffered frame
    // leans on itself, so a stream that has ended still drains to empty.
    int made = 0;
    while (made < frames && count_ > 0) {
        const size_t a = static_cast<size_t>(head_) * 2;
        const size_t b = count_ > 1 ? static_cast<size_t>((head_ + 1) % capacity_) * 2 : a;
        const float t = static_cast<float>(between_);
        out[made * 2] += (ring_[a] * (1 - t) + ring_[b] * t) * g;
        out[made * 2 + 1] += (ring_[a + 1] * (1 - t) + ring_[b + 1] * t) * g;
        ++made;
        // between_ is the fraction past head_ and outlives the call, so blocks join without a
        // jump. At step 0.5 the output reads frame 0, halfway to 1, then frame 1.
        between_ += step;
        // Capped so that count_ cannot go negative when a step is longer than what is left.
        const int passed = std::min(static_cast<int>(between_), count_);
        head_ = (head_ + passed) % capacity_;
        count_ -= passed;
        played_ += passed;
        between_ -= passed;
    }
    return made;
}

int AudioStream::Skip(int frames) {
    if (paused.load() || frames <= 0) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    const int n = std::min(frames, count_);
    head_ = (head_ + n) % capacity_;
    count_ -= n;
    // Skipped frames count as played, so the clock moves on without sound.
    played_ += n;
    return n;
}

void AudioStream::Reset(int64_t clockFrames) {
    std::lock_guard<std::mutex> lock(mutex_);
    head_ = 0;
    count_ = 0;
    // A leftover fraction would shift the first new frame.
    between_ = 0;
    played_ = clockFrames;
}

int AudioStream::BufferedFrames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return count_;
}

}  // namespace Engine
