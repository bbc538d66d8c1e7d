#pragma once
// The second world event, in Yselle's house: the house unlocks once the
// colour-restoration event reaches a set task (the keys popup counts the way
// there); on the first visit the house's look-and-find starts by itself;
// once it has been played a cut scene takes the house's things away, and each
// task left brings one back with sparkles. Every room carries the controller:
// the base room's holds the house's door, the house's the hidden things.
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "world/GameEventType.h"
#include "world/WorldEventController.h"

namespace Project::App {

class EffectController;
class Event2Controller;
class MoveToLocationTrigger;
class TaskPrefs;
class TaskState;

class YselleHouseEventController : public WorldEventController {
public:
    // How long the house waits before its look-and-find starts by itself.
    static constexpr float LookAndFindDelay = 30;

    float DelayTimeComplete = 2.5f;
    Engine::Ref<EffectController> RestoreColorFx;
    std::vector<Engine::Ref<EffectController>> effects;
    Engine::Ref<Event2Controller> cutSceneController;
    std::vector<Engine::Ref<Engine::GameObject>> objects;
    Engine::Ref<MoveToLocationTrigger> yselleHouseTrigger;

    // An object of this event has appeared.
    static inline Engine::Event<GameEventType> OnObjectRestored;

    static GameEventType EventType() { return GameEventType::YselleHouse; }
    static TaskPrefs* Prefs() { return PrefsOf(EventType()); }

    void OnSceneLoaderClose();
    void StartEvent();
    void TryStartEvent() { StartEvent(); }
    void PlayLookAndFind();
    void ShowPopupEventEnd() { ShowEventEnd(EventType()); }
    bool CanUnlockYselleHouse();
    bool TryUnlockYselleHouse(bool canShowPopup);
    void UpdateObjects(bool isStartEvent);
    void CutSceneUpdateColors(int index);
    void HidaObject(Engine::GameObject* object, int index);
    void PlayEffectInTransform(Engine::GameObject* object);
    EffectController* GetEffect(int index);

    // Whether sending the player to the house was given up in this run (no
    // start popup): rooms then let her stay.
    static bool RedirectGaveUp() { return redirectGaveUp_; }
    static void ResetRunState() { redirectGaveUp_ = false; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    bool InHouse() const;
    void OnTaskComplete(GameEventType eventType, int taskId, std::shared_ptr<TaskState> task);
    void OnColorRestored(GameEventType eventType);
    void OnCutSceneStopped() override;
    void GiveUpRedirect(const std::string& why);
    static Engine::Routine Delayed(Engine::Ref<YselleHouseEventController> self, float seconds, int what);
    static Engine::Routine StartPopupRoutine(Engine::Ref<YselleHouseEventController> self);
    static Engine::Routine RevealRoutine(Engine::Ref<YselleHouseEventController> self, int index, float delay);

    bool subscribed_ = false;
    int taskChangeId_ = 0, taskCompleteId_ = 0, loaderCloseId_ = 0, colorRestoredId_ = 0;
    static inline bool redirectGaveUp_ = false;
};

}  // namespace Project::App
