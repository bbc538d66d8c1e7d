#pragma once
// Soft-currency rewards of won mini-games by difficulty ("Presets/RewardForWin").
#include <map>
#include <vector>

#include "core/presets/PresetAsset.h"
#include "world/MiniGameDifficulty.h"

namespace Project::App {

class RewardForWinPreset : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;

    struct RewardData {
        MiniGameDifficulty Difficulty = MiniGameDifficulty::Easy;
        int Reward = 0;  // soft coins

        template <class V>
        static void JsonMembers(V& v) {
            v.Member("Difficulty", &RewardData::Difficulty);
            v.Member("Reward", &RewardData::Reward);
        }
    };

    std::vector<RewardData> rewards;

    // Keeps the first record of each difficulty.
    void Init() {
        rewardByDifficulty.clear();
        for (auto& r : rewards) rewardByDifficulty.emplace(r.Difficulty, r);
    }
    // 0 when no record has the difficulty.
    int GetReward(MiniGameDifficulty difficulty) const {
        auto it = rewardByDifficulty.find(difficulty);
        return it == rewardByDifficulty.end() ? 0 : it->second.Reward;
    }

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("rewards", &RewardForWinPreset::rewards);
    }

private:
    std::map<MiniGameDifficulty, RewardData> rewardByDifficulty;
};

}  // namespace Project::App
