// The contest's saved document, its like records, the prize grant and the
// result row of a place.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "online/ContestStateManager.h"
#include "online/ContestType.h"
#include "online/contest/ContestPopups.h"
#include "online/contest/ContestPrizes.h"
#include "world/ImprovementType.h"

using namespace Project::App;

namespace {

// Every test here works on the singletons the setup fills, so a write through Contest() is what
// the code under test reads back. Each TEST_F gets a new fixture object and runs SetUp again
// first.
class ContestStateTest : public TestSupport::EngineTest {
protected:
    // The base setup comes first, then the resources path, then the start, and only after that are
    // the presets and the saved preferences loaded into their singletons.
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
        StartWithScenes({"Init"});
        PresetsData::Instance()->Load();
        PrefsData::Instance()->Load();
    }
    // Returned by reference: assigning to a field through it changes the live preferences, not a
    // copy.
    FashionContestPrefs& Contest() { return PrefsData::Instance()->FashionContest(); }
};

// A plain TEST without the fixture, as the lookup is called with no engine started and no presets
// loaded.
TEST(ContestTypeTest, ANumberNamesTheMemberCalledAfterIt) {
    struct Case {
        const char* number;
        std::optional<ContestType> expected;
    } cases[] = {
        {"1", ContestType::Contest1}, {"9", ContestType::Contest9}, {"11", ContestType::Contest11},
        {"21", ContestType::Contest21}, {"60", ContestType::Contest60},
        // No member for 10 and 20, none above 60; nothing that is not a plain number.
        {"10", std::nullopt}, {"20", std::nullopt}, {"61", std::nullopt}, {"0", std::nullopt}, {"-3", std::nullopt},
        {"", std::nullopt}, {"1a", std::nullopt}, {"01", std::nullopt}, {" 1", std::nullopt}, {"None", std::nullopt},
    };
    for (auto& c : cases) EXPECT_EQ(ContestTypeOfNumber(c.number), c.expected) << c.number;
    EXPECT_EQ(static_cast<int>(*ContestTypeOfNumber("11")), 10) << "from 11 on the value is not the number";
}

TEST_F(ContestStateTest, LikeRecordsAreOnePerEntry) {
    auto& contest = Contest();
    // An entry without a record reads -1 as its timestamp, while its time span and its likes read
    // 0.
    EXPECT_EQ(contest.GetTimestamp(7), -1);
    EXPECT_EQ(contest.GetTimeSpan(7), 0);
    EXPECT_EQ(contest.GetLikesCount(7), 0);
    contest.UpdateItems(7, 12);
    contest.UpdateItems(8, 3);
    // The second update of entry 7 replaces its count: the result is 15, not 12 + 15 = 27, and
    // there are still two records.
    contest.UpdateItems(7, 15);
    ASSERT_EQ(contest.Items.size(), 2u);
    EXPECT_EQ(contest.GetLikesCount(7), 15);
    // The cool-down of the presets: a day.
    EXPECT_NEAR(contest.GetTimeSpan(7), 86400, 2);
    // The test calls no Save itself, so the updates must have reached the settings store by the
    // time Flush returns.
    Engine::SettingsStore::Flush();
    auto stored = Project::Utils::JSON::Parse(Engine::SettingsStore::GetString("FashionContest"));
    EXPECT_EQ(stored["Items"].size(), 2u);
    // Entry 7 keeps its first position when updated, although entry 8 was added in between.
    EXPECT_EQ(stored["Items"][0]["LikesCount"], 15);
    contest.ClearItems();
    EXPECT_TRUE(contest.Items.empty());
}

TEST_F(ContestStateTest, BeforeAnyContestThePlayerCountsAsPosted) {
    EXPECT_TRUE(ContestStateManager::IsFairyPosted());
    // Changing the type alone turns the answer to false, so having posted counts for one contest
    // type and not for the next.
    Contest().Type = ContestType::Contest2;
    EXPECT_FALSE(ContestStateManager::IsFairyPosted());
    // The false argument does not mean "not posted": the call still records the current type,
    // Contest2, as the one posted in.
    ContestStateManager::SetFeyPostedStatus(false);
    EXPECT_TRUE(ContestStateManager::IsFairyPosted());
    EXPECT_EQ(Contest().FairyPostedInContestType, ContestType::Contest2);
}

// The grant claims first, then pays each prize by its kind; a prize that
// cannot be read is logged and skipped, and the others are still paid.
TEST_F(ContestStateTest, PrizesAreGrantedByKindAndBadOnesSkipped) {
    auto& contest = Contest();
    contest.ContestName = "Winter ball looks";
    contest.ContestAppName = "1";
    AppData* app = AppData::Instance();
    const int coins = app->CurrencySoft();
    const int hints = PrefsData::Instance()->Bonuses().GetCount(ImprovementType::HINT);
    auto& jewels = PresetsData::Instance()->AllJewelryItems;
    // Stops the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(jewels.empty());
    // The prize names a jewel by its preview, but the purchase is recorded under its item id, so
    // both are kept.
    const std::string jewelName = jewels.front()->Preview.GetName();
    const std::string jewelId = jewels.front()->ItemId();

    FashionContestRewardItem item;
    item.place = 2;
    // Each kind holds one comma-separated list, and the lists mix good values with an unreadable,
    // unknown or repeated one.
    item.rewardData = R"({"CurrencySoft": "300,12x,40", "Bonuses": "HINT,SPARKLE", "Dress": "winter_gown,winter_gown",)"
                      R"( "Jewelries": ")" + jewelName + R"(,nothing", "Hairstyle": "hair_7"})";
    item.GetData();
    // Capturing starts after GetData, so the messages checked below come from the grant.
    Engine::LogCapture log;
    ContestPrizes::Grant(item, true);

    EXPECT_TRUE(contest.IsGetLastPrises());
    EXPECT_EQ(contest.ContestName, "");
    EXPECT_EQ(contest.ContestAppName, "");
    EXPECT_EQ(app->CurrencySoft(), coins + 340) << "300 and 40; \"12x\" is no amount";
    EXPECT_TRUE(log.Contains("coins \"12x\" are no whole number"));
    EXPECT_TRUE(log.Contains("currencyCount = 300"));
    EXPECT_EQ(PrefsData::Instance()->Bonuses().GetCount(ImprovementType::HINT), hints + 1);
    EXPECT_TRUE(log.Contains("no bonus kind \"SPARKLE\""));
    auto& sets = PrefsData::Instance()->Clothes().Sets;
    // Counted rather than searched for, because the dress is listed twice in the prize and must be
    // owned once.
    EXPECT_EQ(std::count(sets.begin(), sets.end(), "winter_gown"), 1);
    EXPECT_TRUE(PrefsData::Instance()->PurchasedItems().Contains(jewelId));
    EXPECT_TRUE(PrefsData::Instance()->PurchasedItems().Contains("hair_7"));
    EXPECT_TRUE(log.Contains("JewelrieId = " + jewelId));
    EXPECT_TRUE(log.Contains("HairstyleName = hair_7"));
}

TEST_F(ContestStateTest, TheResultRowOfAPlace) {
    auto contest = PresetsData::Instance()->ContestRewards->GetContestById(ContestType::Contest1);
    ASSERT_TRUE(contest);
    struct Case {
        int place;
        std::optional<ContestRewardType> row;
    } cases[] = {
        {1, ContestRewardType::Place1}, {2, ContestRewardType::Place2}, {3, ContestRewardType::Place3},
        {0, ContestRewardType::Place1}, {7, ContestRewardType::Range}, {50, ContestRewardType::Participation},
    };
    // Place 0 falls to the first place's row, 7 to the range row and 50 to the participation row.
    for (auto& c : cases) {
        auto* row = PopupContestCompletedView::RowFor(contest, c.place);
        // An assert, because the next line dereferences the row.
        ASSERT_TRUE(row) << c.place;
        EXPECT_EQ(row->RewardType, *c.row) << c.place;
    }
    EXPECT_EQ(PopupContestCompletedView::RowFor(nullptr, 1), nullptr);
    ContestPresetItem empty;
    // With no reward rows at all, there is no participation row to fall back on and the answer is
    // null.
    EXPECT_EQ(PopupContestCompletedView::RowFor(&empty, 9), nullptr);
}

}  // namespace
