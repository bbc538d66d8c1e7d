// The task popup: which tabs show, the crediting of completed goals, Apply,
// the goal rows and their Play button, tapped on the drawn popup.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "TaskFixture.h"
#include "backend/Json.h"
#include "core/AppData.h"
#include "core/SceneLoader.h"
#include "core/SoundController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupManager.h"
#include "engine/Resources.h"
#include "engine/SettingsStore.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Graphics.h"
#include "world/PopupNeedMoreEnergyView.h"
#include "world/PopupTaskView.h"

using namespace Project::App;
using Engine::GameObject;
using Engine::Runtime;
using TaskTest::TaskFixture;

namespace {

using T = TaskGoalType;
// In popup->tabs this event has index 0 and the other one index 1; Tab and Row take these numbers.
constexpr auto CR = GameEventType::ColorRestoration;
constexpr auto YH = GameEventType::YselleHouse;

// One event has a task of three goals, the other a task of two. No task is current until a test
// calls NextTask, so each test decides which tabs are valid. The popup's credits run over time,
// and the tests step the clock to stop between them.
class PopupTaskViewTest : public TaskFixture {
protected:
    void SetUp() override {
        TaskFixture::SetUp();
        Engine::Screen::Reset();
        Match3Goals(3, CR);
        Goal(T::Memo, 1, YH);
        Goal(T::Puzzle, 1, YH);
        // Comes after the goals, so that they are in place when the prefs load.
        PrefsData::Instance()->Load();
        // The energy popup stands in for the wallet's: registered, hidden, answering as the test says.
        popup = TaskTest::MakeTaskPopup(true);
        ASSERT_NE(popup, nullptr);
    }
    void Step(int n = 1) { Runtime::StepFrames(n); }
    void StepSeconds(float s) { Runtime::StepSeconds(s); }
    // The point is an offset from the middle of the screen with y upwards, one unit to a pixel:
    // {150, 235} on a 1000 x 600 screen is pixel {650, 535}. Press and release each get a frame of
    // their own, so the input is seen as two separate events.
    void Click(Engine::Vector2 canvasPoint) {
        Engine::Vector2 p{Engine::Screen::width() * 0.5f + canvasPoint.x, Engine::Screen::height() * 0.5f + canvasPoint.y};
        Engine::Input::SimulateMouseDown(p);
        Step();
        Engine::Input::SimulateMouseUp(p);
        Step();
    }
    TaskPrefs& Tasks(GameEventType e) { return PrefsData::Instance()->Tasks(e); }
    // The index is not checked here. Row also needs the tab's items to have been made, so it is
    // used after Show.
    PopupTaskEventTab& Tab(int i) { return *popup->tabs[static_cast<size_t>(i)].get(); }
    TaskGoalItem& Row(int tab, int i) { return *Tab(tab).items[static_cast<size_t>(i)].get(); }
    // Looks at the parents too: an object that is active itself but lies under a hidden tab counts
    // as not shown. An empty reference gives false.
    static bool Shown(const Engine::Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

    PopupTaskView* popup = nullptr;
};

TEST_F(PopupTaskViewTest, TabsShowOnlyForEventsWithATaskToShow) {
    popup->Show(GameEventType::None);
    EXPECT_FALSE(popup->gameObject()->activeSelf()) << "no event has started: nothing to show";

    // Starts the first event only, so the tab asked for on the next line has no task yet.
    Tasks(CR).NextTask();
    popup->Show(YH);
    EXPECT_TRUE(popup->IsShow);
    EXPECT_TRUE(Tab(0).gameObject()->activeSelf()) << "the only valid tab stands in for the asked one";
    EXPECT_FALSE(Tab(1).gameObject()->activeSelf());
    EXPECT_FALSE(Shown(popup->tabPanel)) << "one valid tab: no strip";
    EXPECT_TRUE(Tab(0).toggle->IsOn());

    // Now both events have a task, so the strip appears and the tab asked for is the one that
    // opens.
    Tasks(YH).NextTask();
    popup->Show(YH);
    EXPECT_TRUE(Shown(popup->tabPanel));
    EXPECT_FALSE(Tab(0).gameObject()->activeSelf());
    EXPECT_TRUE(Tab(1).gameObject()->activeSelf());
    EXPECT_EQ(Tab(1).items.size(), 2u);
    popup->Show(GameEventType::None);
    EXPECT_TRUE(Tab(0).gameObject()->activeSelf()) << "None opens the first valid tab";

    // A tap on the second tab button of the drawn strip.
    Click({150, 235});
    EXPECT_TRUE(Tab(1).gameObject()->activeSelf());
    EXPECT_FALSE(Tab(0).gameObject()->activeSelf());
    EXPECT_TRUE(Tab(1).toggle->IsOn());
    EXPECT_FALSE(Tab(0).toggle->IsOn());

    // An applied task is no tab to show.
    Tasks(CR).CurrentTask()->IsUnlockContent = true;
    // The second event alone is left, so None passes over tab 0 and the strip is hidden again.
    popup->Show(GameEventType::None);
    EXPECT_TRUE(Tab(1).gameObject()->activeSelf());
    EXPECT_FALSE(Shown(popup->tabPanel));
}

TEST_F(PopupTaskViewTest, CompletedGoalsAreCreditedOneByOneAndTheApplyAreaTurnsReady) {
    // A tap sound long enough to still play at the end of the test.
    auto* sound = SoundController::Instance();
    sound->source = sound->gameObject()->AddComponent<Engine::AudioSource>();
    // 44100 * 3 samples at 44100 a second last 3 s, so the sound of the first credit is still
    // playing when the third is counted. A short clip would end in between and make the count too
    // low.
    sound->defaultClips = {Engine::AudioClip::Create("Tap", 44100 * 3, 1, 44100)};
    // Voices already playing are taken off, so only those started by this test count.
    const int voices = Engine::AudioSystem::ActiveVoiceCount();
    auto sounds = [&] { return Engine::AudioSystem::ActiveVoiceCount() - voices; };

    Tasks(CR).NextTask();
    // Each goal asks for one game, as "1 / 1" below shows, so a Count of 1 completes it.
    // Completing does not credit it; that is left to the popup.
    for (auto& goal : Tasks(CR).CurrentTask()->Goals) goal->Count = 1;
    popup->Show(CR);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Row(0, i).animator->LastTrigger(), "Ready") << i;
    EXPECT_EQ(Row(0, 0).progressText->text, "1 / 1");
    EXPECT_EQ(Row(0, 0).rewardText->text, "10");
    EXPECT_TRUE(Shown(Tab(0).ApplyInProgressRoot));
    // The price is 30 and each goal brings 10. Two credits make 20 and leave the area in progress;
    // the third makes 30 and turns it ready.
    EXPECT_EQ(Tab(0).RequiredText->text, "30");

    auto credited = [&] {
        int n = 0;
        for (auto& goal : Tasks(CR).CurrentTask()->Goals) n += goal->IsGetReward;
        return n;
    };
    // The checks at 0.45, 0.55, 0.8 and 1.05 s see 0, 1, 2 and 3 credits: about half a second
    // before the first, then one more within each quarter second.
    StepSeconds(0.45f);
    EXPECT_EQ(credited(), 0);
    StepSeconds(0.1f);  // 0.55 s
    EXPECT_EQ(credited(), 1);
    EXPECT_EQ(sounds(), 1);
    EXPECT_EQ(Row(0, 0).animator->LastTrigger(), "SwitchToDone");
    EXPECT_EQ(Row(0, 1).animator->LastTrigger(), "Ready") << "shows Ready until the routine reaches it";
    // The currency is paid out with each credit, not in one sum at the end, and the tab's own
    // label follows at once.
    EXPECT_EQ(AppData::Instance()->CurrencyHard(), 10);
    EXPECT_EQ(Tab(0).currencyHardText->text, "10");
    StepSeconds(0.25f);  // 0.8 s
    EXPECT_EQ(credited(), 2);
    EXPECT_TRUE(Shown(Tab(0).ApplyInProgressRoot));
    StepSeconds(0.25f);  // 1.05 s
    EXPECT_EQ(credited(), 3);
    EXPECT_EQ(sounds(), 3) << "one sound per goal";
    EXPECT_TRUE(Shown(Tab(0).ApplyReadyRoot)) << "the sum covers the price after the last";
    EXPECT_FALSE(Shown(Tab(0).ApplyInProgressRoot));
}

TEST_F(PopupTaskViewTest, ClosingDuringCreditingKeepsWhatWasCreditedAndSavesIt) {
    Tasks(CR).NextTask();
    for (auto& goal : Tasks(CR).CurrentTask()->Goals) goal->Count = 1;
    // Counters outlive the test body: the popup closes once more when the scene goes.
    auto closes = std::make_shared<std::pair<int, int>>();
    // The listener holds its own share of the counters. Capturing by reference would leave it
    // pointing at a dead local when the popup closes after the test body.
    popup->OnClose.AddListener([closes] { ++closes->first; });
    popup->OnBtnCloseClicked.AddListener([closes] { ++closes->second; });
    const int& closed = closes->first;
    const int& closedByButton = closes->second;
    popup->Show(CR);
    // 0.6 s lies after the first credit and before the second, so exactly one goal is credited
    // when the popup closes.
    StepSeconds(0.6f);
    Click({490, 300});  // the close button
    EXPECT_FALSE(popup->IsShow);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(closedByButton, 1);
    // Long enough for the other two credits, had the routine gone on.
    StepSeconds(1.0f);
    // Read from the settings store rather than from the objects in memory, so it shows that the
    // state was saved.
    auto doc = Project::Utils::JSON::Parse(Engine::SettingsStore::GetString("Tasks_ColorRestoration"));
    const auto& goals = doc["GoalsCycles"][0]["Goals"];
    EXPECT_EQ(goals[0]["IsGetReward"], true);
    EXPECT_EQ(goals[1]["IsGetReward"], false) << "the routine stopped with the popup";
    EXPECT_EQ(goals[0]["IsViewed"], true);

    // Showing again takes up the crediting with the two goals left; one second is enough for both.
    popup->Show(CR);
    StepSeconds(1.0f);
    for (auto& goal : Tasks(CR).CurrentTask()->Goals) EXPECT_TRUE(goal->IsGetReward);
    popup->Close();  // its close listeners refer to this test's locals
}

TEST_F(PopupTaskViewTest, ApplyPaysOnlyAReadyTaskAndClosesWithoutTheCloseEvent) {
    Tasks(CR).NextTask();
    auto task = Tasks(CR).CurrentTask();
    // Counters outlive the test body: the popup closes once more when the scene goes.
    auto closes = std::make_shared<std::pair<int, int>>();
    popup->OnClose.AddListener([closes] { ++closes->first; });
    popup->OnBtnCloseClicked.AddListener([closes] { ++closes->second; });
    const int& closed = closes->first;
    const int& closedByButton = closes->second;
    popup->Show(CR);
    // Called directly, since the ready button is not on show yet. The refusal has to come from
    // Apply itself.
    Tab(0).Apply();
    EXPECT_FALSE(task->IsUnlockContent) << "goals not played, price not paid";
    EXPECT_TRUE(popup->IsShow);

    for (auto& goal : task->Goals) goal->Count = 1;
    // The popup is still open; showing it again makes it look at the goals anew and start
    // crediting those completed since.
    popup->Show(CR);
    // Past the third credit, which has come by 1.05 s.
    StepSeconds(1.2f);
    ASSERT_TRUE(Shown(Tab(0).ApplyReadyRoot));
    Click({190 - 80, -245});  // the Apply button
    EXPECT_TRUE(task->IsUnlockContent);
    EXPECT_FALSE(popup->IsShow);
    // Only a lower bound, as the exact number of OnClose calls is not what matters here. The
    // button event stays at 0 because Apply closed the popup, not the close button.
    EXPECT_GE(closed, 1);
    EXPECT_EQ(closedByButton, 0);
    // Three credits of 10 less the price of 30.
    EXPECT_EQ(AppData::Instance()->CurrencyHard(), 0) << "paid";
}

TEST_F(PopupTaskViewTest, GoalRowsShowProgressAndTheirMarks) {
    Tasks(YH).NextTask();
    // The list is a copy but its elements are pointers, so changes made through it reach the
    // task's own goals.
    auto goals = Tasks(YH).CurrentTask()->Goals;
    goals[0]->Count = 0;
    goals[1]->IsViewed = true;
    popup->Show(YH);
    TaskGoalItem& first = Row(1, 0);
    EXPECT_EQ(first.progressText->text, "0 / 1");
    EXPECT_EQ(first.deskText->text, "") << "no localization in this test";
    EXPECT_TRUE(first.notificator->activeSelf()) << "new and not complete";
    EXPECT_FALSE(Row(1, 1).notificator->activeSelf()) << "seen before";
    EXPECT_EQ(first.animator->LastTrigger(), "InProgress");
    // Show has set the flag already, yet the row keeps its mark for this showing; the second goal,
    // viewed before Show, never got one.
    EXPECT_TRUE(goals[0]->IsViewed) << "marked once shown";

    goals[0]->Count = 1;
    goals[0]->IsGetReward = true;
    // The row takes up the changed goal through Init. A goal credited beforehand goes straight to
    // "Done"; "SwitchToDone" is for one credited while its row is on show.
    first.Init(goals[0]);
    EXPECT_EQ(first.animator->LastTrigger(), "Done");
    EXPECT_FALSE(first.notificator->activeSelf());
}

TEST_F(PopupTaskViewTest, PlayStartsTheGoalOrAsksForEnergyFirst) {
    Tasks(YH).NextTask();
    popup->Show(YH);
    auto goal = Tasks(YH).CurrentTask()->Goals[0];
    auto* loader = SceneLoader::Instance();

    // The energy popup stays open only while the refill is still to come.
    PresetsData::Instance()->DefaultSettings->EnergyRecoveryTime = 600;
    // With no energy at all, Play has to ask first.
    AppData::Instance()->Energy(0);
    // The offset is {430, 148}: right of the middle and above it.
    Click({190 + 240, 190 - 42});  // Play of the first row
    auto* energy = PopupManager::Instance()->GetRegisteredPopup<PopupNeedMoreEnergyView>();
    ASSERT_NE(energy, nullptr);
    EXPECT_TRUE(energy->IsShow) << "no energy: the energy popup opens";
    EXPECT_EQ(loader->QuickTaskGoal, nullptr);
    // The argument tells whether energy was bought. With false the waiting goal is dropped and the
    // loader gets nothing.
    energy->Close(false);
    EXPECT_EQ(loader->QuickTaskGoal, nullptr) << "no energy bought, no game";

    // Energy is still 0 at this call, so the energy popup opens again. It is raised only
    // afterwards, as a purchase would do; raised before, Play would have no need to ask.
    Row(1, 0).Play();
    AppData::Instance()->Energy(5);
    energy->Close(true);
    EXPECT_EQ(loader->QuickTaskGoal, goal) << "energy bought: the goal starts";
}

}  // namespace
