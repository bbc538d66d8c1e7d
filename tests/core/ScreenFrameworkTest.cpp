// Screen bases: the hook table, and screens that take an engine callback themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/screens/UIController.h"
#include "core/screens/UIGameView.h"
#include "core/screens/UIView.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"

using namespace Project::App;
using Engine::GameObject;

namespace {

// One log shared by the recording classes and the tests, in call order. It outlives each fixture,
// so SetUp has to empty it.
std::vector<std::string> calls;

class RecordingView : public UIView {
public:
    // Public so that a test can look at the model after ApplyModel has passed it to the protected
    // hook.
    std::any lastModel;

protected:
    void OnStart() override { calls.push_back("view.OnStart"); }
    void OnReleaseResource() override { calls.push_back("view.OnReleaseResource"); }
    void OnApplyModel(const std::any& model) override { lastModel = model; }
};

class RecordingController : public UIController<RecordingView> {
protected:
    void OnCreate() override { calls.push_back("OnCreate"); }
    void OnStart() override {
        // The base version runs first, so "OnStart" lands in the log after whatever the base does
        // with its view.
        UIController::OnStart();
        calls.push_back("OnStart");
    }
    void _OnEnable() override { calls.push_back("_OnEnable"); }
    void _OnDisable() override { calls.push_back("_OnDisable"); }
    void OnUpdate() override { calls.push_back("OnUpdate"); }
    void OnReleaseResource() override { calls.push_back("OnReleaseResource"); }
};

// Takes creation and the per-frame callback itself: those hooks never run.
class SelfHandlingController : public RecordingController {
protected:
    // Neither override calls its base version, which is what keeps OnCreate and OnUpdate from
    // being reached.
    void Awake() override { calls.push_back("own Awake"); }
    void Update() override { calls.push_back("own Update"); }
};

class ScreenFrameworkTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
        StartWithScenes({"Main"});
    }
    static int Count(const std::string& name) {
        int n = 0;
        // The comparison binds tighter than +=, so each match adds 1 and every other entry adds 0.
        for (auto& c : calls) n += c == name;
        return n;
    }
};

TEST_F(ScreenFrameworkTest, HookOrderOfAShownObjectAndOfAHiddenSubPanel) {
    GameObject* go = GameObject::Create("Screen");
    auto* controller = go->AddComponent<RecordingController>();
    EXPECT_EQ(controller->View(), nullptr);  // no view set: empty, never touched
    // No frame has run yet: both hooks are called from within AddComponent.
    EXPECT_EQ(calls, (std::vector<std::string>{"OnCreate", "_OnEnable"}));
    Engine::Runtime::Step();
    // Stops the test here if the log is too short, because the next two lines index entries 2 and
    // 3.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[2], "OnStart");
    EXPECT_EQ(calls[3], "OnUpdate");

    calls.clear();
    go->SetActive(false);
    Engine::Runtime::StepFrames(3);
    // Comparing the whole log also proves that three frames while hidden bring no OnUpdate.
    EXPECT_EQ(calls, (std::vector<std::string>{"_OnDisable"}));

    calls.clear();
    go->SetActive(true);
    Engine::Runtime::Step();
    // Showing the object again repeats only the enable hook. Creation and start belong to the
    // first showing and are not run twice.
    EXPECT_EQ(Count("_OnEnable"), 1);
    EXPECT_EQ(Count("OnCreate"), 0);
    EXPECT_EQ(Count("OnStart"), 0);
    EXPECT_EQ(Count("OnUpdate"), 1);

    calls.clear();
    GameObject::Destroy(go);
    // The release hook is looked for after a full frame, so the check does not depend on Destroy
    // acting at once.
    Engine::Runtime::Step();
    EXPECT_EQ(Count("OnReleaseResource"), 1);
}

TEST_F(ScreenFrameworkTest, SubPanelThatStartsHiddenStartsOnlyOnceShown) {
    GameObject* go = GameObject::Create("Panel");
    go->SetActive(false);
    // Added to an inactive object, the controller does not even get OnCreate, which is why the log
    // is still empty after two frames.
    go->AddComponent<RecordingController>();
    Engine::Runtime::StepFrames(2);
    EXPECT_TRUE(calls.empty());
    go->SetActive(true);
    Engine::Runtime::Step();
    // Everything held back arrives in one go: creation and enabling on activation, then start and
    // the first update in the frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"OnCreate", "_OnEnable", "OnStart", "OnUpdate"}));
}

TEST_F(ScreenFrameworkTest, ControllerHandlingACallbackItselfReplacesTheHook) {
    GameObject* go = GameObject::Create("Screen");
    go->AddComponent<SelfHandlingController>();
    Engine::Runtime::Step();
    EXPECT_EQ(Count("own Awake"), 1);
    EXPECT_EQ(Count("OnCreate"), 0);
    EXPECT_EQ(Count("own Update"), 1);
    EXPECT_EQ(Count("OnUpdate"), 0);
    EXPECT_EQ(Count("_OnEnable"), 1);  // the other hooks still run
    EXPECT_EQ(Count("OnStart"), 1);
}

TEST_F(ScreenFrameworkTest, ViewHooksAndModel) {
    GameObject* go = GameObject::Create("View");
    auto* view = go->AddComponent<RecordingView>();
    auto* controller = go->AddComponent<RecordingController>();
    // Set before the first Step, so the view is in place when the controller's OnStart hands over
    // to its base class.
    controller->_view = view;
    EXPECT_EQ(controller->View(), view);
    Engine::Runtime::Step();
    EXPECT_EQ(Count("view.OnStart"), 1);
    // The std::string is explicit because any_cast needs the exact stored type. A bare literal
    // would be kept as a const char* and the cast below would throw.
    view->ApplyModel(std::string("model"));
    EXPECT_EQ(std::any_cast<std::string>(view->lastModel), "model");
    GameObject::Destroy(go);
    Engine::Runtime::Step();
    EXPECT_EQ(Count("view.OnReleaseResource"), 1);

    // The mini-game view is plain fields.
    GameObject* game = GameObject::Create("Game");
    auto* gameView = game->AddComponent<UIGameView>();
    gameView->StatusBarRoot = game;
    EXPECT_EQ(gameView->StatusBarRoot.get(), game);
    // Never assigned, so the reference tests as false.
    EXPECT_FALSE(gameView->BonusesWallet);
}

}  // namespace
