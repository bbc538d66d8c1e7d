/*
 * Answers questions about a goal from its preset: the copy frozen by Cache comes first, else
 * whatever presetRef loads, so a running goal keeps its target.
 */
#include "world/TaskGoalState.h"

#include <typeinfo>

#include "core/AppData.h"

namespace Project::App {

std::shared_ptr<TaskGoalPreset> TaskGoalState::GetPreset() const {
    if (cachedPreset) return cachedPreset->GetPreset();
    return presetRef.GetAsset();
}

int TaskGoalState::MaxCount() const {
    auto preset = GetPreset();
    // With no preset the target is 0, so IsComplete holds even at Count 0 and the goal can't block
    // its task.
    return preset ? preset->Count : 0;
}

bool TaskGoalState::IsLock() const { return !AppData::IsAlive() || AppData::Instance()->Energy() == 0; }

void TaskGoalState::Cache(int id) {
    // Without this guard a repeated call would swap the frozen preset.
    if (IsCached()) return;
    cacheId = id;
    cachedPreset = CachedTaskGoalPreset(presetRef.GetAsset());
}

void TaskGoalState::Reset() {
    IsViewed = false;
    Count = 0;
    cacheId = -1;
    cachedPreset.reset();
}

std::string TaskGoalState::ToString() const {
    auto preset = GetPreset();
    if (!preset) return Engine::TypeName<TaskGoalState>();
    auto flag = [](bool b) { return std::string(b ? "True" : "False"); };
    return Utils::EnumToString(preset->Type) + " | IsComplete : " + flag(IsComplete()) + " | IsCached : " +
           flag(IsCached());
}

}  // namespace Project::App
