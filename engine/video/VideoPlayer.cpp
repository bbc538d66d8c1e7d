/*
 * Runs video playback as two halves joined by mutex_: a worker thread fills queue_ with decoded
 * pictures and stream_ with sound, and Update on the main thread takes out the pictures that are
 * due. Prepare starts the worker, which reports through the worker* fields; Update copies the
 * result into info_ and raises the events. Seeks go the other way, as a target plus a serial
 * number that the worker echoes once it has moved. Used pixel buffers travel back through spare_.
 * stream_ is used by both threads without mutex_, so it may be replaced or dropped only while no
 * worker runs.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// Pictures decoded ahead of the clock; with sound that runs low the worker
// may go up to the hard limit so the sound never waits behind pictures.
constexpr size_t kQueueAhead = 6;
constexpr size_t kQueueMax = 16;
constexpr double kSoundLow = 0.25;   // seconds of sound below which the worker reads on
constexpr double kSoundBuffer = 2.0;  // seconds the sound stream holds

}  // namespace

VideoPlayer::VideoPlayer() = default;

// The worker must be joined before the members go, because it uses them and destroying a joinable
// std::thread ends the process. An owner_ of 0 means that no worker was ever started.
VideoPlayer::~VideoPlayer() {
    StopWorker();
    if (owner_) AudioSystem::DestroyOwner(owner_);
}

void VideoPlayer::Awake() {
    if (playOnAwake && !url.empty()) Play();
}

// Does nothing while preparing or prepared, so a changed url takes effect only after Stop. This is
// also the way out of the error state: Play refuses while errored_ is set, and only Prepare clears
// it.
void VideoPlayer::Prepare() {
    if (preparing_ || prepared_) return;
    StopWorker();
    errored_ = false;
    ended_ = false;
    preparing_ = true;
    StartWorker();
}

void VideoPlayer::Play() {
    if (errored_) return;
    if (!prepared_) {
        playWhenPrepared_ = true;
        Prepare();
        return;
    }
    // set_frame also clears ended_, so the restart happens once.
    if (ended_) set_frame(0);  // playing again after the end starts over
    playing_ = true;
    if (stream_) stream_->paused = false;
    started.Invoke(this);
}

void VideoPlayer::Pause() {
    // A pause during preparation cancels the pending start; the video still becomes prepared and
    // shows its first picture.
    playWhenPrepared_ = false;
    if (!prepared_) return;
    playing_ = false;
    if (stream_) stream_->paused = true;
}

// Leaves errored_ alone, because Update sets it just before calling Stop and Play has to see it
// afterwards.
void VideoPlayer::Stop() {
    StopWorker();
    preparing_ = prepared_ = playing_ = playWhenPrepared_ = false;
    ended_ = false;
    seekFrame_ = -1;
    shownTime_ = frameClock_ = 0;
    framesShown_ = 0;
}

void VideoPlayer::OnDisable() { Stop(); }
void VideoPlayer::OnDestroy() { StopWorker(); }

// Needs the previous worker joined: assigning to a joinable std::thread ends the process, and the
// fields below would still be in use.
void VideoPlayer::StartWorker() {
    AudioSystem::EnsureStarted();
    if (!owner_) owner_ = AudioSystem::CreateOwner();
    stop_ = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.clear();
        // The worker reads this copy, so the public url may change while it opens the source.
        workerUrl_ = url;
        workerError_.clear();
        workerPrepared_ = workerEnded_ = seekPending_ = false;
        // Equal serials mean that no seek is outstanding.
        seekSerial_ = seekDone_ = 0;
        workerInfo_ = {};
    }
    const int rate = AudioSystem::deviceFrequency();
    // The capacity is in frames: a device rate of 48000 gives 48000 * 2.0 = 96000.
    stream_ = std::make_shared<AudioStream>(rate, static_cast<int>(rate * kSoundBuffer));
    stream_->paused = true;
    worker_ = std::thread([this] { Work(); });
}

// The order matters. The join comes before the stream is dropped, since the worker uses it to the
// end, and before mutex_ is taken, since the worker may need that lock to leave. Calling it
// without a worker is harmless, so every path that ends playback can use it.
void VideoPlayer::StopWorker() {
    stop_ = true;
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    if (stream_) AudioSystem::RemoveStream(stream_);
    stream_.reset();
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& f : queue_) spare_.push_back(std::move(f.pixels));
    queue_.clear();
    while (spare_.size() > 2) spare_.pop_back();
}

void VideoPlayer::PushSound(const float* stereo, int frames) {
    // The stream holds seconds; when it is full the worker waits for the
    // mixer, giving up only for a stop or a seek.
    while (frames > 0 && !stop_) {
        // Push may accept only part. If it takes 600 of 1024 frames, the pointer moves on 1200
        // floats (left and right interleaved) and 424 frames remain.
        const int n = stream_->Push(stereo, frames);
        stereo += static_cast<size_t>(n) * 2;
        frames -= n;
        if (frames > 0) {
            std::unique_lock<std::mutex> lock(mutex_);
            // The rest belongs before the seek, and the worker resets the stream when it performs
            // it.
            if (seekPending_) return;
            wake_.wait_for(lock, std::chrono::milliseconds(5));
        }
    }
}

void VideoPlayer::Work() {
    VideoDecoder decoder;
    std::string source;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        source = workerUrl_;
    }
    const int rate = stream_->rate();
    if (!decoder.Open(source, rate, &stop_)) {
        std::lock_guard<std::mutex> lock(mutex_);
        workerError_ = decoder.error().empty() ? "cannot open the video" : decoder.error();
        return;
    }
    const bool sound = decoder.info().hasAudio;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        workerInfo_ = decoder.info();
        workerPrepared_ = true;
    }
    auto sink = [this](const float* stereo, int frames) { PushSound(stereo, frames); };
    VideoFrame frame;
    for (;;) {
        double seekTo = -1;
        uint64_t serial = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The timeout is needed as well as the notifications: sound draining from the stream
            // notifies nobody, so the level is looked at again every 5 ms.
            wake_.wait_for(lock, std::chrono::milliseconds(5), [&] {
                if (stop_ || seekPending_) return true;
                if (workerEnded_) return false;
                // Without sound the level counts as endless, so the queue stops at kQueueAhead.
                // With sound, 6 queued pictures and 0.1 s buffered still let the worker read on,
                // until 16 are queued.
                const double buffered = sound ? static_cast<double>(stream_->BufferedFrames()) / rate : 1e9;
                if (queue_.size() >= kQueueMax) return false;
                return queue_.size() < kQueueAhead || buffered < kSoundLow;
            });
            if (stop_) return;
            if (seekPending_) {
                seekPending_ = false;
                seekTo = seekTo_;
                // Taken under the same lock as the target, so the serial reported later names
                // exactly this seek, even if another is requested meanwhile.
                serial = seekSerial_;
                for (auto& f : queue_) spare_.push_back(std::move(f.pixels));
                queue_.clear();
                workerEnded_ = false;
            } else {
                const double buffered = sound ? static_cast<double>(stream_->BufferedFrames()) / rate : 1e9;
                const bool room = queue_.size() < kQueueMax && (queue_.size() < kQueueAhead || buffered < kSoundLow);
                if (workerEnded_ || !room) continue;
                // After a picture dropped because of a seek, frame can still own its buffer; then
                // no spare is taken.
                if (!spare_.empty() && frame.pixels.empty()) {
                    frame.pixels = std::move(spare_.front());
                    spare_.pop_front();
                }
            }
        }
        if (seekTo >= 0) {
            decoder.Seek(seekTo);
            // Puts the stream at the new position in frames: 2.5 s at 48000 is frame 120000.
            stream_->Reset(static_cast<int64_t>(std::llround(seekTo * rate)));
            std::lock_guard<std::mutex> lock(mutex_);
            seekDone_ = serial;
            continue;
        }
        // Runs without mutex_, because the sink ends in PushSound, which locks it itself.
        const VideoDecoder::Step step = decoder.Next(frame, sink);
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) return;
        if (seekPending_) continue;  // the picture belongs before the seek
        if (step == VideoDecoder::Step::Picture) {
            queue_.push_back(std::move(frame));
            frame = VideoFrame{};
        } else if (step == VideoDecoder::Step::End) {
            // The thread idles on rather than returning, so a seek after the end can resume
            // decoding.
            workerEnded_ = true;
        } else {
            workerError_ = decoder.error().empty() ? "the video cannot be decoded" : decoder.error();
            return;
        }
    }
}

int64_t VideoPlayer::frame() const {
    if (seekFrame_ >= 0) return seekFrame_;
    // Rounds because times are inexact: 0.0333 s at 30 pictures per second gives 0.999, which is
    // picture 1.
    return static_cast<int64_t>(std::llround(shownTime_ * info_.frameRate));
}

// Only asks for the seek and returns. frame() reports the target until Update sees the worker's
// answer to the latest serial.
void VideoPlayer::set_frame(int64_t f) {
    if (!prepared_) return;
    f = std::clamp<int64_t>(f, 0, info_.frameCount);
    seekFrame_ = f;
    frameClock_ = static_cast<double>(f) / info_.frameRate;
    ended_ = false;
    // Lets Update show one picture from the new place even while paused.
    showAfterSeek_ = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        seekPending_ = true;
        seekTo_ = frameClock_;
        ++seekSerial_;
        for (auto& q : queue_) spare_.push_back(std::move(q.pixels));
        queue_.clear();
        workerEnded_ = false;
    }
    wake_.notify_all();
}

double VideoPlayer::clockTime() const {
    // After Stop there is no stream, and the frame clock, reset to 0, answers instead.
    if (info_.hasAudio && stream_) return stream_->PlayedSeconds();
    return frameClock_;
}

void VideoPlayer::SetDirectAudioVolume(uint16_t track, float volume) {
    if (track == 0) directVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

float VideoPlayer::GetDirectAudioVolume(uint16_t track) const { return track == 0 ? directVolume_ : 0.0f; }

void VideoPlayer::SetTargetAudioSource(uint16_t track, AudioSource* source) {
    if (track == 0) targetSource_ = Ref<AudioSource>(source);
}

AudioSource* VideoPlayer::GetTargetAudioSource(uint16_t track) const { return track == 0 ? targetSource_.get() : nullptr; }

// A source's volume is multiplied by the direct one: 0.5 and 0.8 give 0.4. Without a source the
// direct volume applies alone.
float VideoPlayer::EffectiveVolume() const {
    switch (audioOutputMode) {
        case VideoAudioOutputMode::None: return 0.0f;
        case VideoAudioOutputMode::AudioSource: {
            const AudioSource* s = targetSource_.get();
            if (!s) return directVolume_;
            return s->mute() ? 0.0f : s->volume() * directVolume_;
        }
        case VideoAudioOutputMode::Direct: break;
    }
    return directVolume_;
}

// Called from every Update once prepared, so a resized parent or a changed aspectRatio takes
// effect on the next one.
void VideoPlayer::FitImage() {
    RawImage* image = targetImage.get();
    if (!image || info_.width <= 0 || info_.height <= 0) return;
    image->texture = texture_;
    auto* rt = image->gameObject()->GetComponent<RectTransform>();
    GameObject* parent = image->gameObject()->parent();
    auto* area = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!rt || !area) return;
    const Vector2 box = area->size();
    if (box.x <= 0 || box.y <= 0) return;
    const float video = static_cast<float>(info_.width) / info_.height;
    const float screen = box.x / box.y;
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->anchoredPosition = {0, 0};
    Vector2 size = box;
    Rect uv{0, 0, 1, 1};
    switch (aspectRatio) {
        case VideoAspectRatio::NoScaling: size = {static_cast<float>(info_.width), static_cast<float>(info_.height)}; break;
        case VideoAspectRatio::FitVertically: size = {box.y * video, box.y}; break;
        case VideoAspectRatio::FitHorizontally: size = {box.x, box.x / video}; break;
        case VideoAspectRatio::FitInside:
            // A 16:9 video in a 1000 x 1000 area has screen 1 < video 1.78, so it becomes 1000 x
            // 562.5.
            size = screen > video ? Vector2{box.y * video, box.y} : Vector2{box.x, box.x / video};
            break;
        case VideoAspectRatio::FitOutside:
            // Fills the area and crops the picture's overhang (by its uv, so
            // nothing draws outside the area).
            if (screen > video) {
                // Area ratio 2 and video ratio 1.6 give f = 0.8: the middle 80% of the height is
                // kept, starting at 0.1.
                const float f = video / screen;
                uv = {0, (1 - f) / 2, 1, f};
            } else {
                const float f = screen / video;
                uv = {(1 - f) / 2, 0, f, 1};
            }
            break;
        case VideoAspectRatio::Stretch: break;
    }
    rt->sizeDelta = size;
    image->uvRect = uv;
}

void VideoPlayer::Update() {
    if (preparing_) {
        std::string error;
        bool ready = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            error = workerError_;
            if (error.empty() && workerPrepared_) {
                info_ = workerInfo_;
                ready = true;
            }
        }
        if (!error.empty()) {
            preparing_ = false;
            errored_ = true;
            StopWorker();
            Log::Warning("VideoPlayer: " + error);
            errorReceived.Invoke(this, error);
            return;
        }
        if (!ready) return;
        preparing_ = false;
        prepared_ = true;
        if (!texture_) texture_ = std::make_shared<Texture2D>(info_.width, info_.height);
        else if (texture_->width() != info_.width || texture_->height() != info_.height)
            texture_->Reinitialize(info_.width, info_.height);
        // Only now is it known whether there is sound. The stream is still paused until Play.
        if (info_.hasAudio) AudioSystem::AddStream(owner_, stream_);
        shownTime_ = frameClock_ = 0;
        showAfterSeek_ = true;  // the first picture shows at once, playing or not
        prepareCompleted.Invoke(this);
        if (playWhenPrepared_) {
            playWhenPrepared_ = false;
            Play();
        }
    }
    // Tested again because a handler of prepareCompleted may have called Stop.
    if (!prepared_) return;
    if (owner_) AudioSystem::SetOwnerVolume(owner_, EffectiveVolume());
    FitImage();

    std::string error;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        error = workerError_;
        // After two quick seeks the first answer does not match the serial, so the target stays
        // until the second is done.
        if (seekFrame_ >= 0 && seekDone_ == seekSerial_) seekFrame_ = -1;
    }
    if (!error.empty()) {
        errored_ = true;
        Stop();
        Log::Warning("VideoPlayer: " + error);
        errorReceived.Invoke(this, error);
        return;
    }
    if (seekFrame_ >= 0) return;  // the worker has not moved yet

    VideoFrame shown;
    bool got = false;
    bool drained = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const double step = 1.0 / info_.frameRate;
        if (playing_ && !info_.hasAudio) {
            // Without sound the frame clock runs, but never ahead of what the
            // worker has decoded.
            const double next = frameClock_ + Time::unscaledDeltaTime();
            // At 25 pictures per second with the last queued picture at 1.00 s, the clock may
            // reach 1.04. With an empty queue it stands still, or runs to the duration once
            // decoding has ended.
            const double limit = queue_.empty() ? (workerEnded_ ? info_.duration : frameClock_) : queue_.back().time + step;
            frameClock_ = std::max(frameClock_, std::min(next, limit));
        }
        const double clock = clockTime();
        // A picture is due half a step early: at 25 per second and clock 1.00, those up to 1.02
        // qualify. When several are due only the last is shown, and the others give back their
        // buffers.
        while (!queue_.empty() && (showAfterSeek_ || (playing_ && queue_.front().time <= clock + step / 2))) {
            if (got) spare_.push_back(std::move(shown.pixels));
            shown = std::move(queue_.front());
            queue_.pop_front();
            got = true;
            if (showAfterSeek_) {
                showAfterSeek_ = false;
                if (!playing_) break;
            }
        }
        drained = workerEnded_ && queue_.empty();
    }
    if (got) {
        texture_->SwapPixels(shown.width, shown.height, shown.pixels);
        shownTime_ = shown.time;
        ++framesShown_;
        std::lock_guard<std::mutex> lock(mutex_);
        if (!shown.pixels.empty()) spare_.push_back(std::move(shown.pixels));
        wake_.notify_all();
    }
    // Pictures can run out before the sound does, so the end waits for the stream to empty too.
    if (playing_ && drained && (!info_.hasAudio || !stream_ || stream_->BufferedFrames() == 0)) {
        playing_ = false;
        ended_ = true;
        if (stream_) stream_->paused = true;
        // Raised last, with the state already settled, so a handler may call Play and start over.
        loopPointReached.Invoke(this);
    }
}

}  // namespace Engine
