#include "world/TaskGoalCycle.h"

#include <algorithm>

namespace Project::App {

namespace {

// Match-3 slots by order id; 2 to 6 and every third slot after are the other games'.
constexpr int kMatch3Slots[16] = {0, 1, 7, 8, 10, 11, 13, 14, 16, 17, 19, 20, 22, 23, 25, 26};

int SlotOf(const TaskGoalState& goal) {
    auto preset = goal.GetPreset();
    return preset ? preset->GetCycleId() : -1;
}

}  // namespace

int TaskGoalCycle::GetCycleId(GameEventType eventType, const TaskGoalPreset* preset) {
    if (!preset) return -1;
    const bool colors = eventType == GameEventType::ColorRestoration;
    if (!colors && eventType != GameEventType::YselleHouse) return -1;
    switch (preset->Type) {
        case TaskGoalType::Memo: return colors ? 12 : 24;
        case TaskGoalType::FindDifferences: return colors ? 9 : 6;
        case TaskGoalType::Dobble: return colors ? 15 : 12;
        case TaskGoalType::Puzzle: return colors ? 21 : 27;
        case TaskGoalType::Painting: return colors ? 18 : 9;
        case TaskGoalType::Salon: return colors ? 6 : 21;
        case TaskGoalType::Match3D: return colors ? 24 : 15;
        case TaskGoalType::LookAndFind: return colors ? 27 : 18;
        case TaskGoalType::Match3: {
            int order = preset->OrderIdForTaskCycle;
            return order >= 0 && order < 16 ? kMatch3Slots[order] : -1;
        }
        default: return -1;  // gomoku and the retired match-3 kinds
    }
}

bool TaskGoalCycle::CanAdd(const TaskGoalPreset& preset) const {
    const int slot = preset.GetCycleId();
    if (slot == -1) return false;
    for (auto& goal : Goals)
        if (goal && SlotOf(*goal) == slot) return false;
    if (auto* mini = dynamic_cast<const TaskGoalMiniGamePreset*>(&preset)) {
        // A later slot must not hold the same game at a lower level (one way only).
        for (auto& goal : Goals) {
            if (!goal) continue;
            auto other = goal->GetPreset();
            auto* otherMini = dynamic_cast<const TaskGoalMiniGamePreset*>(other.get());
            if (otherMini && other->Type == preset.Type && other->GetCycleId() > slot &&
                otherMini->LevelId < mini->LevelId)
                return false;
        }
    }
    return true;
}

void TaskGoalCycle::Add(const TaskGoalPreset& preset) {
    TaskGoalPresetRef ref;
    ref.ID = preset.ID();
    Goals.push_back(std::make_shared<TaskGoalState>(ref));
    Sort();
}

void TaskGoalCycle::Sort() {
    // Played goals first in the order they were played, then the others by
    // slot. Each key is found once: a goal's slot is a look-up of its preset.
    struct Keyed {
        bool cached;
        int key;
        std::shared_ptr<TaskGoalState> goal;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(Goals.size());
    for (auto& goal : Goals) {
        const bool cached = goal->IsCached();
        keyed.push_back({cached, cached ? goal->CacheId() : SlotOf(*goal), std::move(goal)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.cached != b.cached) return a.cached;
        return a.key < b.key;
    });
    for (size_t i = 0; i < keyed.size(); ++i) Goals[i] = std::move(keyed[i].goal);
}

void TaskGoalCycle::RemoveInvalidGoals() {
    for (size_t i = Goals.size(); i-- > 0;)
        if (!Goals[i] || !Goals[i]->IsCached()) Goals.erase(Goals.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace Project::App
