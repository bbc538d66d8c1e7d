/*
 * Ties one played mini-game to the quick-play goal it was started for. The constructor picks the
 * goal up from the scene loader, the game fills in the public fields while it runs, and
 * TryIncreseGoalCount then checks them against the goal's preset and saves. Without a goal the
 * object stays inactive and a report does nothing.
 */
#include "world/TaskGoalConstraintsState.h"

#include "core/PrefsData.h"
#include "core/SceneLoader.h"
#include "engine/SettingsStore.h"

namespace Project::App {

TaskGoalConstraintsState::TaskGoalConstraintsState([[maybe_unused]] TaskGoalType goalType) {
    if (SceneLoader::IsAlive()) {
        auto goal = SceneLoader::Instance()->QuickTaskGoal;
        if (goal && !goal->IsComplete() && !goal->IsLock()) TaskGoal = goal;
    }
    isActive = TaskGoal != nullptr;
}

bool TaskGoalConstraintsState::CheckComplete(bool isWin) const {
    if (!TaskGoal) return false;
    auto preset = TaskGoal->GetPreset();
    if (!preset) return true;
    // Can only reject: a Dobble preset is also a mini-game preset, so a matching tower still goes
    // through the rules below.
    if (auto* dobble = dynamic_cast<const TaskGoalDobblePreset*>(preset.get()))
        if (dobble->ToweSize != DobbleToweSize::ANY && dobble->ToweSize != ToweSize) return false;
    // Fairy presets do not derive from the mini-game base, so their whole check ends here.
    if (auto* fairy = dynamic_cast<const TaskGoalFairyGamePreset*>(preset.get()))
        return isWin && (fairy->FairyType == FeyType::ANY || fairy->FairyType == FairyType);
    auto* mini = dynamic_cast<const TaskGoalMiniGameBasePreset*>(preset.get());
    if (!mini) return true;
    if (mini->IsNeedWin && !isWin) return false;
    if (!mini->CanUseHints && IsUseHint) return false;
    if (!mini->CanUseOvertime && IsUseOvertime) return false;
    if (!mini->CanUseExtraMoves && IsUseExtraMoves) return false;
    if (mini->Difficulty != Difficulty) return false;
    return mini->LevelId == -1 || mini->LevelId == LevelId;
}

void TaskGoalConstraintsState::TryIncreseGoalCount(bool isWin) {
    if (!isActive) return;
    // Cleared before the count, so a second report returns at the check above.
    isActive = false;
    if (!TaskGoal || TaskGoal->IsComplete()) return;
    if (CheckComplete(isWin)) ++TaskGoal->Count;
    if (PrefsData::IsAlive())
        for (auto& [eventType, tasks] : PrefsData::Instance()->Tasks()) tasks->Save();
    Engine::SettingsStore::Save();
}

}  // namespace Project::App
