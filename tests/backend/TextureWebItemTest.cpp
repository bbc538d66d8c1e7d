// Web images against the local backend: one request for several loads, the
// cache first (no request at all), sprites and their progress, posted images.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "TestSupport.h"
#include "backend/LumoraWebRequest.h"
#include "backend/TextureWebItem.h"
#include "core/CacheController.h"
#include "engine/render/Texture.h"
#include "engine/web/CurlTransport.h"
#include "support/BackendProcess.h"
#include "support/ScriptedTransport.h"

using namespace Engine;
using Project::App::CacheController;
using Project::App::DownloadStatus;
using Project::Utils::LumoraWebRequest;
using Project::Utils::SpriteWebItem;
using Project::Utils::TextureWebItem;
using TestSupport::ScriptedTransport;
namespace fs = std::filesystem;

namespace {

// Runs web image items against a real backend process and checks what each load returns, what it
// leaves in the cache and how many requests it costs. The fixture starts the backend, puts a
// recording transport over the real network and loads the cache; each test then creates its own
// items and turns frames until their callbacks have run. A picture can come from memory, from its
// cache file or from the network, so the tests move an item between these by unloading it, making
// a second item for the same id or damaging the file.
class TextureWebItemTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
        ::unsetenv("LUMORA_AUTH_SECRET");
        backend_ = std::make_unique<TestSupport::BackendProcess>(TestSupport::BackendProcess::Options{});
        // A fatal failure here also makes GoogleTest skip the test body, so no test runs without a
        // backend.
        ASSERT_TRUE(backend_->running()) << backend_->Log();
        ::setenv("LUMORA_BACKEND_URL", backend_->Url().c_str(), 1);
        // The real network, with every request it carries written down.
        wire_ = ScriptedTransport::Install(nullptr, CurlTransport::Shared());
        StartWithScenes({"Init"});
        LumoraWebRequest::Instance();
        // Set after Instance(), so this address holds whatever creating the instance does to it.
        LumoraWebRequest::URL = backend_->Url();
        CacheController::Instance()->Load();
    }
    // The engine goes down while the recording transport is still installed. The backend is a
    // member, so it outlives this method and ends with the fixture.
    void TearDown() override {
        EngineTest::TearDown();
        ScriptedTransport::Uninstall();
        ::unsetenv("LUMORA_BACKEND_URL");
    }
    // Checks before the first frame, so a condition that already holds costs no step. The short
    // sleep gives the network real time to answer between frames. A condition that is never true
    // turns this into a plain wait.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Runtime::Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    std::unique_ptr<TestSupport::BackendProcess> backend_;
    std::shared_ptr<ScriptedTransport> wire_;
};

TEST_F(TextureWebItemTest, LoadsOnceForEveryWaitingCallbackThenFromTheCache) {
    TextureWebItem item(15, false);
    EXPECT_EQ(item.Status(), DownloadStatus::None);
    std::vector<std::shared_ptr<Texture2D>> typed;
    int untyped = 0;
    item.Load([&](DownloadStatus s, auto t) {
        EXPECT_EQ(s, DownloadStatus::Success);
        typed.push_back(t);
    });
    // Joins the load already in progress; the callback gets the same kind of texture pointer,
    // wrapped in std::any.
    item.LoadBase([&](DownloadStatus s, const std::any& r) {
        EXPECT_EQ(s, DownloadStatus::Success);
        EXPECT_TRUE(std::any_cast<std::shared_ptr<Texture2D>>(r));
        ++untyped;
    });
    EXPECT_EQ(item.Status(), DownloadStatus::InProgress);
    ASSERT_TRUE(StepUntil([&] { return !typed.empty(); }));
    // Turns frames for another 0.1 s, so that a callback called twice would show in the counts
    // below.
    StepUntil([] { return false; }, 0.1);
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(untyped, 1);
    ASSERT_TRUE(typed[0]);
    EXPECT_EQ(item.Result(), typed[0]);
    EXPECT_EQ(item.Progress(), 1.0f);
    // One picture costs two requests, one to the image endpoint and one for the file. The second
    // path has "images", so it does not match "/image/15" and each count stays separate.
    EXPECT_EQ(wire_->CountContaining("/image/15"), 1u);
    EXPECT_EQ(wire_->CountContaining("/files/images/15"), 1u);
    EXPECT_NE(item.url.find("/files/images/15"), std::string::npos);
    EXPECT_TRUE(fs::exists(CacheController::ImagesFolder() + "id_15.jpg"));

    // After a success: at once, nothing sent.
    const size_t sent = wire_->Count();
    bool again = false;
    item.Load([&](DownloadStatus, auto t) { again = t == typed[0]; });
    // No frame is turned after Load, so the callback must have run inside the call.
    EXPECT_TRUE(again);

    // Unloaded, it comes back from the cache file; a fresh item for the id too.
    item.Unload();
    EXPECT_EQ(item.Status(), DownloadStatus::None);
    EXPECT_FALSE(item.Result());
    // Unloading also removes the entry in memory. The file stays, which is why the new item below
    // still reports itself cached.
    EXPECT_EQ(CacheController::Instance()->Images.count("15"), 0u);
    TextureWebItem fresh(15, false);
    EXPECT_TRUE(fresh.IsCached());
    std::shared_ptr<Texture2D> reloaded, other;
    item.Load([&](DownloadStatus, auto t) { reloaded = t; });
    fresh.Load([&](DownloadStatus, auto t) { other = t; });
    // Unlike a finished item, one read from its file may need some frames before it calls back.
    ASSERT_TRUE(StepUntil([&] { return reloaded && other; }));
    // The first texture is still held by the vector, so its size can be compared after the unload.
    EXPECT_EQ(reloaded->width(), typed[0]->width());
    EXPECT_EQ(wire_->Count(), sent) << "web images from the cache ask nobody";
}

TEST_F(TextureWebItemTest, SpriteItemMakesAWholePictureSpriteAndHoldsBackProgress) {
    SpriteWebItem item(14, false);
    std::shared_ptr<Sprite> sprite;
    float highest = 0;
    item.Load([&](DownloadStatus s, std::shared_ptr<Sprite> sp) {
        EXPECT_EQ(s, DownloadStatus::Success);
        sprite = sp;
    });
    ASSERT_TRUE(StepUntil([&] {
        // StepUntil calls this before every frame, so it samples the progress for as long as there
        // is no sprite.
        if (!sprite) highest = std::max(highest, item.Progress());
        return sprite != nullptr;
    }));
    // Progress stays at 0.9 or below until the sprite is delivered, and only then reads 1.
    EXPECT_LE(highest, 0.9f);
    EXPECT_EQ(item.Progress(), 1.0f);
    ASSERT_TRUE(sprite->texture);
    EXPECT_EQ(sprite->texture, item.Result());
    EXPECT_EQ(sprite->rect, Rect(0, 0, static_cast<float>(item.Result()->width()),
                                 static_cast<float>(item.Result()->height())));
    EXPECT_EQ(sprite->pivot.x, 0.5f);
    EXPECT_EQ(sprite->pixelsPerUnit, 100.0f);
    EXPECT_EQ(item.SpriteResult(), sprite);
    item.Dispose();
    EXPECT_FALSE(item.SpriteResult());
    EXPECT_EQ(item.Status(), DownloadStatus::None);
}

TEST_F(TextureWebItemTest, PostedImageUsesItsOwnEndpointAndKey) {
    TextureWebItem posted(101, true);
    DownloadStatus status = DownloadStatus::None;
    posted.Load([&](DownloadStatus s, auto) { status = s; });
    // Waits for any outcome, so a failed load ends here at once and is reported by the next check,
    // not by a timeout.
    ASSERT_TRUE(StepUntil([&] { return status != DownloadStatus::None; }));
    EXPECT_EQ(status, DownloadStatus::Success);
    EXPECT_EQ(wire_->CountContaining("/postimage/101"), 1u);
    // "/postimage/101" does not contain "/image/101", because the slash stands before "post". A
    // zero here means that the ordinary endpoint was not asked.
    EXPECT_EQ(wire_->CountContaining("/image/101"), 0u);
    EXPECT_TRUE(fs::exists(CacheController::ImagesFolder() + "id_post_101.jpg"));
    // The prefix keeps a posted picture apart from an ordinary one with the same number, both in
    // memory and in the file name.
    EXPECT_EQ(CacheController::Instance()->Images.count("post_101"), 1u);
    posted.Unload();
    EXPECT_EQ(CacheController::Instance()->Images.count("post_101"), 0u);
    EXPECT_TRUE(posted.IsCached());
}

TEST_F(TextureWebItemTest, UnknownImageFailsAndTheNextLoadTriesAgain) {
    SpriteWebItem item(999, false);
    int errors = 0;
    std::shared_ptr<Sprite> sprite;
    auto onDone = [&](DownloadStatus s, std::shared_ptr<Sprite> sp) {
        // Adds 1 only for an error, so any other status would leave the count short and let the
        // wait run out.
        errors += s == DownloadStatus::Error;
        sprite = sp;
    };
    item.Load(onDone);
    ASSERT_TRUE(StepUntil([&] { return errors == 1; }));
    EXPECT_FALSE(sprite);
    EXPECT_FALSE(item.Result());
    // Progress reads 1 after a failure too: it means finished, not succeeded.
    EXPECT_EQ(item.Progress(), 1.0f);
    item.Load(onDone);
    ASSERT_TRUE(StepUntil([&] { return errors == 2; }));
    // The failure is not kept as a result: the second Load sends a request of its own.
    EXPECT_EQ(wire_->CountContaining("/image/999"), 2u);
}

TEST_F(TextureWebItemTest, CachedFileThatNoLongerReadsIsFetchedAgain) {
    const std::string path = CacheController::ImagesFolder() + "id_12.jpg";
    { std::ofstream(path, std::ios::binary) << "scrambled"; }
    TextureWebItem item(12, false);
    // The file counts as cached although it holds no picture. The damage shows only when the load
    // reads it, and then the network has to step in.
    ASSERT_TRUE(item.IsCached());
    DownloadStatus status = DownloadStatus::None;
    item.Load([&](DownloadStatus s, auto) { status = s; });
    ASSERT_TRUE(StepUntil([&] { return status != DownloadStatus::None; }));
    EXPECT_EQ(status, DownloadStatus::Success);
    EXPECT_EQ(wire_->CountContaining("/image/12"), 1u);
    EXPECT_TRUE(item.Result());
    EXPECT_EQ(CacheController::Instance()->Index().SavedFiles.count(path), 1u) << "written again, whole";
}

TEST_F(TextureWebItemTest, AnItemDroppedWhileLoadingIsNeverCalledBack) {
    // Declared outside the item's scope, so a late callback would still find a live counter and be
    // noticed.
    int calls = 0;
    {
        TextureWebItem item(12, false);
        item.Load([&](DownloadStatus, auto) { ++calls; });
    }
    // The item is already destroyed; half a second of frames gives its request time to be
    // answered.
    StepUntil([] { return false; }, 0.5);
    EXPECT_EQ(calls, 0);
}

}  // namespace
