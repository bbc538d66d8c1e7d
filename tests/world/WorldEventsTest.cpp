// The two world events played in the booted game on the test's clock: the
// colour-restoration cut scene after the first tutorial, its start popup, the
// objects coming back one by one and the end popup; the Yselle house's keys,
// its unlock, its look-and-find hook, its cut scene and revealed things; the
// redirects and their give-up; the cut scenes' time-outs; the view points.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "WorldFixture.h"
#include "engine/Find.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/audio/AudioSource.h"
#include "engine/model/LODGroup.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"
#include "world/ColorRestorationEventController.h"
#include "world/Event2Controller.h"
#include "world/EventPopups.h"
#include "world/GrumvokController.h"
#include "world/HuePreset.h"
#include "world/MiniGameTrigger.h"
#include "world/PopupTaskView.h"
#include "world/RestoreObjectsByEvent.h"
#include "world/TaskPrefs.h"
#include "world/YselleHouseEventController.h"
#include "world/WorldEffects.h"
#include "world/YselleHouseHooks.h"

using namespace Project::App;

namespace {

using Item = ColorRestorationEventController::itemObjects;

// Fixture for both events. A test boots with chosen save data, moves the stepped clock by exact
// times and reads the result from popups, materials and saved tasks. The helpers judge an object's
// state by its shader keywords, so no picture is needed. `colourEvent` is looked up only in
// BootWith, so a test that boots or changes rooms afterwards must find its controllers anew.
class WorldEventsTest : public WorldTest::WorldFixture {
protected:
    // The run state and the hook are static and outlive a test, so they are cleared before each
    // one. Booting registers the game again and may set the hook, so a test that depends on it
    // must set or clear it after BootWith.
    void SetUp() override {
        WorldFixture::SetUp();
        ColorRestorationEventController::ResetRunState();
        YselleHouseEventController::ResetRunState();
        YselleHouseHooks::startLookAndFind = nullptr;
    }
    // A hook left by a test may hold a lambda that refers to the test's locals; it is dropped
    // first, so that nothing run during the engine's shutdown can call it.
    void TearDown() override {
        YselleHouseHooks::startLookAndFind = nullptr;
        WorldFixture::TearDown();
    }
    // A later launch with the walking tutorial done (and the whole first
    // tutorial when `ended`), the colour event at task `colourTask`.
    void BootWith(bool ended, int colourTask = -1, bool playedLookAndFind = false) {
        // The first boot only brings up the preferences so that they can be changed and saved. The
        // second reads them back from the same data folder, and only that room is built from the
        // chosen state.
        Boot();
        auto& t = Prefs().Tutorial();
        t.IsRotationControl = t.IsMoveControl = t.IsMoveToZone = true;
        t.IsTutorEnded = ended;
        t.IsPlayedLookAndFindInYselleHouse = playedLookAndFind;
        t.Save();
        auto& colour = Prefs().Tasks(GameEventType::ColorRestoration);
        // Task -1 means the event has not started, 0 to 50 is the object whose task is open, and
        // 51 means all are done.
        colour.CurrentTaskId = colourTask;
        colour.Save();
        Boot();
        colourEvent = Engine::FindObjectOfType<ColorRestorationEventController>();
    }
    // Start popups may queue, so each back key closes one and two frames let the next appear. Ten
    // rounds are the limit, so a popup that refuses to close cannot hang the test. The rounds also
    // move the clock on by a few frames.
    void CloseStartPopups() {
        for (int i = 0; i < 10 && PopupManager::Instance()->IsShowing(); ++i) {
            BackKey();
            Step(2);
        }
    }
    // Waits for the loader to be idle, not for `type` to be reached: a redirect may end in another
    // room, which is why callers check Scene() afterwards. A failed ASSERT in here leaves only
    // this helper, and the test itself runs on.
    void GoTo(SceneType type) {
        SceneLoader::Instance()->LoadScene(type, 0, ActionAfterLoadSceneType::None);
        ASSERT_TRUE(StepUntil([&] { return !SceneLoader::Instance()->IsLoading(); }, 10));
        Step(3);
    }
    static SceneType Scene() { return SceneLoader::Instance()->CurrentSceneType; }
    // Strict check: each material of each renderer must have the hue keyword on and its NONE
    // counterpart off. An item without renderers does not count as faded, so an empty list cannot
    // pass by accident.
    static bool Faded(const Item& item) {
        for (auto& r : item.objects)
            for (auto& m : r->sharedMaterials)
                if (!m->IsKeywordEnabled("_USEHUE_USE") || m->IsKeywordEnabled("_USEHUE_NONE")) return false;
        return !item.objects.empty();
    }
    // Not the exact opposite of Faded. It only asks that no material still uses the hue, and it is
    // true for an item without renderers. An item with one drained and one coloured material fails
    // both checks.
    static bool InColour(const Item& item) {
        for (auto& r : item.objects)
            for (auto& m : r->sharedMaterials)
                if (m->IsKeywordEnabled("_USEHUE_USE")) return false;
        return true;
    }
    static Engine::Vector4 Hue(const Item& item) { return item.objects[0]->sharedMaterials[0]->GetVector("_Hue"); }
    // Also false when no RoomController is found, because Shown answers false for null.
    bool RoomScreenShown() const { return Shown(Engine::FindObjectOfType<RoomController>(true)); }

    ColorRestorationEventController* colourEvent = nullptr;
};

TEST_F(WorldEventsTest, TheEndOfTheFirstTutorialDrainsTheRoomThenThePackStartsTaskZero) {
    BootWith(false);
    CloseStartPopups();
    ASSERT_TRUE(colourEvent);
    // Indexes 0 to 50, one per task, so task id 51 is the first one past the end.
    ASSERT_EQ(colourEvent->objects.size(), 51u);
    GrumvokController* grumvok = colourEvent->Grumvok();
    ASSERT_TRUE(grumvok) << "loaded with the room while the event has not started";
    EXPECT_FALSE(grumvok->gameObject()->activeSelf());
    EXPECT_TRUE(InColour(colourEvent->objects[0]));

    auto& t = Prefs().Tutorial();
    // The flag is set before the event is raised, so that listeners that look at the preferences
    // already find the tutorial ended.
    t.IsTutorEnded = true;
    t.Save();
    app->OnTutorComplete.Invoke();
    // 2.9 s and then 3.1 s after the event bracket the 3 s wait from both sides, so a cut scene
    // that comes early fails as well as one that comes late.
    StepSeconds(2.9f);
    EXPECT_FALSE(grumvok->gameObject()->activeSelf()) << "the cut scene waits 3 s";
    StepSeconds(0.2f);
    ASSERT_TRUE(grumvok->gameObject()->activeSelf());
    EXPECT_FALSE(RoomScreenShown()) << "the room's buttons hide during the cut scene";
    StepSeconds(3);
    EXPECT_TRUE(Faded(colourEvent->objects[0])) << "drained as the raincloud passes";
    // The last object still has its colours at about 6.1 s, which proves that the drain moves
    // through the room and does not hit everything at once.
    EXPECT_FALSE(Faded(colourEvent->objects[50]));

    // The cut scene destroys itself, and a raw pointer would not show that. The Ref turns false
    // when its target is gone, so it can be polled.
    Engine::Ref<GrumvokController> cut(grumvok);
    ASSERT_TRUE(StepUntil([&] { return !cut; }, 20)) << "the cut scene ends and goes";
    EXPECT_TRUE(RoomScreenShown());
    for (auto& item : colourEvent->objects) EXPECT_TRUE(Faded(item)) << item.editorName;
    auto* start = Popup<PopupColorRestorationEventStart>();
    ASSERT_TRUE(start);
    // Hidden after 0.7 s and shown after 1.2 s brackets the 1 s delay.
    StepSeconds(0.7f);
    EXPECT_FALSE(Shown(start)) << "the start popup comes 1 s after the cut scene";
    StepSeconds(0.5f);
    ASSERT_TRUE(Shown(start));
    EXPECT_EQ(start->texts.currencySoft->text, "150");
    EXPECT_EQ(start->texts.hintCount->text, "x3");

    // The balances are read just before the button, so the checks measure only what the popup
    // pays: the same 150 and 3 that its texts promise.
    int coins = app->CurrencySoft(), hints = Prefs().Bonuses().GetCount(ImprovementType::HINT);
    start->OnBtnStart();
    Step(3);
    EXPECT_EQ(app->CurrencySoft(), coins + 150);
    EXPECT_EQ(Prefs().Bonuses().GetCount(ImprovementType::HINT), hints + 3);
    EXPECT_EQ(Prefs().Tasks(GameEventType::ColorRestoration).CurrentTaskId, 0);
    EXPECT_FALSE(Popup<PopupColorRestorationEventStart>()) << "the start popup goes for good";
    EXPECT_TRUE(Shown(Popup<PopupTaskView>())) << "the tasks follow the start popup";
}

TEST_F(WorldEventsTest, ALeftTaskBringsItsObjectsColoursBackTwoAndAHalfSecondsLater) {
    // Task 0 is open and nothing has been restored, so all 51 objects must come up drained
    // straight from the save, without a cut scene.
    BootWith(true, 0);
    CloseStartPopups();
    ASSERT_TRUE(colourEvent);
    auto* preloader = colourEvent->GrumvokPreloader.get();
    ASSERT_TRUE(preloader);
    // Error together with full progress is the expected answer here: there is nothing to load, and
    // the loading screen must not wait for it.
    EXPECT_EQ(preloader->Status(), DownloadStatus::Error) << "no cut scene once the event has started";
    EXPECT_FLOAT_EQ(preloader->Progress(), 1);
    EXPECT_FALSE(colourEvent->Grumvok());
    for (auto& item : colourEvent->objects) ASSERT_TRUE(Faded(item)) << "rebuilt from the current task: " << item.editorName;

    int restored = 0;
    // Counts only this event's restores. The callback list is static and the lambda refers to the
    // local `restored`, so it has to be removed by its id before the test ends. Only EXPECTs stand
    // in between, so a failed check cannot skip the removal.
    int id = ColorRestorationEventController::OnObjectRestored.Add([&](GameEventType e) { restored += e == GameEventType::ColorRestoration; });
    const Engine::Vector4 drained = colourEvent->HuePresetAsset->GetHue(0);
    // Leaving task 0 opens task 1 and starts the restore of object 0. The checks then fall at 1.2
    // s (still drained), 2.0 s (part of the way back) and 2.6 s (done).
    Prefs().Tasks(GameEventType::ColorRestoration).NextTask();
    StepSeconds(1.2f);
    EXPECT_EQ(Hue(colourEvent->objects[0]), drained) << "still drained while the sparkles play";
    StepSeconds(0.8f);
    EXPECT_GT(Hue(colourEvent->objects[0]).y, drained.y) << "the colours are flowing back";
    // Even with the hue on its way back the keyword stays on; it goes off only at the end,
    // together with the restored callback.
    EXPECT_TRUE(Faded(colourEvent->objects[0]));
    EXPECT_EQ(restored, 0);
    StepSeconds(0.6f);
    EXPECT_TRUE(InColour(colourEvent->objects[0]));
    EXPECT_TRUE(Faded(colourEvent->objects[1])) << "the next object waits for its task";
    EXPECT_EQ(restored, 1);
    ColorRestorationEventController::OnObjectRestored.Remove(id);
    // 4.4 s after the task was left there is no popup, at 4.8 s there is: 2.5 s for the restore
    // plus 2 s of waiting puts it at 4.5 s.
    StepSeconds(1.8f);
    EXPECT_FALSE(Shown(Popup<PopupTaskView>()));
    StepSeconds(0.4f);
    EXPECT_TRUE(Shown(Popup<PopupTaskView>())) << "the room opens the tasks 2 s after the restore";
}

TEST_F(WorldEventsTest, TheEndPopupPaysOnceAndComesBackUntilItIsTaken) {
    // Task 50 is the last, so a single NextTask finishes the event.
    BootWith(true, 50);
    CloseStartPopups();
    Prefs().Tasks(GameEventType::ColorRestoration).NextTask();
    auto* end = Popup<PopupEventEndView>();
    ASSERT_TRUE(end);
    // The same sum as for the task popup, 2.5 s + 2 s = 4.5 s, bracketed by 4.3 s and 4.7 s.
    StepSeconds(4.3f);
    EXPECT_FALSE(Shown(end));
    StepSeconds(0.4f);
    ASSERT_TRUE(Shown(end)) << "2 s after the last object";
    EXPECT_EQ(end->rewardText->text, "500");

    Boot();  // not taken: again after the next load
    // The boot has shut the old runtime down, so the popup pointer from before it must not be used
    // and is fetched again.
    end = Popup<PopupEventEndView>();
    EXPECT_FALSE(Shown(end));
    CloseStartPopups();
    ASSERT_TRUE(StepUntil([&] { return Shown(end); }, 3));
    int coins = app->CurrencySoft();
    // The second call stands for a double tap. The balance may rise by 500 once, not by 1000.
    end->Continue();
    end->Continue();
    EXPECT_EQ(app->CurrencySoft(), coins + 500);
    EXPECT_TRUE(Prefs().Tasks(GameEventType::ColorRestoration).IsGetReward);
    // With the reward marked as taken, the popup must stay away after one more launch. The 3 s
    // match the time within which it had to appear above.
    Boot();
    CloseStartPopups();
    StepSeconds(3);
    EXPECT_FALSE(Shown(Popup<PopupEventEndView>()));
}

TEST_F(WorldEventsTest, CutScenesThatNeverStopOrAreMissingDoNotHoldTheRoom) {
    BootWith(false);
    CloseStartPopups();
    GrumvokController* grumvok = colourEvent->Grumvok();
    ASSERT_TRUE(grumvok);
    // With no director nothing reports the end of the timeline, so only the controller's own
    // time-out can finish the cut scene.
    grumvok->playableDirector = nullptr;  // a timeline that never runs
    auto& t = Prefs().Tutorial();
    t.IsTutorEnded = true;
    t.Save();
    app->OnTutorComplete.Invoke();
    // The cut scene starts at 3 s, so the room is still hidden at 3.2 s and back by 4.4 s. The
    // popup follows 1 s after that, hence at 5.4 s at the latest, and is checked at 5.5 s.
    StepSeconds(3.2f);
    EXPECT_FALSE(RoomScreenShown());
    StepSeconds(1.2f);
    EXPECT_TRUE(RoomScreenShown()) << "the cut scene's wait timed out";
    StepSeconds(1.1f);
    EXPECT_TRUE(Shown(Popup<PopupColorRestorationEventStart>()));
}

TEST_F(WorldEventsTest, WithoutItsStartPopupTheEventGivesUpAndTheHousesStopRedirecting) {
    BootWith(false);
    CloseStartPopups();
    // The start popup never reaches the next rooms: the event cannot start.
    Engine::Resources::RegisterPrefab(PopupColorRestorationEventStart::TemplatePath, [](Engine::GameObject&) {});
    // Set in memory only, which is enough because no boot follows to read it back from disk.
    Prefs().Tutorial().IsTutorEnded = true;
    GoTo(SceneType::RoomQuilla);
    EXPECT_EQ(Scene(), SceneType::RoomBase) << "sent to the base room to start the event";
    EXPECT_TRUE(ColorRestorationEventController::StartGaveUp());
    EXPECT_EQ(Prefs().Tasks(GameEventType::ColorRestoration).CurrentTaskId, -1);
    // The give-up is remembered for the run, so the second visit is not redirected although the
    // event still stands at task -1. Without it the player could never enter another room.
    GoTo(SceneType::RoomQuilla);
    EXPECT_EQ(Scene(), SceneType::RoomQuilla) << "she may stay";
}

// ---- the Yselle house ---------------------------------------------------------------------------

TEST(YselleKeys, TheKeysCountNeverGoesBelowNothing) {
    // The expected values fit 7 minus the keys still missing (level - k), cut off at zero. With k
    // = 5 and level 9 four are missing, so 3 are found; with k = 3 and level 12 nine are missing,
    // and 7 - 9 gives 0 and not -2.
    struct {
        int k, level, found;
    } cases[] = {{1, 7, 1}, {6, 7, 6}, {7, 7, 7}, {1, 20, 0}, {3, 12, 0}, {5, 9, 3}};
    for (auto& c : cases) EXPECT_EQ(PopupYselleKeysView::KeysFound(c.k, c.level), c.found) << c.k << "/" << c.level;
}

TEST_F(WorldEventsTest, RestoredObjectsShowTheKeysUntilTheSeventhOpensTheHouse) {
    BootWith(true, 5);
    CloseStartPopups();
    auto* keys = Popup<PopupYselleKeysView>();
    auto* unlock = Popup<PopupUnlockYselleHouseView>();
    ASSERT_TRUE(keys && unlock);
    MoveToLocationTrigger* door = nullptr;
    // The door is known by the scene it leads to and not by its object's name. If several led
    // there, the last would be taken.
    for (auto* t : Engine::FindObjectsOfType<MoveToLocationTrigger>(true))
        if (t->MoveToScene == SceneType::RoomYselle) door = t;
    ASSERT_TRUE(door);
    EXPECT_TRUE(door->IsLock);

    Prefs().Tasks(GameEventType::ColorRestoration).NextTask();  // task 5 left: k = 6
    // A little past the 4.5 s that a restore and the popup delay take together.
    StepSeconds(4.6f);
    ASSERT_TRUE(Shown(keys));
    EXPECT_EQ(keys->count->text, "6/7");
    keys->Close();
    Step(2);
    // The screen has to be empty again, or a popup left over from the sixth object could stand in
    // the way of the unlock popup.
    CloseStartPopups();
    Prefs().Tasks(GameEventType::ColorRestoration).NextTask();  // task 6 left: k = 7
    StepSeconds(4.6f);
    EXPECT_FALSE(Shown(keys));
    EXPECT_TRUE(Shown(unlock)) << "the house opens 2 s after the seventh object";
    EXPECT_FALSE(door->IsLock);
    EXPECT_TRUE(Prefs().Tutorial().IsUnlockYselleHouse);
}

TEST_F(WorldEventsTest, ASaveWithoutAnUnlockTaskOpensTheHouseWhenTheColoursAreAllBack) {
    BootWith(true, 30);
    CloseStartPopups();
    auto* house = Engine::FindObjectOfType<YselleHouseEventController>();
    ASSERT_TRUE(house);
    // Zero stands for a save that holds no unlock task. The house then falls back on the whole
    // event: no at task 30, yes at 51, and that count is written into the preferences, so the
    // question also has an effect on the save.
    Prefs().Tutorial().UnlockYselleHouseAfterColorRestorationLevel = 0;
    EXPECT_FALSE(house->CanUnlockYselleHouse());
    Prefs().Tasks(GameEventType::ColorRestoration).CurrentTaskId = 51;
    EXPECT_TRUE(house->CanUnlockYselleHouse());
    EXPECT_EQ(Prefs().Tutorial().UnlockYselleHouseAfterColorRestorationLevel, 51) << "keeps that task count";
}

TEST_F(WorldEventsTest, TheHousesLookAndFindStartsItselfAfterThirtySecondsThroughItsHook) {
    BootWith(true, 8);
    CloseStartPopups();
    int asked = 0;
    // The comma counts the call and then returns true, telling the house that the hook took the
    // game over.
    YselleHouseHooks::startLookAndFind = [&] { return ++asked, true; };
    GoTo(SceneType::RoomYselle);
    CloseStartPopups();
    // 29 s without a call and 30.5 s with one bracket the 30 s delay. The call must also not
    // repeat itself.
    StepSeconds(29);
    EXPECT_EQ(asked, 0);
    StepSeconds(1.5f);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(Prefs().Tutorial().IsPlayedLookAndFindInYselleHouse) << "the game marks it once it has been played";
    // Leaving within the 30 s cancels the call; the next arrival asks again.
    GoTo(SceneType::RoomBase);
    GoTo(SceneType::RoomYselle);
    // 10 s inside plus 25 s elsewhere is more than 30 s, so a call that survived leaving the room
    // would have raised the count to 2 by now.
    StepSeconds(10);
    GoTo(SceneType::RoomBase);
    StepSeconds(25);
    EXPECT_EQ(asked, 1);
}

TEST_F(WorldEventsTest, TheHouseEventPlaysItsCutSceneThenRevealsAThingPerTask) {
    BootWith(true, 8);
    CloseStartPopups();
    // Marks the look-and-find as played before any room change, so the house event is due and the
    // next load is redirected.
    Prefs().Tutorial().IsPlayedLookAndFindInYselleHouse = true;
    // Outside the house the player is sent in; there the cut scene starts.
    GoTo(SceneType::RoomQuilla);
    EXPECT_EQ(Scene(), SceneType::RoomYselle);
    auto* house = Engine::FindObjectOfType<YselleHouseEventController>();
    ASSERT_TRUE(house);
    ASSERT_EQ(house->objects.size(), 30u);
    Event2Controller* cut = house->cutSceneController.get();
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->gameObject()->activeSelf());
    // Half a second in, the cut scene has already set the shared cross-fade time to 1 s, which the
    // fading things depend on.
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Engine::LODGroup::crossFadeAnimationDuration, 1);
    StepSeconds(2);
    ASSERT_FALSE(cut->DisableQueue.empty());
    // Things are faded by moving their LOD reference point far up instead of switching them off at
    // once. The point has to return after the cut scene, or the thing would stay faded when its
    // task shows it again.
    EXPECT_EQ(cut->DisableQueue[0]->localReferencePoint, Engine::Vector3::Up() * Event2Controller::AwayDistance)
        << "the first thing fades away";
    ASSERT_TRUE(StepUntil([&] { return !cut->gameObject()->activeSelf(); }, 15));
    for (auto& o : house->objects) EXPECT_FALSE(o->activeSelf()) << o->name();
    EXPECT_NE(cut->DisableQueue[0]->localReferencePoint, Engine::Vector3::Up() * Event2Controller::AwayDistance)
        << "back in place for when it shows again";
    auto* start = Popup<PopupYselleHouseEventStart>();
    ASSERT_TRUE(start);
    ASSERT_TRUE(StepUntil([&] { return Shown(start); }, 1.5f));
    EXPECT_EQ(start->texts.currencySoft->text, "100");
    start->OnBtnStart();
    Step(2);
    EXPECT_EQ(Prefs().Tasks(GameEventType::YselleHouse).CurrentTaskId, 0);
    auto* tasks = Popup<PopupTaskView>();
    ASSERT_TRUE(Shown(tasks));
    CloseStartPopups();

    Engine::GameObject* first = house->objects[0].get();
    Prefs().Tasks(GameEventType::YselleHouse).NextTask();
    // Hidden at 2.3 s and shown at 2.7 s puts the reveal at the same 2.5 s as a colour restore.
    StepSeconds(2.3f);
    EXPECT_FALSE(first->activeSelf());
    // One effect for each child, but at least one: a thing without children still gets a single
    // sparkle.
    EXPECT_GE(house->effects.size(), static_cast<size_t>(std::max(1, first->transform().childCount())))
        << "a sparkle at each of its parts";
    StepSeconds(0.4f);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(house->objects[1]->activeSelf());
}

TEST_F(WorldEventsTest, WithoutTheLookAndFindTheHouseEventGoesOnAndAMissingPopupEndsTheRedirects) {
    BootWith(true, 8);
    // This must come after BootWith, since a boot would put the hook back.
    YselleHouseHooks::startLookAndFind = nullptr;  // the game's registration set it
    CloseStartPopups();
    GoTo(SceneType::RoomYselle);
    CloseStartPopups();
    // With a hook, the flag stays false until the game has been played. Without one the house sets
    // it by itself after 30 s and moves on to its cut scene, so the event cannot get stuck.
    StepSeconds(30.5f);  // no look-and-find hook: the house goes on
    EXPECT_TRUE(Prefs().Tutorial().IsPlayedLookAndFindInYselleHouse);
    auto* house = Engine::FindObjectOfType<YselleHouseEventController>();
    ASSERT_TRUE(house && house->cutSceneController);
    EXPECT_TRUE(house->cutSceneController->gameObject()->activeSelf()) << "its cut scene plays";

    // A house that lacks its start popup: one redirect, then she stays.
    Engine::Resources::RegisterPrefab(PopupYselleHouseEventStart::TemplatePath, [](Engine::GameObject&) {});
    // The flag set above makes the house event due, so this visit is redirected. The emptied popup
    // template then leads to the give-up, and the next visit to the same room is left alone.
    GoTo(SceneType::RoomQuilla);
    EXPECT_EQ(Scene(), SceneType::RoomYselle);
    EXPECT_TRUE(YselleHouseEventController::RedirectGaveUp());
    GoTo(SceneType::RoomQuilla);
    EXPECT_EQ(Scene(), SceneType::RoomQuilla);
}

TEST_F(WorldEventsTest, TheCutScenePreloaderMakesItsCopyAndHoldsBelowDoneUntilThen) {
    BootWith(false);
    // A separate preloader borrows the id from the room's own one, so the loading can be followed
    // from its start.
    auto* preloader = Engine::GameObject::Create("Preloader")->AddComponent<GrumvokPreloader>();
    preloader->grumvokRef = PrefabRef(colourEvent->GrumvokPreloader->grumvokRef.Guid);
    preloader->grumvokRef.Dispose();  // loaded again, as by a new room
    preloader->LoadBase(nullptr);
    // Progress is held at 0.9 or less while the copy is missing, so a loading screen that waits
    // for 1 cannot open the room too early.
    EXPECT_LE(preloader->Progress(), 0.9f) << "the copy is not made yet";
    ASSERT_TRUE(StepUntil([&] { return preloader->Status() != DownloadStatus::InProgress; }, 5));
    EXPECT_EQ(preloader->Status(), DownloadStatus::Success);
    EXPECT_FLOAT_EQ(preloader->Progress(), 1);
    ASSERT_TRUE(preloader->Result());
    // The copy hangs under the preloader's object, so it goes when that object is destroyed.
    EXPECT_EQ(preloader->Result()->gameObject()->parent(), preloader->gameObject());

    auto* broken = Engine::GameObject::Create("Broken")->AddComponent<GrumvokPreloader>();
    broken->grumvokRef = PrefabRef("no-such-id");
    // An unknown id fails inside the call itself; no frame is stepped before the status is read.
    broken->LoadBase(nullptr);
    EXPECT_EQ(broken->Status(), DownloadStatus::Error);
    EXPECT_FLOAT_EQ(broken->Progress(), 1) << "the loading screen does not wait for it";
}

TEST_F(WorldEventsTest, ATeleportSoundsAsSheGoesAndAsSheArrives) {
    BootWith(true, 0);
    CloseStartPopups();
    auto* rig = Engine::FindObjectOfType<SceneCameraMove>();
    ASSERT_TRUE(rig && rig->TeleportIn && rig->TeleportOut);
    auto* point = RestoreObjectsByEvent::Instance()->PointAt(GameEventType::ColorRestoration, 3);
    ASSERT_TRUE(point);
    rig->Teleport(point->transform().position(), point->transform().rotation(), SceneType::RoomBase, nullptr);
    // The departure sound is checked after two frames, the arrival sound about 1.1 s later; the
    // teleport must have reached its second half by then.
    Step(2);
    ASSERT_TRUE(rig->TeleportIn->source);
    EXPECT_TRUE(rig->TeleportIn->source->isPlaying());
    EXPECT_TRUE(rig->TeleportIn->isPlaing());
    StepSeconds(1.1f);
    EXPECT_TRUE(rig->TeleportOut->source->isPlaying());
}

// ---- cut-scene markers and view points ----------------------------------------------------------

TEST(CutSceneMarkers, OnlyWellFormedMarkersNameAnObject) {
    // 51 is accepted although the last object is 50, so the parser checks the form and the caller
    // has to check the range. A missing bracket, a sign, trailing letters, no digits or a far too
    // large number all give no value, which value_or turns into -1.
    struct {
        const char* message;
        int index;  // -1: not a marker
    } cases[] = {{"CutSceneUpdateColors(1)", 1}, {"CutSceneUpdateColors(0)", 0}, {"CutSceneUpdateColors(51)", 51},
                 {"CutSceneUpdateColors()", -1}, {"CutSceneUpdateColors(-1)", -1}, {"CutSceneUpdateColors(2", -1},
                 {"CutSceneUpdateColors(1x)", -1}, {"Other(1)", -1}, {"CutSceneUpdateColors(99999999)", -1}};
    for (auto& c : cases) EXPECT_EQ(ParseCutSceneUpdateColors(c.message).value_or(-1), c.index) << c.message;
}

TEST_F(WorldEventsTest, EveryObjectHasItsViewPointAndTheFirstComponentOfAnEventWins) {
    Boot();
    auto* points = RestoreObjectsByEvent::Instance();
    ASSERT_TRUE(points);
    // The last valid index and the one after it, for 51 and for 30 objects. Past the end the
    // answer is null, not a failure.
    EXPECT_TRUE(points->PointAt(GameEventType::ColorRestoration, 50));
    EXPECT_FALSE(points->PointAt(GameEventType::ColorRestoration, 51));
    EXPECT_TRUE(points->PointAt(GameEventType::YselleHouse, 29));
    EXPECT_FALSE(points->PointAt(GameEventType::YselleHouse, 30));

    auto* root = Engine::GameObject::Create("Points");
    auto* byEvent = root->AddComponent<RestoreObjectsByEvent>();
    // Two components claim the same event, the first with 2 points and the second with 5, so the
    // number of points tells which one was kept.
    for (int n : {2, 5}) {
        auto* v = Engine::GameObject::Create("Event", root)->AddComponent<RestoreObjectsViewPositions>();
        v->EventType = GameEventType::YselleHouse;
        for (int i = 0; i < n; ++i) v->Points.emplace_back(Engine::GameObject::Create("P", v->gameObject()));
    }
    RestoreObjectsViewPositions* found = nullptr;
    ASSERT_TRUE(byEvent->TryGetValue(GameEventType::YselleHouse, found));
    EXPECT_EQ(found->Points.size(), 2u);
    // Indexing by an event that has no component gives null.
    EXPECT_FALSE((*byEvent)[GameEventType::ColorRestoration]);
    Engine::GameObject::Destroy(root);
    Step();
}

// ---- on screen ----------------------------------------------------------------------------------

// The events in a real window (on the display DISPLAY names; skipped without
// one), a screenshot at each step under build/events-window/.
class WorldEventsWindowTest : public WorldEventsTest {
protected:
    void SetUp() override {
        // The skip returns before anything is started. The driver variables are set ahead of the
        // base set-up because SDL reads them when its subsystems start; the window is opened
        // before the test body boots the game.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        WorldEventsTest::SetUp();
        shots_ = std::string(LUMORA_BINARY_DIR) + "/events-window";
        std::filesystem::create_directories(shots_);
        ASSERT_TRUE(Engine::Window::Open("Lumora test", 1280, 720));
    }
    // The engine goes down first, while the window it draws to is still open.
    void TearDown() override {
        WorldEventsTest::TearDown();
        Engine::Window::Close();
    }
    // One frame is stepped so that the picture shows what the test has just changed. A repeated
    // name overwrites the earlier picture.
    void Shot(const std::string& name) {
        Step();
        EXPECT_TRUE(Engine::Window::SaveScreenshot(shots_ + "/" + name + ".png"));
    }
    // The rig goes to the point from which object `index` is watched.
    void WatchObject(GameEventType eventType, int index) {
        // Two seconds are enough for the teleport to end, so the next screenshot is taken from the
        // new place.
        auto* point = RestoreObjectsByEvent::Instance()->PointAt(eventType, index);
        auto* rig = Engine::FindObjectOfType<SceneCameraMove>();
        ASSERT_TRUE(point && rig);
        rig->Teleport(point->transform().position(), point->transform().rotation(), Scene(), nullptr);
        StepSeconds(2);
    }
    std::string shots_;
};

TEST_F(WorldEventsWindowTest, TheRaincloudDrainsTheRoomAndATaskBringsAThingsColoursBack) {
    BootWith(false);
    CloseStartPopups();
    StepSeconds(2);
    Shot("1-room-in-colour");
    auto& t = Prefs().Tutorial();
    t.IsTutorEnded = true;
    t.Save();
    app->OnTutorComplete.Invoke();
    StepSeconds(6);
    Shot("2-grumvok-drains-the-room");
    StepSeconds(6);
    Shot("3-grumvok-later");
    ASSERT_TRUE(StepUntil([&] { return Shown(Popup<PopupColorRestorationEventStart>()); }, 15));
    StepSeconds(0.5f);
    Shot("4-start-popup");
    Popup<PopupColorRestorationEventStart>()->OnBtnStart();
    StepSeconds(1);
    Shot("5-tasks-after-start");
    CloseStartPopups();

    // Task 0 left (the ball), then task 1 seen from its view point: the grey sofa gets its colours.
    Prefs().Tasks(GameEventType::ColorRestoration).NextTask();
    // Longer than the 4.5 s after which the task popup opens, so that it can be closed here and
    // does not cover the later pictures.
    StepSeconds(5);
    CloseStartPopups();
    WatchObject(GameEventType::ColorRestoration, 1);
    Shot("6-before-restore");
    Prefs().Tasks(GameEventType::ColorRestoration).NextTask();
    // The pictures fall at about 0.6 s, 2.0 s and 3.0 s after the task was left: before, during
    // and after the 2.5 s at which the colours are back.
    StepSeconds(0.6f);
    Shot("7-restore-sparkles");
    StepSeconds(1.4f);
    Shot("8-colours-flowing-back");
    StepSeconds(1.0f);
    Shot("9-after-restore");
    EXPECT_TRUE(InColour(colourEvent->objects[1]));
    StepSeconds(2.5f);
    CloseStartPopups();
    // Most of the room back in colour.
    for (int i = 2; i < 40; ++i) Prefs().Tasks(GameEventType::ColorRestoration).NextTask();
    // The 38 calls above run without a frame in between and move the current task from 2 to 40;
    // this one wait covers all of their restores and the popup that follows.
    StepSeconds(5.5f);
    CloseStartPopups();
    // If the room has no such object, the last picture is simply taken from the sofa's view point.
    if (auto* start = Engine::GameObject::Find("CameraStart")) {
        auto* rig = Engine::FindObjectOfType<SceneCameraMove>();
        rig->Teleport(start->transform().position(), start->transform().rotation(), Scene(), nullptr);
        StepSeconds(2);
    }
    Shot("10-room-mostly-restored");
}

TEST_F(WorldEventsWindowTest, TheHousesKeysUnlockCutSceneAndEndOnScreen) {
    BootWith(true, 5);
    CloseStartPopups();
    Prefs().Tasks(GameEventType::ColorRestoration).NextTask();
    ASSERT_TRUE(StepUntil([&] { return Shown(Popup<PopupYselleKeysView>()); }, 6));
    StepSeconds(0.3f);
    Shot("11-keys-popup");
    Popup<PopupYselleKeysView>()->Close();
    CloseStartPopups();
    Prefs().Tasks(GameEventType::ColorRestoration).NextTask();
    ASSERT_TRUE(StepUntil([&] { return Shown(Popup<PopupUnlockYselleHouseView>()); }, 6));
    StepSeconds(0.3f);
    Shot("12-unlock-popup");
    // Set before Continue takes her to the house, so the house plays its cut scene at once instead
    // of waiting 30 s for the look-and-find.
    Prefs().Tutorial().IsPlayedLookAndFindInYselleHouse = true;
    Popup<PopupUnlockYselleHouseView>()->Continue();
    // Both conditions are needed: the scene alone could match while the loading screen is still
    // up.
    ASSERT_TRUE(StepUntil([&] { return Scene() == SceneType::RoomYselle && !SceneLoader::Instance()->IsLoading(); }, 10));
    StepSeconds(4);
    Shot("13-yselle-cut-scene");
    StepSeconds(5);
    Shot("13b-yselle-cut-scene-later");
    ASSERT_TRUE(StepUntil([&] { return Shown(Popup<PopupYselleHouseEventStart>()); }, 15));
    StepSeconds(0.5f);
    Shot("14-yselle-start-popup");
    Popup<PopupYselleHouseEventStart>()->OnBtnStart();
    StepSeconds(1);
    CloseStartPopups();
    Shot("15-yselle-house-emptied");
    WatchObject(GameEventType::YselleHouse, 0);
    Prefs().Tasks(GameEventType::YselleHouse).NextTask();
    StepSeconds(0.8f);
    Shot("16-yselle-reveal-sparkles");
    StepSeconds(2.2f);
    Shot("17-yselle-revealed");
    auto* end = Popup<PopupEventEndView>();
    // The end popup is opened directly with a given reward, as playing all 30 tasks is not needed
    // for a picture. Nothing is asserted about it here.
    end->Show(&Prefs().Tasks(GameEventType::YselleHouse), 700);
    StepSeconds(0.3f);
    Shot("18-end-popup");
}

}  // namespace
