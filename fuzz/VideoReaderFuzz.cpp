// libFuzzer target over the video reader: whatever bytes arrive as a video
// (a damaged download, a cut stream) must open or fail cleanly, and decoding
// must end in a picture, the end or an error, never a crash or a hang.
#include <cstddef>
#include <cstdint>

#include "engine/video/VideoDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::VideoDecoder decoder;
    if (!decoder.OpenMemory(data, size, 48000)) return 0;
    Engine::VideoFrame frame;
    long sound = 0;
    auto sink = [&](const float*, int frames) { sound += frames; };
    // Enough steps for any short input; a seek in the middle exercises the index too.
    for (int i = 0; i < 64; ++i) {
        if (i == 8) decoder.Seek(decoder.info().duration / 2);
        if (decoder.Next(frame, sink) != Engine::VideoDecoder::Step::Picture) break;
        if (frame.pixels.size() != static_cast<size_t>(frame.width) * frame.height) __builtin_trap();
    }
    return 0;
}
