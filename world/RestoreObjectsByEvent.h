#pragma once
// View points of restored objects, per world event. Made once at start-up
// from "RestoreObjectsVeiewPositionsForEvents" and kept across scene loads.
#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "world/GameEventType.h"

namespace Project::App {

// The camera poses of one event: point i watches the event's object i.
class RestoreObjectsViewPositions : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::GameObject>> Points;
    GameEventType EventType = GameEventType::None;
};

class RestoreObjectsByEvent : public Engine::Component {
public:
    static RestoreObjectsByEvent* Instance() { return instance_.get(); }

    // The points of an event (null without); the first component found under
    // this object for an event wins.
    RestoreObjectsViewPositions* operator[](GameEventType eventType);
    void Set(GameEventType eventType, RestoreObjectsViewPositions* points);
    bool TryGetValue(GameEventType eventType, RestoreObjectsViewPositions*& result);
    // Point `index` of the event, or null when the event has no such point.
    Engine::GameObject* PointAt(GameEventType eventType, int index);

protected:
    void Awake() override { instance_ = this; }
    void OnDestroy() override;

private:
    // The components under this object are read on first use: a template's
    // fields are filled after its components are made.
    void Collect();
    std::map<GameEventType, Engine::Ref<RestoreObjectsViewPositions>> byEvent;
    bool collected_ = false;
    static inline Engine::Ref<RestoreObjectsByEvent> instance_;
};

}  // namespace Project::App
