// The contest records: what GetData makes of the contest's extra data and of
// a prize text.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "online/FashionContestRecords.h"

using namespace Project::App;
using Project::Utils::JsonError;
using Project::Utils::JSON;

namespace {

using Prizes = std::vector<std::pair<FashionContestRewardTypes, std::string>>;

// Flattens the parsed prizes into plain pairs, so that one comparison covers kind, text, order and
// count together.
Prizes Of(const FashionContestRewardItem& item) {
    Prizes out;
    for (auto& p : item.rewardListData) out.emplace_back(p.Type, p.Data);
    return out;
}

// A key may also be a kind's number: "1" comes out as Jewelries, while "7" and "Pets" give no
// prize and throw nothing. The comma is what cuts a text into pieces, so "a,, b" makes three
// prizes, the middle one empty and the last with its space kept.
TEST(FashionContestRewardItemTest, PrizeTextBecomesOnePrizePerPiece) {
    using enum FashionContestRewardTypes;
    struct Case {
        const char* rewardData;
        Prizes expected;
    } cases[] = {
        {"", {}},
        // A text holding "val" anywhere is left alone.
        {R"({"CurrencySoft": "value"})", {}},
        {R"({"Dress": "gown"})", {{Dress, "gown"}}},
        // Member order of the text, not the kinds' order; empty pieces count, nothing is trimmed.
        {R"({"Dress": "a,, b", "CurrencySoft": "500"})", {{Dress, "a"}, {Dress, ""}, {Dress, " b"}, {CurrencySoft, "500"}}},
        {R"({"Bonuses": "HINT,", "Hairstyle": "hair_3"})", {{Bonuses, "HINT"}, {Bonuses, ""}, {Hairstyle, "hair_3"}}},
        // A number where text is expected is its text; kinds this game does not know are passed over.
        {R"({"CurrencySoft": 50, "Pets": "cat", "7": "x", "1": "ring"})", {{CurrencySoft, "50"}, {Jewelries, "ring"}}},
    };
    for (auto& c : cases) {
        FashionContestRewardItem item;
        item.rewardData = c.rewardData;
        item.GetData();
        EXPECT_EQ(Of(item), c.expected) << c.rewardData;
    }
}

TEST(FashionContestRewardItemTest, LogsTheTextAndRefusesWhatIsNoObjectOfTexts) {
    Engine::LogCapture log;
    FashionContestRewardItem item;
    item.rewardData = R"({"Dress": "gown"})";
    item.GetData();
    EXPECT_TRUE(log.Contains(R"(rewardData = {"Dress": "gown"})"));

    // Three different failures: text that breaks off, an array at the top level, and an array
    // where a member's text belongs. The number 50 in the table above is still accepted as a
    // value.
    for (const char* bad : {"{\"Dress\": ", "[\"Dress\"]", R"({"Dress": ["a"]})"}) {
        FashionContestRewardItem broken;
        broken.rewardData = bad;
        EXPECT_THROW(broken.GetData(), JsonError) << bad;
    }
}

TEST(FashionContestTopItemTest, ContestDataIsReadByKind) {
    // ContestData is a JSON text inside a JSON string, so it is read in two steps: Read stores the
    // string, and GetData parses it into the map. "Theme" has no entry in the result, and Date
    // comes from the inner text.
    auto state = JSON::Read<FashionContestTopItem>(
        R"({"playerId": 4, "isContest": true, "ContestAppName": "12", "dateStart": "2026-12-01T00:00:00Z",
            "dateEnd": "2027-01-15T00:00:00Z", "ContestData": "{\"Date\": \"2026-12-31\", \"Theme\": \"snow\"}",
            "ContestDictData": {"Date": "not from the wire"}})");
    EXPECT_TRUE(state.ContestDictData.empty()) << "the map is never read from a reply";
    state.GetData();
    EXPECT_EQ(state.ContestDictData, (std::map<FashionContestDataTypes, std::string>{{FashionContestDataTypes::Date, "2026-12-31"}}));
    EXPECT_EQ(state.dateEnd.Year(), 2027);
    EXPECT_EQ(state.dateStart.Month(), 12);
    EXPECT_FALSE(JSON::Write(state).find("ContestDictData") != std::string::npos);

    FashionContestTopItem none;
    none.GetData();
    EXPECT_TRUE(none.ContestDictData.empty());
    FashionContestTopItem broken;
    broken.ContestData = "[1]";
    EXPECT_THROW(broken.GetData(), JsonError);
}

TEST(FashionContestRecordsTest, DefaultsOfMissingMembers) {
    auto stats = JSON::Read<FashionContestStatsItem>(R"({"place": 2})");
    EXPECT_EQ(stats.imageId, -1) << "no picture";
    auto like = JSON::Read<FashionContestLikeItem>(R"({"likeAccepted": true, "timestamp": 1798675200123})");
    // 1798675200123 is far above the 32-bit limit of 2147483647, so the member has to stay 64 bits
    // wide.
    EXPECT_EQ(like.timestamp, 1798675200123);
    EXPECT_EQ(like.heartsCount, 0);
}

}  // namespace
