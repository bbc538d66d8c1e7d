/*
 * Works out how an item unlocks by testing, in this order, earlier purchase, contest, advert and
 * price; the first rule that applies decides. It reads the saved state and the current contest
 * state, so PrefsData must exist before it is called.
 */
#include "core/BlockableData.h"

#include "core/PrefsData.h"
#include "online/ContestStateManager.h"

namespace Project::App {

UnlockStatus BlockableDataExt::GetUnlockStatus(const IBlockableData& data) {
    auto& prefs = *PrefsData::Instance();
    const std::string itemId = data.ItemId();
    if (prefs.PurchasedItems().Contains(itemId)) return UnlockStatus::Unlocked;

    if (data.ContestType() != App::ContestType::None) {
        // Contests are ordered by their enum numbers. With 2 saved, an item of contest 3 is
        // hidden, one of contest 2 follows the contest's state, and one of contest 1 goes on to
        // the rules below.
        const int saved = static_cast<int>(prefs.FashionContest().Type);
        const int item = static_cast<int>(data.ContestType());
        if (saved < item) return UnlockStatus::Hidden;  // a later contest's item is not shown yet
        if (saved == item) {
            switch (ContestStateManager::CurrentState) {
                case ContestStateType::InProgress: return UnlockStatus::Contest;
                case ContestStateType::Completed: return UnlockStatus::WaitContest;
                default: return UnlockStatus::Hidden;
            }
        }
        // An item of a past contest unlocks like any other.
    }

    UnlockStatus remembered = UnlockStatus::None;
    if (data.IsAds()) {
        const std::set<std::string>* salonSet =
            RunningSalonUnlockedItemsForAds ? RunningSalonUnlockedItemsForAds() : nullptr;
        // With no salon running, an advert item counts as unlocked. Inside a salon it needs the
        // advert unless listed, and its price is then not considered.
        if (!salonSet || salonSet->count(itemId)) return UnlockStatus::Unlocked;
        remembered = UnlockStatus::NeedWatchAds;
    }
    if (remembered == UnlockStatus::None && data.Currency() > 0) return UnlockStatus::NeedBuy;
    return remembered != UnlockStatus::None ? remembered : UnlockStatus::Unlocked;
}

}  // namespace Project::App
