/*
 * Decodes WAV bytes into interleaved float samples, or makes silent clips to be filled by hand.
 * LoadWavFile reads a file and passes its bytes to FromWav, which walks the chunks, checks the
 * format and converts sample by sample, scaling integers to the range -1 to 1. Input that cannot
 * be used gives null. The registration at the end ties this loader and the mixer's to their file
 * extensions.
 */
#include "engine/audio/AudioClip.h"
#include "engine/Files.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/audio/AudioMixer.h"

namespace Engine {
namespace {

// Little-endian, read bytewise so that alignment and host byte order do not matter. The top byte
// is widened to unsigned first, since as an int it could shift into the sign bit.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int lengthSamples, int channels, int frequency) {
    if (lengthSamples < 0 || channels < 1 || channels > 8 || frequency <= 0) return nullptr;
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->channels_ = channels;
    c->frequency_ = frequency;
    // The length counts samples per channel: 100 samples in stereo make 200 floats, all zero.
    c->data_.assign(static_cast<size_t>(lengthSamples) * channels, 0.0f);
    return c;
}

bool AudioClip::SetData(const std::vector<float>& samples, int offsetSamples) {
    if (offsetSamples < 0) return false;
    // The offset is per channel too: 10 in a stereo clip starts at float 20. Data that does not
    // fit is refused whole, not cut.
    size_t start = static_cast<size_t>(offsetSamples) * channels_;
    if (start + samples.size() > data_.size()) return false;
    // An empty vector may have a null data pointer, which memcpy must not be given.
    if (samples.empty()) return true;
    std::memcpy(data_.data() + start, samples.data(), samples.size() * sizeof(float));
    return true;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) return nullptr;
    int format = 0, channels = 0, rate = 0, bits = 0;
    bool haveFmt = false;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // Each chunk has a 4-byte id, a 4-byte size and then its body. The loop condition keeps avail
    // from wrapping below zero.
    while (pos + 8 <= n) {
        uint32_t size = U32(b + pos + 4);
        const unsigned char* body = b + pos + 8;
        size_t avail = n - (pos + 8);
        if (std::memcmp(b + pos, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) return nullptr;
            format = U16(body);
            channels = U16(body + 2);
            rate = static_cast<int>(U32(body + 4));
            bits = U16(body + 14);
            // WAVE_FORMAT_EXTENSIBLE keeps the real format in the sub-format GUID.
            if (format == 0xFFFE && size >= 40 && avail >= 40) format = U16(body + 24);
            haveFmt = true;
        } else if (std::memcmp(b + pos, "data", 4) == 0) {
            // Only the position is noted here, so the format chunk may come before or after the
            // data.
            data = body;
            dataSize = size < avail ? size : avail;  // a truncated file keeps what it has
        }
        // A chunk claiming more than is left must be the last one that can be read.
        if (size > avail) break;
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        pos += 8 + size + (size & 1);
    }
    // A rate too big for int has turned negative by now and is refused here as well.
    if (!haveFmt || !data || channels < 1 || channels > 8 || rate <= 0 || rate > 384000) return nullptr;
    const bool isFloat = format == 3;
    if (!(format == 1 || isFloat)) return nullptr;
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32)) return nullptr;
    const size_t frameBytes = static_cast<size_t>(bits / 8) * channels;
    // Division drops a partial last frame: 10 bytes of 16-bit stereo give 2 frames.
    const size_t frames = dataSize / frameBytes;
    auto clip = std::make_shared<AudioClip>();
    clip->channels_ = channels;
    clip->frequency_ = rate;
    clip->data_.resize(frames * channels);
    for (size_t i = 0; i < frames * channels; ++i) {
        const unsigned char* p = data + i * (bits / 8);
        float v = 0;
        switch (bits) {
            // 8-bit samples are unsigned around 128: 0 becomes -1, 128 becomes 0 and 255 about
            // 0.992.
            case 8: v = (static_cast<int>(p[0]) - 128) / 128.0f; break;
            case 16: v = static_cast<int16_t>(U16(p)) / 32768.0f; break;
            case 24: {
                // The three bytes go into the top of the word so that the shift back down extends
                // the sign: FF FF FF becomes -1, not 16777215.
                int32_t s = (p[0] << 8) | (p[1] << 16) | (uint32_t(p[2]) << 24);
                v = static_cast<float>(s >> 8) / 8388608.0f;
                break;
            }
            case 32:
                if (isFloat) {
                    uint32_t u = U32(p);
                    std::memcpy(&v, &u, 4);
                    // A NaN would turn every sum it is mixed into to NaN.
                    if (!(v == v)) v = 0;  // NaN
                } else {
                    v = static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
                }
                break;
        }
        clip->data_[i] = v;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWavFile(const std::string& file) {
    std::string bytes;
    if (!Files::ReadAll(file, bytes)) return nullptr;
    auto clip = FromWav(bytes);
    if (!clip) Log::Error("Not a readable WAV file: " + file);
    return clip;
}

void RegisterAudioAssetKinds() {
    Resources::RegisterLoader<AudioClip>({".wav"}, [](const std::string& file) -> std::shared_ptr<Asset> {
        return AudioClip::LoadWavFile(file);
    });
    Resources::RegisterLoader<AudioMixer>({".mixer"}, [](const std::string& file) -> std::shared_ptr<Asset> {
        return AudioMixer::LoadFile(file);
    });
}

}  // namespace Engine
