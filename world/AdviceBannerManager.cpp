/*
 * Decides when an idle player gets the advice popup. A change of colour-restoration task 0 or a
 * closing loader arms it; from then on Update compares two clocks kept in AppData with their
 * limits and asks for the popup once either runs over. The subscriptions live from OnEnable to
 * OnDisable.
 */
#include "world/AdviceBannerManager.h"

#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/SceneLoader.h"
#include "core/popups/PopupManager.h"
#include "engine/Time.h"
#include "world/PopupAdviceBannerView.h"
#include "world/TaskPrefs.h"

namespace Project::App {

void AdviceBannerManager::Awake() { adviceBannerInterval = adviceBannerStartInterval; }
void AdviceBannerManager::Start() { adviceBannerInterval = adviceBannerStartInterval; }

void AdviceBannerManager::OnEnable() {
    Engine::Ref<AdviceBannerManager> self(this);
    taskChangeId_ = TaskPrefs::OnTaskChange.Add([self](GameEventType type, int id, std::shared_ptr<TaskState> state) {
        // The handler holds a Ref, so a call after the component is gone does nothing.
        if (auto* m = self.get()) m->OnTaskChange(type, id, std::move(state));
    });
    if (SceneLoader::IsAlive())
        loaderCloseId_ = SceneLoader::Instance()->OnClose.Add([self] {
            if (auto* m = self.get()) m->OnSceneLoaderClose();
        });
}

void AdviceBannerManager::OnDisable() {
    TaskPrefs::OnTaskChange.Remove(taskChangeId_);
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->OnClose.Remove(loaderCloseId_);
    loaderCloseId_ = 0;
}

void AdviceBannerManager::OnTaskChange(GameEventType eventType, int taskId, std::shared_ptr<TaskState>) {
    if (eventType != GameEventType::ColorRestoration || taskId != 0) return;
    // Restarts the idle clock, so the wait counts from this change and not from an older action.
    AppData::Instance()->TakeAction();
    canShow = true;
}

void AdviceBannerManager::OnSceneLoaderClose() {
    if (!PrefsData::Instance()->Tutorial().IsTutorEnded) return;
    // No advice while the event has no current task (-1).
    if (PrefsData::Instance()->Tasks(GameEventType::ColorRestoration).CurrentTaskId == -1) return;
    if (AppData::Instance()->RoomMode != RoomModeType::Default) return;
    canShow = true;
}

void AdviceBannerManager::Update() {
    if (!canShow) return;
    AppData* app = AppData::Instance();
    if (PopupManager::Instance()->IsShowing()) {
        // Both clocks start again when the popup closes.
        app->TakeAction();
        app->RegTapToInteractObject();
        return;
    }
    const float now = Engine::Time::time();
    if (now - app->LastActionTime > adviceBannerInterval ||
        now - app->LastTapToInteractObjectsTime > tapToInteractInterval) {
        if (auto* popup = PopupManager::Instance()->GetRegisteredPopup<PopupAdviceBannerView>()) popup->Show();
        // The idle wait grows whenever a limit runs out: 30 seconds, then 60, then 90. The other
        // limit stays at 90.
        adviceBannerInterval += adviceBannerIntervalStep;
    }
}

}  // namespace Project::App
