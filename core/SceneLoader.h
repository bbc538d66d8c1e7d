#pragma once
// Scene navigation behind the loading screen: through the transit scene "Temp",
// then the target scenes (the first replaces what is open, the others are
// added, the last is held until the others are in), then every preloader of the
// new scenes, then a delay, then OnClose. Made from "Prefabs/SceneLoaderCanvas".
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "core/ActionAfterLoadSceneType.h"
#include "core/Downloadable.h"
#include "core/IDisposable.h"
#include "core/SceneType.h"
#include "core/Singletons.h"
#include "engine/Event.h"
#include "engine/Resources.h"
#include "engine/tween/Easing.h"

namespace Engine {
class Image;
class Text;
class Button;
}  // namespace Engine

namespace Project::App {

class ScenesConfig;
class TaskGoalState;
enum class TaskGoalType;

class SceneLoader : public Core::DontDestroyMonoSingleton<SceneLoader> {
public:
    // Set in the template.
    Engine::Ref<Engine::GameObject> LoadingProgressRoot;
    Engine::Ref<Engine::Image> LoadingProgressBar;
    Engine::Ref<Engine::Text> LoadingProgressText;
    Engine::AnimationCurve Curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::Ref<Engine::Button> Start;

    Engine::Event<> OnClose;
    SceneType CurrentSceneType = SceneType::None;
    SceneType OldSceneType = SceneType::None;
    SceneType OldRoomSceneType = SceneType::None;
    ActionAfterLoadSceneType ActionAfterLoadScene = ActionAfterLoadSceneType::None;
    std::shared_ptr<TaskGoalState> QuickTaskGoal;
    static inline bool IsShowStartBanner = false;

    const ScenesConfig* GetScenesConfig() const;

    void LoadScene(SceneType type, float delayAfterLoad = 0, ActionAfterLoadSceneType action = ActionAfterLoadSceneType::None);
    void LoadScene(const std::string& sceneName, float delayAfterLoad = 0);
    void LoadRoom();
    void LoadOldScene();
    void LoadOldRoomScene();
    void TaskGoalQuickPlay(std::shared_ptr<TaskGoalState> goal);
    void LoadMiniGame(TaskGoalType type);
    // Behind the loading screen until the item reports it is done.
    void Load(std::shared_ptr<IDownloadable> item, std::function<void()> callback);
    // A packed resource loaded in the background behind the loading screen.
    template <class T>
    void LoadPrefab(const std::string& path, std::function<void(std::shared_ptr<T>)> callback, float delayAfterLoad = 0) {
        LoadResource(path, std::type_index(typeid(T)),
                     [callback](std::shared_ptr<Engine::Asset> a) {
                         if (callback) callback(std::dynamic_pointer_cast<T>(a));
                     },
                     delayAfterLoad);
    }

    // Asset references loaded since the last scene change; a second
    // registration of the same reference adds nothing.
    void RegisterCache(std::shared_ptr<IDisposable> disposable);
    void ClearCache();
    size_t CacheCount() const { return disposables.size(); }

    void Close();
    void UpdateProgressBar(float value);
    // What the bar shows now (also without a bar in the template).
    float ProgressValue() const { return progressValue_; }
    const std::string& ProgressText() const { return progressText_; }
    bool IsLoading() const { return !running_.IsDone(); }

    // The scene names of a load, transit scene first (tests and the log read it).
    const std::vector<std::string>& LastSceneList() const { return lastScenes_; }

protected:
    void OnCreate() override;
    void OnReleaseResource() override;

private:
    void Open();
    void Run(Engine::Routine routine);
    void LoadResource(const std::string& path, std::type_index type, std::function<void(std::shared_ptr<Engine::Asset>)> cb,
                      float delay);
    static Engine::Routine LoadScenes(Engine::Ref<SceneLoader> self, std::vector<std::string> scenes, float delay, int run);
    static Engine::Routine LoadItem(Engine::Ref<SceneLoader> self, std::shared_ptr<IDownloadable> item,
                                    std::function<void()> callback, int run);
    static Engine::Routine LoadResourceRoutine(Engine::Ref<SceneLoader> self, std::string path, std::type_index type,
                                               std::function<void(std::shared_ptr<Engine::Asset>)> cb, float delay,
                                               int run);
    static Engine::Routine WaitForPreloader(Engine::Ref<SceneLoader> self, Engine::Ref<Engine::Component> component,
                                            std::string sceneName, std::string rootName);
    void Finished(int run);

    std::set<std::shared_ptr<IDisposable>> disposables;
    Engine::Coroutine running_;
    int runCounter_ = 0;
    float progressValue_ = 0;
    std::string progressText_;
    std::vector<std::string> lastScenes_;
};

}  // namespace Project::App
