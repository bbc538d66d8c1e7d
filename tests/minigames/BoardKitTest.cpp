// The board kit's pools, its sound player and the shared shuffle.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/SettingsStore.h"
#include "minigames/board/ObjectPool.h"
#include "minigames/board/SoundManager.h"

namespace {

using namespace Project::App;

// Points the engine at the real resources, because the sound test loads the packed board sounds
// through them.
class BoardKitTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
        StartWithScenes({"Board"});
    }
    // Builds a pool of "Tile" objects with initialSize of them ready after Initialize. With
    // autoKill above 0 each tile also carries a timer that returns it; 0 leaves the timer out. The
    // prefab itself is inactive, so it is neither shown nor timed, and GetObject has to switch its
    // copies on.
    ObjectPool* MakePool(int initialSize, float autoKill = 0) {
        Engine::GameObject* go = Engine::GameObject::Create("Pool");
        Engine::GameObject* prefab = Engine::GameObject::Build(
            "Tile",
            [autoKill](Engine::GameObject& root) {
                if (autoKill > 0) root.AddComponent<AutoKillPooled>()->time = autoKill;
                root.SetActive(false);
            },
            go);
        auto* pool = go->AddComponent<ObjectPool>();
        pool->prefab = prefab;
        pool->initialSize = initialSize;
        pool->Initialize();
        return pool;
    }
};

TEST_F(BoardKitTest, PoolHandsOutTheLastReturnedAndKeepsEachOnce) {
    ObjectPool* pool = MakePool(0);
    Engine::GameObject* a = pool->GetObject();
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->name(), "Tile(Clone)");
    EXPECT_EQ(a->GetComponent<PooledObject>()->pool.get(), pool);
    pool->ReturnObject(a);
    // The second return must change nothing. Stored twice, the same object could be handed out to
    // two users at once.
    pool->ReturnObject(a);
    EXPECT_EQ(pool->instances.size(), 1u) << "returned twice, kept once";
    EXPECT_EQ(pool->GetObject(), a);

    ObjectPool* warm = MakePool(3);
    EXPECT_EQ(warm->instances.size(), 3u);
    Engine::GameObject* shown = warm->GetObject();
    // Of three ready objects one is out, so two are stored. Reset hides the third and puts it
    // back, which makes three again and not six or five.
    warm->Reset();
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_EQ(warm->instances.size(), 3u) << "only the shown one went back; the ready ones stay once";
}

TEST_F(BoardKitTest, EffectsReturnThemselvesAfterTheirTime) {
    ObjectPool* pool = MakePool(0, 0.5f);
    Engine::GameObject* fx = pool->GetObject();
    // At 60 frames a second the 0.5 s are 30 frames: after 20 the effect is still visible, after
    // 35 in all it has gone back.
    Engine::Runtime::StepFrames(20);
    EXPECT_TRUE(fx->activeSelf());
    Engine::Runtime::StepFrames(15);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_EQ(pool->GetObject(), fx);
    EXPECT_FLOAT_EQ(fx->GetComponent<AutoKillPooled>()->accTime, 0) << "shown again, counting from zero";
}

TEST_F(BoardKitTest, SoundsPlayOnlyWhenEnabledAndReturnAfterOneLength) {
    SoundManager* manager = SoundManager::Create();
    auto clips = SoundManager::LoadBoardSounds();
    ASSERT_EQ(clips.size(), SoundManager::BoardSoundNames().size()) << "every board sound is packed";
    manager->AddSounds(clips);
    ObjectPool* pool = manager->soundPool.get();
    const size_t ready = pool->instances.size();

    manager->PlaySound("CandyMatch");
    EXPECT_EQ(pool->instances.size(), ready) << "sound_enabled absent: off";
    SoundManager::SetSoundEnabled(true);
    manager->PlaySound("NoSuchSound");
    EXPECT_EQ(pool->instances.size(), ready);
    manager->PlaySound("CandyMatch", true);
    ASSERT_EQ(pool->instances.size(), ready - 1);
    const float length = manager->nameToSound.at("CandyMatch")->length();
    // The object is due back 0.1 s after the sound's length. This stops at about 0.05 s past it,
    // when it must still be out; the next 10 frames, about 0.17 s, carry it over the limit.
    Engine::Runtime::StepFrames(static_cast<int>((length + 0.05f) * 60));
    EXPECT_EQ(pool->instances.size(), ready - 1);
    Engine::Runtime::StepFrames(10);
    EXPECT_EQ(pool->instances.size(), ready) << "a looping sound too goes back 0.1 s after one length";

    manager->PlaySound("Error");
    // Stopping a sound returns its object at once, without waiting for its length.
    manager->StopSound("Error");
    EXPECT_EQ(pool->instances.size(), ready);
    SoundManager::ToggleSound();
    EXPECT_EQ(Engine::SettingsStore::GetInt(SoundManager::SoundKey), 0);
}

TEST_F(BoardKitTest, ShuffleKeepsShortListsAndEveryElement) {
    std::vector<int> empty, one = {4};
    ListShuffle::Shuffle(empty);
    ListShuffle::Shuffle(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{4});
    std::vector<int> many = {1, 2, 3, 4, 5, 6, 7, 8};
    ListShuffle::Shuffle(many);
    // The order after a shuffle is random, so the list is sorted to check that nothing was lost or
    // doubled.
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
