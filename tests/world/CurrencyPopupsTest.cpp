// The reward popup, the short-of-coins retry, unlocking for coins and the
// energy refill, in the booted game's room.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "world/PopupAddCurrencyView.h"
#include "world/PopupGetRewardsView.h"
#include "world/PopupNeedMoreEnergyView.h"
#include "world/PopupUnlockMethodView.h"

using namespace Project::App;

namespace {

// Boots the game before each test, so the tests can take the real popups from the room, drive them
// by direct calls or the back key, and read back visibility, texts and balances. Balance changes
// reach an open popup inside the setter call, which is why many checks follow without a step in
// between.
class CurrencyPopupsTest : public WorldTest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Boot();
    }
};

TEST_F(CurrencyPopupsTest, RewardWithNothingClosesAtOnceAndStillCallsBack) {
    auto* popup = Popup<PopupGetRewardsView>();
    ASSERT_NE(popup, nullptr);
    int closed = 0;
    // The callback has to be set before Show: with both amounts at zero the popup closes inside
    // that call. It is also emptied once it has run, so a later showing cannot fire it again.
    popup->OnRewardsClosed = [&] { ++closed; };
    popup->Show(0, 0, GameEventType::ColorRestoration);
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup->OnRewardsClosed);
}

TEST_F(CurrencyPopupsTest, CoinRewardShowsItsContentAfterTwoSecondsAndPaysOnceOnClaim) {
    auto* popup = Popup<PopupGetRewardsView>();
    // A starting balance other than zero proves the reward is added, not written over: 5 + 30 =
    // 35.
    app->CurrencySoft(5);
    int closed = 0;
    popup->OnRewardsClosed = [&] { ++closed; };
    // An event amount without an event shows only the coins.
    popup->Show(30, 7, GameEventType::None);
    EXPECT_TRUE(Shown(popup));
    EXPECT_FALSE(popup->root->activeSelf());
    EXPECT_TRUE(popup->currencySoft.root->activeSelf());
    EXPECT_EQ(popup->currencySoft.text->text, "30");
    EXPECT_FALSE(popup->currencyHard.root->activeSelf());
    EXPECT_FALSE(popup->currencyHard2.root->activeSelf());
    // 1.9 and then 2.1 seconds in total bracket the two-second delay. The popup itself counts as
    // shown from the start; only its root waits.
    StepSeconds(1.9f);
    EXPECT_FALSE(popup->root->activeSelf());
    StepSeconds(0.2f);
    EXPECT_TRUE(popup->root->activeSelf());

    popup->Claim();
    EXPECT_EQ(app->CurrencySoft(), 35);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Shown(popup));
    EXPECT_FALSE(SceneLoader::Instance()->IsLoading()) << "coins alone send nobody back";
    // Claim has already closed the popup, so this second close must neither pay again nor repeat
    // the callback.
    popup->Close();
    EXPECT_EQ(app->CurrencySoft(), 35) << "paid once";
    EXPECT_EQ(closed, 1);
}

TEST_F(CurrencyPopupsTest, BackKeyOnAGoalRewardPaysAndReturnsToTheGamesScene) {
    auto* popup = Popup<PopupGetRewardsView>();
    app->CurrencySoft(0);
    // The mode starts away from Default so that the reset checked below is visible. OldSceneType
    // names the scene the player is sent back to.
    app->RoomMode = RoomModeType::LookAndFind;
    SceneLoader::Instance()->OldSceneType = SceneType::RoomQuilla;
    // With a real event the second amount is shown too, and for this event it goes in the
    // currencyHard2 slot, not currencyHard.
    popup->Show(20, 4, GameEventType::YselleHouse);
    EXPECT_TRUE(popup->currencyHard2.root->activeSelf());
    EXPECT_FALSE(popup->currencyHard.root->activeSelf());
    BackKey();
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(app->CurrencySoft(), 20) << "the back key pays the reward too";
    EXPECT_EQ(app->RoomMode, RoomModeType::Default);
    EXPECT_TRUE(SceneLoader::Instance()->IsLoading());
    ASSERT_FALSE(SceneLoader::Instance()->LastSceneList().empty());
    EXPECT_EQ(SceneLoader::Instance()->LastSceneList()[1], "RoomQuilla");
}

TEST_F(CurrencyPopupsTest, ShortOfCoinsUnlockRetriesOnceWhenTheTargetIsReached) {
    auto* unlock = Popup<PopupUnlockMethodView>();
    auto* add = Popup<PopupAddCurrencyView>();
    ASSERT_NE(unlock, nullptr);
    ASSERT_NE(add, nullptr);
    app->CurrencySoft(10);
    int purchases = 0, successes = 0, shown = 0;
    // OnShown is static and outlives the test, while the handler holds a reference to a local
    // counter, so it must be removed before the test returns.
    int shownId = PopupUnlockMethodView::OnShown.Add([&] { ++shown; });
    unlock->Show(30, false, nullptr);
    PopupUnlockMethodView::OnShown.Remove(shownId);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(unlock->previewImg->gameObject()->activeSelf());
    EXPECT_TRUE(unlock->buyRoot->activeSelf());
    EXPECT_FALSE(unlock->adsRoot->activeSelf());
    EXPECT_TRUE(unlock->closeButton->activeSelf());
    EXPECT_EQ(unlock->priceText->text, "30");
    unlock->OnPurchaseSuccess.Add([&] { ++purchases; });
    unlock->OnSuccess.Add([&] { EXPECT_EQ(purchases, 1) << "purchase first, then success"; ++successes; });

    // 10 coins cannot cover 30, so nothing is taken; the price becomes the target of the
    // add-currency popup.
    unlock->OnBtnBuy();
    EXPECT_TRUE(Shown(add));
    EXPECT_EQ(add->target, 30);
    EXPECT_EQ(add->CurrencySoft->text, "10");
    EXPECT_EQ(app->CurrencySoft(), 10);
    // One coin below the target: the popup refreshes its number but keeps waiting.
    app->CurrencySoft(29);
    EXPECT_TRUE(Shown(add));
    EXPECT_EQ(add->CurrencySoft->text, "29");
    EXPECT_EQ(purchases, 0);

    // Passing the target closes the add-currency popup, resets its target to -1 and repeats the
    // purchase, all within this setter: 35 - 30 = 5.
    app->CurrencySoft(35);
    EXPECT_FALSE(Shown(add));
    EXPECT_EQ(add->target, -1);
    EXPECT_EQ(purchases, 1);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(app->CurrencySoft(), 5);
    EXPECT_FALSE(Shown(unlock));
    // 100 coins would cover the price again, so a retry left behind would show up as a second
    // purchase.
    app->CurrencySoft(100);
    EXPECT_EQ(purchases, 1) << "one retry only";
    EXPECT_EQ(unlock->OnSuccess.Count(), 0u) << "closing forgets the listeners";
}

TEST_F(CurrencyPopupsTest, ClosingTheShortOfCoinsPopupDropsItsRetry) {
    auto* unlock = Popup<PopupUnlockMethodView>();
    auto* add = Popup<PopupAddCurrencyView>();
    app->CurrencySoft(0);
    int purchases = 0;
    unlock->Show(30, true, nullptr, Engine::Color(1, 0, 0, 1));
    unlock->OnPurchaseSuccess.Add([&] { ++purchases; });
    unlock->OnBtnBuy();
    ASSERT_TRUE(Shown(add));
    // With both popups open, the back key must drop the target and the stored retry together.
    BackKey();  // the add-currency popup
    EXPECT_EQ(add->target, -1);
    EXPECT_FALSE(add->OnTargetAchieved);
    // Opened again without a target (the bonus shop's "+"), the coins arrive: nothing is bought.
    add->Show();
    // 50 is above the old price of 30; a surviving retry would leave 20.
    app->CurrencySoft(50);
    EXPECT_EQ(purchases, 0);
    EXPECT_EQ(app->CurrencySoft(), 50);
    EXPECT_TRUE(Shown(add));
    add->Close();
}

TEST_F(CurrencyPopupsTest, RequiredBuyHidesTheCloseButtonAndShowsTheHand) {
    auto* unlock = Popup<PopupUnlockMethodView>();
    unlock->Show(0, false, nullptr);
    EXPECT_FALSE(unlock->buyRoot->activeSelf()) << "nothing to pay";
    unlock->RequiredBuy(true);
    EXPECT_FALSE(unlock->closeButton->activeSelf());
    EXPECT_TRUE(unlock->tutorialHand->activeSelf());
    unlock->Close();
}

// The formatter is static, so no booted game is needed. Hours do not wrap at 24 and may grow to
// three digits, 3661 splits into 1 h, 1 min and 1 s, and negative input is held at zero.
TEST(NeedMoreEnergyTimerTest, WritesWholeHoursMinutesAndSeconds) {
    const struct {
        long long seconds;
        const char* text;
    } cases[] = {{0, "00:00:00"}, {59, "00:00:59"}, {3661, "01:01:01"}, {25 * 3600, "25:00:00"},
                 {100 * 3600 + 59 * 60 + 58, "100:59:58"}, {-5, "00:00:00"}};
    for (auto& c : cases) EXPECT_EQ(PopupNeedMoreEnergyView::FormatRemaining(c.seconds), c.text) << c.seconds;
}

TEST_F(CurrencyPopupsTest, EnergyPopupCountsDownAndClosesWithFailureAtTheRefill) {
    auto* popup = Popup<PopupNeedMoreEnergyView>();
    ASSERT_NE(popup, nullptr);
    app->Energy(0);
    const int recovery = PresetsData::Instance()->DefaultSettings->EnergyRecoveryTime;
    // The recovery time comes from the settings, and the steps below need it to be longer than the
    // two seconds they leave over.
    ASSERT_GT(recovery, 10);
    std::vector<bool> results;
    popup->Show([&](bool ok) { results.push_back(ok); });
    EXPECT_TRUE(Shown(popup));
    EXPECT_EQ(popup->timer->text, PopupNeedMoreEnergyView::FormatRemaining(recovery));
    // Moving the clock alone is not enough; the step lets the popup read it. Two seconds remain
    // here, and the next three go one past the refill, which reports false because nothing was
    // bought.
    Advance(std::chrono::seconds(recovery - 2));
    Step();
    EXPECT_EQ(popup->timer->text, "00:00:02");
    Advance(std::chrono::seconds(3));
    Step();
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(results, std::vector<bool>{false});

    // Never set (energy full): closes at once.
    app->Energy(app->MaxEnergy());
    popup->Show([&](bool ok) { results.push_back(ok); });
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
}

TEST_F(CurrencyPopupsTest, EnergyRefillCostsFifteenCoinsAndWaitsForThemWhenShort) {
    auto* popup = Popup<PopupNeedMoreEnergyView>();
    auto* add = Popup<PopupAddCurrencyView>();
    app->Energy(0);
    // One coin short of the price of 15, so Buy must leave the energy alone and report no result
    // yet.
    app->CurrencySoft(14);
    std::vector<bool> results;
    popup->Show([&](bool ok) { results.push_back(ok); });
    popup->Buy();
    EXPECT_TRUE(Shown(add));
    EXPECT_EQ(add->target, 15);
    EXPECT_EQ(app->Energy(), 0);
    EXPECT_TRUE(results.empty());
    // Exactly the price is enough. This one call pays 15 - 15 = 0, fills the energy, closes the
    // popup and reports true, after which the callback is dropped.
    app->CurrencySoft(15);
    EXPECT_EQ(app->CurrencySoft(), 0);
    EXPECT_EQ(app->Energy(), app->MaxEnergy());
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(popup->OnEnergyClosed);
}

}  // namespace
