/*
 * Keeps owners, clip voices and streams in one shared state and mixes them into interleaved stereo
 * floats. Play and AddStream start the system on first use; with SDL built in and the app not
 * headless, a thread then opens a device whose callback runs Render. Until that device is up, or
 * if it fails to open, FrameTick moves the same voices on through Advance. Ending a voice only
 * flags it, and the frame's input stage erases the flagged ones. A runtime reset closes the device
 * and empties the tables, and the next Play or AddStream starts everything again.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioStream.h"

#ifdef LUMORA_HAVE_SDL2
#include <SDL.h>
#endif

namespace Engine {
namespace {

struct Owner {
    float volume = 1.0f;
    bool mute = false;
    std::shared_ptr<AudioMixerGroup> group;
};

// One playback of a clip. The position is fractional because the clip's rate and the output's rate
// may differ, so a step is rarely a whole frame.
struct Voice {
    int id = 0;
    int owner = 0;
    std::shared_ptr<const AudioClip> clip;
    double pos = 0;  // in clip frames
    float scale = 1.0f;
    bool loop = false;
    bool paused = false;
    bool oneShot = false;
    // Set by whatever ends the voice, including the device callback; the entry itself stays in the
    // vector until DropFinished or a reset removes it.
    bool finished = false;
};

struct StreamVoice {
    int owner = 0;
    std::shared_ptr<AudioStream> stream;
};

struct AudioState {
    std::mutex mutex;  // guards owners and voices; the device callback takes it too
    std::map<int, Owner> owners;
    std::vector<Voice> voices;
    std::vector<StreamVoice> streams;
    // Owners and voices draw from this one counter, so their ids never coincide. It starts at 1
    // and a reset leaves it alone, so an id kept from before the reset finds nothing afterwards.
    int nextId = 1;
    bool hooksAdded = false;
    bool started = false;
    // Set by the opening thread once the device's callback moves the voices on.
    std::atomic<bool> device{false};
    std::atomic<int> rate{48000};
    // Also under the mutex: Render raises it from the mixing thread, TakePeak reads and clears it.
    float peak = 0;
#ifdef LUMORA_HAVE_SDL2
    SDL_AudioDeviceID dev = 0;
    // Opening a device can take a tenth of a second (longer without a sound
    // card): it happens here while the game starts, which plays silent and
    // timed by the frame clock until then.
    std::thread opener;
#endif
    void JoinOpener() {
#ifdef LUMORA_HAVE_SDL2
        if (opener.joinable()) opener.join();
#endif
    }
    // Destroying a std::thread that is still joinable terminates the program, so the opener is
    // joined before the members go.
    ~AudioState() { JoinOpener(); }
};

AudioState& S() {
    static AudioState s;
    return s;
}

// The caller must hold the mutex, and the pointer is good only for that long: Play can reallocate
// the vector and DropFinished shifts its elements.
Voice* FindVoice(int id) {
    for (auto& v : S().voices)
        if (v.id == id) return &v;
    return nullptr;
}

// Moves a voice on by `frames` clip frames; past the end it loops or finishes.
void Move(Voice& v, double frames) {
    const double length = v.clip ? v.clip->samples() : 0;
    // A missing or empty clip ends at once, even when looping; fmod by a zero length would make
    // the position NaN.
    if (length <= 0) {
        v.finished = true;
        return;
    }
    v.pos += frames;
    if (v.pos >= length) {
        // The overshoot is kept so a loop stays in time: with length 100, position 98 and a step
        // of 5, 103 becomes 3. A step longer than the whole clip wraps correctly too.
        if (v.loop) v.pos = std::fmod(v.pos, length);
        else {
            v.pos = 0;
            v.finished = true;
        }
    }
}

// Erasing happens here, in the frame loop, and not in Render, which is walking the vector when a
// voice reaches its end.
void DropFinished() {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.voices.erase(std::remove_if(s.voices.begin(), s.voices.end(), [](const Voice& v) { return v.finished; }),
                   s.voices.end());
}

#ifdef LUMORA_HAVE_SDL2
// SDL gives the length in bytes and a stereo float frame takes 8, so 8192 bytes are 1024 frames.
void DeviceCallback(void*, Uint8* stream, int len) {
    AudioSystem::Render(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)), S().rate);
}

bool OpenDevice() {
    auto& s = S();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio output: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = DeviceCallback;
    // Only the frequency may differ from the request. SDL converts the rest, so the callback can
    // rely on stereo floats.
    s.dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (s.dev == 0) {
        Log::Warning(std::string("No audio device: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Stored before the device is unpaused, because the callback hands this rate to Render.
    s.rate = have.freq;
    // From here on the callback moves the voices, not the frame clock.
    s.device = true;
    // SDL opens devices paused, so no callback has run yet. Unpausing before the flag was set
    // would let the callback and the frame clock move the same voices.
    SDL_PauseAudioDevice(s.dev, 0);
    Log::Info("Audio output: " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") +
              " at " + std::to_string(s.rate) + " Hz");
    return true;
}

void CloseDevice() {
    auto& s = S();
    // The opening thread writes dev, so it has to be finished before dev is read. A zero then
    // means opening failed or never began, and there is nothing to undo.
    s.JoinOpener();
    if (s.dev == 0) return;
    SDL_CloseAudioDevice(s.dev);  // waits for a running callback
    s.dev = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
#endif

void FrameTick() {
    auto& s = S();
    if (!s.started) return;
    if (!s.device) AudioSystem::Advance(Time::unscaledDeltaTime());
    DropFinished();
}

}  // namespace

void AudioSystem::EnsureStarted() {
    auto& s = S();
    // Hooks go in once per process; a reset clears started but not this flag, so starting again
    // does not register them twice.
    if (!s.hooksAdded) {
        s.hooksAdded = true;
        Runtime::AddStageHook(FrameStage::Input, FrameTick);
        Runtime::AddResetHook([] {
            auto& st = S();
#ifdef LUMORA_HAVE_SDL2
            // Runs before the mutex is taken: closing waits for a running callback, and that
            // callback may itself be waiting for the mutex.
            CloseDevice();
#endif
            st.JoinOpener();
            std::lock_guard<std::mutex> lock(st.mutex);
            st.voices.clear();
            st.streams.clear();
            st.owners.clear();
            st.device = false;
            st.started = false;
            st.rate = 48000;
        });
    }
    if (s.started) return;
    s.started = true;
    s.device = false;
#ifdef LUMORA_HAVE_SDL2
    if (!Application::isHeadless()) {
        // Assigning over a joinable std::thread terminates the program, so an earlier opener must
        // be joined first.
        s.JoinOpener();
        s.opener = std::thread([] {
            if (!OpenDevice()) Log::Info("Audio output: silent (timed by the frame clock)");
            // SDL keeps this thread's error text and records until told to let them go.
            SDL_TLSCleanup();
        });
        return;
    }
#endif
    Log::Info("Audio output: silent (timed by the frame clock)");
}

bool AudioSystem::usingDevice() {
    // Waits for a device still being opened: the answer is what this run plays through.
    S().JoinOpener();
    return S().device;
}
int AudioSystem::deviceFrequency() { return S().rate; }

int AudioSystem::CreateOwner() {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    int id = s.nextId++;
    s.owners[id] = Owner{};
    return id;
}

void AudioSystem::DestroyOwner(int owner) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.owners.erase(owner);
    for (auto& v : s.voices)
        if (v.owner == owner) v.finished = true;
}

void AudioSystem::SetOwnerVolume(int owner, float volume) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (auto it = s.owners.find(owner); it != s.owners.end()) it->second.volume = volume;
}

void AudioSystem::SetOwnerMute(int owner, bool mute) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (auto it = s.owners.find(owner); it != s.owners.end()) it->second.mute = mute;
}

void AudioSystem::SetOwnerGroup(int owner, std::shared_ptr<AudioMixerGroup> group) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (auto it = s.owners.find(owner); it != s.owners.end()) it->second.group = std::move(group);
}

int AudioSystem::Play(int owner, std::shared_ptr<const AudioClip> clip, bool loop, bool oneShot, float scale,
                      double startTime) {
    EnsureStarted();
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Voice v;
    v.id = s.nextId++;
    v.owner = owner;
    v.loop = loop;
    v.oneShot = oneShot;
    v.scale = scale;
    v.clip = std::move(clip);
    if (v.clip && startTime > 0) v.pos = startTime * v.clip->frequency();
    // A voice with nothing left to play is still added, already finished, so the caller gets a
    // real id for which IsActive is false. A one-second clip started at 1.5 seconds ends up here.
    if (!v.clip || v.pos >= v.clip->samples()) {
        v.pos = 0;
        v.finished = true;
    }
    s.voices.push_back(std::move(v));
    return s.voices.back().id;
}

void AudioSystem::Stop(int voice) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (Voice* v = FindVoice(voice)) v->finished = true;
}

void AudioSystem::StopOwner(int owner) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto& v : s.voices)
        if (v.owner == owner) v.finished = true;
}

void AudioSystem::SetLoop(int voice, bool loop) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (Voice* v = FindVoice(voice)) v->loop = loop;
}

void AudioSystem::SetPaused(int voice, bool paused) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (Voice* v = FindVoice(voice)) v->paused = paused;
}

void AudioSystem::SetTime(int voice, double seconds) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Voice* v = FindVoice(voice);
    if (!v || !v->clip || v->finished) return;
    double frames = std::max(0.0, seconds) * v->clip->frequency();
    // Held to the last frame, so a seek never ends the voice by itself and Render's index stays
    // inside the clip: 5 seconds into a 48000-frame clip at 48000 Hz lands on 47999.
    v->pos = std::min(frames, std::max(0.0, double(v->clip->samples()) - 1));
}

bool AudioSystem::IsActive(int voice) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Voice* v = FindVoice(voice);
    return v && !v->finished;
}

bool AudioSystem::IsPaused(int voice) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Voice* v = FindVoice(voice);
    return v && !v->finished && v->paused;
}

double AudioSystem::Time(int voice) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Voice* v = FindVoice(voice);
    if (!v || v->finished || !v->clip) return 0;
    return v->pos / v->clip->frequency();
}

int AudioSystem::ActiveVoiceCount() {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    int n = 0;
    for (auto& v : s.voices)
        if (!v.finished) ++n;
    return n;
}

void AudioSystem::Advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0)) return;
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto& v : s.voices)
        if (!v.finished && !v.paused) Move(v, seconds * (v.clip ? v.clip->frequency() : 0));
    // Streams count whole frames, so the time is rounded to the nearest one: 0.01 seconds at 44100
    // Hz skips 441.
    for (auto& st : s.streams) st.stream->Skip(static_cast<int>(std::lround(seconds * st.stream->rate())));
}

void AudioSystem::AddStream(int owner, std::shared_ptr<AudioStream> stream) {
    if (!stream) return;
    EnsureStarted();
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.streams.push_back({owner, std::move(stream)});
}

void AudioSystem::RemoveStream(const std::shared_ptr<AudioStream>& stream) {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Render uses streams only under this mutex, so once this returns the mixer no longer touches
    // the removed one.
    s.streams.erase(std::remove_if(s.streams.begin(), s.streams.end(),
                                   [&](const StreamVoice& v) { return v.stream == stream; }),
                    s.streams.end());
}

void AudioSystem::Render(float* out, int frames, int rate) {
    auto& s = S();
    // Everything below adds into the buffer, so it must start silent; with no voices it simply
    // stays that way.
    std::fill(out, out + frames * 2, 0.0f);
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto& v : s.voices) {
        if (v.finished || v.paused || !v.clip) continue;
        auto o = s.owners.find(v.owner);
        float gain = v.scale;
        if (o != s.owners.end()) {
            // Mute only zeroes the gain. The loop below still moves the voice on, so unmuting
            // picks it up where it would have been.
            gain *= o->second.mute ? 0.0f : o->second.volume;
            if (o->second.group) gain *= o->second.group->EffectiveGain();
        }
        const AudioClip& c = *v.clip;
        const auto& d = c.data();
        const int ch = c.channels();
        const int n = c.samples();
        // Clip frames per output frame, which keeps the pitch: a 24000 Hz clip on a 48000 Hz
        // output moves 0.5 each time.
        const double step = static_cast<double>(c.frequency()) / rate;
        for (int f = 0; f < frames && !v.finished; ++f) {
            int i = static_cast<int>(v.pos);
            double frac = v.pos - i;
            // The neighbour to blend with: past the last frame a loop takes frame 0, and a single
            // play repeats the last one. At position 2.25 the result is 0.75 of frame 2 plus 0.25
            // of frame 3.
            int j = i + 1 < n ? i + 1 : (v.loop ? 0 : i);
            float l = static_cast<float>(d[i * ch] * (1 - frac) + d[j * ch] * frac);
            float r = ch > 1 ? static_cast<float>(d[i * ch + 1] * (1 - frac) + d[j * ch + 1] * frac) : l;
            out[f * 2] += l * gain;
            out[f * 2 + 1] += r * gain;
            Move(v, step);
        }
    }
    for (auto& st : s.streams) {
        float gain = 1.0f;
        auto o = s.owners.find(st.owner);
        if (o != s.owners.end()) {
            gain = o->second.mute ? 0.0f : o->second.volume;
            if (o->second.group) gain *= o->second.group->EffectiveGain();
        }
        // A stream made before the device said its rate is resampled to it.
        st.stream->MixInto(out, frames, gain, rate);
    }
    float peak = s.peak;
    for (int i = 0; i < frames * 2; ++i) {
        // Clamped only after everything is summed, and the peak is taken from the clamped value,
        // so the meter tops out at 1.
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
        peak = std::max(peak, std::fabs(out[i]));
    }
    s.peak = peak;
}

float AudioSystem::TakePeak() {
    auto& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    float p = s.peak;
    s.peak = 0;
    return p;
}

}  // namespace Engine
