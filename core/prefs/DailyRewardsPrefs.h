#pragma once
// Daily-reward progress ("DailyRewards"); the rules live with the daily rewards.
#include "backend/DateTime.h"
#include "core/prefs/BasePrefs.h"

namespace Project::App {

class DailyRewardsPrefs : public Prefs<DailyRewardsPrefs> {
public:
    PREFS_DESTRUCTOR(DailyRewardsPrefs);
    Utils::DateTime NextRewardTime;  // zero date until the first reward
    int Day = 0;
    bool IsIncreaseDay = false;  // this run only

    std::string PREFS_KEY() const override { return "DailyRewards"; }

    template <class V>
    static void JsonMembers(V& v) {
        BasePrefs::JsonMembers(v);
        v.Member("NextRewardTime", &DailyRewardsPrefs::NextRewardTime);
        v.Member("Day", &DailyRewardsPrefs::Day);
        v.Ignored("IsIncreaseDay");
    }
};

}  // namespace Project::App
