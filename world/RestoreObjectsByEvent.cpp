/*
 * Finds an event's camera points through a map that is filled on first use. Every lookup and Set
 * goes through Collect first, so callers need no set-up call.
 */
#include "world/RestoreObjectsByEvent.h"

namespace Project::App {

void RestoreObjectsByEvent::OnDestroy() {
    // Leaves the static alone if another object has taken it over in Awake.
    if (instance_.get() == this) instance_ = nullptr;
}

void RestoreObjectsByEvent::Collect() {
    if (collected_) return;
    // The scan runs once; components added afterwards must be entered with Set, which replaces any
    // entry.
    collected_ = true;
    for (auto* points : gameObject()->GetComponentsInChildren<RestoreObjectsViewPositions>(true))
        if (!byEvent.count(points->EventType)) byEvent[points->EventType] = points;
}

RestoreObjectsViewPositions* RestoreObjectsByEvent::operator[](GameEventType eventType) {
    RestoreObjectsViewPositions* out = nullptr;
    TryGetValue(eventType, out);
    return out;
}

void RestoreObjectsByEvent::Set(GameEventType eventType, RestoreObjectsViewPositions* points) {
    Collect();
    byEvent[eventType] = points;
}

bool RestoreObjectsByEvent::TryGetValue(GameEventType eventType, RestoreObjectsViewPositions*& result) {
    Collect();
    auto it = byEvent.find(eventType);
    result = it != byEvent.end() ? it->second.get() : nullptr;
    return result != nullptr;
}

Engine::GameObject* RestoreObjectsByEvent::PointAt(GameEventType eventType, int index) {
    RestoreObjectsViewPositions* points = nullptr;
    // With 3 points, indexes 0 to 2 are valid; -1 and 3 give null.
    if (!TryGetValue(eventType, points) || index < 0 || index >= static_cast<int>(points->Points.size())) return nullptr;
    return points->Points[static_cast<size_t>(index)].get();
}

}  // namespace Project::App
