#pragma once
// Holds every saved-state object (but the image-cache index, which
// CacheController holds) and loads them at start-up in a fixed order.
#include <map>
#include <memory>
#include <vector>

#include "character/CharactersPrefs.h"
#include "core/Singletons.h"
#include "core/prefs/BonusesPrefs.h"
#include "core/prefs/ClothesPrefs.h"
#include "core/prefs/CounterPrefs.h"
#include "core/prefs/CurrencyPrefs.h"
#include "core/prefs/DailyRewardsPrefs.h"
#include "core/prefs/FindDifferencesPrefs.h"
#include "core/prefs/GamesItemsPrefs.h"
#include "core/prefs/MovesImagesPrefs.h"
#include "core/prefs/PurchasedItemsPrefs.h"
#include "core/prefs/SettingsPrefs.h"
#include "core/prefs/TutorialPrefs.h"
#include "engine/Event.h"
#include "online/FashionContestPrefs.h"
#include "online/FashionContestSequencePrefs.h"
#include "world/TaskPrefs.h"

namespace Project::App {

class PrefsData : public Core::DontDestroyMonoSingleton<PrefsData> {
public:
    PrefsData();

    // Loads every object in its order, then sets IsLoaded and raises OnLoaded.
    // Called once by start-up, after the presets.
    void Load();
    // Starts parsing the documents that grow large (the looks, the media
    // lists) on other cores, so that Load finds them parsed; start-up calls
    // it early.
    static void ReadAhead();
    bool IsLoaded = false;
    static inline Engine::Event<> OnLoaded;

    SettingsPrefs& Settings() { return settings_; }
    CharactersPrefs& Characters() { return characters_; }
    TutorialPrefs& Tutorial() { return tutorial_; }
    // One per world event, ColorRestoration first.
    const std::map<GameEventType, std::unique_ptr<TaskPrefs>>& Tasks() { return tasks_; }
    TaskPrefs& Tasks(GameEventType eventType) { return *tasks_.at(eventType); }
    CurrencyPrefs& Currency() { return currency_; }
    MovesImagesPrefs& MovesImages() { return movesImages_; }
    GamesItemsPrefs& GamesItems() { return gamesItems_; }
    BonusesPrefs& Bonuses() { return bonuses_; }
    CounterPrefs& Counter() { return counter_; }
    FindDifferencesPrefs& FindDifferences() { return findDifferences_; }
    DailyRewardsPrefs& DailyRewards() { return dailyRewards_; }
    ClothesPrefs& Clothes() { return clothes_; }
    PurchasedItemsPrefs& PurchasedItems() { return purchasedItems_; }
    FashionContestPrefs& FashionContest() { return fashionContest_; }
    FashionContestSequencePrefs& ContestSequence() { return contestSequence_; }

    // Keys of the objects in the order Load() loads them.
    std::vector<std::string> LoadOrder();

private:
    std::vector<BasePrefs*> Ordered();

    SettingsPrefs settings_;
    CharactersPrefs characters_;
    TutorialPrefs tutorial_;
    std::map<GameEventType, std::unique_ptr<TaskPrefs>> tasks_;
    CurrencyPrefs currency_;
    MovesImagesPrefs movesImages_;
    GamesItemsPrefs gamesItems_;
    BonusesPrefs bonuses_;
    CounterPrefs counter_;
    FindDifferencesPrefs findDifferences_;
    DailyRewardsPrefs dailyRewards_;
    ClothesPrefs clothes_;
    PurchasedItemsPrefs purchasedItems_;
    FashionContestPrefs fashionContest_;
    FashionContestSequencePrefs contestSequence_;
};

}  // namespace Project::App
