#pragma once
// The fashion contest as last saved ("FashionContest"): the current contest,
// where the player posted, the per-entry like records and the prize helpers.
#include <cstdint>
#include <string>
#include <vector>

#include "backend/DateTime.h"
#include "core/prefs/BasePrefs.h"
#include "online/ContestType.h"

namespace Project::App {

// One entry the player has liked (or her own, as last shown).
struct FashionContestPrefsItem {
    int PlayerId = 0;
    int64_t NextTimestamp = 0;  // Unix seconds (UTC) from which the entry may be liked again
    int LikesCount = 0;         // the entry's count when last liked or shown

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("PlayerId", &FashionContestPrefsItem::PlayerId);
        v.Member("NextTimestamp", &FashionContestPrefsItem::NextTimestamp);
        v.Member("LikesCount", &FashionContestPrefsItem::LikesCount);
    }
};

class FashionContestPrefs : public Prefs<FashionContestPrefs> {
public:
    PREFS_DESTRUCTOR(FashionContestPrefs);
    ContestType Type = ContestType::None;                      // the current contest
    ContestType FairyPostedInContestType = ContestType::None;  // where the player last posted
    bool IsGetSequenceReward = false;
    Utils::DateTime DateStart;
    Utils::DateTime DateEnd;
    std::string ContestName;
    std::string ContestAppName;
    std::vector<FashionContestPrefsItem> Items;
    // True while a contest tutorial overlay or the paid self-like popup is open; set without saving.
    bool ContestTutorActive = false;

    bool IsGetLastPrises() const { return isGetLastPrises; }
    // Setting it saves.
    void SetIsGetLastPrises(bool value) {
        isGetLastPrises = value;
        Save();
    }
    bool IsContestTutorComplete() const { return isContestTutorComplete; }
    void SetIsContestTutorComplete(bool value) {
        isContestTutorComplete = value;
        Save();
    }

    // The entry may be liked again only after the like cool-down; its count
    // as seen now is kept. Saves.
    void UpdateItems(int PlayerId, int heartsCount);
    // The entry's NextTimestamp, -1 without a record.
    int64_t GetTimestamp(int playerId) const;
    // Seconds until the entry may be liked again; positive while it may not, 0 without a record.
    double GetTimeSpan(int playerId) const;
    int GetLikesCount(int playerId) const;
    // Forgets every like record and saves.
    void ClearItems();

    // Prize helpers.
    // The item id of the first jewel whose preview picture has this asset name; "" when none.
    static std::string GetJewelryId(const std::string& name);
    // Unlocks the item (nothing for ""); while the first entry's journal is
    // open the id is recorded there too, so that a roll-back takes it back.
    static void AddPurchasedItems(const std::string& id);
    // Adds a clothes set the player does not own yet, saves and flushes.
    static void AddClothesSet(const std::string& id);
    // One bonus of the named kind; false (nothing added) for a name that is no kind.
    static bool AddBonuses(const std::string& id);

    std::string PREFS_KEY() const override { return "FashionContest"; }

    template <class V>
    static void JsonMembers(V& v) {
        using T = FashionContestPrefs;
        BasePrefs::JsonMembers(v);
        v.Member("Type", &T::Type);
        v.Member("FairyPostedInContestType", &T::FairyPostedInContestType);
        v.Member("IsGetSequenceReward", &T::IsGetSequenceReward);
        v.Member("DateStart", &T::DateStart);
        v.Member("DateEnd", &T::DateEnd);
        v.Member("ContestName", &T::ContestName);
        v.Member("ContestAppName", &T::ContestAppName);
        v.Member("Items", &T::Items);
        v.Member("ContestTutorActive", &T::ContestTutorActive);
        v.Property("IsGetLastPrises", &T::IsGetLastPrises, &T::SetIsGetLastPrisesQuietly);
        v.Property("IsContestTutorComplete", &T::IsContestTutorComplete, &T::SetIsContestTutorCompleteQuietly);
    }

private:
    // Reading a document is not a change to save.
    void SetIsGetLastPrisesQuietly(bool value) { isGetLastPrises = value; }
    void SetIsContestTutorCompleteQuietly(bool value) { isContestTutorComplete = value; }
    bool isGetLastPrises = false;
    bool isContestTutorComplete = false;
};

}  // namespace Project::App
