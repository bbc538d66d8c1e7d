/*
 * Queues the popup templates this room needs, loads them together and turns the loaded ones into
 * hidden, registered popups. Load chooses the templates from the saved task, the parental-control
 * flag and the current scene. When the list finishes, LoadComplete makes the popups and only then
 * reports to the base class.
 */
#include "core/PopupRoomPreloader.h"

#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/SceneLoader.h"
#include "core/popups/PopupManager.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace Project::App {

float PopupRoomPreloader::Progress() const {
    if (status == DownloadStatus::Success || status == DownloadStatus::Error) return 1;
    // Loading fills the first nine tenths: a half-loaded list shows 0.45, and a full one stays at
    // 0.9 until LoadComplete sets the final status.
    return downloadableList.Progress() * 0.9f;
}

void PopupRoomPreloader::Load() {
    if (PrefsData::Instance()->Tasks(GameEventType::ColorRestoration).CurrentTaskId == -1)
        downloadableList.Add(popupEventStart);
    downloadableList.Add(AppData::Instance()->IsParentalControl ? popupParentalControl : popupParentalControlEmpty);
    eventEnd_ = SceneLoader::Instance()->CurrentSceneType == SceneType::RoomYselle ? &popupYselleHouseEventEnd
                                                                                    : &popupColorRestorationEventEnd;
    downloadableList.Add(*eventEnd_, true);
    status = DownloadStatus::InProgress;
    // The callback holds a Ref and checks it, because this component may be gone by the time the
    // list finishes.
    Engine::Ref<PopupRoomPreloader> self(this);
    downloadableList.Load([self](DownloadStatus s, const std::vector<std::any>&) {
        if (auto* p = self.get()) p->LoadComplete(s);
    });
}

namespace {

void MakePopup(PrefabRef& ref, const Engine::Ref<Engine::GameObject>& root) {
    // Lets LoadComplete pass both parental-control templates without knowing which one was queued.
    if (ref.Status() != DownloadStatus::Success) return;
    std::shared_ptr<Engine::Prefab> prefab = ref.Result();
    if (!prefab) return;
    Engine::GameObject* instance = Engine::Resources::Instantiate(prefab->path, root.get());
    if (!instance) return;
    if (auto* popup = instance->GetComponent<PopupView>())
        PopupManager::Instance()->RegisterPopup(popup);
    else
        Engine::Log::Warning("PopupRoomPreloader: " + prefab->path + " carries no popup");
    instance->SetActive(false);
}

}  // namespace

void PopupRoomPreloader::LoadComplete(DownloadStatus s) {
    MakePopup(popupEventStart, popupEventStartRoot);
    MakePopup(popupParentalControl, popupParentalControlRoot);
    MakePopup(popupParentalControlEmpty, popupParentalControlRoot);
    if (eventEnd_) MakePopup(*eventEnd_, popupEventEndRoot);
    // Comes last because it sets the status and runs the waiting callback, which may expect the
    // popups to be registered.
    Preloader::LoadComplete(s);
}

}  // namespace Project::App
