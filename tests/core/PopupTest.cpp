// Popups: the one-shot close event, the registry, the open list with the back
// key, and the generic popups driven by taps through the event system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/popups/CustomEventWithAutoUnsibscribe.h"
#include "core/popups/LumoraPopupView.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupDisconnectView.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupPendingView.h"
#include "core/popups/PopupTemplates.h"
#include "core/popups/PopupYesNoView.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/UiTestSupport.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

using namespace Project::App;
using Engine::GameObject;
using UiTest::At;

namespace {

// Covers the two kinds of listener: a lasting one runs on every Invoke, while one added with true
// is dropped after the first Invoke that reaches it.
TEST(CustomEventWithAutoUnsibscribeTest, OneShotAndLasting) {
    CustomEventWithAutoUnsibscribe e;
    int lasting = 0, once = 0;
    e.AddListener([&] { ++lasting; });
    e.AddListener([&] { ++once; }, true);
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(lasting, 2);
    EXPECT_EQ(once, 1);

    // Added one-shot twice: both copies run on the next call, then both go.
    int twice = 0;
    // Kept in a variable so that the very same callback can be added twice.
    Action a = [&] { ++twice; };
    e.AddListener(a, true);
    e.AddListener(a, true);
    e.Invoke();
    EXPECT_EQ(twice, 2);
    e.Invoke();
    EXPECT_EQ(twice, 2);

    // RemoveListener takes away one occurrence.
    int removed = 0;
    Action r = [&] { ++removed; };
    e.AddListener(r);
    e.AddListener(r);
    e.RemoveListener(r);
    e.Invoke();
    // Two were added and one was taken away, so a single call counts 1, neither 0 nor 2.
    EXPECT_EQ(removed, 1);
}

// An Invoke works on the listeners present when it began. One added from inside a callback must
// neither run in that same call nor be swept away with the one-shots that have just run.
TEST(CustomEventWithAutoUnsibscribeTest, OneShotAddedWhileInvokingRunsOnTheNextInvoke) {
    CustomEventWithAutoUnsibscribe e;
    std::vector<std::string> order;
    Action second = [&] { order.push_back("second"); };
    Action first = [&] {
        order.push_back("first");
        // The chain subscribes its next step from inside the close callback.
        e.AddListener(second, true);
    };
    e.AddListener(first, true);
    e.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    e.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    e.Invoke();
    EXPECT_EQ(order.size(), 2u);
    // Used one-shots are really removed, not just skipped.
    EXPECT_EQ(e.ListenerCount(), 0u);

    // A one-shot listener subscribing itself again keeps running once per call.
    int again = 0;
    // Declared before it is assigned, because the lambda captures the variable by reference in
    // order to add itself again.
    Action self;
    self = [&] {
        ++again;
        if (again < 3) e.AddListener(self, true);
    };
    e.AddListener(self, true);
    // Calls one and two subscribe again, call three stops at again == 3, and calls four and five
    // find no listener.
    for (int i = 0; i < 5; ++i) e.Invoke();
    EXPECT_EQ(again, 3);
}

class PopupA : public LumoraPopupView {
public:
    void Close() override { gameObject()->SetActive(false); }
};
class PopupB : public LumoraPopupView {
public:
    void Close() override { gameObject()->SetActive(false); }
};
// Never placed in a scene. It exists to show that asking for a derived class does not return the
// registered PopupA.
class PopupASubclass : public PopupA {};
class PopupSalonOnly : public LumoraPopupView {
public:
    // The type is set in the constructor, so it is already known when a registry examines the
    // popup.
    PopupSalonOnly() { Type = PopupType::Salon; }
    void Close() override { gameObject()->SetActive(false); }
};
class PopupStandAlone : public LumoraPopupView {
public:
    PopupStandAlone() { Type = PopupType::StandAlone; }
    void Close() override { gameObject()->SetActive(false); }
};

// The back key of a screen: closes the newest popup.
class BackKeyHandler : public Engine::Component {
protected:
    void Update() override {
        // GetKeyDown holds only for the frame in which the key goes down, so one press closes one
        // popup even if several are open.
        if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) PopupManager::Instance()->CloseCurrentPopup();
    }
};

// The object is switched off before the component is added, so the popup is never active during
// setup and does not enter the open list.
template <class T>
T* AddHiddenPopup(const char* name, GameObject* parent) {
    GameObject* go = GameObject::Create(name, parent);
    Engine::EnsureRectTransform(go);
    go->SetActive(false);
    return go->AddComponent<T>();
}

void BuildPopupScene(Engine::Scene&) {
    GameObject* canvas = UiTest::MakeCanvas("PopupCanvas");
    canvas->AddComponent<Engine::EventSystem>();
    canvas->AddComponent<BackKeyHandler>();
    GameObject* registry = GameObject::Create("Popups", canvas);
    Engine::EnsureRectTransform(registry)->StretchToParent();
    // The registry component is added while it has no children; the popups created after it must
    // still be found, hidden ones included.
    registry->AddComponent<LumoraPopupManager>();
    AddHiddenPopup<PopupA>("PopupA", registry);
    AddHiddenPopup<PopupB>("PopupB", registry);
    AddHiddenPopup<PopupSalonOnly>("Salon", registry);
    AddHiddenPopup<PopupStandAlone>("StandAlone", registry);
    // These four come from prefab templates, so RegisterPopupTemplates has to run before this
    // scene is built.
    for (const char* path : {PopupDefaultView::TemplatePath, PopupYesNoView::TemplatePath,
                             PopupDisconnectView::TemplatePath, PopupPendingView::TemplatePath})
        Engine::Resources::Instantiate(path, registry);
}

// Holds only a PopupB, under another object name, so a test can tell from the name and from the
// absent PopupA which scene's registry is answering.
void BuildOtherScene(Engine::Scene&) {
    GameObject* canvas = UiTest::MakeCanvas("OtherCanvas");
    GameObject* registry = GameObject::Create("Popups", canvas);
    registry->AddComponent<LumoraPopupManager>();
    AddHiddenPopup<PopupB>("OtherB", registry);
}

class PopupTest : public UiTest::UiFixture {
protected:
    void SetUp() override {
        // Calls the engine fixture's setup directly and does the rest here, since the templates
        // and both scenes have to be registered before Start.
        TestSupport::EngineTest::SetUp();
        Engine::Screen::Reset();
        RegisterPopupTemplates();
        Engine::SceneManager::RegisterScene("PopupScene", BuildPopupScene);
        Engine::SceneManager::RegisterScene("OtherScene", BuildOtherScene);
        Start();
        Step();
    }
    static PopupManager* Registry() { return PopupManager::Instance(); }
    // The press takes two frames. Stepping through both leaves the key released, so the next call
    // counts as a new press.
    void BackKey() {
        Engine::Input::SimulateKeyPress(Engine::KeyCode::Escape);
        Step(2);  // down, then up
    }
};

TEST_F(PopupTest, RegistryFindsHiddenPopupsByExactClassOnly) {
    EXPECT_NE(dynamic_cast<LumoraPopupManager*>(Registry()), nullptr);
    auto* a = Registry()->GetRegisteredPopup<PopupA>();
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_NE(Registry()->GetRegisteredPopup<PopupDefaultView>(), nullptr);

    Engine::LogCapture log;
    // PopupA is registered, but the lookup compares exact classes. A miss returns null and logs
    // the scene name with the class name.
    EXPECT_EQ(Registry()->GetRegisteredPopup<PopupASubclass>(), nullptr);
    EXPECT_TRUE(log.Contains("[PopupScene] PopupASubclass is null"));
    // Popups of other app variants are left out by the game's registry.
    EXPECT_EQ(Registry()->GetRegisteredPopup<PopupSalonOnly>(), nullptr);
    EXPECT_TRUE(log.Contains("[PopupScene] PopupSalonOnly is null"));
    EXPECT_EQ(Registry()->GetRegisteredPopup<PopupStandAlone>(), nullptr);

    // A second popup of the same class replaces the first.
    GameObject* parent = a->gameObject()->parent();
    auto* later = AddHiddenPopup<PopupA>("PopupA2", parent);
    Registry()->RegisterPopup(later);
    EXPECT_EQ(Registry()->GetRegisteredPopup<PopupA>(), later);
    Registry()->RegisterPopup(nullptr);  // ignored
    Registry()->UnRegisterPopup(later);
    // Unregistering the later popup does not bring the first one back: it was replaced, so the
    // class now has no entry.
    EXPECT_EQ(Registry()->GetRegisteredPopup(typeid(PopupA)), nullptr);
}

TEST_F(PopupTest, BackKeyClosesTheNewestAndTheOpenListFollowsShownState) {
    auto* a = Registry()->GetRegisteredPopup<PopupA>();
    auto* b = Registry()->GetRegisteredPopup<PopupB>();
    EXPECT_FALSE(Registry()->IsShowing());
    BackKey();  // nothing open: nothing happens
    // Switching the object on is enough to open a popup; IsShow and the open list follow the
    // active state without a separate call.
    a->gameObject()->SetActive(true);
    b->gameObject()->SetActive(true);
    EXPECT_TRUE(a->IsShow);
    // GetUpper gives the popup that was shown last, which is also the one the back key closes.
    EXPECT_EQ(Registry()->GetUpper(), b);

    BackKey();
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_FALSE(b->IsShow);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_TRUE(Registry()->IsShowing());
    EXPECT_EQ(Registry()->GetUpper(), a);

    // Hidden by any means, it leaves the list.
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(Registry()->IsShowing());
    EXPECT_EQ(Registry()->GetUpper(), nullptr);
}

TEST_F(PopupTest, OneShotCloseListenerRunsOnTheFirstHideOnly) {
    auto* a = Registry()->GetRegisteredPopup<PopupA>();
    int once = 0, every = 0;
    a->OnClose.AddListener([&] { ++once; }, true);
    a->OnClose.AddListener([&] { ++every; });
    // Two rounds of show and close: the one-shot listener is spent in the first, the lasting one
    // counts both.
    for (int i = 0; i < 2; ++i) {
        a->gameObject()->SetActive(true);
        a->Close();
    }
    EXPECT_EQ(once, 1);
    EXPECT_EQ(every, 2);
}

TEST_F(PopupTest, MessagePopupAnswersOnceByButtonAndNotByBackKey) {
    auto* popup = Registry()->GetRegisteredPopup<PopupDefaultView>();
    ASSERT_NE(popup, nullptr);
    std::vector<bool> answers;
    auto record = [&](bool yes) { answers.push_back(yes); };

    // The third argument decides whether the No button is visible; with false the message has a
    // single button.
    popup->Show("Title", "Text", false, record);
    Step();
    EXPECT_EQ(popup->titleText->text, "Title");
    EXPECT_FALSE(popup->btnNo->gameObject()->activeSelf());
    BackKey();
    EXPECT_FALSE(popup->IsShow);
    // The back key closes the popup without giving an answer, so callers cannot rely on the
    // callback running for every Show.
    EXPECT_TRUE(answers.empty());

    // Empty texts keep what is shown; Yes answers true once.
    popup->Show("", "", true, record);
    Step();
    EXPECT_EQ(popup->titleText->text, "Title");
    EXPECT_TRUE(popup->btnNo->gameObject()->activeSelf());
    // Yes is the left button at x -130 and No the right one at x 130. A single answer here also
    // shows that the callback of the earlier, dismissed Show did not linger.
    Click(At(-130, -120));
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_FALSE(popup->IsShow);

    popup->Show("", "", true, record);
    Step();
    Click(At(130, -120));
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    Click(At(130, -120));  // closed: the tap reaches nothing
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(PopupTest, ConfirmationShowsTranslationsOrKeysAndRunsEachActionOnce) {
    auto* popup = Registry()->GetRegisteredPopup<PopupYesNoView>();
    ASSERT_NE(popup, nullptr);
    int yes = 0, no = 0;
    // The arguments run yes action, no action, title key, description key. An unknown key is shown
    // as it stands, and an empty one gives an empty text, unlike the message popup, which keeps
    // its old text.
    popup->Show([&] { ++yes; }, [&] { ++no; }, "no_such_key_title", "");
    Step();
    EXPECT_EQ(popup->Title->text, "no_such_key_title");
    EXPECT_EQ(popup->Description->text, "");
    Click(At(-130, -120));
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(popup->IsShow);
    // Calls the handler directly, since the closed popup can no longer be tapped. The yes action
    // must not run a second time.
    popup->OnBtnYes();  // the action was cleared
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
}

TEST_F(PopupTest, DisconnectPopupRunsItsActionOnceAndWaitingPopupSurvivesTheBackKey) {
    auto* disconnect = Registry()->GetRegisteredPopup<PopupDisconnectView>();
    ASSERT_NE(disconnect, nullptr);
    int closed = 0;
    disconnect->Show("", "", [&] { ++closed; });
    Step();
    EXPECT_FALSE(disconnect->titleText->text.empty());  // the authored text
    Click(At(0, -120));
    EXPECT_EQ(closed, 1);
    // The action was used up by the tap, so closing again does not repeat it.
    disconnect->Close();
    EXPECT_EQ(closed, 1);

    auto* pending = Registry()->GetRegisteredPopup<PopupPendingView>();
    ASSERT_NE(pending, nullptr);
    int hidden = 0;
    // Here OnClose is a plain action that is assigned, not an event with a list of listeners.
    pending->OnClose = [&] { ++hidden; };
    Engine::LogCapture log;
    pending->Show();
    Step();
    BackKey();
    // The key press reaches the manager, but this popup does not let itself be closed that way and
    // remains the uppermost one until Hide is called.
    EXPECT_TRUE(pending->IsShow);
    EXPECT_EQ(Registry()->GetUpper(), pending);
    pending->Hide();
    pending->Show();
    pending->Hide();
    // Two hides run the same action twice, in contrast to the disconnect popup, whose action is
    // gone after one run.
    EXPECT_EQ(hidden, 2);  // the action stays stored
    EXPECT_FALSE(Registry()->IsShowing());
    EXPECT_TRUE(log.Contains("popupPending Show"));
    EXPECT_TRUE(log.Contains("popupPending Hide"));
}

TEST_F(PopupTest, NewScenesRegistryReplacesTheUnloadedOne) {
    PopupManager* first = Registry();
    auto* oldB = first->GetRegisteredPopup<PopupB>();
    ASSERT_NE(oldB, nullptr);
    // The switch is complete after the next step. From then on first and oldB belong to the
    // unloaded scene and must not be used.
    Engine::SceneManager::LoadScene("OtherScene");
    Step();
    PopupManager* second = Registry();
    EXPECT_NE(second, nullptr);
    auto* newB = second->GetRegisteredPopup<PopupB>();
    ASSERT_NE(newB, nullptr);
    EXPECT_EQ(newB->gameObject()->name(), "OtherB");
    Engine::LogCapture log;
    // PopupA existed only in the old scene, so a null result shows that its registrations were not
    // carried over.
    EXPECT_EQ(second->GetRegisteredPopup<PopupA>(), nullptr);
    EXPECT_TRUE(log.Contains("[OtherScene] PopupA is null"));
}

TEST_F(PopupTest, HidingWithoutARegistryStillRaisesClose) {
    Engine::SceneManager::LoadScene("OtherScene");
    Step();
    // A popup outside any registry, after the scene's registry is gone.
    GameObject* loose = GameObject::Create("Loose");
    loose->SetActive(false);
    auto* popup = loose->AddComponent<PopupA>();
    int closed = 0;
    popup->OnClose.AddListener([&] { ++closed; });
    // Destruction takes effect by the end of the step, and only then can the absence of a registry
    // be checked.
    GameObject::Destroy(Registry()->gameObject());
    Step();
    // Existing reports without creating anything, which makes it the right call for asking whether
    // a registry is there.
    EXPECT_EQ(PopupManager::Existing(), nullptr);
    loose->SetActive(true);  // showing creates an empty registry
    EXPECT_NE(PopupManager::Existing(), nullptr);
    // Removes the registry that showing has just created, so that Close runs with none present.
    GameObject::Destroy(PopupManager::Existing()->gameObject());
    Step();
    popup->Close();
    // The close listeners must run even though there is no open list left to remove the popup
    // from.
    EXPECT_EQ(closed, 1);
}

}  // namespace
