#pragma once
// Behaviour attached to a GameObject, with the usual hooks.
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace Engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    std::string ToString() const override;

    bool enabled() const { return enabled_; }
    void set_enabled(bool value);
    // Active in the hierarchy and enabled.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Runs the routine at once up to its first wait. It stops when this
    // component's object is deactivated or destroyed.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    // Named messages (SendMessage); return true when handled.
    virtual bool OnMessage(const std::string& /*message*/) { return false; }

protected:
    // Creation: once, when the object is first active in the hierarchy.
    virtual void Awake() {}
    virtual void OnEnable() {}
    // Before the first per-frame call.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and no OnDisable since
    bool started_ = false;
    bool startQueued_ = false;
};

}  // namespace Engine
