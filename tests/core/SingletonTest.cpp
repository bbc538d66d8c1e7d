/*
 * Exercises two kinds of lazily created singleton. The persistent kind gets its own root object in
 * the scene that is never unloaded. The plain kind lives under a shared "None" object and is
 * dropped after a scene change unless its class carries a marker type. Both must reuse an instance
 * that exists, and creating a new one is refused once the game is quitting.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/Singletons.h"
#include "engine/Log.h"

using namespace Engine;
using namespace Project::Core;

namespace {

class Service : public DontDestroyMonoSingleton<Service> {
public:
    int created = 0;

protected:
    void OnCreate() override { ++created; }
};

class Lazy : public MonoSingleton<Lazy> {};

// Differs from Lazy only by the alias, which is what lets it outlive a scene change.
class Marked : public MonoSingleton<Marked> {
public:
    using AppSingletonMarker = AppSingletonAttribute;
};

class SingletonTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScenes({"One", "Two"});
    }
};

TEST_F(SingletonTest, PersistentServiceIsCreatedLazilyAndLogged) {
    EXPECT_FALSE(Service::IsAlive());
    EXPECT_FALSE(Service::IsAlive()) << "asking never creates";
    EXPECT_EQ(GameObject::Find("Service"), nullptr);
    // Opened before the first Instance call, because the line it looks for is written during
    // creation.
    LogCapture log;
    Service* s = Service::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->created, 1);
    EXPECT_TRUE(log.Contains("DontDestroyMonoSingleton AddComponent Service _instance = Service (GameObject)"));
    EXPECT_EQ(s->gameObject()->parent(), nullptr);
    EXPECT_EQ(s->gameObject()->scene(), SceneManager::DontDestroyOnLoadScene());
    EXPECT_EQ(Service::Instance(), s);

    // A second component of the class (start-up adding its own) does not take over.
    auto* holder = GameObject::Create("Holder");
    // This second Service is alive at the same time, yet Instance must go on returning the first.
    holder->AddComponent<Service>();
    EXPECT_EQ(Service::Instance(), s);

    SceneManager::LoadScene("Two");
    Runtime::StepFrames(2);
    EXPECT_EQ(Service::Instance(), s) << "survives scene loads";
    GameObject::Destroy(s->gameObject());
    Runtime::Step();
    EXPECT_FALSE(Service::IsAlive());
}

TEST_F(SingletonTest, ServiceFoundInASceneIsUsed) {
    auto* placed = GameObject::Create("Placed")->AddComponent<Service>();
    // A component already in the scene is adopted. The next check shows that no object named
    // "Service" was made beside it.
    EXPECT_EQ(Service::Instance(), placed);
    EXPECT_EQ(GameObject::Find("Service"), nullptr);
}

TEST_F(SingletonTest, UnmarkedLazySingletonGoesOneFrameAfterASceneChange) {
    Lazy* lazy = Lazy::Instance();
    // A Ref turns empty when its object is destroyed, so it can be tested after the scene change,
    // when the raw pointer must no longer be followed.
    Ref<Lazy> oldLazy(lazy);
    Marked* marked = Marked::Instance();
    ASSERT_NE(lazy, nullptr);
    GameObject* none = GameObject::Find("None");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(lazy->gameObject()->parent(), none);
    EXPECT_EQ(marked->gameObject()->parent(), none);
    // Several frames without a scene change, to show that the clean-up is tied to the change and
    // not to time.
    Runtime::StepFrames(3);
    EXPECT_TRUE(Lazy::IsAlive()) << "nothing happens while the scene stays";

    auto op = SceneManager::LoadSceneAsync("Two");
    while (!op->isDone) Runtime::Step();
    // The frame that activated the new scene ran the check; its end freed the object.
    EXPECT_FALSE(Lazy::IsAlive());
    EXPECT_TRUE(Marked::IsAlive());
    Runtime::StepFrames(3);
    EXPECT_EQ(Marked::Instance(), marked);
    EXPECT_FALSE(oldLazy);
    EXPECT_NE(Lazy::Instance(), nullptr) << "a new one is made on demand";
}

TEST_F(SingletonTest, NothingIsCreatedWhileQuitting) {
    // Lazy has not been asked for before this, so Instance would have to create it, and it returns
    // null instead.
    Runtime::Quit();
    EXPECT_EQ(Lazy::Instance(), nullptr);
    EXPECT_FALSE(Lazy::IsAlive());
}

TEST_F(SingletonTest, LiveInstanceStaysReachableWhileQuitting) {
    Lazy* lazy = Lazy::Instance();
    Runtime::Quit();
    EXPECT_TRUE(Lazy::IsQuit());
    // Quitting blocks creation only: shut-down code can still reach an instance made earlier.
    EXPECT_EQ(Lazy::Instance(), lazy);
}

}  // namespace
