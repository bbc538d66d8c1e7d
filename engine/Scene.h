#pragma once
// Scenes built by registered builder functions, and the scene manager.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Event.h"
#include "engine/GameObject.h"

namespace Engine {

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    int handle() const { return handle_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;

    // Internal to the engine's scene manager.
    std::string name_, path_;
    int buildIndex_ = -1;
    int handle_ = 0;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

class SceneManager {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    // The build list: scenes by name in build-index order.
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static void ClearRegistry();
    static int sceneCountInBuildSettings();
    static std::string GetSceneNameByBuildIndex(int index);
    static int GetBuildIndexByName(const std::string& nameOrPath);
    static bool IsRegistered(const std::string& nameOrPath);

    // Loaded scenes in load order (without the survive-loads scene).
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(const std::string& name);
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    // The scene holding the objects kept across loads.
    static Scene* DontDestroyOnLoadScene();

    // Builds the scene in this call.
    static Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Progresses over a few frames; stops at 0.9 until allowSceneActivation.
    static AsyncOperationPtr LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationPtr LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationPtr UnloadSceneAsync(const std::string& name);
    static AsyncOperationPtr UnloadSceneAsync(Scene* scene);

    // Raised after a scene's objects exist and ran their creation hooks.
    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    static Event<Scene*>& sceneUnloaded();
    static Event<Scene*, Scene*>& activeSceneChanged();

    // How many frames an asynchronous load takes before it reaches 0.9.
    static void SetAsyncLoadFrames(int frames);

    // Internal: the scene new root objects go to.
    static Scene* TargetSceneForNewObjects();
    static void AdoptRoot(std::unique_ptr<GameObject> obj, Scene* scene);
    static std::unique_ptr<GameObject> TakeRoot(GameObject* obj);
    static void Tick();  // advances asynchronous loads, once a frame
    static void Reset();  // destroys every scene (tests)
    // Every scene whose objects can be found, survive-loads scene included.
    static std::vector<Scene*> AllScenes();
};

}  // namespace Engine
