#pragma once
// Ids of lockable items unlocked with soft currency or won in the contest
// ("PurchasedItems").
#include <set>
#include <string>

#include "core/prefs/BasePrefs.h"

namespace Project::App {

class PurchasedItemsPrefs : public Prefs<PurchasedItemsPrefs> {
public:
    PREFS_DESTRUCTOR(PurchasedItemsPrefs);
    std::string PREFS_KEY() const override { return "PurchasedItems"; }

    bool Contains(const std::string& itemId) const { return items.count(itemId) != 0; }
    // Adds (an id present already stays once) and saves.
    void Add(const std::string& itemId) {
        items.insert(itemId);
        Save();
    }
    // Removes and saves.
    void Remove(const std::string& itemId) {
        items.erase(itemId);
        Save();
    }

    template <class V>
    static void JsonMembers(V& v) {
        BasePrefs::JsonMembers(v);
        v.Marked("Items", &PurchasedItemsPrefs::items);
    }

private:
    std::set<std::string> items;
};

}  // namespace Project::App
