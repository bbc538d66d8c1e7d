/*
 * Checks how a download list combines its items and how a frame-driven preloader runs. The list
 * tests need no frames: Finish on an item goes through LoadComplete into the list, and the list's
 * callback records what arrived. The preloader tests run inside the engine fixture, where a
 * coroutine gets past its first wait when the test steps frames. In both, loading is started
 * first, then completions are driven, and then callback counts, status and progress are compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/DownloadableList.h"
#include "core/Preloader.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"

using namespace Engine;
using namespace Project::App;

namespace {

// A downloadable finished by the test, or at once when it is started.
class Item : public DownloadableOf<int> {
public:
    explicit Item(int value, bool finishOnLoad = false) : value_(value), finishOnLoad_(finishOnLoad) {}
    using DownloadableOf<int>::Load;
    float Progress() const override { return progress_; }
    // Progress and result are stored before LoadComplete, so whoever is called back from there
    // already sees the final values. Progress becomes 1 on failure too, while the result falls
    // back to 0.
    void Finish(DownloadStatus s = DownloadStatus::Success) {
        progress_ = 1;
        result = s == DownloadStatus::Success ? value_ : 0;
        LoadComplete(s);
    }
    int loads = 0;

protected:
    // InProgress is set before a possible immediate Finish; in the other order it would overwrite
    // the finished status.
    void Load() override {
        ++loads;
        status = DownloadStatus::InProgress;
        if (finishOnLoad_) Finish();
    }

private:
    int value_;
    bool finishOnLoad_;
    // Load leaves this alone, so a restarted item keeps reporting 1 from its earlier Finish.
    float progress_ = 0;
};

using List = DownloadableList<std::shared_ptr<Item>>;

// The callback captures this, so a Completion must stay alive and in place for as long as a list
// may call it. Status and result hold the latest call.
struct Completion {
    int calls = 0;
    DownloadStatus status = DownloadStatus::None;
    std::vector<std::any> result;
    List::ListCallback Callback() {
        return [this](DownloadStatus s, const std::vector<std::any>& r) {
            ++calls;
            status = s;
            result = r;
        };
    }
};

// A missing entry or one of another type throws here instead of giving a garbage number.
int IntAt(const std::vector<std::any>& r, size_t i) { return std::any_cast<int>(r.at(i)); }

TEST(DownloadableListTest, AnEmptyListSucceedsDuringLoad) {
    List list;
    // Before loading, progress is 0 even though no item is outstanding; the same empty list
    // reports 1 once it has succeeded.
    EXPECT_EQ(list.Progress(), 0.0f);
    Completion done;
    int baseCalls = 0;
    list.LoadBase([&](DownloadStatus s, const std::any& r) {
        ++baseCalls;
        EXPECT_EQ(s, DownloadStatus::Success);
        EXPECT_TRUE(std::any_cast<std::vector<std::any>>(r).empty());
    });
    EXPECT_EQ(baseCalls, 1);
    list.Load(done.Callback());
    EXPECT_EQ(done.calls, 0) << "a list that already succeeded never calls a new callback";
    EXPECT_EQ(list.Status(), DownloadStatus::Success);
    EXPECT_EQ(list.Progress(), 1.0f);
}

// The first item finishes while the list is still starting its items, which must not end the list:
// one finished item of two gives (1 + 0) / 2 = 0.5, and both callbacks wait for the slow one.
TEST(DownloadableListTest, ItemFinishingDuringLoadAndALaterOneGiveOneCompletion) {
    auto quick = std::make_shared<Item>(1, true);
    auto slow = std::make_shared<Item>(2);
    List list;
    list.Add(quick);
    list.Add(slow);
    Completion done, second;
    list.Load(done.Callback());
    list.Load(second.Callback());  // several callers may wait on one list
    EXPECT_EQ(done.calls, 0);
    EXPECT_EQ(list.Status(), DownloadStatus::InProgress);
    EXPECT_FLOAT_EQ(list.Progress(), 0.5f);
    EXPECT_EQ(quick->loads, 1) << "a running list is not started again";

    slow->Finish();
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(done.status, DownloadStatus::Success);
    ASSERT_EQ(done.result.size(), 2u);
    // Results line up with the order of Add, which here is also the order of finishing.
    EXPECT_EQ(IntAt(done.result, 0), 1);
    EXPECT_EQ(IntAt(done.result, 1), 2);

    // Late reports after success change nothing.
    slow->Finish(DownloadStatus::Error);
    Completion late;
    list.Load(late.Callback());
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(late.calls, 0);
    // Still 1 after the item's late Error: the list's own success decides, not what an item
    // reports afterwards.
    EXPECT_EQ(slow->loads, 1);
}

// Two lists with the same failing first item, differing in the abort flag given to Add. Without it
// the failed item fills its slot with 0 and the list waits for the rest; with it the list ends
// with Error.
TEST(DownloadableListTest, FailuresEndTheListOnlyForItemsThatAbort) {
    {
        auto a = std::make_shared<Item>(1), b = std::make_shared<Item>(2);
        List list;
        list.Add(a);
        list.Add(b);
        Completion done;
        list.Load(done.Callback());
        a->Finish(DownloadStatus::Error);
        EXPECT_EQ(done.calls, 0);
        b->Finish();
        EXPECT_EQ(done.status, DownloadStatus::Success) << "an ordinary failure counts as finished";
        EXPECT_EQ(IntAt(done.result, 0), 0);
    }
    {
        auto a = std::make_shared<Item>(1), b = std::make_shared<Item>(2);
        List list;
        list.Add(a, true);
        list.Add(b);
        Completion done;
        list.Load(done.Callback());
        a->Finish(DownloadStatus::Error);
        EXPECT_EQ(done.calls, 1) << "at once, while the other item still loads";
        EXPECT_EQ(done.status, DownloadStatus::Error);
        // Progress reads 1 although b is still loading, because the list itself has ended.
        EXPECT_EQ(list.Progress(), 1.0f);
        b->Finish();
        EXPECT_EQ(done.calls, 1);
        EXPECT_EQ(list.Status(), DownloadStatus::Error);

        // A failed list may be started again.
        Completion retry;
        list.Load(retry.Callback());
        // Load after Error starts the item again, in contrast to Load after Success.
        EXPECT_EQ(a->loads, 2);
        a->Finish();
        EXPECT_EQ(retry.calls, 1);
        EXPECT_EQ(retry.status, DownloadStatus::Success);
    }
}

TEST(DownloadableListTest, ProgressSumsNearOneCountAsFinished) {
    // Ten shares of 0.1 add up to a little more than 1 in floats.
    List list;
    std::vector<std::shared_ptr<Item>> items;
    for (int i = 0; i < 10; ++i) {
        items.push_back(std::make_shared<Item>(i));
        list.Add(items.back());
    }
    Completion done;
    list.Load(done.Callback());
    for (auto& item : items) item->Finish();
    // If completion asked for a sum of exactly 1, this list would wait forever and calls would
    // stay 0.
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.status, DownloadStatus::Success);
    EXPECT_EQ(done.result.size(), 10u);
}

TEST(DownloadableListTest, AddRangeAndAListDestroyedBeforeItsItemsFinish) {
    auto a = std::make_shared<Item>(1), b = std::make_shared<Item>(2);
    List other;
    other.Add(a);
    other.Add(b, true);
    auto list = std::make_unique<List>();
    // The abort flag travels with the item, so b still aborts in the new list.
    list->AddRange(other);
    ASSERT_EQ(list->Items().size(), 2u);
    EXPECT_TRUE(list->Items()[1].IsAbortForError);
    Completion done;
    list->Load(done.Callback());
    // The test's shared pointers keep the items alive past the list. Their completions must no
    // longer reach it, or Finish would call into freed memory.
    list.reset();
    a->Finish();
    b->Finish();
    EXPECT_EQ(done.calls, 0);
}

TEST(DownloadableTest, TypedAndBaseCallbacksGetTheResult) {
    Item item(7);
    int typed = 0;
    std::any base;
    item.LoadBase([&](DownloadStatus, const std::any& r) { base = r; });
    // The typed callback is given second and must not push out the base one; a single Finish
    // serves both.
    item.Load([&](DownloadStatus s, int v) {
        EXPECT_EQ(s, DownloadStatus::Success);
        typed = v;
    });
    item.Finish();
    EXPECT_EQ(typed, 7);
    EXPECT_EQ(std::any_cast<int>(base), 7);
    EXPECT_EQ(item.Status(), DownloadStatus::Success);
}

// Waits a number of frames, counting its runs.
class FramesPreloader : public SimplePreloader {
public:
    int runs = 0;
    int frames = 2;

protected:
    // Hands over a Ref rather than a plain this, so the coroutine can notice that the component
    // was destroyed.
    Engine::Routine LoadIternal() override { return Wait(Engine::Ref<FramesPreloader>(this)); }

private:
    // With frames = 2 this waits twice and leaves progress at 0.5; the 1 seen after completion is
    // set outside this class.
    static Engine::Routine Wait(Engine::Ref<FramesPreloader> self) {
        self->runs++;
        for (int i = 0; i < self->frames; ++i) {
            co_await Engine::WaitForNextFrame();
            // The component may be gone after a wait, so self is tested before progress is written
            // and before the loop condition reads frames again.
            if (!self) co_return;
            self->progress = 0.5f;
        }
    }
};

class SimplePreloaderTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScenes({"Init"});
    }
};

TEST_F(SimplePreloaderTest, ASecondLoadWhileRunningIsIgnored) {
    auto* preloader = GameObject::Create("Preloader")->AddComponent<FramesPreloader>();
    int firstCalls = 0, secondCalls = 0, events = 0;
    preloader->OnLoadComplete.Add([&] { ++events; });
    preloader->LoadBase([&](DownloadStatus, const std::any&) { ++firstCalls; });
    EXPECT_EQ(preloader->Status(), DownloadStatus::InProgress);
    preloader->LoadBase([&](DownloadStatus s, const std::any& r) {
        ++secondCalls;
        EXPECT_EQ(s, DownloadStatus::Success);
        EXPECT_FALSE(r.has_value());
    });
    EXPECT_EQ(preloader->runs, 1) << "the running routine goes on alone";
    Runtime::StepFrames(4);
    EXPECT_EQ(preloader->Status(), DownloadStatus::Success);
    EXPECT_EQ(preloader->Progress(), 1.0f);
    EXPECT_EQ(firstCalls, 0) << "the later callback replaced the first";
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(events, 1);

    // A finished preloader may run again, from zero.
    preloader->LoadBase(nullptr);
    EXPECT_EQ(preloader->runs, 2);
    // Starting again resets progress, and the routine has not yet passed the first wait that leads
    // to 0.5.
    EXPECT_EQ(preloader->Progress(), 0.0f);
    Runtime::StepFrames(4);
    // The event handler stays registered between runs and counts this one although LoadBase got no
    // callback.
    EXPECT_EQ(events, 2);
}

TEST_F(SimplePreloaderTest, APreloaderDestroyedWhileRunningNeverCompletes) {
    GameObject* go = GameObject::Create("Preloader");
    auto* preloader = go->AddComponent<FramesPreloader>();
    int calls = 0;
    preloader->LoadBase([&](DownloadStatus, const std::any&) { ++calls; });
    // Destroyed during the first wait, before a frame has passed; the callback must then hear
    // nothing, neither success nor error.
    GameObject::Destroy(go);
    Runtime::StepFrames(4);
    EXPECT_EQ(calls, 0);
}

}  // namespace
