// Plain downloads and the server time against a small server on loopback:
// the time hosts in order, pictures cache first with progress, videos straight
// to their cache file, stopped or failing downloads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "TestSupport.h"
#include "backend/WWWUtils.h"
#include "core/CacheController.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/render/Texture.h"
#include "support/Loopback.h"

using namespace Engine;
using Project::App::CacheController;
using Project::App::CinemaSectionType;
using Project::Utils::DateTime;
using Project::Utils::WWWUtils;
namespace fs = std::filesystem;

namespace {

// Exercises the downloader against a loopback server that answers properly, slowly, with the wrong
// content or with an error, and checks the callbacks, the cache and the state left behind.
// PngBytes makes the pictures that the server hands out. The fixture registers its handlers,
// starts the server and points the time service at it; a test then starts a download and turns
// frames until a callback or a flag shows the end. Handlers run on the server's threads, so the
// hit counter and the stop flag they share with the test are atomic. The time replies are a plain
// map, to be changed only while no time request is running.
std::string PngBytes(int w, int h) {
    Texture2D t(w, h);
    t.Fill(Color(0, 1, 0, 1));
    auto png = t.EncodeToPNG();
    return std::string(png.begin(), png.end());
}

class WWWUtilsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        server_.server.Get("/pic/ok.png", [this](const httplib::Request&, httplib::Response& res) {
            ++pictureHits_;
            res.set_content(PngBytes(16, 8), "image/png");
        });
        // The 300 ms delay keeps this download running long enough for a test to ask for a second
        // one meanwhile. The hit is counted before the delay.
        server_.server.Get("/pic/slow.png", [this](const httplib::Request&, httplib::Response& res) {
            ++pictureHits_;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            res.set_content(PngBytes(4, 4), "image/png");
        });
        // Answers with status 200 but a page as the body, so the status alone cannot tell that
        // there is no picture.
        server_.server.Get("/pic/page.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>moved</html>", "text/html");
        });
        server_.server.Get("/video/ok.mp4", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(300000, 'v'), "video/mp4");
        });
        // Trickles out slowly, so that it can be stopped half way.
        server_.server.Get("/video/slow.mp4", [this](const httplib::Request&, httplib::Response& res) {
            const size_t total = 400000;
            // Sends 4000 bytes every 20 ms, so the 400000 bytes take 100 chunks and at least two
            // seconds. Returning false breaks off the response.
            res.set_content_provider(total, "video/mp4", [this](size_t offset, size_t, httplib::DataSink& sink) {
                if (stopServing_) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                std::string chunk(std::min<size_t>(4000, 400000 - offset), 'v');
                sink.write(chunk.data(), chunk.size());
                return true;
            });
        });
        // The number in the path selects the reply: "/t7/time.php" looks up 7. A host without an
        // entry answers 404.
        server_.server.Get(R"(/t(\d+)/time.php)", [this](const httplib::Request& req, httplib::Response& res) {
            auto it = timeReplies_.find(std::stoi(req.matches[1]));
            if (it == timeReplies_.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.first;
            res.set_content(it->second.second, "application/json");
        });
        server_.Start();
        StartWithScenes({"Init"});
        CacheController::Instance()->Load();
        www_ = WWWUtils::Instance();
        // The host number takes the place of {0}, which gives "/t7" for the first host and "/t20"
        // for the second. The address is known only once the server has started.
        www_->timeServiceUrl = server_.Url("/t{0}");
    }
    void TearDown() override {
        // Ends a video that is still trickling, so its handler does not go on for the rest of the
        // two seconds.
        stopServing_ = true;
        // The popup hooks are static and a test's lambdas refer to its local counters, so they
        // must not outlive the test.
        WWWUtils::ShowStorageFullPopup = nullptr;
        WWWUtils::ShowDisconnectPopup = nullptr;
        EngineTest::TearDown();
    }
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Runtime::Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // The condition never holds, so this always runs to the time limit and the false result means
    // nothing.
    void StepFor(double seconds) { StepUntil([] { return false; }, seconds); }

    TestSupport::LoopbackServer server_;
    std::atomic<int> pictureHits_{0};
    std::atomic<bool> stopServing_{false};
    // Host number to the status and body it answers with.
    std::map<int, std::pair<int, std::string>> timeReplies_;
    // Points to the shared instance and does not own it.
    WWWUtils* www_ = nullptr;
};

TEST_F(WWWUtilsTest, ServerTimeFallsBackToTheSecondHost) {
    struct Case {
        // Names the case in failure messages. Only the first case fails by its status; the others
        // answer 200 with a body that gives no time.
        const char* name;
        int status;
        std::string body;
    } firstHostFailures[] = {
        {"server error", 500, R"({"time": 1})"},
        {"not beginning with {", 200, "OK"},
        {"not JSON", 200, "{time"},
        {"no number", 200, R"({"time": "soon"})"},
    };
    for (auto& c : firstHostFailures) {
        timeReplies_ = {{7, {c.status, c.body}}, {20, {200, R"({"time": 1700000000.5})"}}};
        // The host index outlives a request. Each case ends with it at 1, so without this reset
        // the next one would not begin with the failing host.
        www_->curDateTimeID = 0;
        // A new capture for each case, so a message logged by an earlier one cannot satisfy the
        // check below.
        LogCapture log;
        std::optional<DateTime> got;
        www_->InitializeDataTime([&](DateTime t) { got = t; });
        ASSERT_TRUE(StepUntil([&] { return got.has_value(); })) << c.name;
        // 1700000000.5 counts seconds from the start of 1970 in UTC: the whole part gives 22:13:20
        // on 14 November 2023 and the half becomes 500 milliseconds.
        EXPECT_EQ(*got, DateTime::FromParts(2023, 11, 14, 22, 13, 20, 500)) << c.name;
        EXPECT_EQ(got->Kind(), Project::Utils::DateTimeKind::Utc);
        EXPECT_EQ(www_->_timeData, *got);
        EXPECT_TRUE(log.Contains("WWWUtils::GetDataTime " + server_.Url("/t7/time.php") + " Error ")) << c.name;
        // Stays on the host that answered, index 1 being the second.
        EXPECT_EQ(www_->curDateTimeID, 1);
        EXPECT_FALSE(www_->TimeRequestRunning());
    }
}

TEST_F(WWWUtilsTest, ServerTimeGivesUpAfterTheLastHost) {
    // The second host answers 200, but its body is no time, so it counts as failed as well.
    timeReplies_ = {{7, {500, ""}}, {20, {200, "OK"}}};
    LogCapture log;
    int calls = 0;
    www_->InitializeDataTime([&](DateTime) { ++calls; });
    www_->InitializeDataTime([&](DateTime) { ++calls; });  // dropped: one runs
    // No callback reports the failure, so the running flag is the only sign that the request has
    // ended.
    ASSERT_TRUE(StepUntil([&] { return !www_->TimeRequestRunning(); }));
    EXPECT_EQ(calls, 0);
    // The index has moved past both hosts, 0 and 1. It stays there, so the later call asks nobody,
    // although the first host would now give a good time.
    EXPECT_EQ(www_->curDateTimeID, 2);
    EXPECT_TRUE(log.Contains("/t20/time.php Error "));
    // Nothing is asked again in this run.
    timeReplies_ = {{7, {200, R"({"time": 5})"}}};
    www_->InitializeDataTime([&](DateTime) { ++calls; });
    StepFor(0.3);
    EXPECT_EQ(calls, 0);
}

TEST_F(WWWUtilsTest, CachedPictureNeedsNoDownload) {
    auto cached = std::make_shared<Texture2D>(3, 3);
    // Keeps this very texture in memory, so the callback below can compare pointers.
    CacheController::Instance()->SaveTexture("21", cached, false);
    std::vector<std::string> order;
    www_->InitializeTextureMultiDowload(server_.Url("/pic/ok.png"), "21", false,
                                        [&](auto t) { order.push_back(t == cached ? "cached" : "other"); },
                                        [&] { order.push_back("error"); },
                                        [&](float p) { order.push_back("progress " + std::to_string(p)); });
    // Checked without turning a frame: a picture in memory is delivered inside the call, first the
    // texture and then a progress of 1.
    EXPECT_EQ(order, (std::vector<std::string>{"cached", "progress 1.000000"}));

    // From the cache file, a few frames later, still without a download.
    CacheController::Instance()->ClearLoaded();
    std::shared_ptr<Texture2D> fromFile;
    // The label and the section are handed back to the callback unchanged, so the caller can tell
    // which cell the picture is for. The cache key is the separate "21".
    www_->InitializeTextureCinemaMultiDowload(
        server_.Url("/pic/ok.png"), "cell 4", "21",
        [&](auto t, const std::string& num, CinemaSectionType section) {
            fromFile = t;
            EXPECT_EQ(num, "cell 4");
            EXPECT_EQ(section, CinemaSectionType::Trailers);
        },
        nullptr, CinemaSectionType::Trailers);
    ASSERT_TRUE(StepUntil([&] { return fromFile != nullptr; }));
    EXPECT_EQ(fromFile->width(), 3);
    // The address given would have worked, so zero hits shows that the cache was asked first.
    EXPECT_EQ(pictureHits_, 0);
}

TEST_F(WWWUtilsTest, DownloadedPictureReportsProgressAndIsCached) {
    std::vector<float> progress;
    std::shared_ptr<Texture2D> got;
    int errors = 0;
    // The true marks a posted picture, which is why its key below is "post_31" and not "31".
    www_->InitializeTextureMultiDowload(server_.Url("/pic/ok.png"), "31", true, [&](auto t) { got = t; },
                                        [&] { ++errors; }, [&](float p) { progress.push_back(p); });
    // Either outcome ends the wait, so an error fails the next check at once and does not run into
    // the time limit.
    ASSERT_TRUE(StepUntil([&] { return got || errors; }));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width(), 16);
    EXPECT_EQ(errors, 0);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0f);
    // Progress may repeat a value but never falls back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(fs::exists(CacheController::ImagesFolder() + "id_post_31.jpg"));
    // The cache holds the same texture object that the callback received, not a second copy.
    EXPECT_EQ(CacheController::Instance()->Images.at("post_31"), got);
    EXPECT_FALSE(www_->IsPictureDownloadRunning());
}

TEST_F(WWWUtilsTest, PictureFailuresCallErrorAndCacheNothing) {
    struct Case {
        const char* name;
        std::string url;
    } cases[] = {
        {"not a picture", server_.Url("/pic/page.png")},
        {"missing", server_.Url("/pic/none.png")},
        {"local file", "file:///etc/hostname"},
        {"no server", "http://127.0.0.1:9/x.png"},
    };
    int id = 40;
    for (auto& c : cases) {
        // Each case has its own key, 40 to 43, so nothing cached by one could answer for another.
        const std::string key = std::to_string(id++);
        int errors = 0, pictures = 0;
        www_->InitializeTextureMultiDowload(c.url, key, false, [&](auto) { ++pictures; }, [&] { ++errors; }, nullptr);
        ASSERT_TRUE(StepUntil([&] { return errors + pictures > 0; })) << c.name;
        // A few more frames, so that a second callback for the same failure would be counted.
        StepFor(0.05);
        EXPECT_EQ(errors, 1) << c.name;
        EXPECT_EQ(pictures, 0) << c.name;
        EXPECT_FALSE(CacheController::Instance()->IsTextureCached(key, false)) << c.name;
    }
    EXPECT_FALSE(www_->IsPictureDownloadRunning());
}

TEST_F(WWWUtilsTest, SinglePictureEntryIsDroppedWhileAnotherDownloadRuns) {
    std::shared_ptr<Texture2D> first;
    std::string firstId;
    int second = 0;
    www_->InitializeTextureDowload(server_.Url("/pic/slow.png"), "51", [&](auto t, const std::string& id) {
        first = t;
        firstId = id;
    }, nullptr);
    // The second request must come while the first is running; otherwise it would not be the case
    // tested here.
    ASSERT_TRUE(StepUntil([&] { return www_->IsPictureDownloadRunning(); }));
    // Both callbacks raise the same counter, so a success and an error would both be noticed.
    www_->InitializeTextureDowload(server_.Url("/pic/ok.png"), "52", [&](auto, auto) { ++second; }, [&] { ++second; });
    ASSERT_TRUE(StepUntil([&] { return first != nullptr; }));
    // The slow picture has arrived by now; the extra time would reveal the second request if it
    // had only been put off.
    StepFor(0.2);
    EXPECT_EQ(firstId, "51");
    EXPECT_EQ(second, 0) << "dropped without any callback";
    // Only the slow picture reached the server, so the second request was dropped before anything
    // was sent.
    EXPECT_EQ(pictureHits_, 1);
}

TEST_F(WWWUtilsTest, VideoGoesStraightToItsCacheFile) {
    LogCapture log;
    std::vector<float> progress;
    int done = 0, errors = 0;
    www_->InitializeVideoMultiDowload(
        server_.Url("/video/ok.mp4"), "row 2", "7", [&](const std::string& num, CinemaSectionType s) {
            ++done;
            EXPECT_EQ(num, "row 2");
            EXPECT_EQ(s, CinemaSectionType::Best);
        },
        [&](float p, const std::string&, CinemaSectionType) { progress.push_back(p); },
        [&](const std::string&, CinemaSectionType) { ++errors; }, CinemaSectionType::Best);
    ASSERT_TRUE(StepUntil([&] { return done + errors > 0; }));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(errors, 0);
    const std::string path = CacheController::Instance()->GetVideoFilePath("7");
    // The size matches what the server sent, so the file is complete.
    EXPECT_EQ(fs::file_size(path), 300000u);
    // The data is collected under a partial name, which must be gone once the video is finished.
    EXPECT_FALSE(fs::exists(Files::PartialName(path)));
    EXPECT_TRUE(log.Contains("End download for Id 7"));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(CacheController::Instance()->GetExistVideoFilePath("7"), path);
}

TEST_F(WWWUtilsTest, StoppedVideoCallsNothingAndLeavesNoFile) {
    int calls = 0, progressReports = 0;
    // The finish and error callbacks share one counter, because a stopped video must call neither.
    // Progress counts only above zero, so a first report of 0 does not pass for arrived data.
    www_->InitializeVideoMultiDowload(
        server_.Url("/video/slow.mp4"), "1", "8", [&](auto, auto) { ++calls; },
        [&](float p, auto, auto) { progressReports += p > 0; }, [&](auto, auto) { ++calls; },
        CinemaSectionType::Episodes);
    const std::string path = CacheController::Instance()->GetVideoFilePath("8");
    ASSERT_TRUE(StepUntil([&] { return progressReports > 0; })) << "part of it has arrived";
    EXPECT_TRUE(fs::exists(Files::PartialName(path)));
    www_->StopVideoDowload("8");
    // The partial file would also go if the video finished, so the later check that there is no
    // final file is needed to prove the stop.
    ASSERT_TRUE(StepUntil([&] { return !fs::exists(Files::PartialName(path)); }, 2));
    // Leaves time for a late callback after the file has been removed.
    StepFor(0.3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(CacheController::Instance()->IsVideoDownloaded("8"));
    // A stop request left in the list could also stop a later download of the same id.
    EXPECT_TRUE(www_->stopVideoIds.empty()) << "the stop was used up";
}

TEST_F(WWWUtilsTest, FailedVideoShowsTheRightPopup) {
    // These counters run on through all the cases and are not reset between them.
    int storageFull = 0, disconnected = 0;
    WWWUtils::ShowStorageFullPopup = [&] { ++storageFull; };
    WWWUtils::ShowDisconnectPopup = [&](const std::string& title, const std::string& text) {
        ++disconnected;
        EXPECT_EQ(title, "");
        EXPECT_EQ(text, "");
    };
    // The partial file cannot be created: the storage cannot take it.
    fs::create_directories(Files::PartialName(CacheController::Instance()->GetVideoFilePath("9")));
    struct Case {
        const char* name;
        std::string url, id;
        // Running totals after the case, not its own popups: the disconnect count goes 0, 1, 2
        // while the storage count stays at 1 after the first case.
        int full, disconnect;
    } cases[] = {
        {"storage full", server_.Url("/video/ok.mp4"), "9", 1, 0},
        {"not found", server_.Url("/video/none.mp4"), "10", 1, 1},
        {"no server", "http://127.0.0.1:9/v.mp4", "11", 1, 2},
    };
    for (auto& c : cases) {
        int errors = 0, done = 0;
        // There is no progress callback here, so a download must also work without one.
        www_->InitializeVideoMultiDowload(c.url, "n", c.id, [&](auto, auto) { ++done; }, nullptr,
                                          [&](auto, auto) { ++errors; }, CinemaSectionType::None);
        ASSERT_TRUE(StepUntil([&] { return errors + done > 0; })) << c.name;
        EXPECT_EQ(errors, 1) << c.name;
        EXPECT_EQ(done, 0) << c.name;
        EXPECT_EQ(storageFull, c.full) << c.name;
        // A 404 raises the disconnect popup just as an unreachable server does.
        EXPECT_EQ(disconnected, c.disconnect) << c.name;
        EXPECT_FALSE(CacheController::Instance()->IsVideoDownloaded(c.id)) << c.name;
    }
}

}  // namespace
