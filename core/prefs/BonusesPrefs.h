#pragma once
// The bonuses the player owns ("Bonuses"). The four mini-game helps live in
// the document; the four match-3 boosters are the board kit's plain integers
// "num_boosters_0".."num_boosters_3" of the settings store.
#include <map>

#include "core/prefs/BasePrefs.h"
#include "world/ImprovementType.h"

namespace Project::App {

class BonusesPrefs : public Prefs<BonusesPrefs> {
public:
    PREFS_DESTRUCTOR(BonusesPrefs);
    int HintCount = 0;
    int ExtraTimeCount = 0;
    int ExtraMoveCount = 0;
    int StargleeHelpCount = 0;

    std::string PREFS_KEY() const override { return "Bonuses"; }

    // 0 for any value outside 0..7.
    int GetCount(ImprovementType type) const;
    // Adds (count may be negative, there is no lower bound), then saves.
    void AddCount(ImprovementType type, int count);
    // The board kit's booster types 0..3 are ImprovementType 4..7; others change nothing.
    void AddM3Count(int boosterType, int count);
    // All eight types with their counts (the cloud-save form).
    std::map<ImprovementType, int> GetBonuses() const;
    void AddBonuses(const std::map<ImprovementType, int>& bonuses);

    // The plain integer of a match-3 booster type, or "" for other types.
    static std::string BoosterKey(ImprovementType type);

    template <class V>
    static void JsonMembers(V& v) {
        BasePrefs::JsonMembers(v);
        v.Member("HintCount", &BonusesPrefs::HintCount);
        v.Member("ExtraTimeCount", &BonusesPrefs::ExtraTimeCount);
        v.Member("ExtraMoveCount", &BonusesPrefs::ExtraMoveCount);
        v.Member("StargleeHelpCount", &BonusesPrefs::StargleeHelpCount);
    }

private:
    int* Field(ImprovementType type);
};

}  // namespace Project::App
