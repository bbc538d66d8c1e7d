#pragma once
// View points of restored objects, per world event. Made from
// "RestoreObjectsVeiewPositionsForEvents".
#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "world/GameEventType.h"

namespace Project::App {

class RestoreObjectsByEvent : public Engine::Component {
public:
    static RestoreObjectsByEvent* Instance() { return instance_.get(); }

    // Point i watches the event's object i.
    std::map<GameEventType, std::vector<Engine::Ref<Engine::GameObject>>> Points;
    Engine::GameObject* PointAt(GameEventType eventType, int index) const {
        auto it = Points.find(eventType);
        if (it == Points.end() || index < 0 || index >= static_cast<int>(it->second.size())) return nullptr;
        return it->second[static_cast<size_t>(index)].get();
    }

protected:
    void Awake() override { instance_ = this; }

private:
    static inline Engine::Ref<RestoreObjectsByEvent> instance_;
};

}  // namespace Project::App
