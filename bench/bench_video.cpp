// Video: decoding a 1280 x 720 picture and getting it on screen, and the
// memory a playing video takes. The clip is made here with our encoder.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchEngine.h"
#include "VideoWriter.h"
#include <cstring>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/input/Screen.h"
#include "engine/render/Gpu.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"

using namespace Engine;

namespace {

// Ten seconds of moving colour bands with a tone: 1280 x 720 at 30 per second.
const std::string& Clip() {
    // The static makes the clip once per process, at the first call, and later benchmarks reuse
    // the path. Callers ask for it before their timed loop, so encoding isn't measured.
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() / "lumora-bench-720p.mp4").string();
        VideoTools::VideoWriter w;
        w.Open(p, 1280, 720, 30, 48000, 5);
        std::vector<VideoTools::Rgba> px(1280 * 720);
        for (int f = 0; f < 300; ++f) {
            // The offsets by f change the whole picture from one frame to the next, so the codec
            // can't simply repeat the last one. Red moves 8 pixels a frame and wraps at 256: x =
            // 250 in frame 2 gives 266 & 255 = 10.
            for (int y = 0; y < 720; ++y)
                for (int x = 0; x < 1280; ++x)
                    px[static_cast<size_t>(y) * 1280 + x] = {static_cast<uint8_t>((x + f * 8) & 255),
                                                             static_cast<uint8_t>((y * 2 + f * 3) & 255),
                                                             static_cast<uint8_t>(((x ^ y) + f) & 255), 255};
            // One picture's share of sound: 48000 / 30 = 1600 samples, each stored as a left and
            // right pair. The rate, the picture rate and this count must agree or sound and
            // picture drift apart.
            std::vector<float> tone(1600 * 2);
            // The phase counts samples from the start of the clip, not of the picture, so the tone
            // runs on without a jump between pictures.
            for (int i = 0; i < 1600; ++i)
                tone[static_cast<size_t>(i) * 2] = tone[static_cast<size_t>(i) * 2 + 1] =
                    0.2f * static_cast<float>(std::sin((f * 1600 + i) * 0.05));
            w.AddPicture(px);
            w.AddSound(tone);
        }
        w.Close();
        return p;
    }();
    return path;
}

// Builds a camera and a canvas with one picture as large as the screen. The canvas object comes
// back through the reference; the returned image has no texture yet, so the caller supplies one or
// gives the image to a player.
RawImage* Screen720(GameObject*& canvasGo) {
    Screen::SetResolution(1280, 720);
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    auto* go = GameObject::Create("Picture");
    go->AddComponent<RectTransform>()->sizeDelta = {1280, 720};
    go->SetParent(canvasGo, false);
    return go->AddComponent<RawImage>();
}

// Reads one number from Linux's process status, where a line looks like "VmRSS:   1234 kB". The
// field must include its colon, since atol starts right behind it; it skips the blanks and stops
// at the unit. Gives 0 if no line matches.
long ResidentKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

}  // namespace

// One picture: decoded and converted to RGBA, swapped into the texture, uploaded and drawn.
static void BM_VideoDecodeAndUpload1280x720(benchmark::State& state) {
    const std::string& clip = Clip();
    Bench::StartEngine();
    GameObject* canvas = nullptr;
    RawImage* image = Screen720(canvas);
    VideoDecoder decoder;
    decoder.Open(clip, 48000);
    auto texture = std::make_shared<Texture2D>(1280, 720);
    image->texture = texture;
    VideoFrame frame;
    // The decoder hands over sound through this callback; it is dropped here, as only pictures
    // count.
    auto quiet = [](const float*, int) {};
    Runtime::Step();
    for (auto _ : state) {
        // The clip has 300 pictures and a run may need more. When no picture comes, decoding
        // starts again from the beginning, so the iteration still has one to show.
        if (decoder.Next(frame, quiet) != VideoDecoder::Step::Picture) {
            decoder.Seek(0);
            decoder.Next(frame, quiet);
        }
        texture->SwapPixels(frame.width, frame.height, frame.pixels);
        Graphics::RenderFrame();
        Gpu::Finish();
    }
    Runtime::Shutdown();
}
BENCHMARK(BM_VideoDecodeAndUpload1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decode alone, as the player's worker does it.
static void BM_VideoDecode1280x720(benchmark::State& state) {
    // Needs no engine or screen, so the difference from the benchmark above is roughly the cost of
    // upload and drawing.
    VideoDecoder decoder;
    decoder.Open(Clip(), 48000);
    VideoFrame frame;
    auto quiet = [](const float*, int) {};
    for (auto _ : state)
        if (decoder.Next(frame, quiet) != VideoDecoder::Step::Picture) {
            decoder.Seek(0);
            decoder.Next(frame, quiet);
        }
}
BENCHMARK(BM_VideoDecode1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

// Memory of the whole process while the player plays the clip on screen.
static void BM_VideoPlayingMemory(benchmark::State& state) {
    const std::string& clip = Clip();
    Bench::StartEngine();
    GameObject* canvas = nullptr;
    RawImage* image = Screen720(canvas);
    // Taken once the clip, engine and canvas exist, so added_MB leaves out their memory and shows
    // what playing adds.
    const long before = ResidentKb("VmRSS:");
    long peak = 0;
    for (auto _ : state) {
        auto* go = GameObject::Create("Player");
        auto* player = go->AddComponent<VideoPlayer>();
        player->targetImage = Ref<RawImage>(image);
        player->url = clip;
        player->Play();
        for (int i = 0; i < 240; ++i) {
            Runtime::Step();
            Graphics::RenderFrame();
            // Sampled after each drawn frame, and the highest value over all rounds is kept.
            peak = std::max(peak, ResidentKb("VmRSS:"));
        }
        player->Stop();
        GameObject::Destroy(go);
        Runtime::Step();
    }
    // The status file counts in kB: a peak of 204800 is reported as 200.
    state.counters["rss_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["added_MB"] = static_cast<double>(peak - before) / 1024.0;
    Runtime::Shutdown();
}
// The result is memory, not time, so two rounds are fixed instead of letting the library choose a
// number.
BENCHMARK(BM_VideoPlayingMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

BENCHMARK_MAIN();
