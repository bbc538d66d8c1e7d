/*
 * Runs the game's real start-up and checks what it leaves behind. The order of service creation is
 * read from the log, then frames are stepped until the menu scene becomes active, and lastly the
 * contest request is followed to its failure against a closed local port. A second test checks
 * that stored defaults fill gaps without replacing saved values. SetUp only registers the game, so
 * each test can prepare the environment or the store before it calls Start.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "backend/LumoraWebRequest.h"
#include "core/AppData.h"
#include "app/GameSetup.h"
#include "core/PrefsData.h"
#include "core/SceneLoader.h"
#include "core/SoundController.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "online/ContestStateManager.h"

using namespace Engine;
using namespace Project::App;

namespace {

class StartupTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
        RegisterGame();
    }
};

TEST_F(StartupTest, ServicesAreCreatedInOrderAndTheMenuFollowsAfterHalfASecond) {
    // Must be capturing before Start, since the creation order is known only from the lines logged
    // there.
    LogCapture log;
    // No backend: a loopback port nobody listens on refuses at once.
    ::setenv("LUMORA_BACKEND_URL", "http://127.0.0.1:9", 1);
    Start();
    const std::vector<std::string> order = {
        "AppData", "PresetsData", "PrefsData", "ScreenshotsController", "CacheController", "TextureLoader",
        "LumoraWebRequest", "CheckInternetService", "FacebookController", "SignInWithAppleController",
        "URLSchemesController", "PuzzleMatchManager", "SaveWebUserData", "NotificationManager"};
    int last = -1;
    for (auto& name : order) {
        int at = log.IndexOf("DontDestroyPreloader AddComponent " + name);
        // Each position must lie strictly after the one before. Starting from -1 lets the first
        // service be at position 0.
        ASSERT_GT(at, last) << name;
        last = at;
    }
    // The contest request ran before the first scene and made the client first.
    EXPECT_LT(log.IndexOf("DontDestroyMonoSingleton AddComponent LumoraWebRequest"), log.IndexOf("Active scene: Init"));

    GameObject* root = GameObject::Find("DontDestroyPreloader");
    ASSERT_NE(root, nullptr);
    // The list above proves that each service is there; the equal count proves that there is no
    // other component.
    EXPECT_EQ(root->components().size(), order.size());
    EXPECT_TRUE(PrefsData::Instance()->IsLoaded);
    EXPECT_TRUE(AppData::Instance()->IsUpdateEnabled());
    EXPECT_FALSE(SceneLoader::Instance()->gameObject()->activeSelf()) << "the loading screen waits hidden";
    EXPECT_TRUE(SoundController::Instance()->enabled());
    // The fallback of -1 tells a missing key apart from the default of 5.
    EXPECT_EQ(SettingsStore::GetInt("num_lives", -1), 5);

    float shownAt = -1;
    // Bounded by two seconds of game time. If the menu never comes, shownAt stays at -1 and the
    // check below fails instead of the test hanging.
    while (Time::time() < 2.0f && shownAt < 0) {
        Runtime::Step();
        if (SceneManager::GetActiveScene()->buildIndex() == MenuSceneIndex) shownAt = Time::time();
    }
    EXPECT_NEAR(shownAt, 0.5f, 0.1f);
    // The first scene must be gone, not left loaded beneath the menu.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(GameObject::Find("DontDestroyPreloader"), root) << "services survive the menu load";
    // The refusal arrives from the network thread in real time.
    for (int i = 0; i < 500 && ContestStateManager::CurrentState == ContestStateType::None; ++i) {
        // At most 500 waits of 10 ms, about 5 seconds. The step after each lets the main thread
        // take in the answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Runtime::Step();
    }
    ::unsetenv("LUMORA_BACKEND_URL");
    EXPECT_EQ(ContestStateManager::CurrentState, ContestStateType::Error) << "no backend: the request fails once";
}

TEST_F(StartupTest, KitDefaultsAreWrittenOnlyWhenMissing) {
    // Stored before Start, so start-up finds a value and must leave it at 2. The sound key was not
    // set and gets its default.
    SettingsStore::SetInt("num_lives", 2);
    Start();
    EXPECT_EQ(SettingsStore::GetInt("num_lives"), 2);
    EXPECT_EQ(SettingsStore::GetInt("sound_enabled"), 1);
}

}  // namespace
