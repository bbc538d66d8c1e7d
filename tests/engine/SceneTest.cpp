/*
 * Tests loading and unloading of scenes, single or additive, at once or over several frames. Each
 * of the four registered scenes creates one root object named after it and carrying a Marker, so
 * finding or counting these shows which scenes are loaded. Asynchronous operations move on as the
 * tests step the runtime.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

using namespace Engine;

namespace {

class Marker : public Component {};

class SceneTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* n : {"First", "Menu", "Room", "Extra"}) {
            std::string name = n;
            // The order of registration gives the build index: First 0, Menu 1, Room 2, Extra 3.
            // The name is captured by value because the callback runs after this loop variable is
            // gone. Registration comes before Start, which loads index 0.
            SceneManager::RegisterScene(name, [name](Scene&) { GameObject::Create(name + "Root")->AddComponent<Marker>(); });
        }
        Start();
    }
};

TEST_F(SceneTest, FirstSceneIsBuildIndexZero) {
    ASSERT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
    EXPECT_EQ(SceneManager::GetBuildIndexByName("Scenes/Room.scene"), 2) << "folders and extension are ignored";
    EXPECT_EQ(SceneManager::LoadScene("Nope"), nullptr);
}

TEST_F(SceneTest, AsyncLoadHeldAtNinetyPercentUntilActivationIsAllowed) {
    std::vector<std::string> loaded;
    SceneManager::sceneLoaded().Add([&](Scene* s, LoadSceneMode) { loaded.push_back(s->name()); });
    auto op = SceneManager::LoadSceneAsync("Menu", LoadSceneMode::Single);
    op->allowSceneActivation = false;
    // Below any real progress, so the first comparison passes even at 0.
    float last = -1;
    for (int i = 0; i < 20; ++i) {
        Runtime::Step();
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
    EXPECT_TRUE(loaded.empty());

    op->allowSceneActivation = true;
    Runtime::Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(loaded, std::vector<std::string>{"Menu"});
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(GameObject::Find("FirstRoot"), nullptr);
}

TEST_F(SceneTest, AdditiveLoadsKeepOrderAndSurvivorsOutliveSingleLoads) {
    auto* keeper = GameObject::Create("Keeper");
    GameObject::DontDestroyOnLoad(keeper);
    // A Ref turns false once its object is destroyed, so it can be tested after the single load,
    // where a raw pointer would dangle.
    Ref<GameObject> firstRoot(GameObject::Find("FirstRoot"));
    SceneManager::LoadScene("Room", LoadSceneMode::Additive);
    SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
    // First, Room and Extra. The scene that holds Keeper is not counted, which is also why the
    // count is 1 after the single load below.
    ASSERT_EQ(SceneManager::sceneCount(), 3);
    EXPECT_EQ(SceneManager::GetSceneAt(1)->name(), "Room");
    EXPECT_EQ(SceneManager::GetSceneAt(2)->name(), "Extra");
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First") << "additive loads keep the active scene";
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 3u);

    auto unload = SceneManager::UnloadSceneAsync("Room");
    ASSERT_TRUE(unload);
    Runtime::Step();
    EXPECT_TRUE(unload->isDone);
    EXPECT_EQ(SceneManager::sceneCount(), 2);

    SceneManager::LoadScene("Menu", LoadSceneMode::Single);
    Runtime::Step();
    EXPECT_FALSE(firstRoot);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_EQ(keeper->scene(), SceneManager::DontDestroyOnLoadScene());
}

TEST_F(SceneTest, LoadsQueueBehindAHeldOne) {
    auto held = SceneManager::LoadSceneAsync("Room", LoadSceneMode::Additive);
    held->allowSceneActivation = false;
    auto next = SceneManager::LoadSceneAsync("Extra", LoadSceneMode::Additive);
    Runtime::StepFrames(10);
    EXPECT_FALSE(next->isDone);
    held->allowSceneActivation = true;
    Runtime::StepFrames(10);
    EXPECT_TRUE(held->isDone);
    EXPECT_TRUE(next->isDone);
    // First is at 0 and Room at 1, so Extra at 2 shows that the queued load was activated after
    // the held one.
    EXPECT_EQ(SceneManager::GetSceneAt(2)->name(), "Extra");
}

}  // namespace
