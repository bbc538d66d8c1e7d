/*
 * Pays out the prizes of a finished contest and switches the room's heart marker. Grant records
 * the claim in the contest preferences first, then walks the reward list and sends coins to the
 * player's balance and the other kinds to the contest preferences. NewLikesChecker shares no data
 * with Grant: when enabled it reads the current contest state, and only while a contest is in
 * progress does it ask for the likes difference that decides whether the heart shows.
 */
#include "online/contest/ContestPrizes.h"

#include <charconv>

#include "core/AppData.h"
#include "core/PrefsData.h"
#include "engine/Log.h"
#include "online/ContestStateManager.h"

namespace Project::App {

namespace {
void Info(bool on, const std::string& line) {
    if (on) Engine::Log::Info(line);
}
}  // namespace

void ContestPrizes::Grant(const FashionContestRewardItem& item, bool withLog) {
    if (!PrefsData::IsAlive()) return;
    auto& prefs = PrefsData::Instance()->FashionContest();
    // The claim is saved before anything is handed out, so a run that stops inside the loop does
    // not pay the same list again: NoContest asks for a reward only while this mark is off.
    prefs.SetIsGetLastPrises(true);
    prefs.ContestName.clear();
    prefs.ContestAppName.clear();
    prefs.Save();
    for (auto& prize : item.rewardListData) {
        switch (prize.Type) {
            case FashionContestRewardTypes::CurrencySoft: {
                int amount = 0;
                const char* end = prize.Data.data() + prize.Data.size();
                auto [at, ec] = std::from_chars(prize.Data.data(), end, amount);
                // All three tests are needed: "250" gives 250, "250x" stops at the x so `at` is
                // short of the end, and a number too big for int sets `ec`.
                if (ec != std::errc() || at != end || prize.Data.empty()) {
                    Engine::Log::Warning("Contest prize skipped: coins \"" + prize.Data + "\" are no whole number");
                    break;
                }
                Info(withLog, "currencyCount = " + std::to_string(amount));
                AppData::Instance()->CurrencySoft(AppData::Instance()->CurrencySoft() + amount);
                break;
            }
            case FashionContestRewardTypes::Jewelries: {
                Info(withLog, "JewelriesName = " + prize.Data);
                std::string id = FashionContestPrefs::GetJewelryId(prize.Data);
                Info(withLog, "JewelrieId = " + id);
                FashionContestPrefs::AddPurchasedItems(id);
                break;
            }
            case FashionContestRewardTypes::Dress:
                Info(withLog, "DressName = " + prize.Data);
                FashionContestPrefs::AddClothesSet(prize.Data);
                break;
            case FashionContestRewardTypes::Hairstyle:
                Info(withLog, "HairstyleName = " + prize.Data);
                Info(withLog, "HairstyleId = " + prize.Data);
                FashionContestPrefs::AddPurchasedItems(prize.Data);
                break;
            case FashionContestRewardTypes::Bonuses:
                Info(withLog, "BonusName = " + prize.Data);
                FashionContestPrefs::AddBonuses(prize.Data);
                break;
        }
    }
}

void NewLikesChecker::OnEnable() { CheckDiff(); }

void NewLikesChecker::CheckDiff() {
    if (ContestStateManager::CurrentState != ContestStateType::InProgress) {
        if (auto* heart = heartObject.get()) heart->SetActive(false);
        return;
    }
    // The reply can come after this component is gone, so the lambda keeps a Ref and checks it
    // instead of using `this`.
    Engine::Ref<NewLikesChecker> self(this);
    ContestStateManager::GetLikesDiff([self](int diff) {
        Engine::Log::Info("diff = " + std::to_string(diff));
        if (auto* c = self.get())
            if (auto* heart = c->heartObject.get()) heart->SetActive(diff > 0);
    });
}

}  // namespace Project::App
