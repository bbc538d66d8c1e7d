/*
 * Two bases that give a component class T one shared instance, found among the existing objects or
 * created on the first Instance() call. Each holds it in a static reference of its own per T. The
 * first base makes what it creates persistent; the second hangs it under a common root, and its
 * Update destroys it once the active scene's index differs from the one noted in Awake, unless T
 * carries the marker. Awake, Update and OnDestroy do the bookkeeping here, so derived classes put
 * their work in the On... hooks.
 */
#pragma once
// Service bases: every service is reached through T::Instance().
#include <string>
#include <type_traits>

#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace Project::Core {

// Marker: a lazily created MonoSingleton of a class that declares
// `using AppSingletonMarker = AppSingletonAttribute;` lives as long as the app.
struct AppSingletonAttribute {};

template <class T>
constexpr bool HasAppSingletonAttribute() {
    // The requires test lets a class without the nested name compile and give false; a marker that
    // names another type gives false too.
    if constexpr (requires { typename T::AppSingletonMarker; })
        return std::is_same_v<typename T::AppSingletonMarker, AppSingletonAttribute>;
    else
        return false;
}

// A persistent service: one component for the life of the app.
template <class T>
class DontDestroyMonoSingleton : public Engine::Component {
public:
    static T* Instance() {
        if (T* p = instance_.get()) return p;
        // A component that already exists is adopted as it is. DontDestroyOnLoad is not called for
        // it here, so its class has to do that itself, as SoundController does in Start.
        if (T* found = Engine::FindObjectOfType<T>()) {
            instance_ = found;
            return found;
        }
        const std::string& className = Engine::TypeName<T>();
        Engine::GameObject* go = Engine::GameObject::Create(className);
        T* created = go->AddComponent<T>();
        // Code that runs during AddComponent may have called Instance() and set the reference
        // already; that one is then kept.
        if (!instance_.get()) instance_ = created;
        Engine::GameObject::DontDestroyOnLoad(go);
        Engine::Log::Info("DontDestroyMonoSingleton AddComponent " + className + " _instance = " + go->ToString());
        if (go->parent()) go->SetParent(nullptr);
        return instance_.get();
    }
    // Never creates anything.
    static bool IsAlive() { return instance_.get() != nullptr; }

protected:
    virtual void OnCreate() {}
    virtual void OnReleaseResource() {}
    virtual void OnUpdate() {}

    void Awake() override { OnCreate(); }
    void OnDestroy() override { OnReleaseResource(); }
    void Update() override { OnUpdate(); }

private:
    static inline Engine::Ref<T> instance_;
};

// A lazily created service under the shared root "None". It removes itself one
// frame after the active scene changes, unless its class carries the marker.
template <class T>
class MonoSingleton : public Engine::Component {
public:
    static constexpr const char* COMPANY_NAME = "None";

    static T* Instance() {
        EnsureResetHook();
        // During shutdown this gives the existing instance or null and creates nothing, so late
        // callers must be ready for null.
        if (instance_.get() || isQuit_ || Engine::Application::isQuitting()) return instance_.get();
        if (T* found = Engine::FindObjectOfType<T>()) {
            instance_ = found;
            return found;
        }
        Engine::GameObject* go = Engine::GameObject::Create(Engine::TypeName<T>());
        T* created = go->AddComponent<T>();
        instance_ = created;
        if constexpr (HasAppSingletonAttribute<T>()) {
            singletonAttribute_ = true;
            Engine::GameObject::DontDestroyOnLoad(go);
        } else {
            singletonAttribute_ = false;
        }
        // The root is looked up by name and shared by the services of all types: the first one
        // makes it, later ones join it.
        Engine::GameObject* root = Engine::GameObject::Find(COMPANY_NAME);
        if (!root) {
            root = Engine::GameObject::Create(COMPANY_NAME);
            Engine::GameObject::DontDestroyOnLoad(root);
        }
        go->SetParent(root);
        return instance_.get();
    }
    static bool IsAlive() { return instance_.get() != nullptr; }
    static bool IsQuit() { return isQuit_; }

protected:
    virtual void OnCreate() {}
    virtual void OnUpdate() {}
    virtual void OnReleaseResource() {}
    virtual void OnQuit() {}

    void Awake() override {
        EnsureResetHook();
        OnCreate();
        // Update compares with this index. A service that woke in scene 2 is destroyed in its
        // first Update with scene 3 active.
        levelId_ = ActiveIndex();
    }
    void Update() override {
        // The instance check matters because levelId_ is shared by all copies of T: only the
        // registered one may act on it. The return skips OnUpdate in that last frame.
        if (!singletonAttribute_ && instance_.get() == this && ActiveIndex() != levelId_) {
            Engine::GameObject::Destroy(gameObject());
            return;
        }
        OnUpdate();
    }
    void OnDestroy() override {
        // A duplicate that is destroyed leaves the registered service reachable. The reference is
        // cleared before the hook runs, so IsAlive() is already false inside OnReleaseResource.
        if (instance_.get() == this) instance_.reset();
        OnReleaseResource();
    }
    void OnApplicationQuit() override {
        // Set before OnQuit, so that a call to Instance() from there cannot create a new service.
        isQuit_ = true;
        OnQuit();
    }

private:
    static int ActiveIndex() {
        auto* s = Engine::SceneManager::GetActiveScene();
        return s ? s->buildIndex() : -1;
    }
    // The statics outlive a runtime reset, so a hook puts their starting values back. The local
    // flag is left alone by the hook, which keeps it to one registration per T.
    static void EnsureResetHook() {
        static bool registered = false;
        if (registered) return;
        registered = true;
        Engine::Runtime::AddResetHook([] {
            isQuit_ = false;
            singletonAttribute_ = false;
            levelId_ = -1;
            instance_.reset();
        });
    }
    static inline Engine::Ref<T> instance_;
    static inline bool isQuit_ = false;
    static inline int levelId_ = -1;
    static inline bool singletonAttribute_ = false;
};

}  // namespace Project::Core
