/*
 * Tests how the engine runs coroutines: when their waits resume, how routines nest and what stops
 * them. The routine bodies write marks into a Host component, each stamped with the current frame
 * count, and the tests step the runtime by hand and compare those frames. A routine belongs to the
 * component it was started on, so switching off or destroying that object ends it and releases a
 * routine on another object that awaits it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/AsyncOperation.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"

using namespace Engine;

namespace {

class Host : public Component {
public:
    std::vector<std::string> marks;
    // Returns the frame of the first mark with exactly this name, or -1 if it was never made.
    // Looking for the name plus "@" at position 0 keeps "child" from matching "child-start@7". In
    // "next@12" the number starts at index 4 + 1 = 5, which gives 12.
    int frameOf(const std::string& mark) const {
        for (auto& m : marks)
            if (m.rfind(mark + "@", 0) == 0) return std::stoi(m.substr(mark.size() + 1));
        return -1;
    }
    void Mark(const std::string& what) { marks.push_back(what + "@" + std::to_string(Time::frameCount())); }
};

class RoutineTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScenes({"Main"});
        host = GameObject::Create("Host")->AddComponent<Host>();
        Runtime::Step();
    }
    Host* host = nullptr;
};

Routine Frames(Ref<Host> h) {
    h->Mark("start");
    co_await WaitForNextFrame{};
    h->Mark("next");
    // Entered and resumed within one Step, so the next-frame wait after it counts from f0 + 1 and
    // "after" lands on f0 + 2.
    co_await WaitForEndOfFrame{};
    h->Mark("end");
    co_await WaitForNextFrame{};
    h->Mark("after");
}

TEST_F(RoutineTest, FrameWaits) {
    int f0 = Time::frameCount();
    auto c = host->StartCoroutine(Frames(host));
    EXPECT_EQ(host->frameOf("start"), f0) << "runs at once up to its first wait";
    Runtime::Step();
    EXPECT_EQ(host->frameOf("next"), f0 + 1);
    EXPECT_EQ(host->frameOf("end"), f0 + 1) << "end of the same frame";
    Runtime::Step();
    EXPECT_EQ(host->frameOf("after"), f0 + 2);
    EXPECT_TRUE(c.IsDone());
    EXPECT_FALSE(c.WasStopped());
}

Routine GameSeconds(Ref<Host> h, float s) {
    co_await WaitForSeconds(s);
    h->Mark("game");
}
Routine RealSeconds(Ref<Host> h, float s) {
    co_await WaitForSecondsRealtime(s);
    h->Mark("real");
}

TEST_F(RoutineTest, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
    Time::set_timeScale(0.5f);
    double t0 = Time::realtimeSinceStartup();
    host->StartCoroutine(GameSeconds(host, 0.5f));
    host->StartCoroutine(RealSeconds(host, 0.5f));
    while (host->marks.size() < 2 && Time::frameCount() < 500) Runtime::Step();
    // The loop also gives up at frame 500, so a wait that never ends fails here instead of
    // hanging.
    ASSERT_EQ(host->marks.size(), 2u);
    EXPECT_EQ(host->marks[0].substr(0, 4), "real");
    // At 60 frames a second the real wait of 0.5 s takes 30 frames. At half speed 0.5 game seconds
    // take 1 s, or 60 frames, so the gap is 30.
    int realFrames = host->frameOf("real"), gameFrames = host->frameOf("game");
    EXPECT_NEAR(gameFrames - realFrames, 30, 2) << "half speed: game half a second takes twice as long";
    EXPECT_GE(Time::realtimeSinceStartup() - t0, 1.0 - 1e-3);
    Time::set_timeScale(1.0f);
}

Routine UntilFlag(Ref<Host> h, std::shared_ptr<bool> flag, std::shared_ptr<AsyncOperation> op) {
    auto isSet = [flag] { return *flag; };
    co_await WaitUntil(isSet);
    h->Mark("flag");
    co_await op;
    h->Mark("op");
}

TEST_F(RoutineTest, ConditionAndAsyncOperationWaits) {
    auto flag = std::make_shared<bool>(false);
    auto op = std::make_shared<AsyncOperation>();
    host->StartCoroutine(UntilFlag(host, flag, op));
    Runtime::StepFrames(3);
    EXPECT_TRUE(host->marks.empty());
    *flag = true;
    Runtime::Step();
    EXPECT_EQ(host->marks.size(), 1u);
    op->Complete();
    Runtime::Step();
    EXPECT_EQ(host->frameOf("op"), Time::frameCount());
}

Routine Child(Ref<Host> h) {
    h->Mark("child-start");
    co_await WaitForNextFrame{};
    co_await WaitForNextFrame{};
    h->Mark("child-end");
}
// Without a wait in the body, co_return is what makes this function a coroutine at all.
Routine ChildAtOnce(Ref<Host> h) {
    h->Mark("quick");
    co_return;
}
Routine Parent(Ref<Host> h) {
    co_await Child(h);
    h->Mark("parent-after");
    co_await ChildAtOnce(h);
    h->Mark("parent-done");
}

TEST_F(RoutineTest, AwaitingAnotherRoutine) {
    int f0 = Time::frameCount();
    auto c = host->StartCoroutine(Parent(host));
    EXPECT_EQ(host->frameOf("child-start"), f0);
    Runtime::StepFrames(3);
    EXPECT_EQ(host->frameOf("child-end"), f0 + 2);
    EXPECT_EQ(host->frameOf("parent-after"), f0 + 2) << "the caller goes on in the frame the child ends";
    EXPECT_EQ(host->frameOf("parent-done"), host->frameOf("parent-after")) << "a routine that ends at once does not suspend";
    EXPECT_TRUE(c.IsDone());
}

Routine Forever(Ref<Host> h, std::shared_ptr<int> ticks) {
    // The owner is checked by the scheduler; the body never touches a dead host.
    while (true) {
        ++*ticks;
        co_await WaitForNextFrame{};
        h->Mark("tick");
    }
}
// Takes the handle of a routine already started elsewhere, not a new Routine to run. The waiter
// has its own owner, so it survives when the owner of the awaited routine is switched off.
Routine Waiter(Ref<Host> h, Coroutine other) {
    co_await other;
    h->Mark("released");
}

TEST_F(RoutineTest, RoutineDiesWithItsObjectAndReleasesItsWaiters) {
    auto* victim = GameObject::Create("Victim")->AddComponent<Host>();
    auto ticks = std::make_shared<int>(0);
    Coroutine loop = victim->StartCoroutine(Forever(victim, ticks));
    host->StartCoroutine(Waiter(host, loop));
    Runtime::StepFrames(3);
    int before = *ticks;
    victim->gameObject()->SetActive(false);
    // No step lies between SetActive and these checks: the routine is stopped within the call
    // itself.
    EXPECT_TRUE(loop.IsDone());
    EXPECT_TRUE(loop.WasStopped());
    Runtime::StepFrames(3);
    EXPECT_EQ(*ticks, before);
    EXPECT_GE(host->frameOf("released"), 0);

    // Destroying the object stops its routines too, and nothing runs on freed memory.
    victim->gameObject()->SetActive(true);
    Coroutine again = victim->StartCoroutine(Forever(victim, ticks));
    GameObject::Destroy(victim->gameObject());
    Runtime::StepFrames(2);
    EXPECT_TRUE(again.IsDone());
    EXPECT_EQ(Runtime::RunningRoutineCount(), 0);
}

// A routine that switches its own object off in the middle of its step.
Routine SelfDisabling(Ref<Host> h) {
    co_await WaitForNextFrame{};
    // The routine is stopped while its body is running, so the body carries on to its next
    // co_await, makes the mark below, and is not resumed after that wait.
    h->gameObject()->SetActive(false);
    h->Mark("still-in-step");
    co_await WaitForNextFrame{};
    h->Mark("never");
}

TEST_F(RoutineTest, RoutineStoppingItsOwnObjectFinishesItsStepOnly) {
    auto c = host->StartCoroutine(SelfDisabling(host));
    Runtime::StepFrames(3);
    EXPECT_GE(host->frameOf("still-in-step"), 0);
    EXPECT_EQ(host->frameOf("never"), -1);
    EXPECT_TRUE(c.WasStopped());
}

// The handle returned is already done, and not even the code before the first wait runs: Frames
// would otherwise have left "start".
TEST_F(RoutineTest, RoutineOnInactiveObjectDoesNotStart) {
    host->gameObject()->SetActive(false);
    auto c = host->StartCoroutine(Frames(host));
    EXPECT_TRUE(c.IsDone());
    EXPECT_TRUE(host->marks.empty());
}

}  // namespace
