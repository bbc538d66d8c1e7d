/*
 * Puts an event's opening cut scene between a start and an end notice with the phone hidden
 * meanwhile, and looks up saved tasks for the end popup. PlayCutScene leads to the derived
 * OnCutSceneStopped by one of three ways: no cut scene, the timeline's callback or the time-out.
 * Calling EndCutScene is left to the derived class, and it must happen when the scene stops, since
 * that is what disarms the remaining ways.
 */
#include "world/WorldEventController.h"

#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/SceneLoader.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "world/EventPopups.h"
#include "world/TaskPrefs.h"
#include "world/WispcallController.h"

namespace Project::App {

TaskPrefs* WorldEventController::PrefsOf(GameEventType eventType) {
    return PrefsData::IsAlive() ? &PrefsData::Instance()->Tasks(eventType) : nullptr;
}

void WorldEventController::ShowEventEnd(GameEventType eventType) {
    auto* popup = Registered<PopupEventEndView>();
    TaskPrefs* prefs = PrefsOf(eventType);
    if (!popup || !prefs) return;
    TaskConfig* config = prefs->Config();
    // An event without a config still gets its popup, with a reward of 0.
    popup->Show(prefs, config ? config->Reward : 0);
}

Engine::WaitUntil WorldEventController::LoadingScreenGone() {
    // The deadline is fixed when this is called and copied into the condition, which therefore
    // depends on no controller staying alive.
    double deadline = Engine::Time::timeAsDouble() + LoadingWaitTimeOut;
    return Engine::WaitUntil([deadline] {
        bool shown = SceneLoader::IsAlive() && SceneLoader::Instance()->gameObject()->activeSelf();
        if (!shown) return true;
        if (Engine::Time::timeAsDouble() < deadline) return false;
        Engine::Log::Warning("An object waited too long for the loading screen and comes back anyway");
        return true;
    });
}

void WorldEventController::PlayCutScene(Engine::GameObject* cutScene, const std::function<void(std::function<void()>)>& play,
                                        float timeOut, const std::string& what) {
    AppData::Instance()->OnCutSceneStart.Invoke();
    // The room's screen hides itself; the phone sits on a canvas of its own.
    if (WispcallController* phone = WispcallController::Instance)
        if (Engine::GameObject* canvas = phone->gameObject()->parent(); canvas && canvas->activeSelf()) {
            // Only a canvas hidden here is remembered, so one that was already hidden is not
            // brought up at the end.
            canvas->SetActive(false);
            hiddenPhone_ = canvas;
        }
    cutScenePlaying_ = true;
    // Marks this playing. If it is run 1, EndCutScene moves the counter to 2 and the next scene
    // takes 3, so a late callback or time-out still holding 1 is ignored.
    int run = ++cutSceneRun_;
    if (!cutScene) {
        // A cut scene that is missing is skipped rather than blocking the event.
        Engine::Log::Warning(what + ": no cut scene; the event starts without it");
        OnCutSceneStopped();
        return;
    }
    cutScene->SetActive(true);
    Engine::Ref<WorldEventController> self(this);
    play([self, run] {
        if (auto* c = self.get(); c && c->cutScenePlaying_ && c->cutSceneRun_ == run) c->OnCutSceneStopped();
    });
    StartCoroutine(CutSceneWatch(this, timeOut, run, what));
}

Engine::Routine WorldEventController::CutSceneWatch(Engine::Ref<WorldEventController> self, float seconds, int run,
                                                      std::string what) {
    co_await Engine::WaitForSeconds(seconds);
    if (!self || !self->cutScenePlaying_ || self->cutSceneRun_ != run) co_return;
    Engine::Log::Warning(what + ": the cut scene did not stop in time; the event goes on without it");
    self->OnCutSceneStopped();
}

bool WorldEventController::EndCutScene() {
    if (!cutScenePlaying_) return false;
    // The flag and counter change before the end notice goes out, so a listener that calls back in
    // here gets false instead of a second ending.
    cutScenePlaying_ = false;
    ++cutSceneRun_;
    if (Engine::GameObject* canvas = hiddenPhone_.get()) canvas->SetActive(true);
    hiddenPhone_ = nullptr;
    if (AppData::IsAlive()) AppData::Instance()->OnCutSceneEnd.Invoke();
    return true;
}

}  // namespace Project::App
