#include "world/TaskGoalState.h"

#include "core/PresetsData.h"

namespace Project::App {

std::shared_ptr<TaskGoalPreset> TaskGoalState::GetPreset() const {
    if (!PresetsData::IsAlive()) return nullptr;
    auto& byId = PresetsData::Instance()->TaskGoalByID;
    auto it = byId.find(ID);
    return it == byId.end() ? nullptr : it->second;
}

}  // namespace Project::App
