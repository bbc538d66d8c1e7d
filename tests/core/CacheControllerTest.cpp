// The image and video cache: the start-up sweep, pictures from memory and
// from file, writes that never leave half a file, keys and paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "TestSupport.h"
#include "core/CacheController.h"
#include "core/prefs/CacheControllerPrefs.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/render/Texture.h"
#include <chrono>
#include <thread>

using namespace Engine;
using Project::App::CacheController;
using Project::App::CacheControllerPrefs;
namespace fs = std::filesystem;

namespace {

std::shared_ptr<Texture2D> Picture(int w, int h, Color c) {
    auto t = std::make_shared<Texture2D>(w, h);
    t->Fill(c);
    return t;
}

// Puts a file straight on disk, past the controller, so neither its index nor its lists hear of
// it. The stream is a temporary that closes at the end of the statement, so the file is complete
// when this returns.
void WriteFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class CacheControllerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScenes({"Init"});
    }
    CacheController* Cache() { return CacheController::Instance(); }
    std::string Img(const std::string& name) { return CacheController::ImagesFolder() + name; }
    std::string Vid(const std::string& name) { return CacheController::VideoFolder() + name; }
    // Steps frames until done() holds; file reads finish on a worker thread.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        // The condition is checked before each step, so nothing is stepped if it already holds.
        // The short sleep gives the worker thread real time; without it the frames could run out
        // before a read finishes. If the condition never holds, exactly maxFrames frames are
        // stepped.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Runtime::Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
};

TEST_F(CacheControllerTest, LoadSweepsPicturesTheIndexDoesNotList) {
    // The index is written before the controller loads, as if left by an earlier run. It lists
    // id_1.jpg alone.
    CacheControllerPrefs index;
    index.Load();
    index.SavedFiles.insert(Img("id_1.jpg"));
    index.Save();
    WriteFile(Img("id_1.jpg"), "listed");
    WriteFile(Img("id_2.jpg"), "written but never listed");
    WriteFile(Img("id_3.jpg.part"), "cut short");
    WriteFile(Vid("id_7.mp4"), "video");
    WriteFile(Vid("id_8.mp4.part"), "half a video");

    Cache()->Load();
    EXPECT_TRUE(fs::exists(Img("id_1.jpg")));
    EXPECT_FALSE(fs::exists(Img("id_2.jpg")));
    EXPECT_FALSE(fs::exists(Img("id_3.jpg.part")));
    EXPECT_FALSE(fs::exists(Vid("id_8.mp4.part")));
    EXPECT_EQ(Cache()->ImagesPaths, std::vector<std::string>{Img("id_1.jpg")});
    // Videos are not held against the index: id_7.mp4 was never listed and still stays, while the
    // partial video goes.
    EXPECT_EQ(Cache()->VideoPaths, std::vector<std::string>{Vid("id_7.mp4")});

    // Only once per run.
    WriteFile(Img("id_4.jpg"), "later");
    // id_4.jpg is not in the index, so a second sweep would delete it. A picture on disk during a
    // run must not vanish because Load is called again.
    Cache()->Load();
    EXPECT_TRUE(fs::exists(Img("id_4.jpg")));
}

TEST_F(CacheControllerTest, PicturesComeFromMemoryAtOnceAndFromFileLater) {
    Cache()->Load();
    LogCapture log;
    Cache()->SaveTexture("15", Picture(8, 4, Color(1, 0, 0, 1)), false);
    const std::string path = Img("id_15.jpg");
    ASSERT_TRUE(fs::exists(path));
    // The data goes to a partial name first and gets its final name when complete, so no partial
    // file may remain after a successful save.
    EXPECT_FALSE(fs::exists(Files::PartialName(path)));
    EXPECT_TRUE(log.Contains("Saved image to cache " + path));
    EXPECT_EQ(Cache()->Index().SavedFiles.count(path), 1u);
    // A fresh object reads what was stored, so this checks the saved index and not the
    // controller's copy in memory. Without the stored entry the next start would sweep the picture
    // away.
    CacheControllerPrefs stored;
    stored.Load();
    EXPECT_EQ(stored.SavedFiles.count(path), 1u) << "the index is saved with the file";

    // In memory: progress 1, then the picture, before GetTexture returns.
    std::vector<std::string> order;
    Cache()->GetTexture("15", false, [&](auto t) { order.push_back(t ? "texture" : "null"); }, [&] { order.push_back("error"); },
                        [&](float p) { order.push_back("progress " + std::to_string(p)); });
    EXPECT_EQ(order, (std::vector<std::string>{"progress 1.000000", "texture"}));

    // From the file: nothing before the next frame, then the decoded picture.
    Cache()->ClearLoaded();
    EXPECT_TRUE(Cache()->Images.empty());
    EXPECT_TRUE(Cache()->IsTextureCached("15", false)) << "the file still counts";
    std::shared_ptr<Texture2D> got;
    float lastProgress = -1;
    Cache()->GetTexture("15", false, [&](auto t) { got = t; }, nullptr, [&](float p) { lastProgress = p; });
    EXPECT_FALSE(got);
    Runtime::Step();
    EXPECT_FALSE(got) << "one frame apart before the file is read";
    ASSERT_TRUE(StepUntil([&] { return got != nullptr; }));
    EXPECT_EQ(got->width(), 8);
    EXPECT_EQ(got->height(), 4);
    // JPEG is lossy, so the red that was saved as 255 may come back slightly lower.
    EXPECT_GT(got->PixelAt(0, 0).r, 240);
    EXPECT_GE(lastProgress, 0.0f);
    EXPECT_EQ(Cache()->Images.at("15"), got);

    // The next run keeps it: it was listed.
    Runtime::Shutdown();
    SettingsStore::Close();
    Start();
    Cache()->Load();
    EXPECT_TRUE(fs::exists(path));
    EXPECT_TRUE(Cache()->IsTextureCached("15", false));
}

TEST_F(CacheControllerTest, MissingAndUnreadableFilesCallError) {
    Cache()->Load();
    WriteFile(Img("id_9.jpg"), "not a picture");
    struct Case {
        std::string id;
        bool fileRemains;
    } cases[] = {{"42", false}, {"9", false}};
    // Id 42 has no file at all, while id 9 has one that cannot be decoded. The broken file is
    // expected to be gone afterwards, so a later request finds nothing instead of failing on the
    // same bytes.
    for (auto& c : cases) {
        int errors = 0, pictures = 0;
        Cache()->GetTexture(c.id, false, [&](auto) { ++pictures; }, [&] { ++errors; });
        ASSERT_TRUE(StepUntil([&] { return errors + pictures > 0; })) << c.id;
        // The condition never holds, so this simply runs five more frames, in which a second
        // callback for the same request would be counted.
        StepUntil([] { return false; }, 5);
        EXPECT_EQ(errors, 1) << c.id;
        EXPECT_EQ(pictures, 0) << c.id;
        EXPECT_EQ(fs::exists(Img("id_" + c.id + ".jpg")), c.fileRemains) << c.id;
    }
    EXPECT_TRUE(Cache()->Images.empty());
}

TEST_F(CacheControllerTest, PostedAndPlainPicturesOfOneIdAreTwoKeysAndTwoFiles) {
    Cache()->Load();
    Cache()->SaveTexture("15", Picture(2, 2, Color(0, 0, 1, 1)), true);
    Cache()->SaveTexture("15", Picture(2, 2, Color(0, 1, 0, 1)), false);
    EXPECT_TRUE(fs::exists(Img("id_post_15.jpg")));
    EXPECT_TRUE(fs::exists(Img("id_15.jpg")));
    ASSERT_EQ(Cache()->Images.size(), 2u);
    EXPECT_NE(Cache()->Images.at("post_15"), Cache()->Images.at("15"));
    EXPECT_EQ(Cache()->ImagesPaths.size(), 2u);

    // This takes the cache key, prefix included, and not an id with a flag. It drops the picture
    // from memory only.
    Cache()->UnloadTexture("post_15");
    EXPECT_EQ(Cache()->Images.count("post_15"), 0u);
    EXPECT_EQ(Cache()->Images.count("15"), 1u);
    EXPECT_TRUE(Cache()->IsTextureCached("15", true)) << "the posted file stays";

    // A second save keeps the picture already in memory.
    auto shown = Cache()->Images.at("15");
    // The new picture is 4x4, but the entry in memory must remain the first object, so whatever
    // already shows it is not left with a different one.
    Cache()->SaveTexture("15", Picture(4, 4, Color(1, 1, 1, 1)), false);
    EXPECT_EQ(Cache()->Images.at("15"), shown);
}

TEST_F(CacheControllerTest, ClearCacheDeletesFilesAndKeepsWhatIsShown) {
    WriteFile(Vid("id_7.mp4"), "video");
    Cache()->Load();
    Cache()->SaveTexture("3", Picture(2, 2, Color(1, 0, 0, 1)), false);
    // id_7 was there before Load, id_8 arrives after it. Clearing has to remove both files.
    WriteFile(Cache()->GetVideoFilePath("8"), "downloaded during this run");
    auto shown = Cache()->Images.at("3");
    EXPECT_EQ(Cache()->GetExistVideoFilePath("7"), Vid("id_7.mp4"));
    EXPECT_TRUE(Cache()->IsVideoDownloaded("8"));

    LogCapture log;
    Cache()->ClearCache();
    EXPECT_TRUE(log.Contains("Delete all videos"));
    EXPECT_TRUE(log.Contains("Delete all textures"));
    EXPECT_FALSE(fs::exists(Img("id_3.jpg")));
    EXPECT_FALSE(fs::exists(Vid("id_7.mp4")));
    EXPECT_FALSE(fs::exists(Vid("id_8.mp4")));
    EXPECT_EQ(Cache()->GetExistVideoFilePath("7"), "");
    EXPECT_TRUE(Cache()->ImagesPaths.empty());
    EXPECT_TRUE(Cache()->VideoPaths.empty());
    CacheControllerPrefs stored;
    stored.Load();
    EXPECT_TRUE(stored.SavedFiles.empty());
    // Clearing removes files and index entries but not the pictures in memory, which may still be
    // on screen.
    ASSERT_EQ(Cache()->Images.count("3"), 1u);
    EXPECT_EQ(Cache()->Images.at("3"), shown);

    // Deleting one video, present or not.
    WriteFile(Vid("id_5.mp4"), "video");
    Cache()->DeleteVideo("5");
    // The second call finds no file and must pass without trouble.
    Cache()->DeleteVideo("5");
    EXPECT_FALSE(Cache()->IsVideoDownloaded("5"));
    EXPECT_EQ(Cache()->GetExistVideoFilePath("5"), "");
    EXPECT_TRUE(log.Contains("Delete video from cache " + Vid("id_5.mp4")));
}

TEST_F(CacheControllerTest, FailedWriteLeavesNoFileAndKeepsThePictureInMemory) {
    Cache()->Load();
    // Something in the way of the final name makes the write fail at its last step.
    fs::create_directories(Img("id_6.jpg"));
    LogCapture log;
    Cache()->SaveTexture("6", Picture(2, 2, Color(1, 0, 0, 1)), false);
    // The failed write has to remove its partial file and must not list the picture, since the
    // index would then name a file that was never written. The picture stays in memory and can be
    // used for the rest of the run.
    EXPECT_FALSE(fs::exists(Files::PartialName(Img("id_6.jpg"))));
    EXPECT_EQ(Cache()->Index().SavedFiles.count(Img("id_6.jpg")), 0u);
    EXPECT_FALSE(log.Contains("Saved image to cache"));
    EXPECT_EQ(Cache()->Images.count("6"), 1u);
}

TEST_F(CacheControllerTest, IdsThatAreNotNumbersNeverBecomePaths) {
    Cache()->Load();
    // Only plain digits make a key. A sign, a decimal point, a trailing space or a separator is
    // refused, and so is "post_1", because the prefix comes from the flag and not from the id.
    for (std::string id : {"../../escape", "1/2", "", "-1", "1.5", "post_1", "7 ", "%2e%2e"}) {
        EXPECT_EQ(CacheController::CacheKey(id, false), "") << id;
        EXPECT_EQ(Cache()->GetVideoFilePath(id), "") << id;
        EXPECT_FALSE(Cache()->IsTextureCached(id, true)) << id;
        Cache()->SaveTexture(id, Picture(2, 2, Color(1, 0, 0, 1)), false);
        int errors = 0;
        // A refused id calls the error callback before GetTexture returns, unlike a missing file,
        // for which frames are stepped first.
        Cache()->GetTexture(id, false, nullptr, [&] { ++errors; });
        EXPECT_EQ(errors, 1) << id;
    }
    // The refused saves must not have reached memory either, not even under an empty key.
    EXPECT_TRUE(Cache()->Images.empty());
    EXPECT_TRUE(fs::is_empty(CacheController::ImagesFolder()));
    EXPECT_FALSE(fs::exists(dir_.path() + "/escape.jpg"));
    // ImagePath takes a key and not an id, so the "post_" prefix is allowed here, but what follows
    // it must still be a number.
    EXPECT_EQ(CacheController::ImagePath("post_12"), Img("id_post_12.jpg"));
    EXPECT_EQ(CacheController::ImagePath("post_../1"), "");
}

}  // namespace
