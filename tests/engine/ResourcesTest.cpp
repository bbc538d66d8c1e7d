/*
 * Checks how assets are found by path, cached, listed, loaded in the background and released, then
 * how files are read ahead on worker threads, and finally the worker pool itself. The read-ahead
 * tests register their own asset kind, whose loader splits into a file read that may run on
 * another core and a step that builds the asset from what was read. Atomic globals count those
 * reads and can make one fail. A log sink collects warnings, so a test can tell which call
 * reported a problem. The last tests use the pool directly, including in a forked child process.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Workers.h"
#include "engine/render/Texture.h"

using namespace Engine;

namespace {

class ResourcesTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScenes({"Main"});
    }
};

TEST_F(ResourcesTest, TextByPathWithoutExtension) {
    auto json = Resources::Load<TextAsset>("Texts/Alpha");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->name, "Alpha");
    EXPECT_NE(json->text.find("\"a\""), std::string::npos);
    // Comparing shared pointers compares addresses, so this asks for the very same object and not
    // merely equal text.
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/Alpha"), json) << "cached";
    EXPECT_FALSE(Resources::Load<TextAsset>("Texts/Missing"));
    EXPECT_FALSE(Resources::Load<TextAsset>("../resources/Texts/Alpha")) << "never outside the resources folder";
    EXPECT_FALSE(Resources::Load<TextAsset>("/etc/passwd"));
}

TEST_F(ResourcesTest, FolderListingIsStableAndIncludesSubfolders) {
    auto names = Resources::List("Texts");
    // The order is by character code, not by number or alphabet: "Slot 10" precedes "Slot 3"
    // because '1' sorts before '3', and "beta" comes last because capitals sort before small
    // letters.
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Slot 10", "Slot 3", "Sub/Gamma", "beta"}));
    auto all = Resources::LoadAll<TextAsset>("Texts");
    ASSERT_EQ(all.size(), 5u);
    // Index 3 is "Sub/Gamma" in the listing above; the asset's name keeps only the last part of
    // the path.
    EXPECT_EQ(all[3]->name, "Gamma");
}

TEST_F(ResourcesTest, BackgroundLoadCompletesInALaterFrameWithProgress) {
    auto req = Resources::LoadAsync<TextAsset>("Texts/beta");
    EXPECT_FALSE(req->isDone);
    // The first step only moves the progress on; the asset arrives with the second, so callers
    // must not expect it after a single frame.
    Runtime::Step();
    EXPECT_FALSE(req->isDone);
    EXPECT_GT(req->progress, 0.0f);
    Runtime::Step();
    ASSERT_TRUE(req->isDone);
    // The request holds its result as a general asset, so the cast also proves that the requested
    // kind was made.
    auto text = std::dynamic_pointer_cast<TextAsset>(req->asset);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "beta text\n");
}

TEST_F(ResourcesTest, UnusedAssetsAreReleasedButHeldOnesStay) {
    auto kept = Resources::Load<TextAsset>("Texts/Alpha");
    // The result is dropped at once, leaving no holder outside the cache, while "kept" still holds
    // Alpha. That is why the count goes from 2 to 1 below.
    Resources::Load<TextAsset>("Texts/beta");
    EXPECT_EQ(Resources::CachedCount(), 2u);
    auto op = Resources::UnloadUnusedAssets();
    Runtime::Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(Resources::CachedCount(), 1u);
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/Alpha"), kept);
}

TEST_F(ResourcesTest, TemplatesInstantiateByPath) {
    // The builder receives a root object that already exists and only adds to it. The root's name
    // comes from the last part of the path plus "(Clone)".
    Resources::RegisterPrefab("Prefabs/Thing", [](GameObject& root) { GameObject::Create("Part", &root); });
    auto* a = Resources::Instantiate("Prefabs/Thing");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Thing(Clone)");
    EXPECT_EQ(a->childCount(), 1);
    EXPECT_EQ(Resources::Instantiate("Prefabs/None"), nullptr);
}

// A kind of asset with a two-step loader that counts its reads and can be
// told to fail on one file.
struct Counted : TextAsset {
    // Tells which registration built the asset, so a test can see whether a replaced loader was
    // still used.
    std::string madeBy;
};
// What the reading step hands to the making step. It is plain data, so it can be filled away from
// the main thread.
struct CountedRead {
    std::string text;
};
// Atomic because several readers may count at once. A read that is told to fail is counted too,
// since the increment comes before the throw.
std::atomic<int> countedReads{0};
// A part of the file name whose read fails; read by the readers on other cores.
std::atomic<const char*> failOn{nullptr};

void RegisterCounted(const std::string& maker) {
    Resources::RegisterTwoStepLoader<Counted, CountedRead>(
        {".json", ".txt"},
        [](const std::string& file) -> std::shared_ptr<CountedRead> {
            ++countedReads;
            // Taken once into a local so that the null check and the search use the same pointer.
            const char* fail = failOn.load();
            if (fail && file.find(fail) != std::string::npos) throw std::runtime_error("broken on purpose");
            std::ifstream in(file);
            auto read = std::make_shared<CountedRead>();
            // With a zero character as delimiter, getline takes the whole file, line breaks
            // included, which is why the text of beta still ends in a newline.
            std::getline(in, read->text, '\0');
            return read;
        },
        [maker](const std::string&, CountedRead* read) -> std::shared_ptr<Asset> {
            // Name and path are not set here, yet the tests find them filled in: that is left to
            // Resources.
            auto a = std::make_shared<Counted>();
            a->text = read->text;
            a->madeBy = maker;
            return a;
        });
}

class ReadAheadTest : public ResourcesTest {
protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        // These are globals that outlive a test, so each test starts by clearing what the previous
        // one left.
        countedReads = 0;
        failOn = nullptr;
        RegisterCounted("first");
        // The sink captures this fixture, so TearDown must remove it before the fixture is
        // destroyed.
        id_ = Log::AddSink([this](LogLevel level, const std::string& line) {
            if (level >= LogLevel::Warning) {
                // A line may be logged from a worker thread, hence the lock around the list.
                std::lock_guard<std::mutex> lock(mutex_);
                problems.push_back(line);
            }
        });
    }
    void TearDown() override {
        Log::RemoveSink(id_);
        failOn = nullptr;
        ResourcesTest::TearDown();
    }
    std::vector<std::string> problems;

private:
    int id_ = 0;
    std::mutex mutex_;
};

TEST_F(ReadAheadTest, ReadsOnceAheadAndLoadsFindThemRead) {
    Resources::ReadAhead<Counted>({"Texts/Alpha", "Texts/beta", "Texts/Missing"});
    Resources::ReadAhead<Counted>({"Texts/Alpha"});  // asked twice, read once
    EXPECT_EQ(Resources::ReadAheadCount(), 2u) << "a missing file is not read";
    auto beta = Resources::Load<Counted>("Texts/beta");
    ASSERT_TRUE(beta);
    EXPECT_EQ(beta->text, "beta text\n");
    EXPECT_EQ(beta->name, "beta");
    EXPECT_EQ(beta->path, "Texts/beta");
    EXPECT_EQ(Resources::Load<Counted>("Texts/Alpha")->madeBy, "first");
    EXPECT_EQ(Resources::Load<Counted>("Texts/beta"), beta) << "cached";
    EXPECT_FALSE(Resources::Load<Counted>("Texts/Missing"));
    // Alpha was asked for twice ahead and loaded once, beta was loaded twice, and the missing file
    // never reached the reader: two reads in all.
    EXPECT_EQ(countedReads.load(), 2) << "each file read once, ahead";
    EXPECT_EQ(Resources::ReadAheadCount(), 0u);
    Resources::ReadAhead<Counted>({"Texts/beta"});
    EXPECT_EQ(Resources::ReadAheadCount(), 0u) << "a loaded asset is not read again";
    // Kinds with a one-step loader are left to Load.
    Resources::ReadAhead<TextAsset>({"Texts/beta"});
    EXPECT_EQ(Resources::ReadAheadCount(), 0u);
    EXPECT_TRUE(problems.empty());
}

TEST_F(ReadAheadTest, LoadAllReadsOnSeveralCoresAndKeepsTheOrder) {
    // The one-step kind serves as the reference for order and content. Its loads do not touch the
    // read counter, and these pointers keep the assets alive through the resets below.
    const auto plain = Resources::LoadAll<TextAsset>("Texts");
    // As it comes, and with the folder listed and read ahead first.
    for (bool folderAhead : {false, true}) {
        SCOPED_TRACE(folderAhead ? "folder read ahead" : "at once");
        // Empties the cache so that the second round has to read again; the registered loader
        // stays in force.
        Resources::Reset();
        countedReads = 0;
        if (folderAhead) Resources::ReadAheadAll<Counted>("Texts");
        auto all = Resources::LoadAll<Counted>("Texts");
        ASSERT_EQ(all.size(), plain.size());
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i]->path, plain[i]->path);
            EXPECT_EQ(all[i]->name, plain[i]->name);
            EXPECT_EQ(all[i]->text, plain[i]->text);
        }
        EXPECT_EQ(countedReads.load(), 5);
        EXPECT_EQ(Resources::ReadAheadCount(), 0u);
    }
    // A single asset of a folder read ahead is found read, in a subfolder too.
    Resources::Reset();
    countedReads = 0;
    Resources::ReadAheadAll<Counted>("Texts");
    auto gamma = Resources::Load<Counted>("Texts/Sub/Gamma");
    ASSERT_TRUE(gamma);
    EXPECT_EQ(gamma->name, "Gamma");
    EXPECT_EQ(Resources::ReadAheadCount(), 4u) << "the folder's other reads wait to be asked for";
    // Gamma comes from the cache and the other four from their waiting reads, so the total stays
    // at five.
    EXPECT_EQ(Resources::LoadAll<Counted>("Texts").size(), 5u);
    EXPECT_EQ(countedReads.load(), 5) << "nothing read twice";
    // Another folder's name that only starts the same is not inside it.
    Resources::Reset();
    // "Text" is a prefix of "Texts" as a string but not as a folder, so a bare prefix comparison
    // would wrongly find five files here.
    Resources::ReadAheadAll<Counted>("Text");
    EXPECT_EQ(Resources::ReadAheadCount(), 0u);
    EXPECT_TRUE(problems.empty());
}

TEST_F(ReadAheadTest, AFailedReadIsReportedByTheLoadThatAsksForIt) {
    failOn = "beta";
    Resources::ReadAheadAll<Counted>("Texts");
    // The failing read counts as waiting like the others; its error is kept until a load claims
    // it.
    EXPECT_EQ(Resources::ReadAheadCount(), 5u);
    EXPECT_FALSE(Resources::Load<Counted>("Texts/beta"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Cannot load resource Texts/beta: broken on purpose"), std::string::npos) << problems[0];
    EXPECT_TRUE(Resources::Load<Counted>("Texts/Alpha"));
}

TEST_F(ReadAheadTest, AReplacedLoaderMakesTheAssetAndUnclaimedReadsAreDropped) {
    Resources::ReadAheadAll<Counted>("Texts/Sub");
    Resources::ReadAhead<Counted>({"Texts/Alpha", "Texts/beta"});
    RegisterCounted("second");
    EXPECT_EQ(Resources::Load<Counted>("Texts/Sub/Gamma")->madeBy, "second");
    auto alpha = Resources::Load<Counted>("Texts/Alpha");
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->madeBy, "second") << "a read by the replaced loader is not used";
    // Three reads were waiting: Gamma, Alpha and beta. The two loads used up theirs even though
    // the old results were discarded, which leaves beta.
    EXPECT_EQ(Resources::ReadAheadCount(), 1u);
    Resources::UnloadUnusedAssets();
    Runtime::Step();
    EXPECT_EQ(Resources::ReadAheadCount(), 0u);
    EXPECT_EQ(Resources::Load<Counted>("Texts/beta")->madeBy, "second");
}

TEST_F(ReadAheadTest, PicturesReadAheadMatchPicturesLoadedAtOnce) {
    TestSupport::TempDir pack;
    Texture2D picture(3, 2);
    picture.SetPixel(0, 0, Color(1, 0, 0, 1));
    picture.SetPixel(2, 1, Color(0, 0, 1, 0.5f));
    const auto png = picture.EncodeToPNG();
    std::ofstream(pack.path() + "/Good.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                                     static_cast<std::streamsize>(png.size()));
    std::ofstream(pack.path() + "/Broken.png", std::ios::binary) << "no picture";
    Application::SetResourcesPath(pack.path());

    Resources::ReadAhead<Texture2D>({"Good", "Broken"});
    Resources::ReadAhead<Sprite>({"Good"});
    // Reads are kept per kind as well as per path: Good counts once as a texture and once as a
    // sprite, and Broken makes three.
    EXPECT_EQ(Resources::ReadAheadCount(), 3u);
    auto good = Resources::Load<Texture2D>("Good");
    ASSERT_TRUE(good);
    auto direct = Texture2D::FromBytes(png);
    EXPECT_EQ(good->width(), 3);
    EXPECT_EQ(good->height(), 2);
    EXPECT_EQ(good->format(), direct->format());
    EXPECT_EQ(good->GetPixels32(), direct->GetPixels32());
    auto sprite = Resources::Load<Sprite>("Good");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect.width, 3);
    // SetPixel counts rows from the bottom and PixelAt from the top, so the blue pixel set at row
    // 1 of 2 is found at row 2 - 1 - 1 = 0.
    EXPECT_EQ(sprite->texture->PixelAt(2, 0).b, 255);
    EXPECT_TRUE(problems.empty());
    EXPECT_FALSE(Resources::Load<Texture2D>("Broken"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Could not decode the picture"), std::string::npos);
}

TEST(WorkersTest, WaitingForAJobNoWorkerHasStartedRunsItOnTheWaitingThread) {
    // Every worker busy until released.
    std::atomic<bool> release{false};
    std::atomic<int> busy{0};
    std::vector<Workers::JobPtr> blockers;
    // One blocker per worker, and the count is awaited below, so no worker is free to pick up the
    // next job.
    for (int i = 0; i < Workers::ThreadCount(); ++i)
        blockers.push_back(Workers::Run([&] {
            ++busy;
            while (!release) std::this_thread::yield();
        }));
    while (busy.load() < Workers::ThreadCount()) std::this_thread::yield();

    std::thread::id ranOn;
    auto job = Workers::Run([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_FALSE(Workers::Started(job));
    // The blockers are still spinning, so a Wait that merely slept until a worker took the job
    // would hang here.
    Workers::Wait(job);
    EXPECT_TRUE(Workers::Started(job));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    Workers::Wait(job);  // waiting again returns at once

    release = true;
    // The blockers refer to local variables, so they must finish before this test returns.
    for (auto& b : blockers) Workers::Wait(b);

    // Many jobs: every one runs once and its writes are seen after Wait.
    std::vector<int> results(500, 0);
    std::vector<Workers::JobPtr> jobs;
    // Adding instead of assigning exposes a job that runs twice: for i = 3 one run gives 9, two
    // give 18. Each job writes its own element of a vector that never grows, so they need no lock.
    for (int i = 0; i < 500; ++i) jobs.push_back(Workers::Run([&results, i] { results[i] += i * i; }));
    for (int i = 0; i < 500; ++i) {
        Workers::Wait(jobs[i]);
        EXPECT_EQ(results[i], i * i);
    }
}

TEST(WorkersTest, AForkedChildRunsItsJobsItselfAndExitsWithoutItsParentsThreads) {
    Workers::Wait(Workers::Run([] {}));  // the parent's threads are running
    ASSERT_GT(Workers::ThreadCount(), 0);
    // Forked while a worker is still inside the allocator, the child would
    // find its lock taken (the sanitizers' leak check at exit waits on it):
    // let them all go back to waiting first.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // A fork copies only the calling thread, so the child inherits the pool's memory but none of
    // its workers.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int value = 0;
        auto job = Workers::Run([&] { value = 7; });
        // With no worker in this process, the job has to run on the waiting thread, or the child
        // would never end.
        Workers::Wait(job);
        // A normal exit runs the pool's destructor, which must not wait for
        // threads this process does not have.
        std::exit(value == 7 && Workers::ThreadCount() == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this is checked before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
