#pragma once
// Plays a video file or stream on its object: a worker thread demuxes and
// decodes (VideoDecoder), the pictures go into a streaming texture shown by a
// target RawImage, the sound into the audio mixer as a stream, and the picture
// follows the sound's clock (the frame clock when the video has no sound).
// Events are raised on the main thread, from Update.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/video/VideoDecoder.h"

namespace Engine {

class AudioSource;
class AudioStream;
class RawImage;
class Texture2D;

enum class VideoAspectRatio { NoScaling, FitVertically, FitHorizontally, FitInside, FitOutside, Stretch };
enum class VideoAudioOutputMode { None, AudioSource, Direct };

class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    // What to play: a path, file:// + a path, or an http(s) URL.
    std::string url;
    VideoAspectRatio aspectRatio = VideoAspectRatio::FitInside;
    VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::Direct;
    // The image that shows the pictures; its rectangle is fitted into its
    // parent's by the aspect ratio.
    Ref<RawImage> targetImage;
    bool playOnAwake = false;

    // Opens the source on the worker; prepareCompleted follows once its size
    // and length are known, errorReceived when it cannot be played.
    void Prepare();
    // Plays (preparing first when needed).
    void Play();
    void Pause();
    // Ends playback and the worker; the last picture stays in the texture.
    void Stop();

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return prepared_ && !playing_; }

    // The picture shown, counted from 0; while a seek runs, the target.
    int64_t frame() const;
    // Seeks to that picture (clamped to the video).
    void set_frame(int64_t f);
    uint64_t frameCount() const { return prepared_ ? static_cast<uint64_t>(info_.frameCount) : 0; }
    float frameRate() const { return prepared_ ? static_cast<float>(info_.frameRate) : 0.0f; }
    double length() const { return prepared_ ? info_.duration : 0.0; }
    // Seconds of the picture shown.
    double time() const { return shownTime_; }
    // The clock the pictures follow (heard sound, else frames), in seconds.
    double clockTime() const;
    const VideoInfo& info() const { return info_; }
    uint32_t width() const { return static_cast<uint32_t>(info_.width); }
    uint32_t height() const { return static_cast<uint32_t>(info_.height); }
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    // Pictures shown since Play, and the sound's frames heard (tests and the overlay).
    int64_t framesShown() const { return framesShown_; }

    void SetDirectAudioVolume(uint16_t track, float volume);
    float GetDirectAudioVolume(uint16_t track) const;
    void SetTargetAudioSource(uint16_t track, AudioSource* source);
    AudioSource* GetTargetAudioSource(uint16_t track) const;

    Event<VideoPlayer*> prepareCompleted;
    Event<VideoPlayer*> started;
    Event<VideoPlayer*> loopPointReached;
    Event<VideoPlayer*, const std::string&> errorReceived;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StartWorker();
    void StopWorker();
    void Work();
    void PushSound(const float* stereo, int frames);
    void FitImage();
    float EffectiveVolume() const;

    // Shared with the worker (under mutex_).
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<VideoFrame> queue_;
    std::deque<std::vector<Color32>> spare_;  // picture buffers for reuse
    std::string workerUrl_;
    std::string workerError_;
    bool workerPrepared_ = false;
    bool workerEnded_ = false;
    bool seekPending_ = false;
    double seekTo_ = 0;
    uint64_t seekSerial_ = 0;
    uint64_t seekDone_ = 0;
    VideoInfo workerInfo_;
    std::atomic<bool> stop_{false};
    std::thread worker_;
    std::shared_ptr<AudioStream> stream_;

    // Main thread only.
    VideoInfo info_;
    std::shared_ptr<Texture2D> texture_;
    bool preparing_ = false;
    bool prepared_ = false;
    bool playing_ = false;
    bool playWhenPrepared_ = false;
    bool ended_ = false;
    bool errored_ = false;
    bool showAfterSeek_ = false;
    int64_t seekFrame_ = -1;
    double shownTime_ = 0;
    double frameClock_ = 0;  // clock of a video without sound
    int64_t framesShown_ = 0;
    int owner_ = 0;
    float directVolume_ = 1.0f;
    Ref<AudioSource> targetSource_;
};

}  // namespace Engine
