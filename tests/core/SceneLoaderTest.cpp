/*
 * Drives the game's SceneLoader through room, mini-game, single-item and resource loads, checking
 * which scenes open and in what order, how the bar fills and when the loading screen closes. SetUp
 * starts the game with its packed resources, waits for the menu and then begins counting closes.
 * Tests start a load and step frames; the loader's object going inactive marks its end. Some tests
 * install their own network loader, which is global and is therefore taken out again in TearDown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/AppData.h"
#include "app/GameSetup.h"
#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "core/presets/ScenesConfig.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/services/NetworkLevelLoader.h"
#include "world/TaskGoalPreset.h"
#include "world/TaskGoalState.h"

using namespace Engine;
using namespace Project::App;

namespace {

// Counts the scenes that go through the networking service.
class CountingLevelLoader : public NetworkLevelLoader {
public:
    std::vector<std::string> names;
    // Notes the name and still loads the scene locally, so the loader receives an operation that
    // really finishes.
    AsyncOperationPtr LoadLevelAsync(const std::string& name, LoadSceneMode mode) override {
        names.push_back(name);
        return SceneManager::LoadSceneAsync(name, mode);
    }
};

// A preloader whose progress the test moves by hand.
class ManualPreloader : public Component, public IDownloadable {
public:
    float progress = 0;
    int loads = 0;
    float Progress() const override { return progress; }
    // Never reports completion, so only the movement of progress can keep the loader waiting.
    DownloadStatus Status() const override { return DownloadStatus::InProgress; }
    std::any ResultBase() const override { return {}; }
    // The callback is dropped on purpose; loads just tells the test that the loader has begun
    // waiting.
    void LoadBase(BaseCallback) override { ++loads; }
};

class SceneLoaderTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
        RegisterGame();
        Start();
        Runtime::StepSeconds(0.7f);  // the menu is up
        loader = SceneLoader::Instance();
        // Subscribed only after the menu is up, so a close during start-up is not counted.
        loader->OnClose.Add([this] { ++closes; });
    }
    void TearDown() override {
        NetworkLevelLoader::Set(nullptr);
        EngineTest::TearDown();
    }
    // The limit is in game time, not real time. Running out of it ends the loop without failing,
    // so callers check the outcome themselves.
    void RunUntilClosed(float maxSeconds = 30) {
        float end = Time::time() + maxSeconds;
        while (loader->gameObject()->activeSelf() && Time::time() < end) Runtime::Step();
    }
    std::vector<std::string> OpenScenes() {
        std::vector<std::string> out;
        for (int i = 0; i < SceneManager::sceneCount(); ++i) out.push_back(SceneManager::GetSceneAt(i)->name());
        return out;
    }
    SceneLoader* loader = nullptr;
    int closes = 0;
};

TEST_F(SceneLoaderTest, RoomLoadGoesThroughTheTransitSceneAndAddsTheSharedRoom) {
    ASSERT_FALSE(loader->gameObject()->activeSelf());
    std::string quilla;
    ASSERT_TRUE(loader->GetScenesConfig()->TryGetSceneName(SceneType::RoomQuilla, quilla));
    auto net = std::make_shared<CountingLevelLoader>();
    NetworkLevelLoader::Set(net);
    loader->QuickTaskGoal = std::make_shared<TaskGoalState>();
    LogCapture log;
    loader->LoadScene(SceneType::RoomQuilla, 0, ActionAfterLoadSceneType::None);
    EXPECT_TRUE(loader->gameObject()->activeSelf());
    // Temp is loaded first as the passage between scenes and is gone again at the end, which
    // leaves the house and the shared room open.
    EXPECT_EQ(loader->LastSceneList(), (std::vector<std::string>{"Temp", quilla, "Room"}));
    EXPECT_FALSE(loader->QuickTaskGoal) << "default room mode clears the quick-play goal";
    RunUntilClosed();
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{quilla, "Room"}));
    EXPECT_EQ(loader->CurrentSceneType, SceneType::RoomQuilla);
    EXPECT_EQ(loader->OldSceneType, SceneType::None) << "the menu came straight from start-up, not through the loader";
    EXPECT_EQ(net->names, std::vector<std::string>{"Room"}) << "only the shared room goes through the network";
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(loader->ProgressText(), " \u2022 100%");
    EXPECT_TRUE(SceneLoader::IsShowStartBanner);
    EXPECT_LT(log.IndexOf("Active scene: Temp"), log.IndexOf("Active scene: " + quilla));
}

TEST_F(SceneLoaderTest, MultiplayerRoomLoadUsesTheNetworkForEverySceneAndKeepsTheGoal) {
    auto net = std::make_shared<CountingLevelLoader>();
    NetworkLevelLoader::Set(net);
    // Set before LoadScene, which uses the mode to choose the network and to decide whether the
    // goal is kept. The three names counted below are Temp, the house and Room.
    AppData::Instance()->RoomMode = RoomModeType::Multiplayer;
    auto goal = std::make_shared<TaskGoalState>();
    loader->QuickTaskGoal = goal;
    loader->LoadScene(SceneType::RoomQuilla, 0, ActionAfterLoadSceneType::None);
    RunUntilClosed();
    EXPECT_EQ(net->names.size(), 3u);
    EXPECT_EQ(loader->QuickTaskGoal, goal);
}

TEST_F(SceneLoaderTest, BarAdvancesByThirds) {
    loader->LoadScene(SceneType::RoomQuilla, 0, ActionAfterLoadSceneType::None);
    // With the identity curve each scene's share ends exactly on a third, and
    // takes a third of a second to fill (its first step is taken at once).
    std::vector<std::pair<float, float>> seen;  // (game time, bar)
    float t0 = Time::time();
    while (loader->gameObject()->activeSelf() && Time::time() < t0 + 10) {
        Runtime::Step();
        seen.emplace_back(Time::time() - t0, loader->ProgressValue());
    }
    // Gives the time at which the bar first stood at the value, or -1 if it never did. A bar that
    // jumps over a third therefore fails the checks below.
    auto firstAt = [&](float value) {
        for (auto& [t, v] : seen)
            if (std::fabs(v - value) < 1e-5f) return t;
        return -1.0f;
    };
    float third = firstAt(1.0f / 3.0f), twoThirds = firstAt(2.0f / 3.0f), full = firstAt(1.0f);
    // One frame less than a third of a second, because the first step of a share is taken at once;
    // the last term absorbs rounding.
    const float share = 1.0f / 3.0f - kFrame - 1e-4f;
    EXPECT_GE(third, share);
    EXPECT_GE(twoThirds - third, share);
    EXPECT_GE(full - twoThirds, share);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i].second, seen[i - 1].second - 1e-6f);
}

TEST_F(SceneLoaderTest, PreloaderIsWaitedForWhileItMovesAndAbandonedTenSecondsAfterItStops) {
    SceneManager::RegisterScene("WithPreloader", [](Scene&) {
        GameObject::Create("Loader")->AddComponent<ManualPreloader>();
    });
    LogCapture log;
    loader->LoadScene("WithPreloader", 0);
    ManualPreloader* pre = nullptr;
    while (!pre && Time::time() < 20) {
        Runtime::Step();
        pre = FindObjectOfType<ManualPreloader>();
    }
    ASSERT_NE(pre, nullptr);
    while (pre->loads == 0) Runtime::Step();
    // Moving slowly for 15 s keeps it alive.
    float until = Time::time() + 15;
    while (Time::time() < until) {
        // Each tiny move has to restart the ten-second wait. A limit counted from the start of the
        // load would have run out during these 15 seconds.
        pre->progress += 0.0005f;
        Runtime::Step();
    }
    EXPECT_TRUE(loader->gameObject()->activeSelf());
    EXPECT_FALSE(log.Contains("is not implemented"));
    float stopped = Time::time();
    RunUntilClosed(20);
    EXPECT_FALSE(loader->gameObject()->activeSelf());
    // Measured from the last move, with 0.2 s of slack for the frames around it.
    EXPECT_NEAR(Time::time() - stopped, 10.0f, 0.2f);
    EXPECT_TRUE(log.Contains("[WithPreloader] Loader: parameter \"progress\" is not implemented"));
    EXPECT_EQ(closes, 1);
}

TEST_F(SceneLoaderTest, ASecondLoadCancelsTheFirstWithOneClose) {
    loader->LoadScene(SceneType::Computer, 0, ActionAfterLoadSceneType::OpenNews);
    Runtime::StepFrames(5);
    loader->LoadScene(SceneType::RoomQuilla, 0, ActionAfterLoadSceneType::None);
    RunUntilClosed();
    // Steps on after the close, so that a leftover of the cancelled load would have time to close
    // a second time or change the scene.
    Runtime::StepSeconds(2);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(loader->CurrentSceneType, SceneType::RoomQuilla);
    EXPECT_EQ(loader->ActionAfterLoadScene, ActionAfterLoadSceneType::None);
}

TEST_F(SceneLoaderTest, ProgressTextTruncates) {
    // Rounding would turn 0.456 into 46% and show 100% already at 0.999; truncating gives 45% and
    // 99%, so 100% appears only when the bar is full.
    const std::pair<float, const char*> cases[] = {{0.999f, " \u2022 99%"}, {1.0f, " \u2022 100%"}, {0.456f, " \u2022 45%"},
                                                   {0.0f, " \u2022 0%"}};
    for (auto& [value, text] : cases) {
        loader->UpdateProgressBar(value);
        EXPECT_EQ(loader->ProgressText(), text) << value;
    }
}

// None has no scene to load and no room has been visited yet, so neither call may bring up the
// loading screen.
TEST_F(SceneLoaderTest, UnknownTypeAndEmptyHistoryDoNothing) {
    loader->LoadScene(SceneType::None, 0, ActionAfterLoadSceneType::None);
    EXPECT_FALSE(loader->gameObject()->activeSelf());
    loader->LoadOldRoomScene();
    EXPECT_FALSE(loader->gameObject()->activeSelf());
}

}  // namespace

namespace {

TEST_F(SceneLoaderTest, EverySceneTheLoaderCanOpenIsInTheBuild) {
    const ScenesConfig* config = loader->GetScenesConfig();
    ASSERT_NE(config, nullptr);
    // Walks the enum itself, so a new scene type without a row in the config or a registered scene
    // fails here. None is skipped because it stands for no scene.
    for (auto& [type, name] : Project::Utils::EnumNamesOf<SceneType>().Entries()) {
        std::string scene;
        if (type == SceneType::None) continue;
        ASSERT_TRUE(config->TryGetSceneName(type, scene)) << name;
        EXPECT_TRUE(SceneManager::IsRegistered(scene)) << scene;
    }
    for (const char* fixed : {"Temp", "Room", "RoomBase", "MinigameGomoku", "MinigameMemo", "MinigameDifferences",
                              "MinigameDobble", "MinigamePuzzle", "VirtualViewport_v_0_0_1", "BeautySaloon_v_0_0_1",
                              "MinigameMatch3", "MinigameMatch3d"})
        EXPECT_TRUE(SceneManager::IsRegistered(fixed)) << fixed;
}

TEST_F(SceneLoaderTest, LookAndFindQuickPlayOfLevelOneOpensHazellesHouseWithTheLookAndFindScene) {
    std::shared_ptr<TaskGoalPreset> levelOne;
    // Searches by content rather than by a fixed id. If several goals match, the last one visited
    // is used.
    for (auto& [id, preset] : PresetsData::Instance()->TaskGoalByID) {
        auto* mini = dynamic_cast<TaskGoalMiniGamePreset*>(preset.get());
        if (preset->Type == TaskGoalType::LookAndFind && mini && mini->LevelId == 1) levelOne = preset;
    }
    ASSERT_TRUE(levelOne) << "the packed goals include a look-and-find goal of level 1";
    auto goal = std::make_shared<TaskGoalState>();
    goal->presetRef.ID = levelOne->ID();
    loader->TaskGoalQuickPlay(goal);
    EXPECT_EQ(AppData::Instance()->RoomMode, RoomModeType::LookAndFind);
    std::string hazelle, lookAndFind;
    loader->GetScenesConfig()->TryGetSceneName(SceneType::RoomHazelle, hazelle);
    loader->GetScenesConfig()->TryGetSceneName(SceneType::LookAndFind, lookAndFind);
    // The look-and-find scene takes the place that the shared Room has in an ordinary room load.
    EXPECT_EQ(loader->LastSceneList(), (std::vector<std::string>{"Temp", hazelle, lookAndFind}));
    EXPECT_EQ(loader->QuickTaskGoal, goal) << "look-and-find mode keeps the goal";
    RunUntilClosed();
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{hazelle, lookAndFind}));
}

// Both entry points are tried: a goal state whose reference was never set, and no goal at all. The
// room mode must still be Default afterwards, so a refused start leaves no trace there.
TEST_F(SceneLoaderTest, QuickPlayWithoutAGoalPresetIsLoggedAndDoesNothing) {
    LogCapture log;
    loader->TaskGoalQuickPlay(std::make_shared<TaskGoalState>());
    EXPECT_FALSE(loader->gameObject()->activeSelf());
    loader->QuickTaskGoal.reset();
    loader->LoadMiniGame(TaskGoalType::LookAndFind);
    EXPECT_FALSE(loader->gameObject()->activeSelf());
    EXPECT_EQ(AppData::Instance()->RoomMode, RoomModeType::Default);
    EXPECT_GE(log.Lines().size(), 2u);
}

}  // namespace

namespace {

// A downloadable whose progress climbs by itself, a tenth per frame.
class Climbing : public Downloadable {
public:
    float progress = 0;
    float Progress() const override { return progress; }
    std::any ResultBase() const override { return {}; }

protected:
    // There is nothing to fetch: the load counts as finished once the test has raised progress to
    // 1.
    void Load() override {}
};

TEST_F(SceneLoaderTest, SingleItemAndResourceLoadsCloseOnceDone) {
    auto item = std::make_shared<Climbing>();
    int called = 0;
    loader->Load(item, [&] { ++called; });
    for (int i = 0; i < 5; ++i) {
        // Reaches 1 on the fourth pass; min keeps the fifth from going beyond it.
        item->progress = std::min(1.0f, item->progress + 0.25f);
        Runtime::Step();
    }
    RunUntilClosed();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(closes, 1);

    std::shared_ptr<TextAsset> got;
    // Kept apart from got, so that a callback that brings null can be told from one that never
    // came.
    bool answered = false;
    loader->LoadPrefab<TextAsset>("game_configuration", [&](std::shared_ptr<TextAsset> a) {
        got = a;
        answered = true;
    });
    RunUntilClosed();
    EXPECT_TRUE(answered);
    ASSERT_TRUE(got);
    EXPECT_NE(got->text.find("maxLives"), std::string::npos);
    // The count runs on from the first load, so 2 means one close for each.
    EXPECT_EQ(closes, 2);
}

}  // namespace
