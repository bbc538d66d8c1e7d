// Makes the local backend's short videos (episodes, best-of, trailer, song)
// from the fairies' own pictures: each is a few seconds of fairies bouncing
// and sliding over a soft backdrop with sparkles, and a little tune; and a
// thumbnail of each, its middle picture at half size.
//
//   lumora-video-gen <resources folder> <seed folder>
//
// writes <seed>/videos/<video id>.mp4 and <seed>/images/<20 + video id>.png.
// The same inputs write the same bytes (single-threaded, bit-exact encoders).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

extern "C" {
#include <libavutil/log.h>
}

#include "VideoWriter.h"

using VideoTools::Rgba;

namespace {

// kRate must stay a multiple of kFps: main gives each picture a whole number of samples, here
// 2000.
constexpr int kWidth = 640, kHeight = 360, kFps = 24, kRate = 48000;
constexpr double kPi = 3.14159265358979323846;

struct Picture {
    int w = 0, h = 0;
    std::vector<Rgba> px;
};

// Asks for four channels whatever the file has. A file that cannot be read gives an empty px,
// which main tests for.
Picture Load(const std::string& file) {
    Picture p;
    int n = 0;
    unsigned char* data = stbi_load(file.c_str(), &p.w, &p.h, &n, 4);
    if (!data) return p;
    p.px.resize(static_cast<size_t>(p.w) * p.h);
    for (size_t i = 0; i < p.px.size(); ++i) p.px[i] = {data[i * 4], data[i * 4 + 1], data[i * 4 + 2], data[i * 4 + 3]};
    stbi_image_free(data);
    return p;
}

struct Canvas {
    std::vector<Rgba> px = std::vector<Rgba>(static_cast<size_t>(kWidth) * kHeight);

    // Overwrites each pixel, so one canvas can serve all frames without clearing. The floor's sums
    // stay within a byte: 255 * 0.9 + 25 is 254.5.
    void Backdrop(Rgba top, Rgba bottom) {
        for (int y = 0; y < kHeight; ++y) {
            // Divided by the last row's index, so the bottom row gets exactly the bottom colour.
            const float t = static_cast<float>(y) / (kHeight - 1);
            Rgba c{static_cast<uint8_t>(top.r + (bottom.r - top.r) * t), static_cast<uint8_t>(top.g + (bottom.g - top.g) * t),
                   static_cast<uint8_t>(top.b + (bottom.b - top.b) * t), 255};
            // A soft floor in the lower quarter.
            if (y > kHeight * 3 / 4) c = {static_cast<uint8_t>(c.r * 0.9f + 25), static_cast<uint8_t>(c.g * 0.9f + 20),
                                          static_cast<uint8_t>(c.b * 0.9f + 10), 255};
            for (int x = 0; x < kWidth; ++x) px[static_cast<size_t>(y) * kWidth + x] = c;
        }
    }
    void Blend(int x, int y, Rgba c, float a) {
        // Clipping here lets sparkles and fairies hang over the edges or start wholly outside.
        // There is no upper limit on a: callers must keep it at 1 or below, or the bytes could
        // wrap.
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || a <= 0) return;
        Rgba& d = px[static_cast<size_t>(y) * kWidth + x];
        d.r = static_cast<uint8_t>(d.r + (c.r - d.r) * a);
        d.g = static_cast<uint8_t>(d.g + (c.g - d.g) * a);
        d.b = static_cast<uint8_t>(d.b + (c.b - d.b) * a);
    }
    // A four-pointed twinkle.
    void Sparkle(float cx, float cy, float r, Rgba c) {
        for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
            for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
                const float dx = std::fabs(x - cx), dy = std::fabs(y - cy);
                // The smaller offset costs five times the larger, which leaves long arms along the
                // axes and little on the diagonals. With r = 6, a point 3 to the side has d = 1.8
                // and strength 0.7, while one 3 across and 3 down has d = 10.8 and gets nothing.
                const float d = std::min(dx, dy) * 3 + std::max(dx, dy) * 0.6f;
                Blend(x, y, c, std::max(0.0f, 1 - d / r));
            }
    }
    // The picture scaled to `size` pixels square with its centre at (cx, cy).
    void Draw(const Picture& p, float cx, float cy, float size) {
        if (p.px.empty()) return;
        const int x0 = static_cast<int>(cx - size / 2), y0 = static_cast<int>(cy - size / 2);
        // A size below 1 gives s = 0: the loops do not run, so the divisions by s are never
        // reached. A fairy at the very start of popping in relies on this.
        const int s = static_cast<int>(size);
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x) {
                // Nearest pixel, without smoothing; as x < s, sx stays below p.w. A picture that
                // is not square is stretched to fit.
                const int sx = x * p.w / s, sy = y * p.h / s;
                const Rgba c = p.px[static_cast<size_t>(sy) * p.w + sx];
                Blend(x0 + x, y0 + y, c, c.a / 255.0f);
            }
    }
};

// One video: id names its files, seconds sets both the frame and the sample count, and the fairies
// stand from left to right in list order. The tune must not be empty, since Tune takes a remainder
// by its length.
struct Clip {
    int id;
    float seconds;
    Rgba top, bottom;
    std::vector<const char*> fairies;
    int motion;  // 0 slide in, 1 bounce, 2 dance in turns, 3 pop in one by one
    std::vector<int> tune;  // semitones above A4, one per beat; -99 rests
};

// One hop per unit of t, touching zero at each whole number.
float Bounce(float t) { return std::fabs(std::sin(t * kPi)); }

// Depends on nothing but the clip and the frame number, so any frame can be drawn on its own.
// Later fairies are painted over earlier ones.
void DrawClip(const Clip& clip, const std::vector<Picture>& fairies, Canvas& canvas, int frameIndex) {
    const float t = static_cast<float>(frameIndex) / kFps;
    canvas.Backdrop(clip.top, clip.bottom);
    for (int i = 0; i < 14; ++i) {
        const float phase = i * 1.7f + t * (0.6f + 0.05f * i);
        // Sparkles drift right by 20 pixels a second and wrap at the canvas width; the multiples
        // of 97 and 53 scatter them without random numbers.
        const float x = std::fmod(i * 97.0f + t * 20, static_cast<float>(kWidth));
        const float y = 30 + std::fmod(i * 53.0f, kHeight * 0.6f) + std::sin(phase) * 8;
        canvas.Sparkle(x, y, 6 + 3 * (0.5f + 0.5f * std::sin(phase * 2)), Rgba{255, 255, 240, 255});
    }
    const int n = static_cast<int>(fairies.size());
    for (int i = 0; i < n; ++i) {
        // Splits the width into n + 1 equal gaps: two fairies stand at about 213 and 427.
        const float slot = (i + 1.0f) * kWidth / (n + 1.0f);
        float x = slot, y = kHeight * 0.55f, size = n > 2 ? 230.0f : 280.0f;
        switch (clip.motion) {
            case 0: {
                const float in = std::min(1.0f, t / 1.2f);
                const float from = i % 2 == 0 ? -150.0f : kWidth + 150.0f;
                // Fast at first, then slowing to a stop at 1.2 seconds. At 0.6 seconds in is 0.5
                // and three quarters of the way is done, so the first of two fairies, coming from
                // -150, is at 122.5.
                x = from + (slot - from) * (1 - (1 - in) * (1 - in));
                y -= 10 * Bounce(t * 2);
                break;
            }
            // The half-hop offset puts one fairy at the top as her neighbour lands.
            case 1: y -= 40 * Bounce(t * 1.5f + i * 0.5f); break;
            case 2: {
                // A turn lasts half a second, as long as a note in Tune and exactly one hop of
                // Bounce(t * 2), so each hop starts and ends at the bottom.
                const int beat = static_cast<int>(t * 2) % n;
                y -= beat == i ? 50 * Bounce(t * 2) : 5;
                x += 12 * std::sin(t * 3 + i);
                break;
            }
            case 3: {
                const float appear = t - 0.6f * i;
                // Skips the drawing of this fairy, not just the switch. With five fairies the last
                // starts at 2.4 seconds and is full size at 2.8, so a clip of 3 seconds just has
                // room.
                if (appear < 0) continue;
                size *= std::min(1.0f, appear / 0.4f);
                break;
            }
        }
        canvas.Draw(fairies[static_cast<size_t>(i)], x, y, size);
    }
}

// Returns interleaved left and right samples, as AddSound takes them, both sides alike.
std::vector<float> Tune(const Clip& clip) {
    const int total = static_cast<int>(clip.seconds * kRate);
    std::vector<float> out(static_cast<size_t>(total) * 2, 0.0f);
    const int beat = kRate / 2;  // two notes a second
    for (int i = 0; i < total; ++i) {
        // Starts over when the tune is shorter than the clip. The six notes of a 3 second clip fit
        // exactly.
        const int note = clip.tune[static_cast<size_t>(i / beat) % clip.tune.size()];
        if (note == -99) continue;
        // Twelve semitones double the frequency: 0 is 440 Hz, 12 is 880 Hz.
        const double f = 440.0 * std::pow(2.0, note / 12.0);
        const double local = static_cast<double>(i % beat) / kRate;
        // Rises over the first 25 ms, then decays to about 8% by the end of the beat. Starting
        // from zero avoids a click where the pitch changes.
        const double env = std::min(1.0, local * 40) * std::exp(-local * 5);
        // The octave above is added at 0.3, so the peak stays under 0.22 * 1.3 = 0.286, well
        // inside the -1..1 range.
        const double v = 0.22 * env * (std::sin(2 * kPi * f * i / kRate) + 0.3 * std::sin(4 * kPi * f * i / kRate));
        // A softer end, so the last note does not click off.
        const double fade = std::min(1.0, (total - i) / (0.2 * kRate));
        out[static_cast<size_t>(i) * 2] = static_cast<float>(v * fade);
        out[static_cast<size_t>(i) * 2 + 1] = static_cast<float>(v * fade);
    }
    return out;
}

// Half size, each pixel the mean of four.
bool WriteThumbnail(const Canvas& canvas, const std::string& file) {
    constexpr int w = kWidth / 2, h = kHeight / 2;
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    // Both canvas sides are even, so the 2 by 2 blocks cover it exactly and never
                    // read past its edge.
                    const Rgba& c = canvas.px[static_cast<size_t>(y * 2 + dy) * kWidth + x * 2 + dx];
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                }
            for (int k = 0; k < 3; ++k) px[(static_cast<size_t>(y) * w + x) * 3 + k] = static_cast<unsigned char>(sum[k] / 4);
        }
    return stbi_write_png(file.c_str(), w, h, 3, px.data(), w * 3) != 0;
}

}  // namespace

// The videos and images folders must already exist under the output folder, as nothing here
// creates them. The first failure that is checked ends the run with 1, leaving the files of
// earlier clips in place.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: lumora-video-gen <resources folder> <output folder>\n");
        return 2;
    }
    av_log_set_level(AV_LOG_ERROR);
    const std::string resources = argv[1], out = argv[2];
    // The ids are the video ids of the backend's seed lists.
    const std::vector<Clip> clips = {
        {1, 4, {255, 214, 236, 255}, {222, 190, 255, 255}, {"Quilla", "Linnet"}, 0, {0, 4, 7, 4, 0, 4, 7, 12}},
        {2, 4, {200, 232, 255, 255}, {240, 214, 255, 255}, {"Linnet"}, 1, {7, 5, 4, 2, 0, -99, 0, 4}},
        {3, 4, {255, 236, 200, 255}, {255, 200, 222, 255}, {"Hazelle", "Marvie", "Quilla"}, 2, {0, 0, 7, 7, 9, 9, 7, -99}},
        {4, 3, {230, 210, 255, 255}, {255, 220, 240, 255}, {"Quilla", "Linnet", "Hazelle", "Marvie", "Yselle"}, 3,
         {0, 4, 7, 12, 16, 12}},
        {7, 4, {210, 255, 232, 255}, {200, 226, 255, 255}, {"Marvie", "Yselle"}, 1, {0, 2, 4, 5, 7, 7, 7, -99}},
    };
    for (const Clip& clip : clips) {
        std::vector<Picture> fairies;
        for (const char* name : clip.fairies) {
            fairies.push_back(Load(resources + "/Sprites/Fairies/" + name + "/Choice.png"));
            // Checked before the writer opens, so a missing picture leaves this clip's video file
            // untouched.
            if (fairies.back().px.empty()) {
                std::fprintf(stderr, "missing picture of %s\n", name);
                return 1;
            }
        }
        const std::string file = out + "/videos/" + std::to_string(clip.id) + ".mp4";
        VideoTools::VideoWriter writer;
        if (!writer.Open(file, kWidth, kHeight, kFps, kRate, 7)) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), writer.error().c_str());
            return 1;
        }
        const std::vector<float> sound = Tune(clip);
        const int frames = static_cast<int>(clip.seconds * kFps);
        // Counted in floats: 2000 samples of two channels make 4000. A clip of 4 seconds has 96
        // frames and 384000 floats, so the slices below use up the tune exactly.
        const size_t perFrame = static_cast<size_t>(kRate / kFps) * 2;
        Canvas canvas;
        for (int f = 0; f < frames; ++f) {
            DrawClip(clip, fairies, canvas, f);
            // Taken right after drawing, while the canvas holds the middle frame: number 48 of 96.
            if (f == frames / 2 && !WriteThumbnail(canvas, out + "/images/" + std::to_string(20 + clip.id) + ".png")) {
                std::fprintf(stderr, "cannot write the thumbnail of %d\n", clip.id);
                return 1;
            }
            writer.AddPicture(canvas.px);
            // Sound goes in beside the picture it belongs to, so the muxer has little to hold back
            // while interleaving the two streams.
            writer.AddSound(std::vector<float>(sound.begin() + static_cast<long>(perFrame * f),
                                               sound.begin() + static_cast<long>(perFrame * (f + 1))));
        }
        // Called here rather than left to the destructor, which would drop the result.
        if (!writer.Close()) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), writer.error().c_str());
            return 1;
        }
    }
    return 0;
}
