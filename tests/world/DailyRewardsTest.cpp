// The daily rewards: when they are offered, how the cycle goes on or starts
// again, what a claim pays. The clock is set by the tests.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "world/PopupDailyRewards.h"

using namespace Project::App;
using Project::Utils::DateTime;

namespace {

class DailyRewardsTest : public WorldTest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Boot();
        popup = Popup<PopupDailyRewards>();
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->items.size(), 7u);
    }
    // A later launch: its start offers the day at once; the tests drive it from there.
    void Relaunch() {
        Boot();
        popup = Popup<PopupDailyRewards>();
        ASSERT_TRUE(Shown(popup));
        popup->Close();
    }
    DailyRewardsPrefs& Daily() { return Prefs().DailyRewards(); }
    // This run's start, as a later launch at that UTC time would take it.
    void StartAt(const DateTime& utc) { app->StartTime = utc; }
    static DateTime At(int day, int hour, int minute = 0) {
        return DateTime::FromParts(2027, 3, day, hour, minute, 0, 0, Project::Utils::DateTimeKind::Utc);
    }
    DailyRewardsItem* Tile(int day) { return popup->items[static_cast<size_t>(day - 1)].get(); }
    PopupDailyRewards* popup = nullptr;
};

TEST_F(DailyRewardsTest, FirstLaunchNeverOffersAndALaterOneOffersFromTheSavedTime) {
    ASSERT_EQ(Prefs().Counter().LoginCount(), 1);
    Daily().NextRewardTime = DateTime();
    EXPECT_FALSE(PopupDailyRewards::CanShow()) << "first launch";
    EXPECT_FALSE(Shown(popup));

    Boot();  // the second launch, same clock
    popup = Popup<PopupDailyRewards>();
    EXPECT_EQ(Prefs().Counter().LoginCount(), 2);
    EXPECT_TRUE(Shown(popup)) << "the room offers it once the loading screen closes";
    EXPECT_EQ(Daily().Day, 1);
    EXPECT_FALSE(PopupDailyRewards::CanShow()) << "saved on show: not again today";
    popup->Close();

    Daily().NextRewardTime = app->StartTime;
    EXPECT_TRUE(PopupDailyRewards::CanShow()) << "a start at the saved time is due";
    Daily().NextRewardTime = app->StartTime.AddSeconds(1);
    EXPECT_FALSE(PopupDailyRewards::CanShow());
    app->StartTime = DateTime();
    EXPECT_FALSE(PopupDailyRewards::CanShow()) << "no start time yet";
}

TEST_F(DailyRewardsTest, ConsecutiveDaysContinueAndTwoWholeDaysAwayRestart) {
    Relaunch();
    Daily().Day = 0;
    StartAt(At(10, 9));
    popup->Show();
    EXPECT_EQ(Daily().Day, 1);
    EXPECT_EQ(Daily().NextRewardTime, At(11, 0)) << "the next midnight";
    struct Step {
        DateTime start;
        int day;
    } steps[] = {
        {At(11, 0), 2},    // the next day at midnight
        {At(13, 23, 59), 3},  // one day missed
        {At(16, 0), 1},    // two whole days after the due time: back to day 1
        {At(17, 12), 2},
    };
    for (auto& s : steps) {
        StartAt(s.start);
        ASSERT_TRUE(PopupDailyRewards::CanShow()) << s.start.ToIso8601();
        popup->Show();
        EXPECT_EQ(Daily().Day, s.day) << s.start.ToIso8601();
        popup->Close();
    }
    // After the last tile the cycle begins again.
    Daily().Day = 7;
    StartAt(At(18, 8));
    popup->Show();
    EXPECT_EQ(Daily().Day, 1);
    // Saved at once.
    EXPECT_NE(Engine::SettingsStore::GetString("DailyRewards").find("\"Day\":1"), std::string::npos);
}

TEST_F(DailyRewardsTest, NextTimeIsUtcMidnightAfterTheStartWhateverTheZone) {
    Relaunch();
    for (const char* zone : {"UTC-3", "UTC+5", "UTC"}) {
        SCOPED_TRACE(zone);
        ::setenv("TZ", zone, 1);
        ::tzset();
        StartAt(At(10, 22, 30));  // the 11th already, three hours east
        popup->Show();
        EXPECT_EQ(Daily().NextRewardTime, At(11, 0)) << "midnight after the 10th, UTC";
        popup->Close();
    }
}

TEST_F(DailyRewardsTest, TilesShowDoubleAmountsAndOnlyTodaysPays) {
    Relaunch();
    StartAt(At(10, 9));
    Daily().Day = 1;
    Daily().NextRewardTime = At(10, 0);
    popup->Show();  // day 2: a bonus
    ASSERT_EQ(Daily().Day, 2);
    DailyRewardsItem* coins = Tile(1);
    DailyRewardsItem* bonus = Tile(2);
    EXPECT_EQ(coins->title->text, "Day 1");
    EXPECT_TRUE(coins->BottomDoneRoot->activeSelf());
    EXPECT_TRUE(bonus->BottomClaimRoot->activeSelf());
    EXPECT_TRUE(Tile(3)->BottomTransparentRoot->activeSelf());
    const int coinIcon = coins->preset.CurrencyIconId;
    EXPECT_TRUE(coins->currencyIcons[static_cast<size_t>(coinIcon)]->gameObject()->activeSelf());
    EXPECT_EQ(coins->currencyCount[static_cast<size_t>(coinIcon)]->text, std::to_string(2 * coins->preset.CurrencyCount));
    EXPECT_FALSE(coins->bonusIcon->gameObject()->activeSelf());
    EXPECT_TRUE(bonus->bonusIcon->gameObject()->activeSelf());
    EXPECT_EQ(bonus->bonusTitle->text, "Hint x" + std::to_string(2 * bonus->preset.BonusCount));

    app->CurrencySoft(0);
    coins->Claim();
    EXPECT_EQ(app->CurrencySoft(), 0) << "not today's tile";
    EXPECT_TRUE(Shown(popup));

    const int before = Prefs().Bonuses().GetCount(bonus->preset.BonusType);
    bonus->Claim();
    EXPECT_EQ(Prefs().Bonuses().GetCount(bonus->preset.BonusType), before + 2 * bonus->preset.BonusCount);
    EXPECT_FALSE(Shown(popup));
    auto flying = Engine::FindObjectsOfType<BonusMoveController>();
    ASSERT_EQ(flying.size(), 1u) << "a copy of the icon flies";
    EXPECT_TRUE(flying[0]->IsMoving());
    StepSeconds(1.2f);
    EXPECT_TRUE(Engine::FindObjectsOfType<BonusMoveController>().empty()) << "gone on arrival";

    // A coin day pays twice its coins.
    Daily().Day = 2;
    StartAt(At(11, 9));
    popup->Show();
    Tile(3)->Claim();
    EXPECT_EQ(app->CurrencySoft(), 2 * Tile(3)->preset.CurrencyCount);
}

}  // namespace
