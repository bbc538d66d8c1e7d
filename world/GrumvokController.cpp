/*
 * Plays a timeline, turns its text messages into numbered callbacks, and loads the prefab that
 * carries the controller. GrumvokPreloader::Load fetches the prefab, and LoadComplete instantiates
 * it and keeps the controller as the result. Once Play has started the timeline, OnMessage parses
 * a message and passes its index to OnCutSceneUpdateColors.
 */
#include "world/GrumvokController.h"

#include <cstdlib>

#include "core/PrefsData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/anim/PlayableDirector.h"
#include "world/TaskPrefs.h"

namespace Project::App {

std::optional<int> ParseCutSceneUpdateColors(const std::string& message) {
    static const std::string head = "CutSceneUpdateColors(";
    if (message.size() < head.size() + 2 || message.compare(0, head.size(), head) != 0 || message.back() != ')')
        return std::nullopt;
    std::string number = message.substr(head.size(), message.size() - head.size() - 1);
    // Six digits at most keep the value inside int, so 999999 is the largest index. A sign or
    // space is refused below, and "007" gives 7.
    if (number.empty() || number.size() > 6) return std::nullopt;
    for (char c : number)
        if (c < '0' || c > '9') return std::nullopt;
    return std::atoi(number.c_str());
}

bool PlayTimeline(Engine::PlayableDirector* director, std::function<void()> onStop) {
    if (!director) return false;
    // Added before Play, so a stop raised during Play still reaches onStop.
    director->stopped.Add([onStop](Engine::PlayableDirector*) {
        if (onStop) onStop();
    });
    director->Play();
    return true;
}

float CutSceneTimeOut(const Engine::PlayableDirector* director) {
    // A duration of 12 gives 15.
    return director ? static_cast<float>(director->duration) + 3.0f : 1.0f;
}

void GrumvokController::Play(std::function<void()> onStop) {
    if (!PlayTimeline(playableDirector.get(), std::move(onStop)))
        Engine::Log::Warning("Grumvok: the cut scene has no timeline");
}

bool GrumvokController::OnMessage(const std::string& message) {
    auto index = ParseCutSceneUpdateColors(message);
    if (!index) return false;
    CutSceneUpdateColors(*index);
    return true;
}

// ---- preloader ----------------------------------------------------------------------------------

float GrumvokPreloader::Progress() const {
    if (status == DownloadStatus::Success || status == DownloadStatus::Error) return 1;
    // The last tenth is held back until LoadComplete has instantiated the prefab: half a download
    // reads 0.45.
    return grumvokRef.Progress() * 0.9f;
}

void GrumvokPreloader::Load() {
    // Once the event has started the cut scene is never played again.
    if (PrefsData::IsAlive() && PrefsData::Instance()->Tasks(GameEventType::ColorRestoration).CurrentTaskId != -1) {
        // A skipped cut scene ends as Error, with no result set.
        LoadComplete(DownloadStatus::Error);
        return;
    }
    status = DownloadStatus::InProgress;
    // The load may outlast the preloader; get() then yields null and the callback does nothing.
    Engine::Ref<GrumvokPreloader> self(this);
    grumvokRef.Load([self](DownloadStatus s, std::shared_ptr<Engine::Prefab>) {
        if (auto* p = self.get()) p->LoadComplete(s);
    });
}

void GrumvokPreloader::LoadComplete(DownloadStatus s) {
    if (s == DownloadStatus::Success) {
        Engine::GameObject* made = InstantiateTemplate(grumvokRef.Result(), gameObject());
        auto* grumvok = made ? made->GetComponent<GrumvokController>() : nullptr;
        if (!grumvok) {
            Engine::Log::Warning("GrumvokPreloader: the cut scene template carries no GrumvokController");
            if (made) Engine::GameObject::Destroy(made);
            s = DownloadStatus::Error;
        }
        // Stored before the base class completes, so the result is in place by then.
        result = grumvok;
    }
    PreloaderOf::LoadComplete(s);
}

}  // namespace Project::App
