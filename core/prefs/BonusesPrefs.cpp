/*
 * Keeps bonus counts in two places: some types are fields of this object's document, while types 4
 * to 7 are integers of their own in the settings store. GetCount and AddCount hide the split by
 * trying Field first and BoosterKey second, and the other methods go through them.
 */
#include "core/prefs/BonusesPrefs.h"

#include <cstdint>

#include "engine/SettingsStore.h"

namespace Project::App {

using Engine::SettingsStore;

namespace {
// Counts loaded from a document can be anything; never overflow.
int SaturatingAdd(int a, int b) {
    int r;
    // A sum can only overflow in the direction of b, so its sign picks the limit: INT32_MAX plus 1
    // stays INT32_MAX.
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT32_MAX : INT32_MIN;
    return r;
}
}  // namespace

std::string BonusesPrefs::BoosterKey(ImprovementType type) {
    const int t = static_cast<int>(type);
    // Type 4 gives "num_boosters_0" and type 7 "num_boosters_3"; an empty key tells callers the
    // type has no store entry.
    if (t < 4 || t > 7) return "";
    return "num_boosters_" + std::to_string(t - 4);
}

int* BonusesPrefs::Field(ImprovementType type) {
    switch (type) {
        case ImprovementType::HINT: return &HintCount;
        case ImprovementType::EXTRA_TIME: return &ExtraTimeCount;
        case ImprovementType::EXTRA_MOVE: return &ExtraMoveCount;
        case ImprovementType::STARGLEE_HELP: return &StargleeHelpCount;
        default: return nullptr;
    }
}

int BonusesPrefs::GetCount(ImprovementType type) const {
    if (const int* f = const_cast<BonusesPrefs*>(this)->Field(type)) return *f;
    const std::string key = BoosterKey(type);
    return key.empty() ? 0 : SettingsStore::GetInt(key, 0);
}

void BonusesPrefs::AddCount(ImprovementType type, int count) {
    if (int* f = Field(type)) {
        *f = SaturatingAdd(*f, count);
    } else if (const std::string key = BoosterKey(type); !key.empty()) {
        SettingsStore::SetInt(key, SaturatingAdd(SettingsStore::GetInt(key, 0), count));
    }
    Save();
}

void BonusesPrefs::AddM3Count(int boosterType, int count) {
    // Match-three types 0 to 3 become 4 to 7, so 2 is stored as type 6 under "num_boosters_2";
    // others are ignored.
    if (boosterType < 0 || boosterType > 3) return;
    AddCount(static_cast<ImprovementType>(boosterType + 4), count);
}

std::map<ImprovementType, int> BonusesPrefs::GetBonuses() const {
    std::map<ImprovementType, int> all;
    // The result has an entry for each type from 0 to 7, zero counts included.
    for (int t = 0; t <= 7; ++t) all[static_cast<ImprovementType>(t)] = GetCount(static_cast<ImprovementType>(t));
    return all;
}

void BonusesPrefs::AddBonuses(const std::map<ImprovementType, int>& bonuses) {
    // Each entry calls Save, but that only marks the document, which the store writes once.
    for (const auto& [type, count] : bonuses) AddCount(type, count);
}

}  // namespace Project::App
