#pragma once
// The scripted first contest entry ("FashionContestSequence").
#include <string>
#include <vector>

#include "core/prefs/BasePrefs.h"

namespace Project::App {

class FashionContestSequencePrefs : public Prefs<FashionContestSequencePrefs> {
public:
    PREFS_DESTRUCTOR(FashionContestSequencePrefs);
    bool IsStart = false;     // the entry has begun
    bool IsComplete = false;  // it has ended
    int Currency = 0;         // net change of soft currency since it began
    std::vector<std::string> PurchasedItems;  // item ids bought during it, for a roll-back

    // Appends the id and saves, so that a roll-back can take the item back.
    void AddPurchasedItem(const std::string& itemId) {
        PurchasedItems.push_back(itemId);
        Save();
    }

    std::string PREFS_KEY() const override { return "FashionContestSequence"; }

    template <class V>
    static void JsonMembers(V& v) {
        BasePrefs::JsonMembers(v);
        v.Member("IsStart", &FashionContestSequencePrefs::IsStart);
        v.Member("IsComplete", &FashionContestSequencePrefs::IsComplete);
        v.Member("Currency", &FashionContestSequencePrefs::Currency);
        v.Member("PurchasedItems", &FashionContestSequencePrefs::PurchasedItems);
    }
};

}  // namespace Project::App
