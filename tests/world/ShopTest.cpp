// The shop and the bonus shop with their rows, the catalogue and reward
// tables, and the wrong-tap guard.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "core/popups/PopupDefaultView.h"
#include "world/PopupAddBonusesView.h"
#include "world/PopupAddCurrencyView.h"
#include "world/PopupShopView.h"
#include "world/RewardForWinPreset.h"

using namespace Project::App;

namespace {

// Checks the lookup tables on presets filled in code, then both shop popups in the booted app. The
// popup tests compare the rows with the loaded Shop preset, so most counts and prices follow the
// content. A purchase goes through a row's Buy, which either adds the bonuses and takes the coins
// or opens the popup for missing coins. The tests follow both ways through the saved bonus counts
// and the soft currency.
TEST(ShopPresetTest, FirstItemOfATypeWinsAndTheTableIsBuiltOnce) {
    ShopPreset shop;
    BonusItem a, b, c;
    a.Type = ImprovementType::HINT, a.Price = 10;
    b.Type = ImprovementType::HINT, b.Price = 99;
    c.Type = ImprovementType::EXTRA_MOVE, c.Price = 20;
    shop.BonusItems = {a, b, c};
    EXPECT_EQ(shop.BonusByType().size(), 2u);
    // Two items share the type HINT: the one listed first, at 10, is kept and the one at 99 is
    // dropped, which is why three items make two entries.
    EXPECT_EQ(shop.BonusByType().at(ImprovementType::HINT).Price, 10);
    shop.BonusItems.clear();
    EXPECT_EQ(shop.BonusByType().size(), 2u) << "not rebuilt";
}

TEST(RewardForWinPresetTest, FirstRecordPerDifficultyElseZero) {
    RewardForWinPreset preset;
    preset.rewards = {{MiniGameDifficulty::Easy, 10}, {MiniGameDifficulty::Hard, 30}, {MiniGameDifficulty::Easy, 99}};
    // Run after the records are set and before the first lookup. Of the two Easy records the
    // first, 10, is the one found.
    preset.Init();
    EXPECT_EQ(preset.GetReward(MiniGameDifficulty::Easy), 10);
    EXPECT_EQ(preset.GetReward(MiniGameDifficulty::Hard), 30);
    EXPECT_EQ(preset.GetReward(MiniGameDifficulty::Medium), 0);
    EXPECT_EQ(preset.GetReward(MiniGameDifficulty::None), 0);
}

class ShopTest : public WorldTest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Boot();
        shop = PresetsData::Instance()->Shop.get();
        ASSERT_NE(shop, nullptr);
    }
    // Hidden rows are passed over, and null is returned when no visible row has the type, so
    // callers assert on the result.
    static ShopUIBonusItem* RowOf(const std::vector<Engine::Ref<ShopUIBonusItem>>& rows, ImprovementType type) {
        for (auto& r : rows)
            if (r && r->Type() == type && r->gameObject()->activeSelf()) return r.get();
        return nullptr;
    }
    ShopPreset* shop = nullptr;
};

TEST_F(ShopTest, BonusTabBuysAddingTheBonusesBeforeTakingTheCoins) {
    auto* popup = Popup<PopupShopView>();
    ASSERT_NE(popup, nullptr);
    popup->Show();
    EXPECT_TRUE(popup->UIBonusItems.empty()) << "rows come with the bonus tab";
    popup->OnBtnBonuses();
    // This tab is built from BonusShopItems, while the bonus shop in the next test is built from
    // BonusItems; the two lists are separate.
    ASSERT_EQ(popup->UIBonusItems.size(), shop->BonusShopItems.size());
    EXPECT_TRUE(popup->BonusesToggle->IsOn());
    ShopUIBonusItem* hint = RowOf(popup->UIBonusItems, ImprovementType::HINT);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Price->text, std::to_string(hint->item.Price));
    EXPECT_EQ(hint->YouHave->text, "You have: 0");
    EXPECT_TRUE(hint->HintRoot->activeSelf());
    EXPECT_EQ(hint->HintTitle, "Hint");
    ShopUIBonusItem* bomb = RowOf(popup->UIBonusItems, ImprovementType::MATCH3_BOOST_BOMB);
    ASSERT_NE(bomb, nullptr);
    EXPECT_FALSE(bomb->HintRoot->activeSelf()) << "boosters have no hint";

    const int price = hint->item.Price, count = hint->item.Count;
    // One coin more than the price lets this purchase succeed and leaves exactly 1, too little for
    // the bomb bought afterwards.
    app->CurrencySoft(price + 1);
    // No count can be -1, so the value would show that the listener was never called.
    int seenBonuses = -1;
    // Runs inside Buy at the moment the coins change. Were the coins taken first, it would read 0
    // instead of the item's count.
    int id = app->OnCurrencySoftChange.Add([&] { seenBonuses = Prefs().Bonuses().GetCount(ImprovementType::HINT); });
    hint->Buy();
    // The listener holds a reference to a local variable, and coins may change again later, so it
    // is taken off as soon as the purchase is over.
    app->OnCurrencySoftChange.Remove(id);
    EXPECT_EQ(seenBonuses, count) << "the bonuses are there when the coins change";
    EXPECT_EQ(app->CurrencySoft(), 1);
    EXPECT_EQ(hint->YouHave->text, "You have: " + std::to_string(count)) << "the coin change refreshes the rows";

    bomb->Buy();  // 1 coin is short
    EXPECT_EQ(Prefs().Bonuses().GetCount(ImprovementType::MATCH3_BOOST_BOMB), 0);
    EXPECT_EQ(app->CurrencySoft(), 1);
    EXPECT_TRUE(Shown(Popup<PopupAddCurrencyView>()));

    hint->Hint();
    auto* message = Popup<PopupDefaultView>();
    EXPECT_TRUE(Shown(message));
    EXPECT_EQ(message->descriptionText->text, "Shows you where to look.");

    // Rebuilding reuses the rows.
    popup->OnBtnImprovements();
    EXPECT_FALSE(popup->BonusesRoot->activeSelf());
    EXPECT_TRUE(popup->ImprovementsRoot->activeSelf());
    popup->OnBtnBonuses();
    // The same number as after the first opening: a second set of rows would double it.
    EXPECT_EQ(popup->UIBonusItems.size(), shop->BonusShopItems.size());
}

TEST_F(ShopTest, BonusShopShowsTheRowsAskedForAndClosesAfterAWaitedPurchase) {
    auto* popup = Popup<PopupAddBonusesView>();
    ASSERT_NE(popup, nullptr);
    app->CurrencySoft(0);
    // As the checks show, the flags switch, in order, hints, extra time, extra moves and the
    // match-3 boosters.
    popup->Show(false, true, false, true);
    ASSERT_EQ(popup->UIBonusItems.size(), shop->BonusItems.size());
    EXPECT_EQ(popup->UIBonusItemByType.size(), shop->BonusItems.size());
    EXPECT_EQ(popup->CurrencySoft->text, "0");
    auto shown = [&](ImprovementType t) { return popup->UIBonusItemByType.at(t)->gameObject()->activeSelf(); };
    EXPECT_FALSE(shown(ImprovementType::HINT));
    EXPECT_TRUE(shown(ImprovementType::EXTRA_TIME));
    EXPECT_FALSE(shown(ImprovementType::EXTRA_MOVE));
    EXPECT_TRUE(shown(ImprovementType::STARGLEE_HELP)) << "not switched by Show";
    EXPECT_TRUE(shown(ImprovementType::MATCH3_BOOST_COLOR_BOMB));
    popup->Show(true, false, true, false);
    EXPECT_EQ(popup->UIBonusItems.size(), shop->BonusItems.size()) << "built once";
    EXPECT_TRUE(shown(ImprovementType::HINT));
    EXPECT_FALSE(shown(ImprovementType::MATCH3_BOOST_LOLLIPOP));

    ShopUIBonusItem* moves = popup->UIBonusItemByType.at(ImprovementType::EXTRA_MOVE).get();
    // With 0 coins nothing is bought yet; the row's purchase is left waiting while the popup for
    // coins is open.
    moves->Buy();
    auto* add = Popup<PopupAddCurrencyView>();
    ASSERT_TRUE(Shown(add));
    // Setting the coins to exactly the price completes the waiting purchase by itself: the bonuses
    // are added, the balance falls to 0 and both popups close, with no second Buy.
    app->CurrencySoft(moves->item.Price);
    EXPECT_EQ(Prefs().Bonuses().GetCount(ImprovementType::EXTRA_MOVE), moves->item.Count);
    EXPECT_EQ(app->CurrencySoft(), 0);
    EXPECT_FALSE(Shown(popup)) << "the waited purchase closes the bonus shop";
    EXPECT_FALSE(Shown(add));

    // Its "+" opens the short-of-coins popup without a pending purchase.
    popup->Show(true, true, true, true);
    popup->ShowAddCurrencyPopup();
    EXPECT_TRUE(Shown(add));
    // Here -1 stands for no amount being waited for.
    EXPECT_EQ(add->target, -1);
}

}  // namespace
