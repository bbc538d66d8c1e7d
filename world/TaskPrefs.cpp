#include "world/TaskPrefs.h"

#include <algorithm>
#include <limits>

#include "core/PresetsData.h"
#include "engine/Log.h"

namespace Project::App {

namespace {

// Stands in for a missing configuration, so that the tasks can still be built.
const std::shared_ptr<TaskConfig>& FallbackConfig() {
    static const auto config = std::make_shared<TaskConfig>();
    return config;
}

}  // namespace

TaskConfig* TaskPrefs::Config() const {
    if (!PresetsData::IsAlive()) return nullptr;
    auto& configs = PresetsData::Instance()->TaskConfigByEventType;
    auto it = configs.find(gameEvent);
    return it == configs.end() ? nullptr : it->second.get();
}

std::shared_ptr<TaskState> TaskPrefs::CurrentTask() const {
    if (CurrentTaskId < 0 || CurrentTaskId >= TaskCount()) return nullptr;
    return tasks[static_cast<size_t>(CurrentTaskId)];
}

std::vector<std::shared_ptr<TaskGoalState>> TaskPrefs::AllGoals() const {
    std::vector<std::shared_ptr<TaskGoalState>> all;
    for (auto& cycle : GoalsCycles) all.insert(all.end(), cycle.Goals.begin(), cycle.Goals.end());
    return all;
}

void TaskPrefs::Load() {
    // Reading merges lists into what is there: a second load starts from the stored goals alone.
    GoalsCycles.clear();
    BasePrefs::Load();
    // A hand-edited document may hold null goals; they are nothing to keep.
    for (auto& cycle : GoalsCycles) std::erase(cycle.Goals, nullptr);

    if (!isReworkCacheId) RenumberCacheIds();
    CheckCachedGoals();

    // Goals of tasks never reached are always rebuilt from today's presets.
    for (auto& cycle : GoalsCycles) {
        cycle.RemoveInvalidGoals();
        cycle.Sort();
    }
    goalIds.clear();
    for (auto& goal : AllGoals()) goalIds.push_back(goal->presetRef.ID);

    if (PresetsData::IsAlive()) {
        auto& byEvent = PresetsData::Instance()->TaskGoals;
        if (auto it = byEvent.find(gameEvent); it != byEvent.end())
            for (auto& preset : it->second)
                if (preset && !ContainsGoal(preset.get())) AddGoal(*preset);
    }
    GenerateTasks();
}

void TaskPrefs::RenumberCacheIds() {
    std::vector<std::shared_ptr<TaskGoalState>> cached;
    for (auto& goal : AllGoals())
        if (goal->IsCached()) cached.push_back(goal);
    std::stable_sort(cached.begin(), cached.end(), [](const auto& a, const auto& b) { return a->CacheId() < b->CacheId(); });
    for (auto& goal : cached) goal->cacheId = cacheId++;
    isReworkCacheId = true;
    Save();
}

void TaskPrefs::CheckCachedGoals() {
    bool uncachedBefore = false;
    for (auto& goal : AllGoals()) {
        if (!goal->IsCached()) {
            uncachedBefore = true;
            continue;
        }
        // Played goals stand before the others; one after a gap was lost from its task.
        if (uncachedBefore) goal->Reset();
        if (auto preset = goal->GetPreset()) preset->RederiveKindFromName();
    }
}

bool TaskPrefs::ContainsGoal(const TaskGoalPreset* preset) const {
    if (!preset) return false;
    return std::find(goalIds.begin(), goalIds.end(), preset->ID()) != goalIds.end();
}

void TaskPrefs::AddGoal(const TaskGoalPreset& preset) {
    if (preset.GetCycleId() == -1) return;
    for (size_t k = 0;; ++k) {
        if (k == GoalsCycles.size()) {
            TaskGoalCycle cycle;
            if (!cycle.CanAdd(preset)) return;
            cycle.Add(preset);
            GoalsCycles.push_back(std::move(cycle));
            break;
        }
        // New goals never go in front of goals already played.
        if (k + 1 < GoalsCycles.size()) {
            auto& next = GoalsCycles[k + 1].Goals;
            if (std::any_of(next.begin(), next.end(), [](const auto& g) { return g->IsCached(); })) continue;
        }
        if (GoalsCycles[k].CanAdd(preset)) {
            GoalsCycles[k].Add(preset);
            break;
        }
    }
    goalIds.push_back(preset.ID());
}

void TaskPrefs::GenerateTasks() {
    TaskConfig* config = Config();
    if (!config) {
        if (PresetsData::IsAlive() && PresetsData::Instance()->IsLoaded)
            Engine::Log::Error(PREFS_KEY() + ": no task configuration for " + Utils::EnumToString(gameEvent));
        config = FallbackConfig().get();
    }
    tasks.assign(1, std::make_shared<TaskState>());
    for (auto& goal : AllGoals()) {
        TaskState* last = tasks.back().get();
        const int n = TaskCount();
        if (static_cast<int>(last->Goals.size()) == config->GetMaxGoalsForTask(n - 1)) {
            last->SetGoalRewardAndEventType(config->GoalReward, gameEvent);
            if (n == config->MaxTaskCount) break;  // the rest belong to no task
            tasks.push_back(std::make_shared<TaskState>());
            last = tasks.back().get();
        }
        last->Goals.push_back(goal);
    }
    tasks.back()->SetGoalRewardAndEventType(config->GoalReward, gameEvent);
}

void TaskPrefs::NextTask() {
    // A value below "not started" (a damaged copy) starts the event rather than ending it.
    if (CurrentTaskId < -1) CurrentTaskId = -1;
    if (auto current = CurrentTask()) OnTaskComplete.Invoke(gameEvent, CurrentTaskId, current);
    if (CurrentTaskId < std::numeric_limits<int>::max()) ++CurrentTaskId;
    if (auto current = CurrentTask()) {
        for (size_t i = 0; i < current->Goals.size(); ++i)
            current->Goals[i]->Cache(CurrentTaskId * 10000 + static_cast<int>(i));
        OnTaskChange.Invoke(gameEvent, CurrentTaskId, current);
    } else {
        OnEventComplete.Invoke(gameEvent);
    }
    Save();
}

}  // namespace Project::App
