// UI widgets: the 3D press button, toggle groups, the loading panel, pulses,
// and the safe-area and scaler fitting.
#include <gtest/gtest.h>

#include <vector>

#include "core/widgets/ButtonNew.h"
#include "core/widgets/CanvasScalerController.h"
#include "core/widgets/LoadingView.h"
#include "core/widgets/PulseAnimation.h"
#include "core/widgets/SetCanvasBounds.h"
#include "core/widgets/ToggleButton.h"
#include "engine/UiTestSupport.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"

using namespace Project::App;
using Engine::GameObject;
using Engine::Vector2;
using UiTest::At;

namespace {

// Stands in for the object a button reports to. It answers true only for the message it knows, so
// any other name counts as unhandled.
class MessageCounter : public Engine::Component {
public:
    int clicks = 0;
    bool OnMessage(const std::string& message) override {
        if (message != "OnClick") return false;
        ++clicks;
        return true;
    }
};

class WidgetsTest : public UiTest::UiFixture {
protected:
    void Press(Vector2 p) {
        Engine::Input::SimulateMouseDown(p);
        Step(4);  // the shrink takes 0.04 s
    }
    void MoveTo(Vector2 p) {
        Engine::Input::QueueMouseMove(p);
        Step(4);
    }
    void Release(Vector2 p) {
        Engine::Input::SimulateMouseUp(p);
        Step(6);  // the release, then the 0.04 s scale back
    }
};

class ButtonNewTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        GameObject* cam = GameObject::Create("Main Camera");
        // The tag makes this the main camera, which the button falls back on. It sits at z -10,
        // with the button at the origin.
        cam->tag = "MainCamera";
        cam->transform().set_position({0, 0, -10});
        cam->AddComponent<Engine::Camera>();
        target = GameObject::Create("Target")->AddComponent<MessageCounter>();
        GameObject* go = GameObject::Create("Button3D");
        button = go->AddComponent<ButtonNew>();  // no camera set: the main camera
        button->targetObject = target->gameObject();
        button->messageName = "OnClick";
        // The button adds its collider in its first frame, and without one it could not be hit.
        Step();
    }
    static Vector2 Center() { return At(0, 0); }
    // Far enough to the side to miss the button while the mouse is still held.
    static Vector2 Off() { return At(300, 0); }
    MessageCounter* target = nullptr;
    ButtonNew* button = nullptr;
};

TEST_F(ButtonNewTest, ReleaseOnTheButtonSendsTheMessageAndSlidingOffCancels) {
    auto* box = button->GetComponent<Engine::BoxCollider>();
    ASSERT_NE(box, nullptr);  // added on the first frame
    EXPECT_FLOAT_EQ(box->size.z, 0.2f);

    Press(Center());
    EXPECT_TRUE(button->buttonDown);
    EXPECT_NEAR(button->transform().localScale().x, 0.9f, 1e-5f);
    MoveTo(Off());
    // The hold and the pressed look are separate: sliding off ends the look and restores the
    // scale, while the button still remembers the hold.
    EXPECT_FALSE(button->pressed());
    EXPECT_NEAR(button->transform().localScale().x, 1.0f, 1e-5f);
    Release(Off());
    EXPECT_EQ(target->clicks, 0);
    EXPECT_FALSE(button->buttonDown);

    // Off and back on before the release: it counts.
    Press(Center());
    MoveTo(Off());
    MoveTo(Center());
    // No new mouse press was sent, so the button must have kept the hold while the pointer was
    // away.
    EXPECT_TRUE(button->pressed());
    Release(Center());
    EXPECT_EQ(target->clicks, 1);
    EXPECT_NEAR(button->transform().localScale().x, 1.0f, 1e-5f);
}

TEST_F(ButtonNewTest, SecondTapWithinTheGuardIsIgnored) {
    Press(Center());
    Release(Center());
    EXPECT_EQ(target->clicks, 1);
    Press(Center());  // well within 0.2 s of the release
    // This release would count by itself. It is ignored because its press came inside the guard
    // time after the last release.
    Release(Center());
    EXPECT_EQ(target->clicks, 1);
    // 0.25 seconds is just past the 0.2 second guard, so the third tap counts.
    Engine::Runtime::StepSeconds(0.25f);
    Press(Center());
    Release(Center());
    EXPECT_EQ(target->clicks, 2);
}

TEST_F(ButtonNewTest, SomethingInFrontOrAHiddenCameraStopsThePress) {
    GameObject* wall = GameObject::Create("Wall");
    // At z -3 the wall lies between the camera at -10 and the button at 0, so the pointer meets it
    // first.
    wall->transform().set_position({0, 0, -3});
    wall->AddComponent<Engine::BoxCollider>();
    Step();
    Press(Center());
    EXPECT_FALSE(button->buttonDown);
    // Ends the simulated hold, so that the second half starts with a fresh press.
    Release(Center());
    GameObject::Destroy(wall);
    Step();

    // With the camera's object hidden the button has nothing to look through, so a press at its
    // centre goes unnoticed.
    Engine::Camera::main()->gameObject()->SetActive(false);
    Press(Center());
    EXPECT_FALSE(button->buttonDown);
    Release(Center());
    EXPECT_EQ(target->clicks, 0);
}

// Three toggles under one parent, tapped through their UI buttons.
struct ToggleCounts {
    // Kept apart because a toggle switched off by its group changes without having been clicked.
    int clicks = 0, changes = 0;
};

// Made inside the group's builder, so every toggle wakes up with the group complete.
ToggleButton* MakeToggle(GameObject* parent, float x, bool initial, ToggleCounts* counts) {
    GameObject* go = GameObject::Create("Toggle", parent);
    auto* rt = Engine::EnsureRectTransform(go);
    rt->anchoredPosition = {x, 0};
    rt->sizeDelta = {100, 100};
    go->AddComponent<Engine::Image>();
    auto* button = go->AddComponent<Engine::Button>();
    GameObject* on = GameObject::Create("On", go);
    GameObject* off = GameObject::Create("Off", go);
    // The "On" picture starts hidden, and the toggle then shows the one that fits its initial
    // value.
    on->SetActive(false);
    auto* toggle = go->AddComponent<ToggleButton>();
    toggle->isOnState = on;
    toggle->isOffState = off;
    toggle->initialValue = initial;
    // The handlers keep a plain pointer, so the counters must outlive the toggles.
    toggle->OnToggleButtonClick.Add([counts](bool) { ++counts->clicks; });
    toggle->OnToggleButtonChanged.Add([counts](bool) { ++counts->changes; });
    // Held as a Ref, so a click that arrives after the toggle is destroyed does nothing.
    Engine::Ref<ToggleButton> self(toggle);
    button->onClick.Add([self] {
        if (self) self->Toggle();
    });
    return toggle;
}

TEST_F(WidgetsTest, ToggleGroupOfThree) {
    GameObject* canvas = UiTest::MakeCanvas();
    canvas->AddComponent<Engine::EventSystem>();
    ToggleCounts c[3];
    ToggleButton* t[3] = {};
    GameObject::Build(
        "Group",
        [&](GameObject& group) {
            Engine::EnsureRectTransform(&group)->sizeDelta = {600, 200};
            // The toggles are 100 wide and 200 apart, so a tap at one centre cannot touch its
            // neighbour.
            t[0] = MakeToggle(&group, -200, true, &c[0]);
            t[1] = MakeToggle(&group, 0, false, &c[1]);
            t[2] = MakeToggle(&group, 200, false, &c[2]);
        },
        canvas);
    Step();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c[i].changes, 1) << i;  // once each at creation
    EXPECT_TRUE(t[0]->IsOn());
    EXPECT_EQ(t[0]->allButtonsInGroup.size(), 3u);

    // A lit toggle in a group cannot be switched off by tapping it, so one of them stays on.
    Click(At(-200, 0));  // the lit one: nothing
    EXPECT_TRUE(t[0]->IsOn());
    EXPECT_EQ(c[0].clicks, 0);
    EXPECT_EQ(c[0].changes, 1);

    Click(At(200, 0));
    EXPECT_TRUE(t[2]->IsOn());
    EXPECT_FALSE(t[0]->IsOn());
    EXPECT_FALSE(t[1]->IsOn());
    EXPECT_EQ(t[2]->ActiveState(), t[2]->isOnState.get());
    EXPECT_EQ(c[2].clicks, 1);
    // One change at creation and one from this tap.
    EXPECT_EQ(c[2].changes, 2);
    EXPECT_EQ(c[0].changes, 2);  // switched off by the group, not clicked
    EXPECT_EQ(c[0].clicks, 0);
    EXPECT_EQ(c[1].changes, 1);  // already off

    t[1]->SetInteractable(false);
    // The tap lands on a toggle that is off and would otherwise light up, so staying off is due to
    // SetInteractable.
    Click(At(0, 0));
    EXPECT_FALSE(t[1]->IsOn());
}

TEST_F(WidgetsTest, LoadingViewProgressText) {
    GameObject* go = GameObject::Build("Loading", [](GameObject& root) {
        auto* view = root.AddComponent<LoadingView>();
        GameObject* bar = GameObject::Create("Bar", &root);
        view->LoadingProgressBar = bar->AddComponent<Engine::Image>();
        // Set to half inside the builder, before the view wakes up, so the zero read below proves
        // a reset.
        view->LoadingProgressBar->fillAmount = 0.5f;
        view->LoadingProgressText = GameObject::Create("Text", &root)->AddComponent<Engine::Text>();
    });
    auto* view = go->GetComponent<LoadingView>();
    EXPECT_FLOAT_EQ(view->LoadingProgressBar->fillAmount, 0);  // emptied when created
    view->UpdateProgressBar(0.999f);
    // The percentage is cut, not rounded: 99.9 shows as 99, so 100 appears only when loading is
    // complete. The bar keeps the exact fraction.
    EXPECT_EQ(view->LoadingProgressText->text, " \u2022 99%");
    EXPECT_FLOAT_EQ(view->LoadingProgressBar->fillAmount, 0.999f);
    view->UpdateProgressBar(1.0f);
    EXPECT_EQ(view->LoadingProgressText->text, " \u2022 100%");
    int closed = 0;
    // Counts the calls, as closing must hide the object and report it exactly once.
    view->OnClose = [&] { ++closed; };
    view->Close();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(closed, 1);
}

TEST_F(WidgetsTest, PulsePlayedTwiceRunsOnePairAndRestoresTheDefaults) {
    GameObject* canvas = UiTest::MakeCanvas();
    GameObject* go = GameObject::Build(
        "Button",
        [](GameObject& root) {
            Engine::EnsureRectTransform(&root);
            auto* image = root.AddComponent<Engine::Image>();
            image->color = Engine::Color(0.2f, 0.4f, 0.6f, 1);
            auto* p = root.AddComponent<PulseAnimation>();
            p->image = image;
            p->maxSize = 1.3f;
            p->targetColor = Engine::Color(1, 0, 0, 1);
        },
        canvas);
    auto* img = go->GetComponent<Engine::Image>();
    auto* pulse = go->GetComponent<PulseAnimation>();
    // Tweens are counted against this baseline, so others already running do not disturb the test.
    const int before = Engine::Tweens::PlayingCount();
    pulse->PlayAnimation();
    Step(10);
    EXPECT_GT(img->transform().localScale().x, 1.0f);
    // Played again while the image is enlarged. The next lines check the scale and colour without
    // a step, so the restore must happen inside this call.
    pulse->PlayAnimation();
    EXPECT_FLOAT_EQ(img->transform().localScale().x, 1.0f);  // restored in between
    EXPECT_FLOAT_EQ(img->color.r, 0.2f);
    Step(40);  // well past the first half of the scale loop
    // One tween for the scale and one for the colour. Had the first pair kept running there would
    // be four.
    EXPECT_EQ(Engine::Tweens::PlayingCount() - before, 2);
    // If the second run had taken the enlarged scale as its starting size, it would grow past the
    // maximum of 1.3.
    EXPECT_LE(img->transform().localScale().x, 1.3f + 1e-4f);
    pulse->StopAnimation();
    // The count is read a frame later, so stopped tweens have had time to leave the list.
    Step();
    EXPECT_EQ(Engine::Tweens::PlayingCount(), before);
    EXPECT_FLOAT_EQ(img->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(img->color.r, 0.2f);
}

TEST_F(WidgetsTest, SafeAreaBounds) {
    // Set before the canvas is made, so that its size is worked out for this screen.
    Engine::Screen::SetResolution(1080, 2340);
    GameObject* canvas = UiTest::MakeCanvas();
    auto* canvasRect = canvas->GetComponent<Engine::RectTransform>();
    GameObject* panelGo = UiTest::MakeElement("Panel", canvas, {0, 0}, {0, 0});
    auto* bounds = canvas->AddComponent<SetCanvasBounds>();
    bounds->panel = panelGo->GetComponent<Engine::RectTransform>();
    bounds->canvasRectTransform = canvasRect;
    const float canvasHeight = canvasRect->size().y;
    ASSERT_GT(canvasHeight, 0);

    // Reaching the top: the safe area as it is.
    Engine::Screen::SetSafeArea({0, 100, 1080, 2240});
    Step();
    // The area is given as x, y, width and height. It starts at 100 and 100 + 2240 = 2340 is the
    // full screen height, so the upper anchor is exactly 1.
    EXPECT_NEAR(bounds->panel->anchorMin.y, 100.0f / 2340, 1e-6f);
    EXPECT_NEAR(bounds->panel->anchorMax.y, 1.0f, 1e-6f);
    EXPECT_NEAR(bounds->panel->anchorMax.x, 1.0f, 1e-6f);

    // Stopping below the top: both ends pushed out by 94 canvas units.
    Engine::Screen::SetSafeArea({0, 100, 1080, 2100});
    Step();
    // Turns 94 canvas units into screen pixels. On a canvas 1920 units high this would be 94 *
    // 2340 / 1920, about 114.6 pixels.
    const float outset = 94.0f * 2340 / canvasHeight;
    // The lower end moves down and the upper end, at 100 + 2100 = 2200, moves up. With 114.6
    // pixels the lower anchor would fall slightly below 0, so it is not clamped to the screen.
    EXPECT_NEAR(bounds->panel->anchorMin.y, (100 - outset) / 2340, 1e-5f);
    EXPECT_NEAR(bounds->panel->anchorMax.y, (2200 + outset) / 2340, 1e-5f);
}

TEST_F(WidgetsTest, CanvasScalerMatchByScreenShape) {
    // A portrait layout matches width (0) on a screen taller than its reference and height (1) at
    // the reference shape. Landscape gives 1 on the wider screen and 0 at the reference shape.
    struct Case {
        Vector2 reference;
        int w, h;
        float expected;
    } cases[] = {
        {{1080, 1920}, 1080, 2340, 0}, {{1080, 1920}, 1080, 1920, 1},
        {{1920, 1080}, 2340, 1080, 1}, {{1920, 1080}, 1920, 1080, 0},
        {{1000, 1000}, 1080, 2340, 0.5f},  // square: left as it was
    };
    for (const Case& c : cases) {
        Engine::Screen::SetResolution(c.w, c.h);
        GameObject* go = GameObject::Create("Canvas");
        auto* scaler = go->AddComponent<Engine::CanvasScaler>();
        scaler->referenceResolution = c.reference;
        // Starts at a value that neither outcome uses, so both a change to 0 or 1 and the
        // untouched square case can be seen.
        scaler->matchWidthOrHeight = 0.5f;
        go->AddComponent<CanvasScalerController>();
        Step();
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.expected) << c.w << "x" << c.h;
    }
}

}  // namespace
