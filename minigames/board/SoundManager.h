#pragma once
// The board kit's own sound player, apart from the app's sound and music:
// clips by name, played on pooled sound objects that go back to the pool
// shortly after their clip's length.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "minigames/board/ObjectPool.h"

namespace Project::App {

class SoundFx : public Engine::Component {
public:
    Engine::Ref<Engine::AudioSource> audioSource;

    // No clip plays nothing. Back to the pool 0.1 s after one length of the
    // clip, looping or not.
    void Play(const std::shared_ptr<Engine::AudioClip>& clip, bool loop);
    void DisableSoundFx();

private:
    static Engine::Routine ReturnAfter(Engine::Ref<SoundFx> self, float seconds);
};

class SoundManager : public Engine::Component {
public:
    static constexpr const char* SoundKey = "sound_enabled";
    static constexpr const char* MusicKey = "music_enabled";

    std::vector<std::shared_ptr<Engine::AudioClip>> sounds;
    Engine::Ref<ObjectPool> soundPool;
    std::map<std::string, std::shared_ptr<Engine::AudioClip>> nameToSound;

    static SoundManager* instance() { return instance_.get(); }
    static bool IsAlive() { return instance_.get() != nullptr; }

    // A name that is not registered plays nothing (and says so in the log).
    void PlaySound(const std::string& name, bool loop = false);
    void PlaySound(const std::shared_ptr<Engine::AudioClip>& clip, bool loop);
    void StopSound(const std::string& name);
    // Each name once: a name already registered keeps its clip.
    void AddSounds(const std::vector<std::shared_ptr<Engine::AudioClip>>& clips);
    void RemoveSounds(const std::vector<std::shared_ptr<Engine::AudioClip>>& clips);
    static void SetSoundEnabled(bool flag);
    static void SetMusicEnabled(bool flag);
    static void ToggleSound();
    static void ToggleMusic();

    // The packed clips of the board's sound names (resources "Sounds/MiniGames/<name>").
    static std::vector<std::shared_ptr<Engine::AudioClip>> LoadBoardSounds();
    static const std::vector<std::string>& BoardSoundNames();
    // A manager with its pool of sound objects on a new object kept across scene loads.
    static SoundManager* Create();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::Ref<SoundManager> instance_;
};

// For buttons and animations of kit screens: forwards to the sound manager.
class PlaySound : public Engine::Component {
public:
    void Play(const std::string& name);
    void PlayLooped(const std::string& name);
    void Stop(const std::string& name);
};

}  // namespace Project::App
