#pragma once
// The prizes of each contest ("Presets/ContestRewards").
#include <string>
#include <vector>

#include "core/AssetRef.h"
#include "core/presets/PresetAsset.h"
#include "online/ContestType.h"

namespace Project::App {

enum class ContestRewardType { Place1 = 0, Place2 = 1, Place3 = 2, Range = 3, Participation = 4 };
LUMORA_ENUM_NAMES(ContestRewardType, Place1, Place2, Place3, Range, Participation)

// One row of prizes.
struct ContestRewardPresetItem {
    ContestRewardType RewardType = ContestRewardType::Place1;
    SpriteRef Preview;   // not read
    SpriteRef Preview1;  // the prize's picture
    std::string Key;       // localization key of the prize's description
    std::string BadgeKey;  // localization key of a Range row's badge
    int StartRange = 0;    // first and last place a Range row covers
    int EndRange = 0;

    template <class V>
    static void JsonMembers(V& v) {
        using P = ContestRewardPresetItem;
        v.Member("RewardType", &P::RewardType);
        v.Member("Preview", &P::Preview);
        v.Member("Preview1", &P::Preview1);
        v.Member("Key", &P::Key);
        v.Member("BadgeKey", &P::BadgeKey);
        v.Member("StartRange", &P::StartRange);
        v.Member("EndRange", &P::EndRange);
    }
};

struct ContestPresetItem {
    ContestType contestType = ContestType::None;
    std::vector<ContestRewardPresetItem> Rewards;

    // The first row of that type, or none.
    const ContestRewardPresetItem* GetRewardByType(ContestRewardType type) const {
        for (auto& row : Rewards)
            if (row.RewardType == type) return &row;
        return nullptr;
    }

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("contestType", &ContestPresetItem::contestType);
        v.Member("Rewards", &ContestPresetItem::Rewards);
    }
};

class ContestRewardsPreset : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;

    std::vector<ContestPresetItem> Contests;

    // The first contest of that type, or none.
    const ContestPresetItem* GetContestById(ContestType contestType) const {
        for (auto& contest : Contests)
            if (contest.contestType == contestType) return &contest;
        return nullptr;
    }

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Contests", &ContestRewardsPreset::Contests);
    }
};

}  // namespace Project::App
