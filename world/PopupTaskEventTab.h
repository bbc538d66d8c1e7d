#pragma once
// One event's page of the task popup: the current task's picture, its goal
// rows, the price and the Apply button. Completed goals are credited one by
// one shortly after the page opens.
#include <memory>
#include <vector>

#include "core/AssetRef.h"
#include "core/widgets/ToggleButton.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"
#include "world/GameEventType.h"
#include "world/TaskGoalItem.h"
#include "world/TaskPrefs.h"

namespace Project::App {

class PopupTaskEventTab : public Engine::Component {
public:
    static constexpr float CreditDelay = 0.5f;     // before the first goal is credited
    static constexpr float CreditInterval = 0.25f;  // between two goals

    Engine::Ref<ToggleButton> toggle;
    GameEventType eventType = GameEventType::None;
    Engine::Ref<Engine::Image> preview;
    Engine::Ref<Engine::Text> RequiredText;
    Engine::Ref<Engine::Text> PriceText;
    Engine::Ref<Engine::GameObject> ApplyInProgressRoot;
    Engine::Ref<Engine::GameObject> ApplyReadyRoot;
    Engine::Ref<Engine::GameObject> GoalsRoot;
    Engine::Ref<TaskGoalItem> goalItemTemplate;
    std::vector<Engine::Ref<TaskGoalItem>> items;
    Engine::Ref<Engine::GameObject> currencyHardRoot;
    Engine::Ref<Engine::Text> currencyHardText;  // the counter inside currencyHardRoot
    Engine::Event<> OnApply;

    TaskPrefs* Prefs() const;
    std::shared_ptr<TaskState> CurrentTask() const;
    TaskConfig* Config() const;
    int CurrencyHard() const;
    // A task to show: current and not applied yet.
    bool IsValid() const;
    // Complete, and the credited goals cover the price.
    bool IsReady() const;

    // Pays the task when it is ready; the popup closes on OnApply.
    void Apply();
    void SetActive(bool value);
    void Show();
    void Hide();
    void UpdateCurrency();
    // (Re)starts the crediting of completed goals.
    void GetRewards();

protected:
    void OnDisable() override;

private:
    static Engine::Routine Credit(Engine::Ref<PopupTaskEventTab> self, float delay);
    Engine::Coroutine crediting;
    SpriteRef shownPreview;
};

}  // namespace Project::App
