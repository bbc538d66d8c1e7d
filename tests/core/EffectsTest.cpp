// Attention effects and debug overlays, stepped frame by frame.
#include <gtest/gtest.h>

#include "core/widgets/BlinkColor.h"
#include "core/widgets/FPSDisplay.h"
#include "core/widgets/GUI_RootPoint.h"
#include "core/widgets/TutorialSwipeHand.h"
#include "engine/Application.h"
#include "engine/UiTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"

using namespace Project::App;
using Engine::GameObject;

namespace {

class EffectsTest : public UiTest::UiFixture {};

// The image and the canvas group fade under one shared rising flag, so the turn from rising to
// falling applies to both. The alpha checks here read the image.
TEST_F(EffectsTest, BlinkRisesThenFallsWithOneDirectionForBoth) {
    GameObject* canvas = UiTest::MakeCanvas();
    Engine::Image* img = UiTest::MakeImage("Glow", canvas, {0, 0}, {50, 50}, Engine::Color(1, 0.5f, 0, 0));
    auto* group = img->gameObject()->AddComponent<Engine::CanvasGroup>();
    group->alpha = 0;
    auto* blink = img->gameObject()->AddComponent<BlinkColor>();
    blink->image = img;
    blink->canvasGroup = group;
    Step();
    // k = 1 × 6 × 1/60 = 0.1 of the way to 1.
    EXPECT_NEAR(img->color.a, 0.1f, 1e-5f);
    EXPECT_NEAR(img->color.r, 1.0f, 1e-6f);  // the colour stays
    float peak = 0;
    int frames = 0;
    // Covering a tenth of the remaining way per step, alpha after n steps is 1 − 0.9^n: it nears 1
    // without reaching it and passes 0.98 at step 38. The cap of 200 ends the loop if the flag
    // never turns.
    while (blink->rising && frames < 200) {
        Step();
        ++frames;
        peak = std::max(peak, img->color.a);
    }
    EXPECT_FALSE(blink->rising);
    EXPECT_GE(peak, 0.98f - 1e-4f);
    const float top = img->color.a;
    Step();
    EXPECT_LT(img->color.a, top);
}

TEST_F(EffectsTest, RootPointsFollowTheCameraAndScreen) {
    GameObject* camGo = GameObject::Create("GuiCamera");
    auto* cam = camGo->AddComponent<Engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    GameObject* topLeft = GameObject::Create("TL", camGo);
    GameObject* right = GameObject::Create("R", camGo);
    GameObject* bottom = GameObject::Create("B", camGo);
    auto* points = camGo->AddComponent<GUI_RootPoint>();
    points->_camera = cam;
    points->RootGuiElements.Point_Top_Left = topLeft;
    points->RootGuiElements.Point_Rigth_Center = right;
    points->RootGuiElements.Point_Down_Center = bottom;
    Step();
    // The orthographic size is half the view height, so on a 1280 x 720 screen the side edges lie
    // at ±8.89 and the top and bottom at ±5.
    const float x = 1280.0f / 720.0f * 5;
    EXPECT_NEAR(topLeft->transform().localPosition().x, -x, 1e-4f);
    EXPECT_NEAR(topLeft->transform().localPosition().y, 5, 1e-4f);
    EXPECT_NEAR(topLeft->transform().localPosition().z, 2, 1e-4f);
    EXPECT_NEAR(right->transform().localPosition().x, x, 1e-4f);
    EXPECT_NEAR(bottom->transform().localPosition().y, -5, 1e-4f);
    // An upright screen narrows the half width to 720 / 1280 × 5 = 2.8125. The points must
    // therefore be placed again after a resolution change, not just once at the start.
    Engine::Screen::SetResolution(720, 1280);
    Step();
    EXPECT_NEAR(right->transform().localPosition().x, 720.0f / 1280.0f * 5, 1e-4f);
}

TEST_F(EffectsTest, SwipeHandLoopsWhileShownAndStopsWhenHidden) {
    GameObject* canvas = UiTest::MakeCanvas();
    GameObject* go = GameObject::Build(
        "SwipeHint",
        [](GameObject& root) {
            Engine::EnsureRectTransform(&root);
            root.AddComponent<Engine::CanvasGroup>();
            GameObject* hand = GameObject::Create("Hand", &root);
            auto* hint = root.AddComponent<TutorialSwipeHand>();
            hint->_root = hand;
            // Left inactive so that the loop begins with the later SetActive(true), when _root is
            // already assigned.
            root.SetActive(false);
        },
        canvas);
    auto* hint = go->GetComponent<TutorialSwipeHand>();
    auto* group = go->GetComponent<Engine::CanvasGroup>();
    GameObject* hand = hint->_root.get();
    go->SetActive(true);
    EXPECT_TRUE(hint->IsRunning());
    Engine::Runtime::StepSeconds(0.5f);
    // After 0.5 s the hand is on its way from 0 to −3 and the group is still opaque.
    const float midway = hand->transform().localPosition().x;
    EXPECT_LT(midway, 0);
    EXPECT_GT(midway, -3);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    Engine::Runtime::StepSeconds(1.0f);  // moved, now fading
    EXPECT_NEAR(hand->transform().localPosition().x, -3, 1e-4f);
    EXPECT_LT(group->alpha, 1);
    // At 0.5 + 1.0 + 1.6 = 3.1 s the next round has begun, which must have put back both the
    // position and the alpha that the fade had lowered.
    Engine::Runtime::StepSeconds(1.6f);  // the wait is over: a new round from the start
    EXPECT_GT(hand->transform().localPosition().x, -3);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    go->SetActive(false);
    EXPECT_FALSE(hint->IsRunning());
}

TEST_F(EffectsTest, FpsDisplayMeasuresOverHalfSeconds) {
    auto* fps = GameObject::Create("FPS")->AddComponent<FPSDisplay>();
    // The target rate is checked before a frame has run, so it cannot depend on an update.
    EXPECT_EQ(Engine::Application::targetFrameRate, 60);
    Step();
    EXPECT_EQ(fps->fps(), 0);  // nothing measured yet
    // Long enough for two full half-second windows; at 1/60 s per frame, 30 frames in 0.5 s give
    // 60.
    Engine::Runtime::StepSeconds(1.2f);
    EXPECT_NEAR(fps->fps(), 60, 1.0f);
    // The average counts only the samples taken so far.
    EXPECT_NEAR(fps->averageFps(), 60, 1.0f);
}

}  // namespace
