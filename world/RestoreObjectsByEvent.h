#pragma once
// View points of restored objects, per world event. Made from
// "RestoreObjectsVeiewPositionsForEvents".
#include "engine/Component.h"
#include "engine/Object.h"

namespace Project::App {

class RestoreObjectsByEvent : public Engine::Component {
public:
    static RestoreObjectsByEvent* Instance() { return instance_.get(); }

protected:
    void Awake() override { instance_ = this; }

private:
    static inline Engine::Ref<RestoreObjectsByEvent> instance_;
};

}  // namespace Project::App
