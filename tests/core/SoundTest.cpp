/*
 * Tests the sound and music services twice over. The first fixture boots the whole game with
 * chosen saved volumes and reads the result from the mixer, the live services and, where SDL
 * allows it, the samples sent to a device. The second builds a lone music object with short
 * generated clips, so that fades and clip changes can be checked at exact game times. There the
 * runtime starts in SetUp, while the first fixture leaves starting to Boot, which must write the
 * settings first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/GameSetup.h"
#include "core/MusicController.h"
#include "core/PrefsData.h"
#include "core/SoundController.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/audio/AudioSystem.h"

using namespace Engine;
using namespace Project::App;

namespace {

// The whole game's start-up, with the saved volumes given.
class SoundServicesTest : public TestSupport::EngineTest {
protected:
    // Only prepares the game. Each test calls Boot itself, because the volumes must be stored
    // before the start.
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
        RegisterGame();
    }
    void Boot(int volume, int musicVolume) {
        // Written as the stored JSON text, so the volumes take the same way in as a player's saved
        // settings.
        SettingsStore::SetString("Settings", "{\"Volume\":" + std::to_string(volume) +
                                                 ",\"MusicVolume\":" + std::to_string(musicVolume) + "}");
        Start();
        Runtime::Step();  // the sound service's first frame
    }
    static float Db(const char* parameter) {
        // A value no test expects, so a failed read cannot pass for a real level.
        float db = 12345;
        auto& mixer = SoundController::Instance()->mixer;
        EXPECT_TRUE(mixer && mixer->GetFloat(parameter, db)) << parameter;
        return db;
    }
};

TEST_F(SoundServicesTest, SavedVolumesBecomeMixerDecibels) {
    // A level becomes 20 * log10(level): 50 gives 20 * log10(0.5) = -6.02 dB and 1 gives 20 *
    // log10(0.01) = -40 dB. Zero has no logarithm and is held at -80 dB.
    struct Case {
        int saved;
        float db;
    } cases[] = {{0, -80.0f}, {100, 0.0f}, {50, -6.0206f}, {1, -40.0f}};
    for (auto& c : cases) {
        // Music gets the remainder, so saved 1 means music 99, and a mix-up of the two mixer
        // parameters would show.
        Boot(c.saved, 100 - c.saved);
        EXPECT_NEAR(Db("SoundVolume"), c.db, 1e-3) << c.saved;
        EXPECT_NEAR(Db("MusicVolume"), SoundController::LevelToDb((100 - c.saved) / 100.0f), 1e-3) << c.saved;
        EXPECT_FLOAT_EQ(SoundController::Instance()->Volume(), c.saved / 100.0f);
        // Ends this run and closes the store, so that the next case boots from its own settings
        // text.
        Runtime::Shutdown();
        SettingsStore::Close();
    }
}

TEST_F(SoundServicesTest, UnmuteRestoresTheSavedLevelsNotTheLiveOnes) {
    Boot(40, 70);
    auto* sound = SoundController::Instance();
    sound->SetVolume(0.9f);  // moved live on a settings screen, not saved
    // Changed in the preferences after boot, so unmuting has to read them again: it must give 0.2,
    // not the 0.7 from the start.
    PrefsData::Instance()->Settings().MusicVolume = 20;
    sound->Mute(true);
    EXPECT_EQ(sound->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(Db("SoundVolume"), -80.0f);
    EXPECT_FLOAT_EQ(Db("MusicVolume"), -80.0f);
    sound->Mute(false);
    // Back to the saved 40, not to the 0.9 that was live when the sound was muted.
    EXPECT_FLOAT_EQ(sound->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(sound->MusicVolume(), 0.2f);
    EXPECT_NEAR(Db("MusicVolume"), 20 * std::log10(0.2f), 1e-4);
}

TEST_F(SoundServicesTest, MenuMusicPlaysAndLaterCopiesRemoveThemselves) {
    Boot(50, 50);
    auto* music = MusicController::Instance();
    auto* sound = SoundController::Instance();
    ASSERT_TRUE(music->source);
    EXPECT_EQ(music->menuClips.size(), 2u);
    EXPECT_TRUE(music->source->isPlaying());
    EXPECT_EQ(music->source->outputAudioMixerGroup(), sound->mixer->group("Music"))
        << "music goes through the mixer the volume settings drive";
    EXPECT_EQ(sound->defaultClips.size(), 2u);
    sound->PlayRandomClip();
    // One voice for the menu music and one for the clip just started.
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 2);

    // Moves the music away from its beginning, so that a restart would show as a smaller time
    // further down.
    Runtime::StepSeconds(0.5f);
    const float before = music->source->time();
    GameObject* copyMusic = Resources::Instantiate("Prefabs/Music");
    GameObject* copySound = Resources::Instantiate("Prefabs/Sounds");
    // Enabled by hand, so the test covers a second sound component that is really running.
    copySound->GetComponent<SoundController>()->set_enabled(true);
    // These empty themselves when the copies are destroyed, where the raw pointers would dangle.
    Ref<GameObject> m(copyMusic), s(copySound);
    Runtime::StepFrames(3);
    EXPECT_FALSE(m) << "a second music object destroys itself";
    EXPECT_FALSE(s) << "a second sound object destroys itself";
    EXPECT_EQ(MusicController::Instance(), music);
    EXPECT_EQ(SoundController::Instance(), sound);
    EXPECT_TRUE(music->source->isPlaying());
    EXPECT_GT(music->source->time(), before) << "the first keeps playing without a restart";
}

// With a sound card the menu music is heard. SDL's "disk" driver stands in
// for one and keeps what the device was given.
TEST_F(SoundServicesTest, WithAnAudioDeviceTheMenuMusicIsAudible) {
#ifndef LUMORA_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    const std::string file = dir_.path() + "/device.raw";
    // Both variables must be set before Boot, as SDL reads them when audio is opened.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    Application::SetHeadless(false);
    Boot(50, 100);
    // Remembered now, because it is needed after Shutdown to decide whether there is anything to
    // check.
    const bool device = AudioSystem::usingDevice();
    // The device drains sound in real time, so the frames are spaced out: 45 of them at 12 ms make
    // a little over half a second. Without a device the loop is skipped.
    for (int i = 0; device && i < 45; ++i) {
        Runtime::Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(12));
    }
    Runtime::Shutdown();
    Application::SetHeadless(true);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    // Skipping leaves the test at once, so it waits until headless mode and the environment have
    // been put back.
    if (!device) GTEST_SKIP() << "SDL has no disk audio driver here";
    std::ifstream in(file, std::ios::binary);
    float v = 0, peak = 0;
    size_t n = 0;
    // Treats the file as raw float samples and keeps the largest absolute value. An incomplete
    // value at the end fails the read and is not counted.
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) {
        peak = std::max(peak, std::fabs(v));
        ++n;
    }
    EXPECT_GT(n, 10000u);
    EXPECT_GT(peak, 0.05f) << "the music fades in audibly";
#endif
}

// A music object of its own with short generated clips.
class MusicRoutineTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScenes({"Main"});
        // A fixed seed makes any random choice the same on each run.
        Random::InitState(7);
    }
    static std::shared_ptr<AudioClip> Clip(float seconds) {
        // One channel at 1000 samples a second, so 4 seconds are 4000 samples, all at a steady
        // 0.3.
        auto c = AudioClip::Create("clip", static_cast<int>(seconds * 1000), 1, 1000);
        c->SetData(std::vector<float>(c->samples(), 0.3f));
        return c;
    }
    MusicController* Make(std::vector<std::shared_ptr<AudioClip>> clips, float sourceVolume = 0.8f) {
        // The volume and clips are set inside the builder, so they are in place when the
        // controller wakes up and takes the source's volume as its maximum.
        GameObject* go = GameObject::Build("Music", [clips, sourceVolume](GameObject& root) {
            root.AddComponent<AudioSource>()->set_volume(sourceVolume);
            auto* m = root.AddComponent<MusicController>();
            m->menuClips = clips;
        });
        return go->GetComponent<MusicController>();
    }
    // The small margin keeps rounding in the summed frame times from costing an extra frame.
    void StepTo(float t) {
        while (Time::time() < t - 1e-4f) Runtime::Step();
    }
};

TEST_F(MusicRoutineTest, FadesInThenOutNearTheEndAndMovesOn) {
    auto* music = Make({Clip(4.0f)});
    AudioSource* src = music->source.get();
    EXPECT_FLOAT_EQ(music->maxVolume, 0.8f);
    EXPECT_TRUE(src->isPlaying()) << "nothing was playing: straight to the first clip";
    StepTo(0.5f);
    // The fade takes one second, so after half of it the volume is half of 0.8.
    EXPECT_NEAR(src->volume(), 0.4f, 0.03f);
    StepTo(2.0f);
    EXPECT_FLOAT_EQ(src->volume(), 0.8f);
    StepTo(3.5f);
    EXPECT_TRUE(src->isPlaying());
    // The 4 second clip starts fading out at 3 seconds, so at 3.5 it is again half way, at 0.4.
    EXPECT_NEAR(src->volume(), 0.4f, 0.05f) << "fading out one fade length before the end";
    StepTo(4.2f);
    EXPECT_TRUE(src->isPlaying());
    // At 4.2 the next clip has played about 0.2 seconds and its volume is near 0.16, so both stay
    // below 0.3.
    EXPECT_LT(src->time(), 0.3f) << "the next clip started";
    EXPECT_LT(src->volume(), 0.3f) << "and fades in";
}

TEST_F(MusicRoutineTest, AClipShorterThanTheFadeIsFollowedWhenItsFadeInEnds) {
    auto* music = Make({Clip(0.5f)});
    AudioSource* src = music->source.get();
    // The clip ended at 0.5 but its one second fade-in is still running, and nothing new starts
    // until that is over.
    StepTo(0.75f);
    EXPECT_FALSE(src->isPlaying()) << "the short clip is over";
    StepTo(1.05f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_LT(src->time(), 0.1f);
    EXPECT_LT(src->volume(), 0.1f) << "a fresh fade-in";
}

TEST_F(MusicRoutineTest, AnEmptyListFadesOutToSilence) {
    auto* music = Make({Clip(10.0f)});
    AudioSource* src = music->source.get();
    StepTo(2.0f);
    // Asked for at 2.0, the fade reaches half volume at 2.5 and silence at 3.0. The check at 5.0
    // shows that nothing starts by itself afterwards.
    music->PlayClips({});
    StepTo(2.5f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->volume(), 0.4f, 0.05f);
    StepTo(3.2f);
    EXPECT_FALSE(src->isPlaying());
    StepTo(5.0f);
    EXPECT_FALSE(src->isPlaying());

    music->PlayMenuMusic();
    // Checked without a step: from silence there is nothing to fade out, so the first clip starts
    // within the call.
    EXPECT_TRUE(src->isPlaying()) << "the menu list plays again";
}

}  // namespace
