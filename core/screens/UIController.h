#pragma once
// Base of every screen controller, bound to its view of type T. The engine
// callbacks become hooks; a controller that overrides an engine callback
// itself (Awake, Start, ...) replaces the dispatch, so that hook never runs.
#include <type_traits>

#include "core/screens/UIView.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace Project::App {

template <class T>
class UIController : public Engine::Component {
public:
    // Set in the scene; the base never touches it.
    Engine::Ref<T> _view;

    virtual T* View() const { return _view.get(); }

protected:
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void _OnEnable() {}
    virtual void _OnDisable() {}
    virtual void OnUpdate() {}
    virtual void OnReleaseResource() {}

    void Awake() override { OnCreate(); }
    void Start() override { OnStart(); }
    void OnEnable() override { _OnEnable(); }
    void OnDisable() override { _OnDisable(); }
    void Update() override { OnUpdate(); }
    void OnDestroy() override { OnReleaseResource(); }
};

}  // namespace Project::App
