/*
 * Holds AppData to its rules for energy, likes, hearts and coins, and for its counter, idle clocks
 * and parental gate, under a UTC clock that moves only when a test moves it. The fixture boots the
 * game and takes limits and recovery times from the default settings preset, so many expectations
 * are computed from it. A refill needs two steps in order: Advance shifts the clock, then a
 * Runtime step lets the game react. Values are set through AppData, while due times are read back
 * from the saved wallet.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "TestSupport.h"
#include "core/AppData.h"
#include "app/GameSetup.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/services/RemoteSettings.h"

using namespace Engine;
using namespace Project::App;
using Project::Utils::DateTime;

namespace {

class AppDataTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        now = std::chrono::system_clock::from_time_t(1'800'000'000);
        // The source reads the member on each call, so Advance takes effect without installing it
        // again.
        Time::SetUtcSource([this] { return now; });
        Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
        RegisterGame();
        Start();
        app = AppData::Instance();
        defaults = PresetsData::Instance()->DefaultSettings.get();
        ASSERT_NE(defaults, nullptr);
        // With a maximum of 2, energy set to 2 would already be full and its staying there would
        // prove nothing.
        ASSERT_GT(defaults->MaxEnergy, 2);
        ASSERT_GE(defaults->MaxLikesCount, 10);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The source captures this fixture, so it must be gone before the fixture is destroyed.
        Time::SetUtcSource(nullptr);
    }
    void Advance(int seconds) { now += std::chrono::seconds(seconds); }
    // A fresh start of the app on the same data folder.
    void Restart() {
        // The clock is left alone, so waiting time carries over; the AppData pointer must be
        // fetched again after the new start.
        Runtime::Shutdown();
        SettingsStore::Close();
        RegisterGame();
        Start();
        app = AppData::Instance();
    }
    CurrencyPrefs& wallet() { return PrefsData::Instance()->Currency(); }

    Time::UtcTime now;
    AppData* app = nullptr;
    const DefaultSettingsPreset* defaults = nullptr;
};

TEST_F(AppDataTest, EnergyIsClampedAndItsTimerRunsOnlyAtZero) {
    int events = 0;
    app->OnEnergyChange.Add([&] { ++events; });
    // Clamped to 0, which starts the timer; the exact due time can be compared because the clock
    // stands still.
    app->Energy(-3);
    EXPECT_EQ(app->Energy(), 0);
    EXPECT_EQ(wallet().EnergyRecoveryTime, DateTime::UtcNow().AddSeconds(defaults->EnergyRecoveryTime));
    app->Energy(app->MaxEnergy() + 5);
    EXPECT_EQ(app->Energy(), app->MaxEnergy());
    EXPECT_TRUE(wallet().EnergyRecoveryTime.IsZero());
    EXPECT_EQ(events, 2);

    app->Energy(2);
    Advance(defaults->EnergyRecoveryTime * 10);
    Runtime::StepFrames(3);
    EXPECT_EQ(app->Energy(), 2) << "energy refills only from zero";
}

TEST_F(AppDataTest, EmptyEnergyRefillsWhenItsTimeComesAlsoAcrossARestart) {
    app->Energy(0);
    // One second short of the due time; the 2 seconds after the restart end one second past it.
    Advance(defaults->EnergyRecoveryTime - 1);
    Runtime::StepFrames(2);
    EXPECT_EQ(app->Energy(), 0);
    Restart();
    EXPECT_EQ(app->Energy(), 0) << "a zero is kept across a restart";
    Advance(2);
    Runtime::Step();
    EXPECT_EQ(app->Energy(), app->MaxEnergy());
    EXPECT_TRUE(wallet().EnergyRecoveryTime.IsZero());
}

TEST_F(AppDataTest, UsedUpLikesComeBackTenAtATime) {
    app->CurrencyLikes(0);
    Advance(defaults->LikesRecoveryTime);
    Runtime::Step();
    EXPECT_EQ(app->CurrencyLikes(), std::min(10, app->MaxLikesCount()));
    EXPECT_EQ(wallet().LikesRecoveryTime, DateTime::UtcNow().AddSeconds(defaults->LikesRecoveryTime));
    app->CurrencyLikes(3);
    Advance(defaults->LikesRecoveryTime * 5);
    Runtime::StepFrames(2);
    EXPECT_EQ(app->CurrencyLikes(), 3) << "likes refill only once used up";
    app->CurrencyLikes(app->MaxLikesCount() + 40);
    EXPECT_EQ(app->CurrencyLikes(), app->MaxLikesCount());
}

TEST_F(AppDataTest, DeliveredLikesTurnIntoAHeart) {
    ASSERT_GT(defaults->LikesForLikeSelf, 1);
    app->CurrencyHearts(0);
    int reloads = 0;
    app->OnDeliveredLikesReload.Add([&] { ++reloads; });
    LogCapture log;
    app->DeliveredLikes(defaults->LikesForLikeSelf - 1);
    EXPECT_EQ(app->DeliveredLikes(), defaults->LikesForLikeSelf - 1);
    // With a target of 10 this would go from 9 to 11: one heart is given and the count becomes 0,
    // not 1.
    app->DeliveredLikes(defaults->LikesForLikeSelf + 1);  // a jump past the target still counts
    EXPECT_EQ(app->DeliveredLikes(), 0);
    EXPECT_EQ(app->CurrencyHearts(), 1);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(log.Contains("DeliveredLikesCount = 0"));

    app->CurrencyHearts(app->MaxHeartsCount());
    app->DeliveredLikes(defaults->LikesForLikeSelf);
    EXPECT_EQ(app->CurrencyHearts(), app->MaxHeartsCount()) << "hearts stay at their maximum";
}

TEST_F(AppDataTest, LikesForLookRaisesOnlyOnChange) {
    int events = 0;
    app->OnLikesForLookChange.Add([&] { ++events; });
    app->LikesForLook(app->LikesForLook());
    EXPECT_EQ(events, 0);
    app->LikesForLook(app->LikesForLook() + 4);
    EXPECT_EQ(events, 1);
}

TEST_F(AppDataTest, SpendingDuringTheContestWalkthroughIsRecorded) {
    auto& sequence = PrefsData::Instance()->ContestSequence();
    // Set before the walkthrough starts, so the 200 stays out of the record; the drop to 150 then
    // gives -50.
    app->CurrencySoft(200);
    sequence.IsStart = true;
    sequence.Currency = 0;
    app->CurrencySoft(150);
    EXPECT_EQ(sequence.Currency, -50);
    sequence.IsComplete = true;
    app->CurrencySoft(100);
    EXPECT_EQ(sequence.Currency, -50) << "nothing is recorded once the walkthrough ended";
    EXPECT_EQ(app->CurrencySoft(), 100);
}

TEST_F(AppDataTest, ParentalControlStaysOnUnlessExplicitlySwitchedOff) {
    EXPECT_TRUE(app->IsParentalControl);
    RemoteSettings::Deliver({});
    EXPECT_TRUE(app->IsParentalControl) << "a reply without the key keeps the gate";
    RemoteSettings::Deliver({{"ParentalControl", "false"}});
    EXPECT_FALSE(app->IsParentalControl);
    RemoteSettings::Deliver({{"ParentalControl", "true"}});
    EXPECT_TRUE(app->IsParentalControl);
}

TEST_F(AppDataTest, CountersAndIdleClocks) {
    EXPECT_EQ(app->GetNextCounter(), 1);
    EXPECT_EQ(app->GetNextCounter(), 2);
    // Moves game time off zero, so the action clock can be told from the tap clock, which must
    // stay at 0.
    Runtime::StepSeconds(1.0f);
    app->TakeAction();
    EXPECT_FLOAT_EQ(app->LastActionTime, Time::time());
    EXPECT_FLOAT_EQ(app->LastTapToInteractObjectsTime, 0.0f);
}

}  // namespace
