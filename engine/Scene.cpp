/*
 * Keeps a build list of named scene builders and turns its entries into loaded scenes that own
 * their root objects. Direct loads run in the calling code, while asynchronous ones wait in a
 * queue that a per-frame tick advances; both end in the same load routine. Roots move between
 * owners as unique pointers: a scene's root list, or a holding list for objects that have no
 * scene. Nearly everything works on one shared state object, and load, unload and active-scene
 * events are raised synchronously, so listeners run in the middle of these calls.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <deque>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace Engine {
namespace {

struct Registered {
    std::string name;
    SceneManager::SceneBuilder builder;
};

struct PendingLoad {
    AsyncOperationPtr op;
    int buildIndex;
    LoadSceneMode mode;
    int frames = 0;
};

struct PendingUnload {
    AsyncOperationPtr op;
};

struct SceneState {
    std::vector<Registered> registry;
    std::vector<std::unique_ptr<Scene>> loaded;  // in load order
    std::unique_ptr<Scene> dontDestroy;
    Scene* active = nullptr;
    // Non-null only while a builder runs; new root objects then go to this scene instead of the
    // active one.
    Scene* building = nullptr;
    int nextHandle = 1;
    int asyncFrames = 3;
    std::deque<PendingLoad> loads;
    std::vector<PendingUnload> unloads;
    Event<Scene*, LoadSceneMode> loadedEvent;
    Event<Scene*> unloadedEvent;
    Event<Scene*, Scene*> activeChanged;
};

// Built on first use, so scenes can be registered from static initialisers in other source files.
SceneState& S() {
    static SceneState s;
    return s;
}

// Turns "Scenes/Main.scene" into "Main". A name that is only ".scene" stays as it is, because the
// length must exceed 6.
std::string BareName(const std::string& nameOrPath) {
    std::string n = nameOrPath;
    if (auto slash = n.find_last_of('/'); slash != std::string::npos) n = n.substr(slash + 1);
    if (n.size() > 6 && n.substr(n.size() - 6) == ".scene") n = n.substr(0, n.size() - 6);
    return n;
}

// Created on first demand and kept outside the loaded list, which is why a Single load doesn't
// discard it and sceneCount doesn't count it. Its handle of -1 can't clash with loaded scenes,
// whose handles count up from 1.
Scene* EnsureDontDestroy() {
    auto& s = S();
    if (!s.dontDestroy) {
        s.dontDestroy = std::make_unique<Scene>();
        s.dontDestroy->name_ = "DontDestroyOnLoad";
        s.dontDestroy->handle_ = -1;
        s.dontDestroy->loaded_ = true;
    }
    return s.dontDestroy.get();
}

// Old scene objects are destroyed at the end of the frame, like any Destroy.
void DiscardScene(std::unique_ptr<Scene> scene) {
    auto roots = std::move(scene->roots_);
    scene->loaded_ = false;
    for (auto& r : roots) {
        GameObject* raw = r.get();
        Runtime::RequestDestroy(raw);
        SceneManager::AdoptRoot(std::move(r), nullptr);  // the runtime keeps it until the flush
    }
    // Listeners get a scene that is already empty and marked unloaded. It is freed when this
    // function returns, so they must not keep the pointer.
    S().unloadedEvent.Invoke(scene.get());
}

void SetActiveInternal(Scene* sc) {
    auto& s = S();
    if (s.active == sc) return;
    Scene* old = s.active;
    s.active = sc;
    s.activeChanged.Invoke(old, sc);
}

Scene* DoLoad(int buildIndex, LoadSceneMode mode) {
    auto& s = S();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(s.registry.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return nullptr;
    }
    // The list is moved out and the active scene cleared before anything is discarded, so
    // sceneUnloaded listeners see no old scenes. As a result, activeSceneChanged later reports
    // null as the previous scene, not a pointer to a freed one.
    if (mode == LoadSceneMode::Single) {
        auto old = std::move(s.loaded);
        s.loaded.clear();
        s.active = nullptr;
        for (auto& sc : old) DiscardScene(std::move(sc));
    }
    auto scene = std::make_unique<Scene>();
    scene->name_ = s.registry[buildIndex].name;
    scene->path_ = "Scenes/" + scene->name_ + ".scene";
    scene->buildIndex_ = buildIndex;
    scene->handle_ = s.nextHandle++;
    Scene* raw = scene.get();
    s.loaded.push_back(std::move(scene));

    // Saved and restored because a builder may itself load a scene; objects it creates afterwards
    // must again go to the outer scene.
    Scene* prevBuilding = s.building;
    s.building = raw;
    try {
        if (s.registry[buildIndex].builder) s.registry[buildIndex].builder(*raw);
    } catch (const std::exception& e) {
        // A builder that throws a standard exception doesn't cancel the load: the scene stays
        // listed with whatever was built so far.
        Log::Exception(e);
    }
    s.building = prevBuilding;

    if (mode == LoadSceneMode::Single || !s.active) SetActiveInternal(raw);
    // Now the scene counts as loaded: its objects wake up in hierarchy order.
    raw->loaded_ = true;
    // Goes by index and rereads the size, because objects waking up can add roots to this scene.
    // That would invalidate iterators, and the added roots get visited too.
    for (size_t i = 0; i < raw->roots_.size(); ++i) {
        GameObject* r = raw->roots_[i].get();
        if (r->activeInHierarchy()) r->ActivateHierarchy();
    }
    s.loadedEvent.Invoke(raw, mode);
    return raw;
}

int IndexFor(const std::string& name) { return SceneManager::GetBuildIndexByName(name); }

}  // namespace

// Skips roots already marked for destruction, so the result can be shorter than rootCount.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_)
        if (!r->IsDestroyRequested()) out.push_back(r.get());
    return out;
}

// Registering a known name swaps its builder and keeps its build index. Lookups strip any folder
// from the name they are given, so a name registered with a slash is never found by name.
void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
    auto& s = S();
    for (auto& r : s.registry)
        if (r.name == name) {
            r.builder = std::move(builder);
            return;
        }
    s.registry.push_back({name, std::move(builder)});
}

void SceneManager::ClearRegistry() { S().registry.clear(); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().registry.size()); }

std::string SceneManager::GetSceneNameByBuildIndex(int index) {
    auto& s = S();
    if (index < 0 || index >= static_cast<int>(s.registry.size())) return "";
    return s.registry[index].name;
}

int SceneManager::GetBuildIndexByName(const std::string& nameOrPath) {
    std::string n = BareName(nameOrPath);
    auto& s = S();
    for (size_t i = 0; i < s.registry.size(); ++i)
        if (s.registry[i].name == n) return static_cast<int>(i);
    return -1;
}

bool SceneManager::IsRegistered(const std::string& nameOrPath) { return GetBuildIndexByName(nameOrPath) >= 0; }

int SceneManager::sceneCount() { return static_cast<int>(S().loaded.size()); }

Scene* SceneManager::GetSceneAt(int index) {
    auto& s = S();
    if (index < 0 || index >= static_cast<int>(s.loaded.size())) return nullptr;
    return s.loaded[index].get();
}

// The same scene can be loaded additively more than once; the earliest loaded copy wins.
Scene* SceneManager::GetSceneByName(const std::string& name) {
    std::string n = BareName(name);
    for (auto& sc : S().loaded)
        if (sc->name_ == n) return sc.get();
    return nullptr;
}

Scene* SceneManager::GetActiveScene() { return S().active; }

// Refuses a scene still being built, since it isn't marked loaded yet, and the survive-loads
// scene, since it isn't in the loaded list.
bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_) return false;
    for (auto& sc : S().loaded)
        if (sc.get() == scene) {
            SetActiveInternal(scene);
            return true;
        }
    return false;
}

Scene* SceneManager::DontDestroyOnLoadScene() { return EnsureDontDestroy(); }

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    int idx = IndexFor(name);
    if (idx < 0) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the build list");
        return nullptr;
    }
    return DoLoad(idx, mode);
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { return DoLoad(buildIndex, mode); }

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    int idx = IndexFor(name);
    if (idx < 0) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the build list");
        return nullptr;
    }
    return LoadSceneAsync(idx, mode);
}

AsyncOperationPtr SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto& s = S();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(s.registry.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    s.loads.push_back({op, buildIndex, mode, 0});
    return op;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) { return UnloadSceneAsync(GetSceneByName(name)); }

// The unload itself happens in this call; only the operation's completion waits for the next Tick.
// Returns null for a null or unlisted scene and for the last one left.
AsyncOperationPtr SceneManager::UnloadSceneAsync(Scene* scene) {
    auto& s = S();
    for (auto it = s.loaded.begin(); it != s.loaded.end(); ++it) {
        if (it->get() != scene) continue;
        if (s.loaded.size() == 1) {
            Log::Warning("Unloading the last loaded scene " + scene->name_ + " is not supported");
            return nullptr;
        }
        auto owned = std::move(*it);
        s.loaded.erase(it);
        // Must follow the erase so that front() is a remaining scene: with A and B loaded and A
        // active, unloading A activates B. It precedes the discard so that listeners can still
        // read the old scene.
        if (s.active == scene) SetActiveInternal(s.loaded.front().get());
        DiscardScene(std::move(owned));
        auto op = std::make_shared<AsyncOperation>();
        s.unloads.push_back({op});
        return op;
    }
    return nullptr;
}

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() { return S().loadedEvent; }
Event<Scene*>& SceneManager::sceneUnloaded() { return S().unloadedEvent; }
Event<Scene*, Scene*>& SceneManager::activeSceneChanged() { return S().activeChanged; }
// At least 1, because Tick divides by this value.
void SceneManager::SetAsyncLoadFrames(int frames) { S().asyncFrames = std::max(1, frames); }

Scene* SceneManager::TargetSceneForNewObjects() {
    auto& s = S();
    if (s.building) return s.building;
    if (s.active) return s.active;
    if (!s.loaded.empty()) return s.loaded.front().get();
    return EnsureDontDestroy();
}

namespace {
// Owns root objects that belong to no scene, such as those of discarded scenes awaiting
// destruction.
std::vector<std::unique_ptr<GameObject>>& Graveyard() {
    static std::vector<std::unique_ptr<GameObject>> g;
    return g;
}
}  // namespace

void SceneManager::AdoptRoot(std::unique_ptr<GameObject> obj, Scene* scene) {
    obj->parent_ = nullptr;
    obj->scene_ = scene;
    if (scene) scene->roots_.push_back(std::move(obj));
    else Graveyard().push_back(std::move(obj));
}

// Hands ownership to the caller, looking in the object's scene first and then in the holding list.
// Returns null if the object is a root in neither, for example a child.
std::unique_ptr<GameObject> SceneManager::TakeRoot(GameObject* obj) {
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) -> std::unique_ptr<GameObject> {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == obj) {
                auto owned = std::move(*it);
                list.erase(it);
                return owned;
            }
        return nullptr;
    };
    if (obj->scene_) {
        auto owned = take(obj->scene_->roots_);
        if (owned) {
            owned->scene_ = nullptr;
            return owned;
        }
    }
    auto owned = take(Graveyard());
    if (owned) owned->scene_ = nullptr;
    return owned;
}

void SceneManager::Tick() {
    auto& s = S();
    for (auto& u : s.unloads) u.op->Complete();
    s.unloads.clear();
    if (s.loads.empty()) return;
    // Loads run one after another; a held one keeps the later ones waiting.
    PendingLoad& head = s.loads.front();
    head.frames++;
    // With 3 load frames, progress goes 0.3, 0.6, 0.9, and the scene is built on the third tick.
    // If activation is held back, the count goes on but the cap keeps progress at 0.9.
    head.op->progress = std::min(0.9f, 0.9f * head.frames / s.asyncFrames);
    if (head.frames < s.asyncFrames || !head.op->allowSceneActivation) return;
    // Copied because popping destroys the entry that head refers to. It leaves the queue before
    // the load, so builders and listeners see the queue without it.
    PendingLoad load = head;
    s.loads.pop_front();
    // The index is checked again inside, as the registry may have been cleared since queueing; the
    // operation completes even if that check fails.
    DoLoad(load.buildIndex, load.mode);
    load.op->Complete();
}

std::vector<Scene*> SceneManager::AllScenes() {
    auto& s = S();
    std::vector<Scene*> out;
    for (auto& sc : s.loaded) out.push_back(sc.get());
    if (s.dontDestroy) out.push_back(s.dontDestroy.get());
    return out;
}

// Queued operations are dropped without being completed. The registry, the handle counter and the
// async frame count survive.
void SceneManager::Reset() {
    auto& s = S();
    s.loads.clear();
    s.unloads.clear();
    auto old = std::move(s.loaded);
    s.loaded.clear();
    s.active = nullptr;
    for (auto& sc : old) DiscardScene(std::move(sc));
    if (s.dontDestroy) {
        auto dd = std::move(s.dontDestroy);
        DiscardScene(std::move(dd));
    }
    // Flushing comes before the holding list is cleared, so requested destructions are processed
    // while their objects still exist. Events are cleared last, so listeners still hear of these
    // unloads.
    Runtime::FlushDestroyed();
    Graveyard().clear();
    s.loadedEvent.Clear();
    s.unloadedEvent.Clear();
    s.activeChanged.Clear();
}

}  // namespace Engine
