#pragma once
// What the controllers of both world events share: the event's saved tasks,
// playing the opening cut scene behind the room's screen with a time-out, the
// wait for the loading screen before an object comes back, the delayed end
// popup and the popups of the room.
#include <functional>
#include <string>

#include "core/popups/PopupManager.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "world/GameEventType.h"

namespace Engine {
class PlayableDirector;
}  // namespace Engine

namespace Project::App {

class TaskPrefs;

class WorldEventController : public Engine::Component {
public:
    // An object waits at most this long for the loading screen to go before it comes back.
    static constexpr float LoadingWaitTimeOut = 30;

    static TaskPrefs* PrefsOf(GameEventType eventType);
    template <class T>
    static T* Registered() {
        return PopupManager::IsAlive() ? PopupManager::Instance()->GetRegisteredPopup<T>() : nullptr;
    }
    // The shared end popup with the event's reward (nothing without the popup).
    static void ShowEventEnd(GameEventType eventType);
    // Resumes once the loading screen is gone, or after the time-out.
    static Engine::WaitUntil LoadingScreenGone();

protected:
    // Raises the cut-scene start, shows the cut scene and plays it through
    // `play`, which calls its argument when the timeline stops; a cut scene
    // that never stops ends after `timeOut` seconds. Without a cut scene the
    // event goes on at once. Either way OnCutSceneStopped follows, once.
    void PlayCutScene(Engine::GameObject* cutScene, const std::function<void(std::function<void()>)>& play, float timeOut,
                      const std::string& what);
    // The end of the cut scene; false when none was playing.
    bool EndCutScene();
    virtual void OnCutSceneStopped() = 0;

    bool starting_ = false;

private:
    static Engine::Routine CutSceneWatch(Engine::Ref<WorldEventController> self, float seconds, int run, std::string what);
    bool cutScenePlaying_ = false;
    int cutSceneRun_ = 0;
    // The phone's canvas, hidden while the cut scene plays.
    Engine::Ref<Engine::GameObject> hiddenPhone_;
};

}  // namespace Project::App
