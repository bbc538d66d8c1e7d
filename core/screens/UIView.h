#pragma once
// Base of every screen view (popups included): the engine callbacks a view
// cares about, turned into hooks with stable names.
#include <any>

#include "engine/Component.h"

namespace Project::App {

class UIView : public Engine::Component {
public:
    // A generic entry for handing a data object to a view.
    void ApplyModel(const std::any& model) { OnApplyModel(model); }

protected:
    virtual void OnStart() {}
    virtual void OnReleaseResource() {}
    virtual void OnApplyModel(const std::any& /*model*/) {}

    // A view that takes one of these callbacks itself replaces the hook.
    void Start() override { OnStart(); }
    void OnDestroy() override { OnReleaseResource(); }
};

}  // namespace Project::App
