/*
 * Items with different mixes of purchase, contest, advert and price are run through
 * GetUnlockStatus to pin down which rule wins. The fixture marks "bought" as purchased and makes
 * Contest3 the current contest, so the table's contests count as past, current or later relative
 * to it. Before each row is checked, the loop sets the two static inputs, the contest state and
 * the hook that supplies the ids unlocked by adverts in the salon.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "TestSupport.h"
#include "core/BlockableData.h"
#include "core/PrefsData.h"
#include "online/ContestStateManager.h"

using namespace Engine;
using namespace Project::App;

namespace {

class UnlockStatusTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScenes({"Init"});
        PrefsData::Instance()->Load();
        PrefsData::Instance()->PurchasedItems().Add("bought");
        PrefsData::Instance()->FashionContest().Type = ContestType::Contest3;
    }
    void TearDown() override {
        // Both values are static and would carry over into the next test. The hook also refers to
        // a set local to the test body, which no longer exists at this point.
        ContestStateManager::CurrentState = ContestStateType::None;
        BlockableDataExt::RunningSalonUnlockedItemsForAds = nullptr;
        EngineTest::TearDown();
    }
};

// With the defaults the item is free and has no advert or contest, which makes it Unlocked, so
// each row names just what differs from that.
BlockableDataWithDemo Item(const char* id, int price = 0, bool ads = false, ContestType contest = ContestType::None) {
    BlockableDataWithDemo item;
    item.SetItemId(id);
    item.currency = price;
    item.isAds = ads;
    item.contestType = contest;
    return item;
}

TEST_F(UnlockStatusTest, StatusByTheFirstRuleThatDecides) {
    const std::set<std::string> salonUnlocked = {"ads-watched"};
    struct Case {
        const char* what;
        BlockableDataWithDemo item;
        ContestStateType state;
        bool inSalon;
        UnlockStatus expected;
    };
    using S = ContestStateType;
    using U = UnlockStatus;
    // Being bought beats everything else in its row. A current or later contest hides or labels
    // the item before its price counts, while a past contest leaves the price to decide. An advert
    // item priced at 100 is never NeedBuy here: it is NeedWatchAds in the salon and Unlocked
    // outside it.
    const Case cases[] = {
        {"bought, priced, of a later contest", Item("bought", 500, true, ContestType::Contest9), S::InProgress, true,
         U::Unlocked},
        {"free, no flags", Item("plain"), S::None, false, U::Unlocked},
        {"priced", Item("priced", 100), S::None, false, U::NeedBuy},
        {"current contest, running", Item("c", 100, false, ContestType::Contest3), S::InProgress, false, U::Contest},
        {"current contest, ended", Item("c", 100, false, ContestType::Contest3), S::Completed, false,
         U::WaitContest},
        {"current contest, no state", Item("c", 0, false, ContestType::Contest3), S::None, false, U::Hidden},
        {"current contest, state failed", Item("c", 0, false, ContestType::Contest3), S::Error, false, U::Hidden},
        {"later contest", Item("c", 0, false, ContestType::Contest4), S::InProgress, false, U::Hidden},
        {"past contest, priced", Item("c", 100, false, ContestType::Contest2), S::InProgress, false, U::NeedBuy},
        {"past contest, free", Item("c", 0, false, ContestType::Contest2), S::InProgress, false, U::Unlocked},
        {"advert and price, in the salon", Item("ads", 100, true), S::None, true, U::NeedWatchAds},
        {"advert, watched in the salon", Item("ads-watched", 100, true), S::None, true, U::Unlocked},
        {"advert and price, outside the salon", Item("ads", 100, true), S::None, false, U::Unlocked},
    };
    for (auto& c : cases) {
        ContestStateManager::CurrentState = c.state;
        BlockableDataExt::RunningSalonUnlockedItemsForAds = nullptr;
        // Having the hook set is what stands for being in the salon. It returns a pointer to the
        // set above, which outlives the loop.
        if (c.inSalon) BlockableDataExt::RunningSalonUnlockedItemsForAds = [&] { return &salonUnlocked; };
        EXPECT_EQ(BlockableDataExt::GetUnlockStatus(c.item), c.expected) << c.what;
    }
}

}  // namespace
