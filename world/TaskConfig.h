#pragma once
// The task set-up of one world event ("Presets/Tasks/Configs").
#include <algorithm>
#include <vector>

#include "core/AssetRef.h"
#include "core/presets/PresetAsset.h"
#include "world/GameEventType.h"
#include "world/RewardData.h"

namespace Project::App {

class TaskConfig : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;

    GameEventType EventType = GameEventType::None;
    int MaxTaskCount = 51;
    int GoalReward = 0;                 // event currency given by every goal
    std::vector<int> MaxGoalsForTask;   // goals per task, by task index
    std::vector<SpriteRef> TaskPreviews;  // by task index
    int Reward = 0;                     // soft currency of the event-end popup
    std::vector<RewardData> BonusStartRewards;
    int CurrencySoftStartReward = 0;

    // Goals of task n; indexes outside the list take its nearest end. A
    // configuration without the list gives one goal per task.
    int GetMaxGoalsForTask(int n) const {
        if (MaxGoalsForTask.empty()) return 1;
        return MaxGoalsForTask[static_cast<size_t>(std::clamp(n, 0, static_cast<int>(MaxGoalsForTask.size()) - 1))];
    }

    template <class V>
    static void JsonMembers(V& v) {
        using P = TaskConfig;
        v.Member("EventType", &P::EventType);
        v.Member("MaxTaskCount", &P::MaxTaskCount);
        v.Member("GoalReward", &P::GoalReward);
        v.Member("MaxGoalsForTask", &P::MaxGoalsForTask);
        v.Member("TaskPreviews", &P::TaskPreviews);
        v.Member("Reward", &P::Reward);
        v.Member("BonusStartRewards", &P::BonusStartRewards);
        v.Member("CurrencySoftStartReward", &P::CurrencySoftStartReward);
    }
};

}  // namespace Project::App
