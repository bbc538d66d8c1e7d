/*
 * Runs each load as a coroutine behind the loading screen: scene changes, single downloadable
 * items and packed resources. A load opens the screen, stops the one still running, and starts a
 * new routine with the next run number. The routine drives the progress bar frame by frame, closes
 * the screen and hands its number back. Scene changes also move the current scene type into the
 * old ones, which the way back uses, and empty the cache of registered references.
 */
#include "core/SceneLoader.h"

#include <cmath>
#include <limits>

#include "core/AppData.h"
#include "core/PresetsData.h"
#include "core/presets/ScenesConfig.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/services/NetworkLevelLoader.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "world/TaskGoalState.h"
#include "world/TaskGoalPreset.h"

namespace Project::App {

using Engine::Mathf::Clamp01;

void SceneLoader::OnCreate() {
    auto* active = Engine::SceneManager::GetActiveScene();
    const ScenesConfig* config = GetScenesConfig();
    CurrentSceneType = (active && config) ? config->GetSceneType(active->name()) : SceneType::None;
    UpdateProgressBar(0);
}

void SceneLoader::OnReleaseResource() { ClearCache(); }

const ScenesConfig* SceneLoader::GetScenesConfig() const {
    if (!PresetsData::IsAlive()) return nullptr;
    return PresetsData::Instance()->ScenesConfig.get();
}

void SceneLoader::Open() {
    gameObject()->SetActive(true);
    if (!running_.IsDone()) StopCoroutine(running_);
    running_ = Engine::Coroutine();
}

void SceneLoader::Run(Engine::Routine routine) { running_ = StartCoroutine(std::move(routine)); }

// A listener of OnClose or a finishing callback may start another load before the old routine gets
// here. If run 1 then ends while runCounter_ is 2, its number no longer matches and the handle of
// run 2 stays, so IsLoading still reports the new load.
void SceneLoader::Finished(int run) {
    if (run == runCounter_) running_ = Engine::Coroutine();
}

void SceneLoader::LoadScene(SceneType type, float delayAfterLoad, ActionAfterLoadSceneType action) {
    const ScenesConfig* config = GetScenesConfig();
    std::string name;
    // An unknown type leaves before Open, so no loading screen appears and a running load goes on.
    if (!config || !config->TryGetSceneName(type, name)) return;
    Open();
    std::vector<std::string> scenes{name};
    if (ScenesConfig::IsRoomType(type)) {
        auto* app = AppData::Instance();
        if (app->RoomMode == RoomModeType::Default) QuickTaskGoal.reset();
        std::string lookAndFind;
        if (app->RoomMode == RoomModeType::LookAndFind) {
            if (config->TryGetSceneName(SceneType::LookAndFind, lookAndFind)) {
                scenes.push_back(lookAndFind);
            } else {
                Engine::Log::Exception(std::runtime_error("Look And Find scene not found"), this);
                scenes.push_back("Room");
            }
        } else {
            scenes.push_back("Room");
        }
    }
    Run(LoadScenes(this, scenes, delayAfterLoad, ++runCounter_));
    ActionAfterLoadScene = action;
}

void SceneLoader::LoadScene(const std::string& sceneName, float delayAfterLoad) {
    Open();
    Run(LoadScenes(this, {sceneName}, delayAfterLoad, ++runCounter_));
}

void SceneLoader::LoadRoom() {
    QuickTaskGoal.reset();
    Open();
    Run(LoadScenes(this, {"RoomBase", "Room"}, 0.5f, ++runCounter_));
}

void SceneLoader::LoadOldScene() {
    if (OldSceneType != SceneType::None) LoadScene(OldSceneType, 0, ActionAfterLoadSceneType::None);
}

// The last room survives visits to other scenes: after a room and two non-room scenes,
// OldSceneType is the first of those two and OldRoomSceneType is still the room.
void SceneLoader::LoadOldRoomScene() {
    if (OldRoomSceneType != SceneType::None) LoadScene(OldRoomSceneType, 0, ActionAfterLoadSceneType::None);
}

void SceneLoader::TaskGoalQuickPlay(std::shared_ptr<TaskGoalState> goal) {
    // Stored before the mini-game starts, because the LookAndFind case reads its level from here.
    QuickTaskGoal = goal;
    auto preset = goal ? goal->GetPreset() : nullptr;
    if (!preset) {
        Engine::Log::Error("TaskGoalQuickPlay: the goal has no preset");
        return;
    }
    LoadMiniGame(preset->Type);
}

void SceneLoader::LoadMiniGame(TaskGoalType type) {
    switch (type) {
        case TaskGoalType::Gomoku: LoadScene("MinigameGomoku", 0); break;
        case TaskGoalType::Memo: LoadScene("MinigameMemo", 0); break;
        case TaskGoalType::FindDifferences: LoadScene("MinigameDifferences", 0); break;
        case TaskGoalType::Dobble: LoadScene("MinigameDobble", 0); break;
        case TaskGoalType::Puzzle: LoadScene("MinigamePuzzle", 0); break;
        case TaskGoalType::Painting: LoadScene("VirtualViewport_v_0_0_1", 0); break;
        case TaskGoalType::Salon: LoadScene("BeautySaloon_v_0_0_1", 1); break;
        case TaskGoalType::Match3: LoadScene("MinigameMatch3", 0); break;
        case TaskGoalType::Match3D: LoadScene("MinigameMatch3d", 0); break;
        case TaskGoalType::LookAndFind: {
            auto preset = QuickTaskGoal ? QuickTaskGoal->GetPreset() : nullptr;
            if (!preset) {
                // Reached only through quick play; without its goal there is no level to pick.
                Engine::Log::Error("LoadMiniGame(LookAndFind): no quick-play goal to read the level from");
                return;
            }
            // The mode has to be set before LoadScene, which picks the second scene by it and
            // drops QuickTaskGoal in the default mode.
            AppData::Instance()->RoomMode = RoomModeType::LookAndFind;
            auto* miniGame = dynamic_cast<const TaskGoalMiniGamePreset*>(preset.get());
            bool hazelle = miniGame && miniGame->LevelId == 1;
            LoadScene(hazelle ? SceneType::RoomHazelle : SceneType::RoomBase, 0, ActionAfterLoadSceneType::None);
            break;
        }
        default: break;
    }
}

void SceneLoader::Load(std::shared_ptr<IDownloadable> item, std::function<void()> callback) {
    Open();
    Run(LoadItem(this, std::move(item), std::move(callback), ++runCounter_));
}

void SceneLoader::LoadResource(const std::string& path, std::type_index type,
                               std::function<void(std::shared_ptr<Engine::Asset>)> cb, float delay) {
    Open();
    Run(LoadResourceRoutine(this, path, type, std::move(cb), delay, ++runCounter_));
}

void SceneLoader::RegisterCache(std::shared_ptr<IDisposable> disposable) {
    if (disposable) disposables.insert(std::move(disposable));
}

void SceneLoader::ClearCache() {
    // The set is moved out first, so a Dispose that registers or clears entries does not change
    // the set being walked.
    auto all = std::move(disposables);
    disposables.clear();
    for (auto& d : all) d->Dispose();
}

void SceneLoader::Close() {
    gameObject()->SetActive(false);
    if (auto* start = Start.get()) start->gameObject()->SetActive(false);
    if (auto* root = LoadingProgressRoot.get()) root->SetActive(true);
    // Runs last, when the screen is hidden and its parts are reset, so a listener can open the
    // next load without having it closed again.
    OnClose.Invoke();
}

void SceneLoader::UpdateProgressBar(float value) {
    progressValue_ = value;
    // The cast cuts the fraction off, so 0.999 shows 99% and 100% appears once the value is full.
    progressText_ = " \u2022 " + std::to_string(static_cast<int>(value * 100)) + "%";
    if (auto* bar = LoadingProgressBar.get()) bar->fillAmount = value;
    if (auto* text = LoadingProgressText.get()) text->text = progressText_;
}

Engine::Routine SceneLoader::LoadScenes(Engine::Ref<SceneLoader> self, std::vector<std::string> scenes, float delay,
                                        int run) {
    using Engine::SceneManager;
    const ScenesConfig* config = self->GetScenesConfig();
    self->OldSceneType = self->CurrentSceneType;
    if (ScenesConfig::IsRoomType(self->OldSceneType)) self->OldRoomSceneType = self->OldSceneType;
    self->UpdateProgressBar(0);
    // Temp goes in front, so index 0 is the transit scene, index 1 the main scene and the rest are
    // additions. Callers pass at least one scene, so Temp is never the last entry.
    scenes.insert(scenes.begin(), "Temp");
    self->lastScenes_ = scenes;
    const int n = static_cast<int>(scenes.size());

    for (int i = 0; i < n; ++i) {
        const std::string& name = scenes[i];
        auto mode = i <= 1 ? Engine::LoadSceneMode::Single : Engine::LoadSceneMode::Additive;
        bool networked = AppData::Instance()->RoomMode == RoomModeType::Multiplayer || name == "Room";
        Engine::AsyncOperationPtr op = networked ? Engine::NetworkLevelLoader::Current().LoadLevelAsync(name, mode)
                                                 : SceneManager::LoadSceneAsync(name, mode);
        bool last = i == n - 1;
        if (op) op->allowSceneActivation = !last;

        float old = static_cast<float>(i) / n;
        float step = static_cast<float>(i + 1) / n;
        // A scene held back from activation stops at progress 0.9, so the last one is measured
        // against that.
        float max = last ? 0.9f : 1.0f;
        float k = 0, p = 0;
        // A missing scene was reported by the scene manager; its share counts as done.
        while (op && p < step - 1e-6f) {
            // Time limits the bar as well as loading does: each of the n scenes takes at least
            // about 1/n second to fill its 1/n of the bar. With n = 3 and the last scene at
            // progress 0.45, p is 2/3 + 0.5/3, about 0.83, once k has reached 1.
            k += Engine::Time::deltaTime() * n;
            p = old + Clamp01(k) * (op->progress / max) * (1.0f / n);
            self->UpdateProgressBar(Clamp01(self->Curve.Evaluate(p)));
            co_await Engine::WaitForNextFrame{};
        }

        if (i == 0) {
            // Only the transit scene is open: release what the old scenes used.
            self->ClearCache();
            co_await Engine::WaitForEndOfFrame{};
            // Comes after ClearCache, since assets the cache still refers to would count as used.
            Engine::Resources::UnloadUnusedAssets();
            continue;
        }
        if (last) {
            if (op) op->allowSceneActivation = true;
            // scenes[1] is the main scene, so a room's type comes from its base and not from the
            // scene added last. It is set before the wait for activation to end.
            self->CurrentSceneType = config ? config->GetSceneType(scenes[1]) : SceneType::None;
            while (op && !op->isDone) co_await Engine::WaitForNextFrame{};
        }

        // Every preloader of the scene just loaded, one after another.
        Engine::Scene* loaded = SceneManager::GetSceneAt(i - 1);
        // The main scene has replaced Temp by now, so entry i of the list is looked up as open
        // scene i - 1.
        if (!loaded) continue;
        std::string sceneName = loaded->name();
        for (Engine::GameObject* root : loaded->GetRootGameObjects()) {
            // Waiting lets frames pass in which a component can be destroyed; a Ref then reads
            // null and is skipped, where a raw pointer would dangle.
            std::vector<Engine::Ref<Engine::Component>> preloaders;
            for (auto* c : root->GetComponentsInChildren<Engine::Component>())
                if (dynamic_cast<IDownloadable*>(c)) preloaders.emplace_back(c);
            std::string rootName = root->name();
            for (auto& ref : preloaders) {
                if (!ref) continue;
                co_await WaitForPreloader(self, ref, sceneName, rootName);
            }
        }
    }

    co_await Engine::WaitForSeconds(delay);
    IsShowStartBanner = true;
    self->Close();
    self->Finished(run);
}

Engine::Routine SceneLoader::WaitForPreloader(Engine::Ref<SceneLoader>, Engine::Ref<Engine::Component> component,
                                              std::string sceneName, std::string rootName) {
    // The component stays the same object while the handle reads non-null.
    auto* item = dynamic_cast<IDownloadable*>(component.get());
    item->LoadBase(nullptr);
    // t is the last moment the progress moved. A slow item may take as long as it likes while it
    // keeps moving; 10 seconds without a change log an error, and the load goes on with the next
    // preloader.
    double t = Engine::Time::timeAsDouble();
    while (item->Progress() < 1.0f) {
        float before = item->Progress();
        co_await Engine::WaitForNextFrame{};
        if (!component) co_return;
        float now = item->Progress();
        if (!Engine::Mathf::Approximately(before, now)) t = Engine::Time::timeAsDouble();
        if (Engine::Time::timeAsDouble() - t > 10.0) {
            Engine::Log::Exception(
                std::runtime_error("[" + sceneName + "] " + rootName + ": parameter \"progress\" is not implemented"));
            co_return;
        }
    }
}

Engine::Routine SceneLoader::LoadItem(Engine::Ref<SceneLoader> self, std::shared_ptr<IDownloadable> item,
                                      std::function<void()> callback, int run) {
    if (item) item->LoadBase(nullptr);
    float k = 0;
    while (true) {
        // k reaches 1 after half a second, so even a finished or null item keeps the screen up
        // that long; an item at 0.5 holds the bar at 0.5.
        k += 2 * Engine::Time::deltaTime();
        float p = Clamp01(k) * (item ? item->Progress() : 1.0f);
        self->UpdateProgressBar(p);
        co_await Engine::WaitForNextFrame{};
        if (p >= 1) break;
    }
    self->Close();
    if (callback) callback();
    self->Finished(run);
}

Engine::Routine SceneLoader::LoadResourceRoutine(Engine::Ref<SceneLoader> self, std::string path, std::type_index type,
                                                 std::function<void(std::shared_ptr<Engine::Asset>)> cb, float delay,
                                                 int run) {
    self->UpdateProgressBar(0);
    auto request = Engine::Resources::LoadAsync(path, type);
    float k = 0;
    while (true) {
        // k is scaled by the request's progress, so it can reach 1 only when the request is
        // complete.
        k = Clamp01(k + 2 * Engine::Time::deltaTime()) * request->progress;
        self->UpdateProgressBar(k);
        co_await Engine::WaitForNextFrame{};
        if (k >= 1) break;
    }
    // The callback runs before the delay and under the loading screen, unlike in LoadItem, where
    // the screen is closed first.
    if (cb) cb(request->asset);
    co_await Engine::WaitForSeconds(delay);
    self->Close();
    self->Finished(run);
}

}  // namespace Project::App
