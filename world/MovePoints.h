#pragma once
// A room's camera move points, indexed by a zone marker's PosId, and the
// markers the rig and the room place.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Project::App {

// A marker whose pose the camera takes.
class MovePoint : public Engine::Component {};
class SceneCameraClone : public Engine::Component {};

class MovePoints : public Engine::Component {
public:
    std::vector<Engine::Ref<MovePoint>> Points;

    // The direct children's MovePoint components, in child order, each once.
    void Collect() {
        Points.clear();
        for (int i = 0; i < transform().childCount(); ++i)
            if (auto* p = transform().GetChild(i)->gameObject()->GetComponent<MovePoint>()) Points.emplace_back(p);
    }
    MovePoint* At(int index) const {
        if (index < 0 || index >= static_cast<int>(Points.size())) return nullptr;
        return Points[static_cast<size_t>(index)].get();
    }

protected:
    void Start() override { Collect(); }
};

}  // namespace Project::App
