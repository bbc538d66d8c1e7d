#pragma once
// Writes an MP4 (MPEG-4 pictures, AAC sound) from pictures and samples made
// by code, with FFmpeg's encoders set up for identical bytes on every run.
// Used by the video generator, the benchmarks and the player's tests.
#include <cstdint>
#include <string>
#include <vector>

namespace VideoTools {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

class VideoWriter {
public:
    VideoWriter();
    ~VideoWriter();
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // quality: the encoder's fixed quantiser, 2 (best) .. 31; sampleRate 0: no sound.
    bool Open(const std::string& path, int width, int height, int fps, int sampleRate, int quality = 6);
    // One picture, rows top to bottom.
    bool AddPicture(const std::vector<Rgba>& pixels);
    // Interleaved stereo samples in -1..1, any amount.
    bool AddSound(const std::vector<float>& stereo);
    bool Close();
    const std::string& error() const { return error_; }

private:
    struct State;
    bool EncodeSound(bool flush);
    bool Drain(void* codec, void* stream);
    State* s_;
    std::string error_;
};

}  // namespace VideoTools
