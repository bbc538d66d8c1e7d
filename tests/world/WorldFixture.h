#pragma once
// Boots the whole game headless into the shared room, on a clock the test
// sets and with every web request failing at once.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "core/AppData.h"
#include "app/GameSetup.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "core/popups/PopupManager.h"
#include "engine/Find.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "support/ScriptedTransport.h"
#include "world/RoomController.h"
#include "world/SceneCameraMove.h"

namespace WorldTest {

class WorldFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Daily rewards reckon in local days; the tests pick the zone.
        const char* tz = std::getenv("TZ");
        savedTz_ = tz ? tz : "";
        hadTz_ = tz != nullptr;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        Engine::Screen::Reset();
        now = std::chrono::system_clock::from_time_t(1'800'000'000);  // 2027-01-15 08:00 UTC
        Engine::Time::SetUtcSource([this] { return now; });
        Engine::Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
        transport = TestSupport::ScriptedTransport::Install([](const Engine::WebRequestData&) {
            TestSupport::ScriptedTransport::Answer a;
            a.result = Engine::WebResult::ConnectionError;
            a.code = 0;
            return a;
        });
    }
    void TearDown() override {
        EngineTest::TearDown();
        TestSupport::ScriptedTransport::Uninstall();
        transport.reset();
        Engine::Time::SetUtcSource(nullptr);
        if (hadTz_) ::setenv("TZ", savedTz_.c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

    // Starts the game (again, on the same data folder), waits for the menu,
    // and goes to the shared room through the loading screen as a player would.
    void Boot() {
        Engine::Runtime::Shutdown();
        Engine::SettingsStore::Close();
        // A new run: what the room keeps for a run starts afresh.
        Project::App::RoomController::isShowTasksAfterStart = false;
        Project::App::SceneCameraMove::ResetRunState();
        Project::App::RegisterGame();
        Start();
        ASSERT_TRUE(StepUntil([] {
            auto* scene = Engine::SceneManager::GetActiveScene();
            return scene && scene->name() == "Start" && Project::App::SceneLoader::IsAlive() &&
                   !Project::App::SceneLoader::Instance()->IsLoading();
        }, 10)) << "the menu did not come up";
        Project::App::SceneLoader::Instance()->LoadScene(Project::App::SceneType::RoomBase);
        ASSERT_TRUE(StepUntil([] {
            return Engine::FindObjectOfType<Project::App::RoomController>() && !Project::App::SceneLoader::Instance()->IsLoading();
        }, 10)) << "the room did not come up";
        Step(2);
        app = Project::App::AppData::Instance();
    }
    void Step(int n = 1) { Engine::Runtime::StepFrames(n); }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    bool StepUntil(const std::function<bool()>& condition, float seconds = 5) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) + 1; ++i) {
            if (condition()) return true;
            Engine::Runtime::Step();
        }
        return condition();
    }
    void Advance(std::chrono::seconds s) { now += s; }

    template <class T>
    static T* Popup() {
        return Project::App::PopupManager::Instance()->GetRegisteredPopup<T>();
    }
    static bool Shown(Engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static Project::App::PrefsData& Prefs() { return *Project::App::PrefsData::Instance(); }
    void BackKey() { Project::App::PopupManager::Instance()->CloseCurrentPopup(); }

    Engine::Time::UtcTime now;
    Project::App::AppData* app = nullptr;
    std::shared_ptr<TestSupport::ScriptedTransport> transport;

private:
    std::string savedTz_;
    bool hadTz_ = false;
};

}  // namespace WorldTest
