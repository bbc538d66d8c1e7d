// The video player: the engine's player on real files and streams, and the
// player screen's controls on top of it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/menus/MenuUi.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "media/video/OVVideoPlayer.h"
#include "media/video/SimplePlayer.h"
#include "support/BackendProcess.h"

namespace {

using Engine::GameObject;
using Engine::VideoPlayer;
using Project::App::SimplePlayer;

const std::string kVideo = LUMORA_BACKEND_SEED_DIR "/videos/1.mp4";

// Binary mode keeps the video's bytes as they are on disk. A file that cannot be opened gives an
// empty string and no error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives each test one running scene and one VideoPlayer with no URL set yet. The helpers drive it
// by stepping the game, because its events and state changes are observed between steps and not by
// blocking on the player. SimplePlayerTest builds the player screen on top of this same player.
class VideoPlayerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScenes({"Video"});
        Engine::SceneManager::LoadScene("Video");
        Engine::Runtime::Step();
        root = GameObject::Create("Player");
        player = root->AddComponent<VideoPlayer>();
    }

    // Steps until the condition holds or `seconds` of game time have passed.
    // Each step also lets a little real time pass, for the player's worker.
    // Steps the game until the condition holds. At real speed, the game's clock
    // never runs ahead of the wall clock, so a busy machine slows the test
    // instead of leaving the decoder behind the picture it must show.
    bool StepUntil(const std::function<bool()>& condition, float seconds = 30, bool realSpeed = false) {
        // The budget is a number of steps, seconds divided by kFrame, so it measures game time.
        // Without realSpeed a step waits just 2 ms, and 30 s of game time can pass in much less
        // real time.
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (condition()) return true;
            Engine::Runtime::Step();
            // The deadline is counted from the start and not from the previous step. A slow step
            // is therefore followed by shorter waits until the game has caught up, and small
            // delays do not add up over a whole video.
            if (realSpeed)
                std::this_thread::sleep_until(start + std::chrono::duration<double>((i + 1) * double(kFrame)));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The loop tests before each step, so one more test is needed for a condition that the
        // last step made true.
        return condition();
    }

    // What one playback showed. worstDrift is the largest distance seen between the player's clock
    // and its picture time, and shown is the number of pictures displayed by the end.
    struct Run {
        bool ended = false;
        bool error = false;
        double worstDrift = 0;
        int64_t shown = 0;
    };
    // Plays to the end, watching how far the picture is from the sound's clock.
    Run PlayToEnd(const std::string& url) {
        // The handlers are attached before Play, so that an error raised right at the start is not
        // missed. An error ends the wait just as the end does, which is why callers assert `ended`
        // first and look at the measurements afterwards.
        Run run;
        player->url = url;
        player->loopPointReached += [&](VideoPlayer*) { run.ended = true; };
        player->errorReceived += [&](VideoPlayer*, const std::string&) { run.error = true; };
        player->Play();
        StepUntil([&] {
            // The drift is measured inside the wait condition, so it is sampled once per step.
            // Samples count from the second shown picture on and while playing, which keeps the
            // start-up, when clock and picture are not yet running together, out of the result.
            if (player->isPlaying() && player->framesShown() > 1)
                run.worstDrift = std::max(run.worstDrift, std::fabs(player->clockTime() - player->time()));
            return run.ended || run.error;
        }, 30, true);
        run.shown = player->framesShown();
        return run;
    }

    GameObject* root = nullptr;
    VideoPlayer* player = nullptr;
};

TEST_F(VideoPlayerTest, AFilePlaysToTheEndWithSoundAndPictureTogether) {
    const Run run = PlayToEnd("file://" + kVideo);
    // Fatal on purpose: the picture count, the clock and the last picture mean nothing for a video
    // that did not finish.
    ASSERT_TRUE(run.ended);
    EXPECT_FALSE(run.error);
    EXPECT_TRUE(player->info().hasAudio);
    EXPECT_LT(run.worstDrift, 0.1);
    // Every picture of the 4 s at 24 per second reached the screen, more or less.
    EXPECT_GT(run.shown, 80);
    // At the end the clock must have covered the whole length. A player that reported its end too
    // early would fail here even with little drift.
    EXPECT_NEAR(player->clockTime(), player->length(), 0.1);
    // The texture holds the last picture, not an empty one.
    auto c = player->texture()->PixelAt(player->texture()->width() / 2, 10);
    // Black adds up to 0, so a sum above 300 asks for an average of more than 100 per colour
    // channel. Alpha is left out, since an opaque black picture must not pass.
    EXPECT_GT(int(c.r) + c.g + c.b, 300);
}

TEST_F(VideoPlayerTest, AStreamFromTheLocalBackendPlaysToTheEnd) {
    // The backend must live until the playback is over, so it is a local of the test and not of a
    // helper. Its log is printed when the video does not reach its end.
    TestSupport::BackendProcess backend({});
    ASSERT_TRUE(backend.running());
    const Run run = PlayToEnd(backend.Url("/files/videos/2.mp4"));
    ASSERT_TRUE(run.ended) << backend.Log();
    EXPECT_LT(run.worstDrift, 0.1);
    EXPECT_GT(run.shown, 80);
}

// Four kinds of bad input must all come out as errorReceived and none as loopPointReached: a file
// that starts well and breaks off, a damaged beginning, no bytes at all, and plain text.
TEST_F(VideoPlayerTest, DamagedAndCutShortVideosEndAsErrors) {
    TestSupport::TempDir dir;
    const std::string whole = ReadFile(kVideo);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string scribbled = whole;
    // Overwrites the first 64 bytes with a fixed pattern and leaves the size and the rest alone.
    // An MP4 file opens with the size and type of its first box, so the damage lies where reading
    // starts. The sample video has to be at least 64 bytes long.
    for (size_t i = 0; i < 64; ++i) scribbled[i] = static_cast<char>(i * 37);
    const std::vector<Case> cases = {
        {"cut.mp4", whole.substr(0, whole.size() / 2)},
        {"scribbled.mp4", scribbled},
        {"empty.mp4", ""},
        {"text.mp4", "not a video at all"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.path() + "/" + c.name;
        // The stream is a temporary, destroyed at the end of this statement. The file is thus
        // written out and closed before the player opens it.
        std::ofstream(path, std::ios::binary) << c.bytes;
        GameObject* go = GameObject::Create(c.name);
        auto* p = go->AddComponent<VideoPlayer>();
        bool ended = false, error = false;
        p->loopPointReached += [&](VideoPlayer*) { ended = true; };
        p->errorReceived += [&](VideoPlayer*, const std::string&) { error = true; };
        p->url = path;
        p->Play();
        // Waits for either event, so that a wrongly reported end fails at once and does not use up
        // the whole 30 s.
        StepUntil([&] { return ended || error; });
        EXPECT_TRUE(error) << c.name;
        EXPECT_FALSE(ended) << c.name;
    }
    // The fixture's own player was given no URL here. The failing players on the other objects
    // must not have started it.
    EXPECT_FALSE(player->isPlaying());
}

TEST(OVVideoPlayerTest, ReadsTheProgressOutOfTheNativeEvents) {
    using Project::App::OVVideoPlayer;
    struct Case {
        const char* event;
        std::optional<float> progress;
    };
    // A number is accepted for stopped and failed but not for finished, even when it is well
    // formed. It needs digits and a decimal point: "12", "." and empty brackets all give no value.
    // 0.25 and 1.5 are exact in binary, so comparing with EXPECT_EQ is sound.
    const Case cases[] = {
        {"stopped(0.25)", 0.25f}, {"failed(1.5)", 1.5f}, {"finished(0.5)", std::nullopt},
        {"stopped(12)", std::nullopt}, {"stopped(.)", std::nullopt}, {"stopped()", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(OVVideoPlayer::GetProgress(c.event), c.progress) << c.event;
    // The bracketed number after the name does not hinder the match, but a shortened name such as
    // "stop" is no match.
    EXPECT_TRUE(OVVideoPlayer::CompareEvent("finished(0.5)", OVVideoPlayer::eventFinished));
    EXPECT_FALSE(OVVideoPlayer::CompareEvent("stop", OVVideoPlayer::eventStopped));
}

TEST(SimplePlayerTimeTest, FormatsSecondsAsTheTimeTexts) {
    // Hours appear from 3600 s on, and below that the text has two parts. 3725 s is 1 hour, 2
    // minutes and 5 seconds, so it becomes 01:02:05.
    const std::pair<int, const char*> cases[] = {{0, "00:00"},     {5, "00:05"},       {75, "01:15"},
                                                 {3599, "59:59"}, {3600, "01:00:00"}, {3725, "01:02:05"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(SimplePlayer::FormatTime(seconds), text) << seconds;
}

// The player screen: a canvas with the overlay, the bar and the picture.
class SimplePlayerTest : public VideoPlayerTest {
protected:
    // SimplePlayer is wired to the fixture's own player, so the tests press its controls and read
    // the effect straight from `player`. The references are assigned before the closing Step, so
    // the screen's first frame already finds its overlay, bar and buttons. The picture sits in an
    // area of 1280 by 720, which stands for the window in the aspect test.
    void SetUp() override {
        VideoPlayerTest::SetUp();
        canvasGo = Project::App::MenuUi::MakeCanvas("Canvas", 0);
        area = Child("Area", canvasGo);
        area->GetComponent<Engine::RectTransform>()->sizeDelta = {1280, 720};
        GameObject* pictureGo = Child("Picture", area);
        picture = pictureGo->AddComponent<Engine::RawImage>();
        player->targetImage = Engine::Ref<Engine::RawImage>(picture);

        GameObject* screen = Child("Screen", canvasGo);
        simple = screen->AddComponent<SimplePlayer>();
        simple->videoPlayer = Engine::Ref<VideoPlayer>(player);
        overlay = Child("Overlay", screen);
        simple->mainControllerUi = Engine::Ref<GameObject>(overlay);
        simple->BackButton = Engine::Ref<GameObject>(Child("Back", overlay));
        simple->loadingContent = Engine::Ref<GameObject>(Child("Loading", screen));
        simple->playPauseContent = Engine::Ref<GameObject>(Child("PlayPause", overlay));
        simple->FitHOn = Engine::Ref<GameObject>(Child("FitHOn", overlay));
        simple->FitHOff = Engine::Ref<GameObject>(Child("FitHOff", overlay));
        GameObject* bar = Child("Bar", overlay);
        bar->GetComponent<Engine::RectTransform>()->sizeDelta = {1000, 20};
        simple->progress = Engine::Ref<Engine::Image>(bar->AddComponent<Engine::Image>());
        // Counters and not flags, so that a test can tell an event raised once from one raised
        // twice.
        simple->OnVideoFinished += [this] { ++finished; };
        simple->OnBack += [this] { ++backs; };
        Engine::Runtime::Step();
    }
    // Each node starts centred at 100 by 100. The area and the bar get their real sizes
    // afterwards, because the tests compute with those.
    static GameObject* Child(const char* name, GameObject* parent) {
        return Project::App::MenuUi::Node(name, parent, {0, 0}, {100, 100});
    }
    // Starts the sample video and waits until it really plays, which is later than the call that
    // asks for it. Callers must assert the result, since the controls have no effect before the
    // video is ready.
    bool Prepared() {
        simple->videoUrl = "file://" + kVideo;
        simple->PlayDirectVideo();
        return StepUntil([&] { return player->isPlaying(); }, 5);
    }
    // Steps until a seek has landed and its picture shows.
    void Settle() {
        // Takes the picture count first and waits for it to rise, so the player has to be running.
        // Nothing is returned when 2 s pass without a new picture; the expectation after the call
        // then shows it.
        const int64_t before = player->framesShown();
        StepUntil([&] { return player->framesShown() > before; }, 2);
    }

    GameObject* canvasGo = nullptr;
    GameObject* area = nullptr;
    GameObject* overlay = nullptr;
    Engine::RawImage* picture = nullptr;
    SimplePlayer* simple = nullptr;
    int finished = 0, backs = 0;
};

TEST_F(SimplePlayerTest, PlaysOnceReadyAndTheButtonWaitsForIt) {
    simple->videoUrl = "file://" + kVideo;
    simple->PlayDirectVideo();
    EXPECT_TRUE(simple->loadingContent->activeSelf());
    simple->PlayPause();  // not ready yet: nothing happens
    // A press during loading must leave no trace. A pause remembered here would contradict the
    // playback that starts by itself a moment later.
    EXPECT_FALSE(simple->pauseCalled);
    ASSERT_TRUE(StepUntil([&] { return player->isPlaying(); }, 3));
    EXPECT_FALSE(simple->loadingContent->activeSelf());
    simple->PlayPause();
    EXPECT_TRUE(simple->pauseCalled);
    EXPECT_FALSE(player->isPlaying());
    simple->PlayPause();
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(SimplePlayerTest, SkipsAreClampedAndTheBarSeeksWithinAFrame) {
    ASSERT_TRUE(Prepared());
    const auto count = static_cast<int64_t>(player->frameCount());
    // A skip of 15 s is longer than the 4 s video, so either direction runs into a limit: back to
    // frame 0, and forward to the frame count itself, one past the last index.
    simple->Scroll15Backward();
    EXPECT_EQ(player->frame(), 0);
    Settle();
    // One frame is allowed because the video goes on playing while the seek settles.
    EXPECT_LE(player->frame(), 1);
    simple->Scroll15Forward();
    EXPECT_EQ(player->frame(), count);

    // The skip before this one went to the very end. Playback is asked for again because Settle
    // waits for new pictures.
    simple->Play();
    simple->SkipToPercent(0.5f);
    Settle();
#if defined(__SANITIZE_ADDRESS__)
    // It plays on while the slower build settles.
    const double slack = 3.0;
#else
    const double slack = 1.0;
#endif
    EXPECT_NEAR(static_cast<double>(player->frame()), count * 0.5, slack);

    // Presses on the bar: its left edge, the middle, beyond its right edge.
    auto* bar = simple->progress->gameObject()->GetComponent<Engine::RectTransform>();
    Engine::Vector3 corners[4];
    bar->GetWorldCorners(corners);
    // Corners 0 and 1 lie on the bar's left edge and corner 2 on its right one. The mean of the
    // first two heights puts the presses on the bar's middle line.
    const float left = corners[0].x, right = corners[2].x, y = (corners[0].y + corners[1].y) / 2;
    const std::pair<float, double> presses[] = {{left, 0.0}, {(left + right) / 2, 0.5}, {right + 200, 1.0}};
    for (auto [x, fraction] : presses) {
        Engine::PointerEventData e;
        e.position = {x, y};
        simple->TrySkip(e);
        // Read directly after the press, without Settle: frame() must already report the target.
        // The press 200 beyond the right edge is clamped to the whole length and gives the same
        // result as one on the edge.
        EXPECT_NEAR(static_cast<double>(player->frame()), count * fraction, 1.0) << x;
    }
}

TEST_F(SimplePlayerTest, TheEndRaisesVideoEndedAndStops) {
    ASSERT_TRUE(Prepared());
    ASSERT_TRUE(StepUntil([&] { return finished > 0; }, 10));
    // The natural end is reported through OnVideoFinished and leaves the player unprepared. It
    // does not raise OnBack, which the error tests below expect for videos that fail.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(backs, 0);
}

TEST_F(SimplePlayerTest, ControlsHideAfterTheIdleTimeUnlessSetToNever) {
    // With a limit of 2 s the controls are still there after 1.0 s and gone after 2.2 s. The
    // counter then stands at exactly 2, so it stops at the limit. A mouse move shows the controls
    // and sets it back to 0.
    simple->autoHideControlsTime = 2;
    Engine::Runtime::StepSeconds(1.0f);
    EXPECT_TRUE(overlay->activeSelf());
    Engine::Runtime::StepSeconds(1.2f);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FLOAT_EQ(simple->hideScreenTime, 2.0f);
    Engine::Input::QueueMouseMove({300, 300});
    Engine::Runtime::Step();
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_FLOAT_EQ(simple->hideScreenTime, 0.0f);

    // Zero switches the hiding off; it does not mean hiding at once.
    simple->autoHideControlsTime = 0;
    Engine::Runtime::StepSeconds(5.0f);
    EXPECT_TRUE(overlay->activeSelf());
}

TEST_F(SimplePlayerTest, TheAspectToggleFillsThenFitsInLandscapeAndPortrait) {
    ASSERT_TRUE(Prepared());
    auto* rt = picture->gameObject()->GetComponent<Engine::RectTransform>();
    struct Case {
        Engine::Vector2 window;
        Engine::Vector2 fitted;  // the whole picture inside
    };
    // The video is 16:9: a landscape window shows it whole, a portrait one with bars.
    const Case cases[] = {{{1280, 720}, {1280, 720}}, {{720, 1280}, {720, 405}}};
    // Each round presses the button twice and ends in FitInside, so the next window starts from
    // the same state. In the portrait window the fitted height is 720 * 9 / 16 = 405.
    for (const auto& c : cases) {
        area->GetComponent<Engine::RectTransform>()->sizeDelta = c.window;
        simple->OnBtnAspect();  // first press: fill the window, cropped
        EXPECT_TRUE(simple->FitHOn->activeSelf());
        // The picture's size is checked after a frame has passed, as the press alone need not have
        // applied the new ratio yet.
        Engine::Runtime::Step();
        EXPECT_EQ(player->aspectRatio, Engine::VideoAspectRatio::FitOutside);
        EXPECT_NEAR(rt->sizeDelta.x, c.window.x, 0.5);
        EXPECT_NEAR(rt->sizeDelta.y, c.window.y, 0.5);
        simple->OnBtnAspect();  // second press: back to the whole picture
        EXPECT_TRUE(simple->FitHOff->activeSelf());
        Engine::Runtime::Step();
        EXPECT_EQ(player->aspectRatio, Engine::VideoAspectRatio::FitInside);
        EXPECT_NEAR(rt->sizeDelta.x, c.fitted.x, 0.5);
        EXPECT_NEAR(rt->sizeDelta.y, c.fitted.y, 0.5);
        // Going back to the whole picture must also undo any cropping, so the texture is shown
        // from corner to corner again.
        EXPECT_EQ(picture->uvRect, (Engine::Rect{0, 0, 1, 1}));
    }
}

TEST_F(SimplePlayerTest, GoingToTheBackgroundPauses) {
    ASSERT_TRUE(Prepared());
    Engine::Runtime::Pause(true);
    Engine::Runtime::Step();
    EXPECT_TRUE(simple->pauseCalled);
    EXPECT_FALSE(player->isPlaying());
    // Coming back to the foreground does not resume the video. The pause is kept as if the user
    // had pressed the button, so playing on takes another press.
    Engine::Runtime::Pause(false);
    Engine::Runtime::Step();
    EXPECT_TRUE(simple->pauseCalled);
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(SimplePlayerTest, AVideoThatNeverGetsReadyGivesUpThroughTheErrorPath) {
    // A loopback server that takes the connection and never answers.
    TestSupport::TempDir dir;
    // Lowered before playback is started, so that giving up happens within the 6 s this test
    // waits.
    simple->preparePollLimit = 3;
    int silent = -1;
    {
        silent = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which makes the system pick a free one.
        // getsockname reads back which one it was, and ntohs turns it into host order for the URL.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        // Listening is enough: the system completes the connection although nobody calls accept.
        // The socket has to stay open until the checks are done, or the player would get a refused
        // connection and not silence.
        ASSERT_EQ(::listen(silent, 1), 0);
        socklen_t len = sizeof a;
        ::getsockname(silent, reinterpret_cast<sockaddr*>(&a), &len);
        simple->videoUrl = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/video.mp4";
    }
    simple->PlayDirectVideo();
    ASSERT_TRUE(StepUntil([&] { return backs > 0; }, 6));
    // Tells this way out from that of a broken file, which also ends in OnBack but leaves
    // prepareTimedOut false.
    EXPECT_TRUE(simple->prepareTimedOut());
    EXPECT_FALSE(simple->BackButton->activeSelf());
    EXPECT_FALSE(player->isPrepared());
    ::close(silent);
}

TEST_F(SimplePlayerTest, ABrokenVideoClosesThePlayerThroughBack) {
    TestSupport::TempDir dir;
    const std::string path = dir.path() + "/cut.mp4";
    const std::string whole = ReadFile(kVideo);
    // The first third of the video is kept, so the file begins as a real one and then breaks off.
    // The screen must close through OnBack and must not count the video as finished.
    std::ofstream(path, std::ios::binary) << whole.substr(0, whole.size() / 3);
    simple->videoUrl = "file://" + path;
    simple->PlayDirectVideo();
    ASSERT_TRUE(StepUntil([&] { return backs > 0; }, 10));
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(simple->prepareTimedOut());
}

}  // namespace
