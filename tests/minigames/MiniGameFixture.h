#pragma once
// Boots the whole game headless and opens a mini-game through the scene
// loader, as a trigger or the phone does.
#include <string>
#include <vector>

#include "core/prefs/TutorialPrefs.h"
#include "engine/Log.h"
#include "world/WorldFixture.h"

namespace MiniGameTest {

using namespace Project::App;

class MiniGameFixture : public WorldTest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        sink_ = Engine::Log::AddSink([this](Engine::LogLevel, const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        Engine::Log::RemoveSink(sink_);
        WorldFixture::TearDown();
    }
    // Boots to the menu and loads the scene; a goal is handed over for quick play first.
    void Open(SceneType scene, std::shared_ptr<TaskGoalState> quickGoal = nullptr) {
        BootToMenu();
        SceneLoader* loader = SceneLoader::Instance();
        loader->OldSceneType = SceneType::RoomBase;
        if (quickGoal) loader->QuickTaskGoal = quickGoal;
        loader->LoadScene(scene);
        WaitForLoader();
    }
    void WaitForLoader() {
        ASSERT_TRUE(StepUntil([] { return !SceneLoader::Instance()->IsLoading(); }, 10)) << "the scene did not come up";
        Step(2);
    }
    void BootToMenu() {
        Engine::Runtime::Shutdown();
        Engine::SettingsStore::Close();
        RegisterGame();
        Start();
        ASSERT_TRUE(StepUntil([] {
            auto* active = Engine::SceneManager::GetActiveScene();
            return active && active->name() == "Start" && SceneLoader::IsAlive() && !SceneLoader::Instance()->IsLoading();
        }, 10)) << "the menu did not come up";
        app = AppData::Instance();
    }
    int LogCount(const std::string& line) const {
        int n = 0;
        for (auto& l : logs) n += l == line;
        return n;
    }
    // Puts the goal in the preset table (start-up fills it, so after the boot)
    // and returns a fresh state of it.
    static std::shared_ptr<TaskGoalState> AddGoal(const std::shared_ptr<TaskGoalPreset>& preset) {
        PresetsData::Instance()->TaskGoalByID[preset->ID()] = preset;
        TaskGoalPresetRef ref;
        ref.ID = preset->ID();
        return std::make_shared<TaskGoalState>(ref);
    }
    static void EndTutorial() {
        Prefs().Tutorial().IsDobbleEnded = true;
        Prefs().Tutorial().Save();
    }

    std::vector<std::string> logs;

private:
    int sink_ = 0;
};

}  // namespace MiniGameTest
