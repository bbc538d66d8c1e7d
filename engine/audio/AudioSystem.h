#pragma once
// Plays voices (a clip at a position) for audio sources. With an audio device
// (SDL, when the app is not headless) the device's callback mixes and moves
// the voices on; headless, the frame loop moves them on by the frame's real
// time, so positions, ends and loops behave the same without a sound card.
#include <memory>
#include <string>

namespace Engine {

class AudioClip;
class AudioMixerGroup;
class AudioStream;

class AudioSystem {
public:
    // Sets up the frame hook and, when not headless, the audio device. Called by sources.
    static void EnsureStarted();
    static bool usingDevice();
    static int deviceFrequency();

    // Per-source settings shared by all of its voices.
    static int CreateOwner();
    static void DestroyOwner(int owner);
    static void SetOwnerVolume(int owner, float volume);
    static void SetOwnerMute(int owner, bool mute);
    static void SetOwnerGroup(int owner, std::shared_ptr<AudioMixerGroup> group);

    // A new voice at position 0 (seconds `startTime`); returns its id.
    static int Play(int owner, std::shared_ptr<const AudioClip> clip, bool loop, bool oneShot, float scale = 1.0f,
                    double startTime = 0);
    static void Stop(int voice);
    static void StopOwner(int owner);
    static void SetLoop(int voice, bool loop);
    static void SetPaused(int voice, bool paused);
    static void SetTime(int voice, double seconds);
    // Exists and has not reached its end.
    static bool IsActive(int voice);
    static bool IsPaused(int voice);
    // Seconds into the clip; 0 for an unknown voice.
    static double Time(int voice);
    static int ActiveVoiceCount();
    // A stream voice (sound made while it plays) for the owner, mixed until removed.
    static void AddStream(int owner, std::shared_ptr<AudioStream> stream);
    static void RemoveStream(const std::shared_ptr<AudioStream>& stream);

    // Moves every voice on by this many seconds (the headless clock).
    static void Advance(double seconds);
    // Mixes interleaved stereo frames as the device would (used by the device callback).
    static void Render(float* out, int frames, int rate);
    // The loudest absolute sample mixed since the last call (a level meter).
    static float TakePeak();
};

}  // namespace Engine
