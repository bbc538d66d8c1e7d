// The room's popup preloader: which templates it makes for the room, the
// event state and the parental setting, and its progress.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/AppData.h"
#include "core/PopupRoomPreloader.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "core/popups/LumoraPopupView.h"
#include "core/popups/PopupManager.h"
#include "core/presets/ResourcesPathPreset.h"
#include "engine/Resources.h"

using namespace Project::App;
using Engine::GameObject;

namespace {

// Each number gives a separate class with its own typeid. The registry looks popups up by exact
// class, so five aliases of one plain class would overwrite each other.
template <int N>
class TestRoomPopup : public LumoraPopupView {
public:
    void Close() override { gameObject()->SetActive(false); }
};
using PopupStart = TestRoomPopup<0>;
using PopupParental = TestRoomPopup<1>;
using PopupParentalEmpty = TestRoomPopup<2>;
using PopupColorEnd = TestRoomPopup<3>;
using PopupYselleEnd = TestRoomPopup<4>;

// Matches the builder signature that RegisterPrefab takes: each instantiation passes in a fresh
// root, which receives the popup component.
template <class T>
void PopupTemplate(GameObject& root) {
    root.AddComponent<T>();
}

// Sets up five popup templates, the table that leads to them and one parent object per popup
// group. The tests then vary only the task id, the parental flag and the room.
class PopupRoomPreloaderTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScenes({"Init"});
        Engine::Resources::RegisterPrefab("Test/PopupStart", PopupTemplate<PopupStart>);
        Engine::Resources::RegisterPrefab("Test/PopupParental", PopupTemplate<PopupParental>);
        Engine::Resources::RegisterPrefab("Test/PopupParentalEmpty", PopupTemplate<PopupParentalEmpty>);
        Engine::Resources::RegisterPrefab("Test/PopupColorEnd", PopupTemplate<PopupColorEnd>);
        Engine::Resources::RegisterPrefab("Test/PopupYselleEnd", PopupTemplate<PopupYselleEnd>);
        auto table = std::make_shared<ResourcesPathPreset>();
        // A PrefabRef holds just the short id; this table turns it into a prefab path, for example
        // "colorEnd" into "Test/PopupColorEnd". An id that is absent here cannot be loaded.
        table->All = {{"start", "Test/PopupStart"},
                      {"parental", "Test/PopupParental"},
                      {"parentalEmpty", "Test/PopupParentalEmpty"},
                      {"colorEnd", "Test/PopupColorEnd"},
                      {"yselleEnd", "Test/PopupYselleEnd"}};
        table->Init();
        PresetsData::Instance()->ResourcesPath = table;

        registry = GameObject::Create("Popups");
        registry->AddComponent<LumoraPopupManager>();
        // The three parents sit below the object with the popup manager, so the popups created in
        // them belong to its hierarchy.
        startRoot = GameObject::Create("EventStart", registry);
        parentalRoot = GameObject::Create("Parental", registry);
        endRoot = GameObject::Create("EventEnd", registry);
    }
    // All five references are filled in whatever the test, leaving the choice among them to the
    // preloader. Only the colour event's end popup can be redirected, which lets a test hand in an
    // unknown id.
    PopupRoomPreloader* MakePreloader(const char* endGuid = "colorEnd") {
        auto* p = GameObject::Create("PopupRoomPreloader")->AddComponent<PopupRoomPreloader>();
        p->popupEventStart = PrefabRef("start");
        p->popupParentalControl = PrefabRef("parental");
        p->popupParentalControlEmpty = PrefabRef("parentalEmpty");
        p->popupColorRestorationEventEnd = PrefabRef(endGuid);
        p->popupYselleHouseEventEnd = PrefabRef("yselleEnd");
        p->popupEventStartRoot = startRoot;
        p->popupParentalControlRoot = parentalRoot;
        p->popupEventEndRoot = endRoot;
        return p;
    }
    template <class T>
    static bool Registered() {
        return PopupManager::Instance()->GetRegisteredPopup(typeid(T)) != nullptr;
    }
    GameObject* registry = nullptr;
    GameObject* startRoot = nullptr;
    GameObject* parentalRoot = nullptr;
    GameObject* endRoot = nullptr;
};

TEST_F(PopupRoomPreloaderTest, SharedRoomBeforeTheEventWithParentalControl) {
    // -1 means that the event has not begun, which is the case in which the start popup is wanted.
    PrefsData::Instance()->Tasks(GameEventType::ColorRestoration).CurrentTaskId = -1;
    AppData::Instance()->IsParentalControl = true;
    SceneLoader::Instance()->CurrentSceneType = SceneType::RoomBase;
    PopupRoomPreloader* preloader = MakePreloader();
    int completions = 0;
    DownloadStatus reported = DownloadStatus::None;
    preloader->LoadBase([&](DownloadStatus s, const std::any&) {
        ++completions;
        reported = s;
    });
    EXPECT_EQ(preloader->Status(), DownloadStatus::InProgress);  // the templates come in later frames
    // Unfinished loading reports at most 0.9. The tiny margin lets a value of exactly 0.9 pass the
    // strict comparison.
    EXPECT_LT(preloader->Progress(), 0.9f + 1e-6f);
    Engine::Runtime::StepFrames(5);
    // The counter shows that further frames after the end do not report completion again.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(reported, DownloadStatus::Success);
    EXPECT_FLOAT_EQ(preloader->Progress(), 1.0f);

    // Three of the five are made: the start popup for task -1, the parental one for the flag and
    // the colour end popup for the base room. Their counterparts must stay out of the registry.
    EXPECT_TRUE(Registered<PopupStart>());
    EXPECT_TRUE(Registered<PopupParental>());
    EXPECT_TRUE(Registered<PopupColorEnd>());
    EXPECT_FALSE(Registered<PopupParentalEmpty>());
    EXPECT_FALSE(Registered<PopupYselleEnd>());
    ASSERT_EQ(startRoot->childCount(), 1);
    EXPECT_EQ(startRoot->GetChild(0)->name(), "PopupStart(Clone)");
    // Popups are preloaded switched off, so they are registered and ready without counting as
    // showing.
    EXPECT_FALSE(startRoot->GetChild(0)->activeSelf());
    EXPECT_EQ(endRoot->childCount(), 1);
    EXPECT_FALSE(PopupManager::Instance()->IsShowing());
}

TEST_F(PopupRoomPreloaderTest, YselleHouseAfterTheEventStartedWithoutParentalControl) {
    // A task id of 2 means the event is under way, so no start popup is made and its parent stays
    // empty.
    PrefsData::Instance()->Tasks(GameEventType::ColorRestoration).CurrentTaskId = 2;
    AppData::Instance()->IsParentalControl = false;
    SceneLoader::Instance()->CurrentSceneType = SceneType::RoomYselle;
    PopupRoomPreloader* preloader = MakePreloader();
    // The callback is optional; without one the outcome is read from Status.
    preloader->LoadBase(nullptr);
    Engine::Runtime::StepFrames(5);
    EXPECT_EQ(preloader->Status(), DownloadStatus::Success);
    EXPECT_FALSE(Registered<PopupStart>());
    EXPECT_FALSE(Registered<PopupParental>());
    EXPECT_TRUE(Registered<PopupParentalEmpty>());
    EXPECT_TRUE(Registered<PopupYselleEnd>());
    EXPECT_FALSE(Registered<PopupColorEnd>());
    EXPECT_EQ(startRoot->childCount(), 0);
}

TEST_F(PopupRoomPreloaderTest, MissingEndPopupFailsTheRoomsPopups) {
    PrefsData::Instance()->Tasks(GameEventType::ColorRestoration).CurrentTaskId = -1;
    SceneLoader::Instance()->CurrentSceneType = SceneType::RoomBase;
    // The start popup is wanted here too and has a valid id, yet one popup that cannot be found
    // turns the result of the whole load into Error.
    PopupRoomPreloader* preloader = MakePreloader("no-such-id");
    DownloadStatus reported = DownloadStatus::None;
    preloader->LoadBase([&](DownloadStatus s, const std::any&) { reported = s; });
    Engine::Runtime::StepFrames(5);
    EXPECT_EQ(reported, DownloadStatus::Error);
    // Progress reaches 1 after a failure as well. It says that loading is over, not that it
    // worked, so callers have to look at the status.
    EXPECT_FLOAT_EQ(preloader->Progress(), 1.0f);
    EXPECT_FALSE(Registered<PopupColorEnd>());
    EXPECT_EQ(endRoot->childCount(), 0);
}

}  // namespace
