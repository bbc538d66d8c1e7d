// The text writer walks the member declarations straight to text; what it
// writes must be byte for byte what the value tree gives, so that saved
// documents keep their exact form.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "backend/Json.h"
#include "character/CharactersPrefs.h"
#include "core/PrefsData.h"
#include "core/prefs/CacheControllerPrefs.h"
#include "support/SavedDocuments.h"

using namespace Project::App;
using namespace Project::Utils;

namespace {

// The reference form: the value is first built as a JsonValue and that tree is dumped, without use
// of the direct writer under test.
template <class T>
std::string ThroughTheTree(const T& value) {
    return JSON::Dump(JSON::ToValue(value));
}

// Fills a T from the document and writes it both ways. An empty document is not parsed, which
// would be an error, but stands for an object with its constructor defaults. The name in what
// tells which type differed.
template <class T>
void ExpectSameText(const std::string& document, const char* what) {
    T prefs;
    if (!document.empty()) JSON::PopulateObject(document, prefs);
    EXPECT_EQ(JSON::Write(prefs), ThroughTheTree(prefs)) << what;
}

TEST(JsonText, EverySavedDocumentIsWrittenAsTheTreeWritesIt) {
    using namespace TestSupport::SavedDocuments;
    ExpectSameText<CharactersPrefs>(CharactersDocument(), "Characters");
    ExpectSameText<MovesImagesPrefs>(MovesImagesDocument(), "VideoImages");
    ExpectSameText<CurrencyPrefs>(CurrencyDocument(), "Currency");
    // Every other saved-state object as a new player has it.
    ExpectSameText<SettingsPrefs>("", "Settings");
    ExpectSameText<TutorialPrefs>(R"({"IsTutorEnded":true,"UnlockYselleHouseAfterColorRestorationLevel":9})", "Tutorial");
    ExpectSameText<GamesItemsPrefs>("", "GamesItems");
    ExpectSameText<BonusesPrefs>(R"({"HintCount":3})", "Bonuses");
    ExpectSameText<CounterPrefs>(R"({"LoginCount":12})", "Counter");
    ExpectSameText<FindDifferencesPrefs>("", "FindDifferences");
    // The fraction .25 makes the time go through the writer's handling of partial seconds.
    ExpectSameText<DailyRewardsPrefs>(R"({"NextRewardTime":"2024-05-01T12:30:00.25Z","Day":4})", "DailyRewards");
    ExpectSameText<ClothesPrefs>(R"({"Sets":["set_a","set_b"]})", "Clothes");
    ExpectSameText<PurchasedItemsPrefs>(R"({"Items":["x","y"]})", "PurchasedItems");
    ExpectSameText<FashionContestPrefs>("", "FashionContest");
    ExpectSameText<FashionContestSequencePrefs>("", "FashionContestSequence");
    ExpectSameText<TaskPrefs>("", "Tasks");
    ExpectSameText<CacheControllerPrefs>(R"({"SavedFiles":["/a/b.png"]})", "CacheController");
}

// Gathers the kinds whose text has special cases: floating point limits, escapes, 64-bit integers,
// an optional and a raw value held as it was parsed.
struct Edge {
    float F = 0;
    double D = 0;
    std::string S;
    int64_t I = 0;
    uint64_t U = 0;
    std::vector<float> Floats;
    std::map<std::string, std::string> Texts;
    std::optional<int> Maybe;
    JsonValue Raw;
    template <class V>
    static void JsonMembers(V& v) {
        v.Member("F", &Edge::F);
        v.Member("D", &Edge::D);
        v.Member("S", &Edge::S);
        v.Member("I", &Edge::I);
        v.Member("U", &Edge::U);
        v.Member("Floats", &Edge::Floats);
        v.Member("Texts", &Edge::Texts);
        v.Member("Maybe", &Edge::Maybe);
        v.Member("Raw", &Edge::Raw);
    }
};

// One object is reused throughout, and its list and map keep growing, so every comparison also
// covers the values that came before.
TEST(JsonText, NumbersAndTextsAtTheirEdgesMatchTheTree) {
    const float floats[] = {0.0f, -0.0f, 0.1f, 1.0f, -1.5f, 1e-7f, 1e20f, 123456789.0f, FLT_MIN, FLT_MAX,
                            std::numeric_limits<float>::denorm_min(), 1.0f / 3.0f,
                            std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    // 5e-324 is the smallest positive double. The powers from 1e15 to 1e17 lie around the largest
    // whole numbers a double holds exactly, 2^53 or about 9e15.
    const double doubles[] = {0.0, 0.1, 1e300, -1e-300, 5e-324, 1.0 / 3.0, 1e15, 1e16, 1e17, 123.456,
                              std::numeric_limits<double>::quiet_NaN()};
    // The control text is built with an explicit length, because the \0 inside it would otherwise
    // end it early. The last entry is not valid UTF-8: a cut sequence, bytes that cannot occur and
    // an encoded surrogate, which both ways of writing must treat alike.
    const std::string texts[] = {"",
                                 "plain",
                                 "quote \" backslash \\ slash /",
                                 std::string("controls \b\f\n\r\t \x01\x1f\x7f and \0 zero", 30),
                                 "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 and \xf0\x9f\xa7\x9a",
                                 "broken \xc3 utf-8 \xff\xfe and \xed\xa0\x80 surrogate"};
    Edge e;
    for (float f : floats) {
        e.F = f;
        e.Floats.push_back(f);
        EXPECT_EQ(JSON::Write(e), ThroughTheTree(e)) << f;
    }
    for (double d : doubles) {
        e.D = d;
        EXPECT_EQ(JSON::Write(e), ThroughTheTree(e)) << d;
    }
    for (auto& t : texts) {
        e.S = t;
        // The same text serves as key and as value, so escaping is compared in both places.
        e.Texts[t] = t;
        EXPECT_EQ(JSON::Write(e), ThroughTheTree(e)) << t;
    }
    e.I = std::numeric_limits<int64_t>::min();
    // The largest unsigned value does not fit in a signed 64-bit integer, so it comes out wrong if
    // it passes through one on the way to text.
    e.U = std::numeric_limits<uint64_t>::max();
    e.Maybe = -4;
    // "b" stands before "a" so that a writer that sorts the keys would show up.
    e.Raw = JsonValue::parse(R"({"b":[1,2.5,"x",null,true],"a":{}})");
    EXPECT_EQ(JSON::Write(e), ThroughTheTree(e));
}

}  // namespace
