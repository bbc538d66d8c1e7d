#pragma once
// Goal presets and task configurations made in code and put straight into the
// preset tables, for tests of the task state and the task popup.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupManager.h"
#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "world/PopupNeedMoreEnergyView.h"
#include "world/PopupTaskView.h"
#include "world/TaskPrefs.h"

namespace TaskTest {

using namespace Project::App;

// A popup canvas with a registry holding the task popup, and when asked the
// energy popup hidden beside it; returns the registered task popup.
inline PopupTaskView* MakeTaskPopup(bool withEnergyPopup) {
    RegisterTaskPopupTemplates();
    Engine::GameObject* canvas = MenuUi::MakeCanvas("PopupCanvas", 50);
    Engine::GameObject::Build(
        "Popups",
        [withEnergyPopup](Engine::GameObject& root) {
            Engine::EnsureRectTransform(&root)->StretchToParent();
            root.AddComponent<LumoraPopupManager>();
            Engine::Resources::Instantiate(PopupTaskView::TemplatePath, &root);
            if (!withEnergyPopup) return;
            Engine::GameObject* energy = Engine::GameObject::Create("PopupNeedMoreEnergyView", &root);
            energy->AddComponent<PopupNeedMoreEnergyView>();
            energy->SetActive(false);
        },
        canvas);
    Engine::Runtime::StepFrames(1);
    return PopupManager::Instance()->GetRegisteredPopup<PopupTaskView>();
}

class TaskFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScenes({"Init"});
        presets = PresetsData::Instance();
        presets->IsLoaded = true;
        presets->DefaultSettings = std::make_shared<DefaultSettingsPreset>();
        presets->DefaultSettings->MaxEnergy = 5;
        for (auto event : {GameEventType::ColorRestoration, GameEventType::YselleHouse}) {
            auto config = std::make_shared<TaskConfig>();
            config->EventType = event;
            config->GoalReward = 10;
            config->MaxGoalsForTask = {3, 4};
            config->MaxTaskCount = 3;
            presets->TaskConfigByEventType[event] = config;
        }
    }
    void TearDown() override {
        TaskPrefs::OnTaskChange.Clear();
        TaskPrefs::OnTaskComplete.Clear();
        TaskPrefs::OnEventComplete.Clear();
        EngineTest::TearDown();
    }

    TaskConfig& Config(GameEventType event = GameEventType::ColorRestoration) {
        return *presets->TaskConfigByEventType.at(event);
    }

    // A mini-game goal named after its kind ("MemoGoal 2"); match-3 goals take
    // their order id from the number, as the packed ones do.
    std::shared_ptr<TaskGoalMiniGamePreset> Goal(TaskGoalType type, int number,
                                                 GameEventType event = GameEventType::ColorRestoration) {
        auto goal = std::make_shared<TaskGoalMiniGamePreset>();
        goal->Type = type;
        goal->EventType = event;
        goal->LevelId = number - 1;
        if (type == TaskGoalType::Match3) {
            goal->Difficulty = MiniGameDifficulty::None;
            goal->OrderIdForTaskCycle = (number - 1) % 16;
        }
        goal->name = Project::Utils::EnumToString(type) + "Goal " + std::to_string(number);
        goal->path = "Presets/Tasks/Goals/" + goal->name;
        Add(goal);
        return goal;
    }
    // n match-3 goals numbered from 1.
    void Match3Goals(int n, GameEventType event = GameEventType::ColorRestoration) {
        for (int i = 1; i <= n; ++i) Goal(TaskGoalType::Match3, i, event);
    }
    void Add(const std::shared_ptr<TaskGoalPreset>& goal) {
        auto& list = presets->TaskGoals[goal->EventType];
        list.push_back(goal);
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
            if (a->Type != b->Type) return a->Type < b->Type;
            return PresetsData::AssetNameNumberLess(a->name, b->name);
        });
        presets->TaskGoalByID[goal->ID()] = goal;
    }
    void Remove(const std::shared_ptr<TaskGoalPreset>& goal) {
        auto& list = presets->TaskGoals[goal->EventType];
        std::erase(list, goal);
        presets->TaskGoalByID.erase(goal->ID());
    }

    // A new run's copy of the event's tasks, loaded from the store.
    std::unique_ptr<TaskPrefs> Loaded(GameEventType event = GameEventType::ColorRestoration) {
        auto prefs = std::make_unique<TaskPrefs>(event);
        prefs->Load();
        return prefs;
    }

    static std::vector<int> TaskSizes(const TaskPrefs& prefs) {
        std::vector<int> sizes;
        for (auto& task : prefs.Tasks()) sizes.push_back(static_cast<int>(task->Goals.size()));
        return sizes;
    }

    PresetsData* presets = nullptr;
};

}  // namespace TaskTest
