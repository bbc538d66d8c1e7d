/*
 * Keeps one record per player, holding the last hearts count and the time the like cooldown ends,
 * and adds items, clothes sets and bonuses to the saved data. UpdateItems writes the records that
 * the timestamp, time span and likes getters search by player id. The adding methods write to
 * other prefs sections and skip that write without a live PrefsData.
 */
#include "online/FashionContestPrefs.h"

#include "backend/UnixTime.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "world/ImprovementType.h"

namespace Project::App {

namespace {
int LikeCoolDown() {
    auto* presets = PresetsData::IsAlive() ? PresetsData::Instance() : nullptr;
    // Without settings the cooldown is 0 seconds, so it ends the moment it starts.
    return presets && presets->DefaultSettings ? presets->DefaultSettings->LikeRecoveryTime : 0;
}
}  // namespace

void FashionContestPrefs::UpdateItems(int PlayerId, int heartsCount) {
    const int64_t next = Utils::UnixTime::ToUnixTime(Utils::DateTime::UtcNow().AddSeconds(LikeCoolDown()));
    bool found = false;
    for (auto& item : Items)
        if (item.PlayerId == PlayerId) {
            item.NextTimestamp = next;
            item.LikesCount = heartsCount;
            found = true;
            break;
        }
    if (!found) Items.push_back({PlayerId, next, heartsCount});
    Save();
}

int64_t FashionContestPrefs::GetTimestamp(int playerId) const {
    for (auto& item : Items)
        if (item.PlayerId == playerId) return item.NextTimestamp;
    return -1;
}

double FashionContestPrefs::GetTimeSpan(int playerId) const {
    int64_t at = GetTimestamp(playerId);
    if (at == -1) return 0;
    // Seconds left, negative once the time has passed: an end at 1060 gives 60 at 1000 and -40 at
    // 1100.
    return static_cast<double>(at - Utils::UnixTime::ToUnixTime(Utils::DateTime::UtcNow()));
}

int FashionContestPrefs::GetLikesCount(int playerId) const {
    for (auto& item : Items)
        if (item.PlayerId == playerId) return item.LikesCount;
    return 0;
}

void FashionContestPrefs::ClearItems() {
    Items.clear();
    Save();
}

std::string FashionContestPrefs::GetJewelryId(const std::string& name) {
    if (!PresetsData::IsAlive()) return "";
    for (auto& jewel : PresetsData::Instance()->AllJewelryItems)
        if (jewel && jewel->Preview.GetName() == name) return jewel->ItemId();
    // AddPurchasedItems ignores this empty id, so an unmatched name adds nothing.
    return "";
}

void FashionContestPrefs::AddPurchasedItems(const std::string& id) {
    if (id.empty() || !PrefsData::IsAlive()) return;
    auto* prefs = PrefsData::Instance();
    if (!prefs->PurchasedItems().Contains(id)) prefs->PurchasedItems().Add(id);
    auto& journal = prefs->ContestSequence();
    // Runs even when the item was already owned, so a started, uncompleted sequence still records
    // it.
    if (journal.IsStart && !journal.IsComplete) journal.AddPurchasedItem(id);
}

void FashionContestPrefs::AddClothesSet(const std::string& id) {
    if (!PrefsData::IsAlive()) return;
    auto& clothes = PrefsData::Instance()->Clothes();
    // An owned set returns before the push, which keeps the list free of duplicates and avoids a
    // save.
    for (auto& owned : clothes.Sets)
        if (owned == id) return;
    clothes.Sets.push_back(id);
    clothes.Save();
    Engine::SettingsStore::Flush();
}

bool FashionContestPrefs::AddBonuses(const std::string& id) {
    // Only a member's name: "3" is no bonus to give.
    auto type = Utils::EnumNamesOf<ImprovementType>().Parse(id);
    if (!type) {
        Engine::Log::Warning("AddBonuses: no bonus kind \"" + id + "\"");
        return false;
    }
    // The result tells only whether id names a bonus; it is true even when no PrefsData is there
    // to take the count.
    if (PrefsData::IsAlive()) PrefsData::Instance()->Bonuses().AddCount(*type, 1);
    return true;
}

}  // namespace Project::App
