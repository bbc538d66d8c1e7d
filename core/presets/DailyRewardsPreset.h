#pragma once
// One day of the daily-reward calendar.
#include "backend/Json.h"
#include "world/ImprovementType.h"

namespace Project::App {

class DailyRewardsPreset {
public:
    // BonusType of a day that gives no bonus.
    static constexpr ImprovementType NoBonus = static_cast<ImprovementType>(-1);

    int Day = 0;
    int CurrencyCount = 0;
    int CurrencyIconId = 0;  // which of the two coin pictures
    ImprovementType BonusType = NoBonus;
    int BonusCount = 0;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Day", &DailyRewardsPreset::Day);
        v.Member("CurrencyCount", &DailyRewardsPreset::CurrencyCount);
        v.Member("CurrencyIconId", &DailyRewardsPreset::CurrencyIconId);
        v.Member("BonusType", &DailyRewardsPreset::BonusType);
        v.Member("BonusCount", &DailyRewardsPreset::BonusCount);
    }
};

}  // namespace Project::App
