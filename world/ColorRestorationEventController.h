#pragma once
// The first world event, in the base room: after the first tutorial a cut
// scene drains the room's objects of their colour; each task left brings one
// object's colours back, and the end popup pays the event reward. Every room
// carries the controller (outside the base room without objects): there it
// only sends the player to the base room to start the event.
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "world/GameEventType.h"
#include "world/WorldEventController.h"

namespace Engine {
class Material;
class MeshRenderer;
}  // namespace Engine

namespace Project::App {

class EffectController;
class GrumvokController;
class GrumvokPreloader;
class HuePreset;
class TaskPrefs;
class TaskState;

class ColorRestorationEventController : public WorldEventController {
public:
    // One object per task index: the renderers that make it up and, once
    // faded, its materials and their faded copies.
    struct itemObjects {
        std::string editorName;
        std::vector<Engine::Ref<Engine::MeshRenderer>> objects;
        std::vector<std::shared_ptr<Engine::Material>> curMaterials;
        std::vector<std::shared_ptr<Engine::Material>> cloneMaterials;
    };

    // The last part of the restore delay in which the colours flow back.
    static constexpr float FadeTime = 1;

    std::shared_ptr<HuePreset> HuePresetAsset;
    float DelayTimeComplete = 2.5f;
    Engine::Ref<EffectController> RestoreColorFx;
    Engine::Ref<App::GrumvokPreloader> GrumvokPreloader;
    std::vector<itemObjects> objects;

    // An object of this event has got its colours back.
    static inline Engine::Event<GameEventType> OnObjectRestored;

    static GameEventType EventType() { return GameEventType::ColorRestoration; }
    static TaskPrefs* Prefs() { return PrefsOf(EventType()); }
    // The loaded cut scene, or null.
    GrumvokController* Grumvok() const;
    std::vector<EffectController*> SetColorFx() const;

    void OnSceneLoaderClose();
    void StartEvent();
    void TryStartEvent() { StartEvent(); }
    void ShowPopupEventEnd() { ShowEventEnd(EventType()); }
    void CutSceneUpdateColors(int index);
    void UpdateColors(bool isStartEvent);
    void SetBlackAndWhiteColor(itemObjects& item, int index);
    void SetDefaultColor(itemObjects& item);
    // The faded copies' "_Hue" between the object's faded look (0) and none (1).
    void SetRestoreAmount(itemObjects& item, int index, float amount);

    // Whether the start was given up in this run (no start popup): rooms
    // then stop sending the player to the base room.
    static bool StartGaveUp() { return startGaveUp_; }
    static void ResetRunState() { startGaveUp_ = false; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    void OnTaskComplete(GameEventType eventType, int taskId, std::shared_ptr<TaskState> task);
    void OnCutSceneStopped() override;
    bool InBaseRoom() const;
    void GiveUpStart(const std::string& why);
    static Engine::Routine Delayed(Engine::Ref<ColorRestorationEventController> self, float seconds, int what);
    static Engine::Routine StartPopupRoutine(Engine::Ref<ColorRestorationEventController> self);
    static Engine::Routine RestoreRoutine(Engine::Ref<ColorRestorationEventController> self, int index, float delay);

    bool subscribed_ = false;
    int taskCompleteId_ = 0, loaderCloseId_ = 0, tutorCompleteId_ = 0;
    static inline bool startGaveUp_ = false;
};

}  // namespace Project::App
