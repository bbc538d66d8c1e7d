/*
 * Owns the saved-state objects and loads them one after another. Ordered is the single source of
 * that order: Load and LoadOrder both walk it, so an object left out there is neither loaded nor
 * listed.
 */
#include "core/PrefsData.h"

namespace Project::App {

PrefsData::PrefsData() {
    // The map orders by value, which is also the order the tasks load in.
    tasks_.emplace(GameEventType::ColorRestoration, std::make_unique<TaskPrefs>(GameEventType::ColorRestoration));
    // Tasks(eventType) looks up with at(), which throws for a type that has no entry made here.
    tasks_.emplace(GameEventType::YselleHouse, std::make_unique<TaskPrefs>(GameEventType::YselleHouse));
}

std::vector<BasePrefs*> PrefsData::Ordered() {
    std::vector<BasePrefs*> order = {&settings_,     &characters_,     &tutorial_,      &movesImages_, &gamesItems_,
                                     &bonuses_,      &counter_,        &findDifferences_, &dailyRewards_, &clothes_,
                                     &purchasedItems_, &fashionContest_, &contestSequence_};
    for (auto& [type, tasks] : tasks_) order.push_back(tasks.get());
    // Then the wallet, last of all.
    order.push_back(&currency_);
    return order;
}

std::vector<std::string> PrefsData::LoadOrder() {
    std::vector<std::string> keys;
    for (BasePrefs* p : Ordered()) keys.push_back(p->PREFS_KEY());
    return keys;
}

void PrefsData::ReadAhead() { BasePrefs::ReadAhead({CharactersPrefs::Key, MovesImagesPrefs::Key}); }

void PrefsData::Load() {
    for (BasePrefs* p : Ordered()) p->Load();
    // Set before the event, so handlers of OnLoaded already see IsLoaded as true.
    IsLoaded = true;
    OnLoaded.Invoke();
}

}  // namespace Project::App
