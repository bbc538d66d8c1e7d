#pragma once
// One video file or stream, read and decoded step by step with FFmpeg's
// libraries: pictures come out as RGBA rows top to bottom, sound as
// interleaved stereo floats at the rate asked for. Not thread-safe: one
// thread drives it (the player's worker, a benchmark, the fuzzer).
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;
struct AVIOContext;

namespace Engine {

struct VideoInfo {
    int width = 0, height = 0;
    double frameRate = 0;    // pictures per second
    int64_t frameCount = 0;  // pictures in the whole video
    double duration = 0;     // seconds
    bool hasAudio = false;
};

struct VideoFrame {
    double time = 0;     // seconds from the start
    int64_t index = 0;   // time * frame rate, rounded
    int width = 0, height = 0;
    std::vector<Color32> pixels;  // rows top to bottom
};

class VideoDecoder {
public:
    enum class Step { Picture, End, Error };
    using SoundSink = std::function<void(const float* stereo, int frames)>;

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens a path, a file:// URL or an http(s) URL; false with error() set.
    // audioRate 0 leaves the sound out. Blocks while a stream connects; `abort`
    // (when given) set to true ends any wait inside the libraries.
    bool Open(const std::string& url, int audioRate, const std::atomic<bool>* abort = nullptr);
    // Opens a video held in memory (the fuzzer, tests).
    bool OpenMemory(const uint8_t* data, size_t size, int audioRate);
    const VideoInfo& info() const { return info_; }
    const std::string& error() const { return error_; }

    // Reads and decodes until the next picture (written into `out`, whose
    // buffer is reused), the end or an error. Sound decoded on the way goes to
    // `sound`. Pictures before a seek's target are skipped.
    Step Next(VideoFrame& out, const SoundSink& sound);
    // Moves to the picture at or just after `seconds`; the next call of Next
    // gives it, and sound from that moment on.
    bool Seek(double seconds);

private:
    bool Setup(int audioRate);
    bool Convert(AVFrame* src, VideoFrame& out);
    void DecodeSound(AVFrame* frame, const SoundSink& sound);
    void DrainSound(const SoundSink& sound);
    Step Ended();
    void Close();
    double FrameTime(AVFrame* frame, int streamIndex) const;

    AVFormatContext* fmt_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* sws_ = nullptr;
    SwrContext* swr_ = nullptr;
    AVIOContext* memoryIo_ = nullptr;
    int videoStream_ = -1, audioStream_ = -1;
    int audioRate_ = 0;
    double startTime_ = 0;
    double skipUntil_ = -1;       // after a seek: pictures before this are dropped
    double audioSkipUntil_ = -1;  // and sound
    bool inputEnded_ = false;
    double lastPicture_ = 0;
    std::vector<float> soundBuffer_;
    VideoInfo info_;
    std::string error_;

    struct Memory {
        const uint8_t* data = nullptr;
        size_t size = 0, pos = 0;
    } memory_;
    const std::atomic<bool>* abort_ = nullptr;
    friend struct DecoderCallbacks;
};

}  // namespace Engine
