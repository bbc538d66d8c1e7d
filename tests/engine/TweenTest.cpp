// Tweens and easing curves, driven by the frame loop.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace Engine;

namespace {

// Creates tweens, moves time on through Runtime in frames or seconds, and reads back the target's
// values and the counters raised by callbacks. The fixture starts a scene called Main before each
// of its tests, while the easing tests at the end evaluate curves directly and need no frame loop.
// Callbacks write to locals of the test through captured references, so a tween that is still
// running must not outlive those locals. Checks are placed between steps, so the step lengths and
// tween durations have to be changed together.
class TweenTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScenes({"Main"});
    }
};

TEST_F(TweenTest, LandsExactlyOnTheEndValueAndCallsBackOnce) {
    // Values whose float steps never add up exactly.
    auto* go = GameObject::Create("Mover");
    go->transform().set_localPosition({0.1f, -3.3f, 7.7f});
    int completed = 0;
    // The target is compared with EXPECT_EQ, not a tolerance, so the last update has to write the
    // end value itself and not a sum of small steps.
    const Vector3 end{1.37f, 2.71f, -0.33f};
    auto t = Tweens::LocalMove(go->transform(), end, 0.7f);
    t->SetEase(Ease::OutBack)->OnComplete([&] { ++completed; });
    Runtime::StepFrames(30);  // 0.5 s: on the way
    EXPECT_EQ(completed, 0);
    EXPECT_NE(go->transform().localPosition(), end);
    // At 60 frames a second 0.7 s is 42 frames, so 30 + 13 = 43 frames pass the end by one.
    Runtime::StepFrames(13);  // 0.7166 s
    EXPECT_EQ(go->transform().localPosition(), end);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t->IsActive());
    // Further frames show that a finished tween neither calls back again nor writes to its target.
    Runtime::StepFrames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(go->transform().localPosition(), end);
}

TEST_F(TweenTest, EveryKindOfTweenReachesItsTarget) {
    auto* go = GameObject::Create("Thing");
    auto* child = GameObject::Create("Child", go);
    go->transform().set_position({1, 0, 0});
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto* imgGo = GameObject::Create("Img", canvas);
    imgGo->AddComponent<RectTransform>();
    auto* img = imgGo->AddComponent<Image>();
    auto* rt = imgGo->GetComponent<RectTransform>();
    auto* group = canvas->AddComponent<CanvasGroup>();

    // The target is a world position, so a parent still turning or growing after this tween had
    // ended would carry the child away from it. The parent's tweens stop at 0.3 s, which leaves
    // 0.15 s to settle.
    Tweens::Move(child->transform(), {4, 5, 6}, 0.45f);  // ends after the parent stops turning
    Tweens::LocalRotate(go->transform(), {0, 90, 0}, 0.3f);
    Tweens::Scale(go->transform(), {2, 3, 4}, 0.3f);
    Tweens::Color(*img, {0.2f, 0.4f, 0.6f, 0.8f}, 0.3f);
    Tweens::Fade(*group, 0.25f, 0.3f);
    Tweens::AnchorPos(*rt, {30, -40}, 0.3f);
    auto* uiMover = GameObject::Create("UiMover", canvas);
    auto* urt = uiMover->AddComponent<RectTransform>();
    Tweens::Move(uiMover->transform(), {100, 200, 0}, 0.3f);
    // Longer than the longest tween here, 0.45 s.
    Runtime::StepSeconds(0.5f);

    EXPECT_EQ(go->transform().localEulerAngles(), Vector3(0, 90, 0));
    EXPECT_EQ(go->transform().localScale(), Vector3(2, 3, 4));
    Vector3 p = child->transform().position();  // through a turned, scaled parent
    EXPECT_NEAR(p.x, 4, 1e-4f);
    EXPECT_NEAR(p.y, 5, 1e-4f);
    EXPECT_NEAR(p.z, 6, 1e-4f);
    EXPECT_EQ(img->color, Color(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(group->alpha, 0.25f);
    EXPECT_EQ(rt->anchoredPosition, Vector2(30, -40));
    // UI elements move in screen pixels.
    EXPECT_NEAR(urt->position().x, 100, 1e-3f);
    EXPECT_NEAR(urt->position().y, 200, 1e-3f);
}

TEST_F(TweenTest, DelayLoopsAndYoyo) {
    std::vector<float> values;
    int steps = 0, done = 0;
    // Starts outside the range 0 to 10, so an untouched value can be told from a tweened one.
    float v = -1;
    auto t = Tweens::Value(0, 10, 0.5f, [&](float x) { v = x; });
    // The whole run takes 0.25 + 3 * 0.5 = 1.75 s. The steps below stop at 0.2, 0.75 and 2.75 s.
    t->SetEase(Ease::Linear)->SetDelay(0.25f)->SetLoops(3, LoopType::Yoyo);
    t->OnStepComplete([&] { ++steps; })->OnComplete([&] { ++done; });
    Runtime::StepSeconds(0.2f);
    EXPECT_EQ(v, -1);  // still waiting
    Runtime::StepSeconds(0.55f);  // 0.5 into the run: end of the first loop, going back
    EXPECT_GE(steps, 1);
    Runtime::StepSeconds(2.0f);
    // Three loops: there, back, there again.
    EXPECT_EQ(v, 10);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(done, 1);

    float w = -1;
    auto back = Tweens::Value(0, 10, 0.5f, [&](float x) { w = x; });
    back->SetLoops(2, LoopType::Yoyo);
    Runtime::StepSeconds(1.5f);
    EXPECT_EQ(w, 0);  // an even number of yoyo loops ends where it began

    float inc = 0;
    // Each incremental loop starts where the last one ended: 0 to 2, 2 to 4, 4 to 6. All three
    // take 0.6 s, within the second stepped below.
    Tweens::Value(0, 2, 0.2f, [&](float x) { inc = x; })->SetLoops(3, LoopType::Incremental);
    Runtime::StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(inc, 6);
}

TEST_F(TweenTest, KillCompleteAndDestroyedTargets) {
    auto* go = GameObject::Create("Target");
    int completed = 0, killed = 0;
    auto t = Tweens::Scale(go->transform(), 3.0f, 1.0f);
    t->OnComplete([&] { ++completed; })->OnKill([&] { ++killed; });
    Runtime::StepSeconds(0.3f);
    t->Kill();
    // Time runs on past the tween's full length, so a tween that had survived Kill would reach 3
    // and raise the completed count.
    Runtime::StepSeconds(1.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_LT(go->transform().localScale().x, 3.0f);

    auto c = Tweens::Scale(go->transform(), 2.0f, 1.0f);
    c->OnComplete([&] { ++completed; });
    // Kills by game object, though the tween was made on its transform. Passing true completes it
    // first: the scale jumps to 2 and OnComplete runs without a frame being stepped. The count is
    // 1 because the tween killed earlier is no longer included.
    EXPECT_EQ(Tweens::Kill(go, true), 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(go->transform().localScale(), Vector3(2, 2, 2));

    // The target goes away mid-tween: the tween ends quietly, touching nothing.
    auto* doomed = GameObject::Create("Doomed");
    int late = 0;
    Tweens::Move(doomed->transform(), {5, 5, 5}, 1.0f)->OnComplete([&] { ++late; });
    Runtime::StepSeconds(0.2f);
    GameObject::Destroy(doomed);
    Runtime::StepSeconds(1.5f);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(Tweens::PlayingCount(), 0);
}

TEST_F(TweenTest, RealTimeTweensIgnoreTheTimeScale) {
    float game = 0, real = 0;
    Tweens::Value(0, 1, 0.5f, [&](float x) { game = x; });
    // SetUpdate(true) makes this tween follow unscaled time, so it runs while the other one stands
    // still.
    Tweens::Value(0, 1, 0.5f, [&](float x) { real = x; })->SetUpdate(true);
    Time::set_timeScale(0);
    // 60 frames are one second of real time, twice what the tween needs.
    Runtime::StepFrames(60);
    Time::set_timeScale(1);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
}

TEST_F(TweenTest, SequencePlaysInOrderWithCallbacks) {
    auto* go = GameObject::Create("Hand");
    auto* group = go->AddComponent<CanvasGroup>();
    std::vector<std::string> log;
    auto seq = Tweens::NewSequence();
    // OnComplete is chained on the tween, and shared_from_this turns its result back into an
    // owning pointer for Append.
    seq->Append(Tweens::LocalMove(go->transform(), {-3, 0, 0}, 1.0f)->OnComplete([&] { log.push_back("moved"); })->shared_from_this());
    seq->Append(Tweens::Fade(*group, 0, 1.0f));
    seq->AppendCallback([&] { log.push_back("faded"); });
    // One loop lasts 3 s: the move from 0 to 1, the fade from 1 to 2, the callback at 2, then an
    // empty second. The checks fall at 0.5, 1.5, 2.5 and 3.7 s.
    seq->AppendInterval(1.0f);
    seq->OnStepComplete([&] { log.push_back("loop"); });
    seq->SetLoops(-1);
    Runtime::StepSeconds(0.5f);
    EXPECT_EQ(group->alpha, 1.0f);  // the fade has not begun
    EXPECT_LT(go->transform().localPosition().x, 0.0f);
    Runtime::StepSeconds(1.0f);
    EXPECT_EQ(go->transform().localPosition().x, -3.0f);
    EXPECT_LT(group->alpha, 1.0f);
    Runtime::StepSeconds(1.0f);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"moved", "faded"}));
    // The next loop starts over from the start values.
    Runtime::StepSeconds(1.2f);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_GT(go->transform().localPosition().x, -3.0f);
    // At 3.7 s the second loop is 0.7 s old, so its move has not yet logged "moved" again.
    EXPECT_EQ(log.back(), "loop");
    // With -1 loops the sequence never ends by itself. It is killed here, before the log its
    // callbacks refer to goes out of scope.
    seq->Kill();
    EXPECT_FALSE(seq->IsActive());
}

TEST(EasingTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it covers just the eases declared from Linear to InOutBounce.
    // One added outside that range would go untested.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_EQ(EaseEvaluate(static_cast<Ease>(e), 0), 0.0f) << e;
        EXPECT_EQ(EaseEvaluate(static_cast<Ease>(e), 1), 1.0f) << e;
        float mid = EaseEvaluate(static_cast<Ease>(e), 0.5f);
        EXPECT_TRUE(std::isfinite(mid)) << e;
    }
    // InQuad is t * t, so 0.5 gives 0.25; OutQuad mirrors it, 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(EaseEvaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EaseEvaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_GT(EaseEvaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots on the way
}

TEST(EasingTest, AnimationCurveEvaluatesKeyFrames) {
    // Arguments are start time, start value, end time, end value: the line climbs 2 per unit of
    // time, so 0.25 gives 0.5.
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 2);
    EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0);  // clamped before the first key
    EXPECT_FLOAT_EQ(linear.Evaluate(3), 2);   // and after the last
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // slow start
    AnimationCurve three{{0, 0}, {0.5f, 1}, {1, 0}};
    EXPECT_FLOAT_EQ(three.Evaluate(0.5f), 1);
    // Half way between the key of value 1 at 0.5 and the key of value 0 at 1.
    EXPECT_NEAR(three.Evaluate(0.75f), 0.5f, 1e-5f);
    // A curve without keys evaluates to 0.
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0);
}

}  // namespace
