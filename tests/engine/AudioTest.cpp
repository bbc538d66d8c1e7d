/*
 * Checks the engine's sound from decoding to the mixed output, mostly without a sound card. Small
 * WAV files are built in memory and decoded into clips, clips of one constant value give the
 * mixing tests levels that can be worked out by hand, and mixer groups come from short JSON texts.
 * In the headless source tests playback time follows the stepped frames, and where samples are
 * needed the test calls Render itself, as a device callback would. The device tests go through
 * SDL, so they set its environment variables before the engine starts and put the process back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/AudioSystem.h"

using namespace Engine;

namespace {

// WAV numbers are little-endian, so the low byte goes first: 0x4000 becomes 00 40. Writing the
// bytes by hand keeps the result the same on a host of any byte order.
void Put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
// The low half goes first, which with Put16 gives full little-endian order: 0x11223344 becomes 44
// 33 22 11.
void Put32(std::string& s, uint32_t v) {
    Put16(s, static_cast<uint16_t>(v & 0xFFFF));
    Put16(s, static_cast<uint16_t>(v >> 16));
}

// A WAV file with the given format and raw sample bytes.
std::string Wav(int format, int channels, int rate, int bits, const std::string& data) {
    std::string fmt;
    Put16(fmt, static_cast<uint16_t>(format));
    Put16(fmt, static_cast<uint16_t>(channels));
    Put32(fmt, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: 22050 Hz, 2 channels and 16 bits give 88200 and 4.
    Put32(fmt, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(fmt, static_cast<uint16_t>(channels * bits / 8));
    Put16(fmt, static_cast<uint16_t>(bits));
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, static_cast<uint32_t>(fmt.size()));
    body += fmt;
    body += "LIST";  // a chunk the reader has to skip
    // The size counts the three letters only, not the pad byte after them. A reader that steps by
    // 3 instead of 4 lands on the pad byte and misses the data chunk.
    Put32(body, 3);
    body += "abc";
    body += '\0';  // pad byte of the odd-sized chunk
    body += "data";
    Put32(body, static_cast<uint32_t>(data.size()));
    body += data;
    std::string out = "RIFF";
    // The RIFF size covers what follows the size field, so "WAVE" counts and the 8 bytes of the
    // RIFF header do not.
    Put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

// A mono clip that holds one constant value, so a mixed level does not depend on the playback
// position. The low default rate keeps the clips small: 0.25 s is 250 samples.
std::shared_ptr<AudioClip> Tone(float seconds, float value = 0.5f, int rate = 1000) {
    auto clip = AudioClip::Create("tone", static_cast<int>(seconds * rate), 1, rate);
    clip->SetData(std::vector<float>(clip->samples(), value));
    return clip;
}

TEST(AudioClipTest, ReadsEachSampleFormatScaledToPlusMinusOne) {
    std::string s16;
    // 16-bit samples are signed and divided by 32768: 0x4000 is 16384 and gives 0.5, 0x8000 is
    // -32768 and gives exactly -1.
    Put16(s16, 0x4000);  // left 0.5
    Put16(s16, 0x8000);  // right -1
    auto stereo = AudioClip::FromWav(Wav(1, 2, 22050, 16, s16));
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->frequency(), 22050);
    // samples() counts per channel: four data bytes are two 16-bit values, which is one stereo
    // frame.
    EXPECT_EQ(stereo->samples(), 1);
    EXPECT_FLOAT_EQ(stereo->data()[0], 0.5f);
    EXPECT_FLOAT_EQ(stereo->data()[1], -1.0f);

    // 8-bit WAV samples are unsigned around 128: 0x80 gives 0, 0xC0 gives (192 - 128) / 128 = 0.5,
    // and 0 gives -1. The explicit length 3 keeps the zero byte, at which a plain C string would
    // end.
    auto u8 = AudioClip::FromWav(Wav(1, 1, 8000, 8, std::string("\x80\xC0\x00", 3)));
    ASSERT_TRUE(u8);
    EXPECT_FLOAT_EQ(u8->data()[0], 0.0f);
    EXPECT_FLOAT_EQ(u8->data()[1], 0.5f);
    EXPECT_FLOAT_EQ(u8->data()[2], -1.0f);

    // The bytes read as 0xC00000, whose top bit is the sign: -4194304 / 8388608 = -0.5. A reader
    // that forgets to extend the sign from 24 bits would get a positive value.
    auto s24 = AudioClip::FromWav(Wav(1, 1, 8000, 24, std::string("\x00\x00\xC0", 3)));
    ASSERT_TRUE(s24);
    EXPECT_FLOAT_EQ(s24->data()[0], -0.5f);

    std::string f32;
    float quarter = 0.25f;
    f32.append(reinterpret_cast<const char*>(&quarter), 4);
    // Format 3 is IEEE float, so the value has to come through without scaling.
    auto fl = AudioClip::FromWav(Wav(3, 1, 48000, 32, f32));
    ASSERT_TRUE(fl);
    EXPECT_FLOAT_EQ(fl->data()[0], 0.25f);
    EXPECT_FLOAT_EQ(fl->length(), 1.0f / 48000);
}

TEST(AudioClipTest, RejectsWhatIsNotPlayablePcm) {
    std::string two;
    Put16(two, 1);
    // The broken files below are cut from this one or built by the same helper, so it has to load
    // first; otherwise their rejection would prove nothing.
    const std::string good = Wav(1, 1, 8000, 16, two);
    EXPECT_TRUE(AudioClip::FromWav(good));
    // The two cuts follow from the layout: the RIFF header takes 12 bytes and the fmt chunk's
    // header 8, so 20 bytes end before the format fields, and 36 end right after them, with no
    // data chunk.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not RIFF", "RIFX" + good.substr(4)},
        {"header cut inside fmt", good.substr(0, 20)},
        {"no data chunk", good.substr(0, 36)},
        {"compressed format", Wav(2, 1, 8000, 4, "ab")},
        {"12-bit samples", Wav(1, 1, 8000, 12, "ab")},
        {"no channels", Wav(1, 0, 8000, 16, "ab")},
        {"zero rate", Wav(1, 1, 0, 16, "ab")},
    };
    for (auto& c : cases) EXPECT_FALSE(AudioClip::FromWav(c.bytes)) << c.what;

    // A data chunk longer than the file keeps the whole samples it has.
    std::string cut = Wav(1, 1, 8000, 16, std::string(7, '\0'));
    // The chunk claims 7 bytes but only 5 are left. At 2 bytes a sample that is two whole samples,
    // and the odd byte is dropped.
    auto partial = AudioClip::FromWav(cut.substr(0, cut.size() - 2));
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->samples(), 2);
}

TEST(AudioMixerTest, ExposedParametersDriveGroupGainsDownTheTree) {
    auto mixer = AudioMixer::FromJson(R"({"groups":[{"name":"Master"},{"name":"Music","parent":"Master"},
        {"name":"Sound","parent":"Master","volume":-6}],"exposed":{"MusicVolume":"Music","MasterVolume":"Master"}})");
    ASSERT_TRUE(mixer);
    auto music = mixer->group("Music");
    ASSERT_TRUE(music);
    // A group is found by its bare name or by its path from the root, and an empty search text
    // matches all three groups.
    EXPECT_EQ(mixer->FindMatchingGroups("Music").size(), 1u);
    EXPECT_EQ(mixer->FindMatchingGroups("Master/Music").front(), music);
    EXPECT_EQ(mixer->FindMatchingGroups("").size(), 3u);

    float value = 1;
    // The group Sound exists, but no exposed name leads to it, so both calls have to report
    // failure.
    EXPECT_FALSE(mixer->SetFloat("SoundVolume", -10)) << "not exposed";
    EXPECT_FALSE(mixer->GetFloat("SoundVolume", value));
    // -6.0206 dB is 20 * log10(0.5), a gain of one half. With Master lowered by the same amount
    // further down, the gains multiply: 0.5 * 0.5 = 0.25.
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -6.0206f));
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, -6.0206f);
    EXPECT_NEAR(music->EffectiveGain(), 0.5f, 1e-4);
    EXPECT_TRUE(mixer->SetFloat("MasterVolume", -6.0206f));
    EXPECT_NEAR(music->EffectiveGain(), 0.25f, 1e-4) << "the parent's volume applies too";
    // By the formula -80 dB would still be a gain of 0.0001, so the floor has to be treated as
    // exact zero.
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -80));
    EXPECT_EQ(music->EffectiveGain(), 0.0f) << "-80 dB is silence";
    // A value below the floor is accepted and clamped, not refused: the call returns true and the
    // parameter then reads MinDb.
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -500));
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_EQ(value, AudioMixer::MinDb);
    EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_EQ(value, 0.0f);

    EXPECT_FALSE(AudioMixer::FromJson("not json"));
}

// A device that would not take 48 kHz and opened at 44.1 instead: its
// callback asks the mixer for 44.1 kHz frames, and a video's sound, made at
// 48 kHz, keeps its pitch, its length and its clock.
class AudioStreamTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScenes({"Main"});  // headless: no device, and no frame is stepped
    }
};

TEST_F(AudioStreamTest, SoundMadeAt48kPlaysTrueOnADeviceAtAnotherRate) {
    struct Case {
        int device;
        int block;  // frames the device asks for at once
    };
    for (const Case c : {Case{44100, 1024}, Case{22050, 512}, Case{96000, 2048}, Case{48000, 1024}}) {
        SCOPED_TRACE(c.device);
        const int rate = 48000, hz = 1000;
        auto stream = std::make_shared<AudioStream>(rate, rate);
        // Interleaved stereo, two floats a frame, with the same sine on both sides so that the
        // channels can be compared at the end.
        std::vector<float> tone(static_cast<size_t>(rate) * 2);
        for (int i = 0; i < rate; ++i)
            tone[static_cast<size_t>(i) * 2] = tone[static_cast<size_t>(i) * 2 + 1] =
                0.5f * static_cast<float>(std::sin(2 * M_PI * hz * i / rate));
        ASSERT_EQ(stream->Push(tone.data(), rate), rate);
        const int owner = AudioSystem::CreateOwner();
        AudioSystem::AddStream(owner, stream);
        std::vector<float> out;
        std::vector<float> block(static_cast<size_t>(c.block) * 2);
        // The second condition stops the loop after two seconds of output (device rate * 4
        // floats), so a stream that never drains fails the checks instead of hanging the test.
        while (stream->BufferedFrames() > 0 && out.size() < static_cast<size_t>(c.device) * 4) {
            AudioSystem::Render(block.data(), c.block, c.device);
            out.insert(out.end(), block.begin(), block.end());
        }
        AudioSystem::RemoveStream(stream);
        AudioSystem::DestroyOwner(owner);
        // One second in, one second out, and the clock says a second was heard.
        EXPECT_EQ(stream->BufferedFrames(), 0);
        EXPECT_NEAR(stream->PlayedSeconds(), 1.0, 1e-9);
        // Frames that are not zero are counted because the output is made of whole blocks and ends
        // in silence: at 44100 Hz one second needs at least 44 blocks of 1024, which is 45056
        // frames. A rise is a step from below zero to zero or above, so a crossing that lands
        // exactly on zero counts once.
        int rises = 0, sounding = 0;
        float peak = 0;
        for (size_t f = 1; f < out.size() / 2; ++f) {
            const float was = out[(f - 1) * 2], now = out[f * 2];
            rises += was < 0 && now >= 0;
            sounding += now != 0;
            peak = std::max(peak, std::fabs(now));
            EXPECT_EQ(out[f * 2], out[f * 2 + 1]);
        }
        // The tolerance leaves room for the samples that are zero within the tone and for the
        // edges: 44100 / 500 + 2 is 90 frames.
        EXPECT_NEAR(sounding, c.device, c.device / 500 + 2);
        EXPECT_NEAR(rises, hz, 2) << "the pitch stays";
        EXPECT_NEAR(peak, 0.5f, 0.01f);
    }
}

class AudioSourceTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScenes({"Main"});
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    }
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, HeadlessPlaybackFollowsTheFrameClockToTheEnd) {
    EXPECT_FALSE(AudioSystem::usingDevice());
    source->set_clip(Tone(1.0f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Headless time runs at 60 frames a second, so 30 frames are half a second.
    Runtime::StepFrames(30);
    EXPECT_NEAR(source->time(), 0.5f, 0.02f);
    source->Pause();
    Runtime::StepFrames(30);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 0.02f) << "paused time stands still";
    source->UnPause();
    // Three frames from 0.9 s reach 0.95 s, still inside the clip; five more reach about 1.03 s,
    // past its end, where playback stops and the time goes back to 0.
    source->set_time(0.9f);
    Runtime::StepFrames(3);
    EXPECT_TRUE(source->isPlaying());
    Runtime::StepFrames(5);
    EXPECT_FALSE(source->isPlaying()) << "past its end";
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopingWrapsAndStopEndsIt) {
    source->set_clip(Tone(0.25f));
    source->set_loop(true);
    source->Play();
    Runtime::StepFrames(21);  // 0.35 s
    EXPECT_TRUE(source->isPlaying());
    // 0.35 s into a 0.25 s loop is 0.1 s into the second round.
    EXPECT_NEAR(source->time(), 0.1f, 0.02f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, OneShotsPlayAlongsideAndEndWithTheirObject) {
    source->set_clip(Tone(2.0f));
    source->Play();
    source->PlayOneShot(Tone(0.1f));
    source->PlayOneShot(Tone(0.1f), 0.5f);
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 3);
    source->Stop();
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 2) << "Stop leaves one-shots alone";
    // Eight frames are 0.13 s, longer than the 0.1 s one-shots.
    Runtime::StepFrames(8);
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0) << "one-shots end with their clip";

    source->Play();
    source->PlayOneShot(Tone(1.0f));
    // Hiding the object ends the clip and the one-shot together, unlike Stop, and a one-shot asked
    // for while it is hidden gets no voice.
    source->gameObject()->SetActive(false);
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0) << "a hidden object is silent";
    source->PlayOneShot(Tone(1.0f));
    EXPECT_EQ(AudioSystem::ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, MixAppliesSourceVolumeMuteAndGroupGain) {
    auto mixer = AudioMixer::FromJson(R"({"groups":[{"name":"Master"},{"name":"Music","parent":"Master"}],
        "exposed":{"MusicVolume":"Music"}})");
    source->set_outputAudioMixerGroup(mixer->group("Music"));
    // The clip has the rate that Render is asked for, so no resampling blurs the expected levels.
    source->set_clip(Tone(1.0f, 0.8f, 48000));
    source->set_loop(true);
    source->Play();
    std::vector<float> out(64);
    // Mixes the next 32 stereo frames and returns the left sample of frame 5. A change of volume
    // therefore has to be fully heard within the block that follows it.
    auto level = [&] {
        AudioSystem::Render(out.data(), 32, 48000);
        return out[10];
    };
    EXPECT_NEAR(level(), 0.8f, 1e-5);
    source->set_volume(0.5f);
    EXPECT_NEAR(level(), 0.4f, 1e-5);
    // The gains multiply: clip 0.8 * source 0.5 * group 0.5 = 0.2.
    mixer->SetFloat("MusicVolume", AudioMixer::LinearToDb(0.5f));
    EXPECT_NEAR(level(), 0.2f, 1e-4);
    source->set_mute(true);
    EXPECT_EQ(level(), 0.0f);
    // Unmuted first, so that the next silence can only come from the group.
    source->set_mute(false);
    mixer->SetFloat("MusicVolume", -80);
    EXPECT_EQ(level(), 0.0f);
    // Drops the test's own reference; the mixer now lives on only through the group that the
    // source holds.
    mixer.reset();
    EXPECT_TRUE(source->outputAudioMixerGroup()->mixer()) << "a routed source keeps its mixer loaded";
}

TEST_F(AudioSourceTest, PackedClipsAndTheMainMixerLoadAsResources) {
    Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
    auto tap = Resources::Load<AudioClip>("Sounds/Tap1");
    ASSERT_TRUE(tap);
    EXPECT_EQ(tap->channels(), 1);
    EXPECT_NEAR(tap->length(), 0.12f, 0.01f);
    for (const char* path : {"Sounds/Tap2", "Sounds/Click", "Music/MenuTheme1", "Music/MenuTheme2"})
        EXPECT_TRUE(Resources::Load<AudioClip>(path)) << path;
    auto mixer = Resources::Load<AudioMixer>("Sounds/MainMixer");
    ASSERT_TRUE(mixer);
    float db = 1;
    EXPECT_TRUE(mixer->GetFloat("SoundVolume", db));
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", db));
    // The same object has to come back, not an equal copy: a volume set through one load must
    // reach sources routed through another.
    EXPECT_EQ(Resources::Load<AudioMixer>("Sounds/MainMixer"), mixer) << "one shared mixer";
}

// SDL's "disk" driver stands in for a sound card: whatever the device
// callback mixes lands in a file.
class AudioDeviceTest : public TestSupport::EngineTest {
protected:
    void TearDown() override {
        // The headless flag and the environment belong to the whole process, so without this the
        // tests that run later would try to open the disk device too.
        EngineTest::TearDown();
        Application::SetHeadless(true);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
};

TEST_F(AudioDeviceTest, WithADeviceTheCallbackMixesAudibleSamples) {
#ifndef LUMORA_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    const std::string file = dir_.path() + "/out.raw";
    // SDL reads these when audio is opened, so they have to be set before the engine starts.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    Application::SetHeadless(false);
    StartWithScenes({"Main"});
    auto* src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    if (!AudioSystem::usingDevice()) GTEST_SKIP() << "SDL has no disk audio driver here";
    src->set_clip(Tone(1.0f, 0.5f, 22050));
    src->set_loop(true);
    src->Play();
    // The device runs in real time, so the loop has to sleep. It lasts at least 0.4 s, and the
    // check asks for only 0.1 s to leave time for the device to start.
    for (int i = 0; i < 40; ++i) {
        Runtime::Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(src->time(), 0.1f) << "the device moves playback on";
    // The engine shuts down before the file is read, so the device is no longer writing to it. The
    // samples are read back as raw 32-bit floats.
    Runtime::Shutdown();
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
    ASSERT_GT(samples.size(), 1000u);
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.5f, 0.01f);
#endif
}

TEST_F(AudioDeviceTest, TheGameGoesOnWhileTheDeviceOpensAndStopsCleanlyAtAnyMoment) {
#ifndef LUMORA_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir_.path() + "/out.raw").c_str(), 1);
    Application::SetHeadless(false);
    // Stopped right after the device was asked for, after a few frames, and later.
    for (int frames : {0, 1, 3, 20}) {
        SCOPED_TRACE(frames);
        StartWithScenes({"Main"});
        auto* src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        src->set_clip(Tone(1.0f, 0.5f, 22050));
        src->set_loop(true);
        src->Play();
        for (int i = 0; i < frames; ++i) {
            Runtime::Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Silent or not yet, playback moves on (on a busy machine the switch
        // to the device may take a few more frames).
        if (frames >= 3) {
            // Up to 60 more frames, at least 0.3 s, and the loop ends as soon as the time has
            // moved.
            for (int i = 0; i < 60 && src->time() <= 0.0f; ++i) {
                Runtime::Step();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            EXPECT_GT(src->time(), 0.0f);
        }
        // With 0 frames this comes straight after the start, when the device may still be opening;
        // the shutdown has to return all the same.
        Runtime::Shutdown();
        SceneManager::ClearRegistry();
    }
#endif
}

}  // namespace
