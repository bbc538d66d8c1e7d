#pragma once
// One goal row of the task popup: what to play, how far it got, its reward,
// and a Play button that starts the goal's game.
#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "world/TaskGoalState.h"
#include "world/TriggerStates.h"

namespace Project::App {

class TaskGoalItem : public Engine::Component {
public:
    Engine::Ref<Engine::Text> deskText;
    Engine::Ref<Engine::Text> progressText;
    Engine::Ref<Engine::Text> rewardText;
    Engine::Ref<Engine::GameObject> notificator;  // the mark of a goal not seen yet
    // Triggers "InProgress", "Ready", "Done" and "SwitchToDone".
    Engine::Ref<TriggerStates> animator;
    Engine::Ref<Engine::Button> playButton;
    // Raised after the goal's reward was credited.
    Engine::Event<> OnGetReward;
    std::shared_ptr<TaskGoalState> Goal;

    void Init(std::shared_ptr<TaskGoalState> goal);
    void UpdateStates();
    void GetReward();
    // Quick play of the goal; with no energy the energy popup first.
    void Play();

    // A row with its texts, state objects and Play button, 600 x 92 canvas units.
    static void Build(Engine::GameObject& root);

private:
    void SetTrigger(const char* name) {
        if (auto* a = animator.get()) a->SetTrigger(name);
    }
};

}  // namespace Project::App
