// The saved-state JSON form: writing, reading, merging and its errors.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>

#include "backend/Json.h"
#include "backend/TextureWebItem.h"
#include "backend/UnixTime.h"

using namespace Project::Utils;
using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

namespace {

// The numeric values matter as much as the names: a member of this type is written as its number,
// so EXTRA_MOVE becomes 2, while as a map key it is written by name. Maps order their keys by the
// number, which puts HINT before EXTRA_TIME in the text.
enum class Bonus { HINT = 0, EXTRA_TIME = 1, EXTRA_MOVE = 2, STARGLEE_HELP = 3 };
// Gives the enumerators their text for EnumToString and for reading by name. A value without a
// name here, such as 42, is shown as its digits instead.
LUMORA_ENUM_NAMES(Bonus, HINT, EXTRA_TIME, EXTRA_MOVE, STARGLEE_HELP)

struct Inner {
    // Both defaults differ from zero and the empty text, so a test can tell a freshly constructed
    // Inner from a zeroed one, as when a null resets Nested and A must be 1 again.
    int A = 1;
    std::string B = "b";
    template <class V>
    static void JsonMembers(V& v) {
        v.Member("A", &Inner::A);
        v.Member("B", &Inner::B);
    }
};

// Holds one member of every kind the tests exercise. The defaults are mostly not zero, so a member
// that the text leaves out can be recognised by its default after reading.
struct Sample {
    int Count = 7;
    float Speed = 0.5f;
    bool Flag = false;
    Bonus Kind = Bonus::EXTRA_MOVE;
    std::string Name = "fairy";
    std::optional<std::string> ProductId;
    Color Tint{1, 1, 1, 1};
    Vector3 Position;
    std::vector<int> List;
    std::set<std::string> Tags;
    std::map<std::string, int> ByName;
    std::map<Bonus, int> ByBonus;
    std::map<int, std::string> ById;
    Inner Nested;
    std::shared_ptr<Inner> Pointer;
    DateTime When;
    bool NotSaved = false;

    // Computed from Count, so there is nothing to store on reading: the text carries its value out
    // but cannot set it.
    bool IsBig() const { return Count > 10; }
    // Travels under the key "Hidden", which differs from the member's own name, because Marked
    // takes the key separately.
    int hidden = 3;

    // The order of the calls here is the order of the members in the written text, and
    // WritesEveryKindCompactly compares that text whole. Moving a line changes the output.
    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Count", &Sample::Count);
        v.Member("Speed", &Sample::Speed);
        v.Member("Flag", &Sample::Flag);
        v.Member("Kind", &Sample::Kind);
        v.Member("Name", &Sample::Name);
        v.Member("ProductId", &Sample::ProductId);
        v.Member("Tint", &Sample::Tint);
        v.Member("Position", &Sample::Position);
        v.Member("List", &Sample::List);
        v.Member("Tags", &Sample::Tags);
        v.Member("ByName", &Sample::ByName);
        v.Member("ByBonus", &Sample::ByBonus);
        v.Member("ById", &Sample::ById);
        v.Member("Nested", &Sample::Nested);
        v.Member("Pointer", &Sample::Pointer);
        v.Member("When", &Sample::When);
        // Names a member that is neither written nor read. A value for it in the text is passed
        // over without an error.
        v.Ignored("NotSaved");
        // Write only: "IsBig":true in the input leaves the object as it was.
        v.Getter("IsBig", &Sample::IsBig);
        v.Marked("Hidden", &Sample::hidden);
    }
};

// An opt-in record: only marked members travel.
struct OptIn {
    // Turns the rule round for this class: Member and Getter entries are left out of the text and
    // ignored on reading, and Marked entries travel. OptIn{} therefore writes {"k":2} although
    // three entries are declared.
    static constexpr bool JsonOptIn = true;
    int Public = 1;
    int Kept = 2;
    int Prop() const { return 9; }
    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Public", &OptIn::Public);
        v.Marked("k", &OptIn::Kept);
        v.Getter("Prop", &OptIn::Prop);
    }
};

}  // namespace

TEST(Json, ColoursAndVectorsAreArrays) {
    EXPECT_EQ(JSON::Write(Color(1, 0.5f, 0, 1)), "[1.0,0.5,0.0,1.0]");
    EXPECT_EQ(JSON::Read<Color>("[1.0,0.5,0.0,1.0]"), Color(1, 0.5f, 0, 1));
    // Whole numbers such as 2 and 3 are accepted for float components, although writing gives them
    // a decimal point.
    EXPECT_EQ(JSON::Read<Vector3>("[1.5,2,3]"), Vector3(1.5f, 2, 3));
    EXPECT_EQ(JSON::Read<Vector2>(JSON::Write(Vector2(-0.25f, 8))), Vector2(-0.25f, 8));
    EXPECT_EQ(JSON::Read<Vector4>("[1,2,3,4]"), Vector4(1, 2, 3, 4));
    // Wrong length or non-numbers are errors, not silently padded.
    for (const char* bad : {"[1,2]", "[1,2,3,4]", "{\"x\":1}", "[1,\"a\",3]", "null"})
        EXPECT_THROW(JSON::Read<Vector3>(bad), JsonError) << bad;
}

// The written form is the shortest one that reads back as the same value in its own type. Widening
// 0.1f to double first would print 0.10000000149011612 instead of 0.1.
TEST(Json, FloatsInShortestRoundTripForm) {
    EXPECT_EQ(JSON::Write(0.1f), "0.1");
    EXPECT_EQ(JSON::Write(0.75f), "0.75");
    EXPECT_EQ(JSON::Write(1e-45f), "1e-45");
    EXPECT_EQ(JSON::Write(0.1), "0.1");
    // The values sit at the ends of the float range or need rounding. 16777217 has no float of its
    // own, as 24 bits of precision end at 16777216, so the literal is already rounded before it is
    // written.
    const float values[] = {0.1f, 1.0f / 3, FLT_MAX, -FLT_MAX, FLT_MIN, 1e-45f, 123456.789f, -0.0f, 16777217.0f};
    for (float f : values) {
        float back = JSON::Read<float>(JSON::Write(f));
        // Compares the bits, since == treats -0.0 and 0.0 as equal and would let a lost sign pass.
        EXPECT_EQ(std::memcmp(&back, &f, sizeof f), 0) << JSON::Write(f);
    }
    // Non-finite values survive a save instead of turning into null.
    EXPECT_EQ(JSON::Write(std::numeric_limits<float>::infinity()), "\"Infinity\"");
    // NaN is unequal to itself, so the value read back is checked with isnan and not compared.
    EXPECT_TRUE(std::isnan(JSON::Read<float>(JSON::Write(std::nanf("")))));
    // 1e300 is a valid double but far above FLT_MAX, about 3.4e38. It must be refused and not
    // become infinity.
    EXPECT_THROW(JSON::Read<float>("1e300"), JsonError);
}

// Compares the complete text, so it fixes member order, the absence of spaces and the form of each
// kind: 0 as 0.0 for floats, an enum member as a number, the int key 5 as the text "5", and null
// for an empty optional or pointer.
TEST(Json, WritesEveryKindCompactly) {
    Sample s;
    s.ByBonus = {{Bonus::HINT, 2}, {Bonus::EXTRA_TIME, 3}};
    s.ById = {{5, "five"}};
    s.Tags = {"x"};
    // The Utc kind is what puts the Z at the end of the written time.
    s.When = DateTime::FromParts(2024, 5, 1, 12, 30, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(JSON::Write(s),
              R"({"Count":7,"Speed":0.5,"Flag":false,"Kind":2,"Name":"fairy","ProductId":null,)"
              R"("Tint":[1.0,1.0,1.0,1.0],"Position":[0.0,0.0,0.0],"List":[],"Tags":["x"],"ByName":{},)"
              R"("ByBonus":{"HINT":2,"EXTRA_TIME":3},"ById":{"5":"five"},"Nested":{"A":1,"B":"b"},)"
              R"("Pointer":null,"When":"2024-05-01T12:30:00Z","IsBig":false,"Hidden":3})");
}

TEST(Json, ReadKeepsConstructorDefaultsForAbsentMembers) {
    // The unknown member holds an object with an array inside, so skipping it has to pass over a
    // whole subtree before "Hidden" is reached.
    auto s = JSON::Read<Sample>(R"({"Count":12,"Unknown":{"deep":[1,2]},"Hidden":4})");
    EXPECT_EQ(s.Count, 12);
    EXPECT_EQ(s.Name, "fairy");
    EXPECT_EQ(s.Kind, Bonus::EXTRA_MOVE);
    EXPECT_EQ(s.hidden, 4);
    EXPECT_EQ(s.Nested.A, 1);
}

TEST(Json, ReadOnlyAndIgnoredMembersAreNotRead) {
    auto s = JSON::Read<Sample>(R"({"IsBig":true,"NotSaved":true,"Count":3})");
    EXPECT_FALSE(s.NotSaved);
    // IsBig is worked out from the Count of 3 that was read, so it is false whatever the text
    // claimed.
    EXPECT_FALSE(s.IsBig());
    EXPECT_EQ(JSON::Write(s).find("NotSaved"), std::string::npos);
}

TEST(Json, EnumKeyedMapsReadByNameOrNumber) {
    EXPECT_EQ(JSON::Write(std::map<Bonus, int>{{Bonus::HINT, 1}, {Bonus::STARGLEE_HELP, 4}}),
              R"({"HINT":1,"STARGLEE_HELP":4})");
    const std::map<Bonus, int> expected{{Bonus::HINT, 1}, {Bonus::EXTRA_TIME, 2}};
    EXPECT_EQ((JSON::Read<std::map<Bonus, int>>(R"({"HINT":1,"EXTRA_TIME":2})")), expected);
    // Keys made of digits are taken as enumerator numbers, so "0" and "1" give the same map as the
    // two names.
    EXPECT_EQ((JSON::Read<std::map<Bonus, int>>(R"({"0":1,"1":2})")), expected);
    // Names are matched with their case, so "hint" is an unknown key and an error, not HINT.
    EXPECT_THROW((JSON::Read<std::map<Bonus, int>>(R"({"hint":1})")), JsonError);
    // Enumeration values themselves are numbers, and read from names too.
    EXPECT_EQ(JSON::Read<Sample>(R"({"Kind":"HINT"})").Kind, Bonus::HINT);
    EXPECT_EQ(JSON::Read<Sample>(R"({"Kind":3})").Kind, Bonus::STARGLEE_HELP);
    EXPECT_THROW(JSON::Read<Sample>(R"({"Kind":"NOPE"})"), JsonError);
    EXPECT_EQ(EnumToString(Bonus::EXTRA_TIME), "EXTRA_TIME");
    EXPECT_EQ(EnumToString(static_cast<Bonus>(42)), "42");
}

// Populating adds to what the object holds: lists append, sets unite, map entries replace those
// with the same key and leave the others, and nested objects take just the members named in the
// text.
TEST(Json, PopulateMergesIntoTheExistingObject) {
    Sample s;
    s.List = {1, 2};
    s.Tags = {"a"};
    s.ByName = {{"a", 1}, {"b", 2}};
    s.Nested.B = "kept";
    s.Pointer = std::make_shared<Inner>();
    // The address is kept to show that the pointed-to object is filled in place. Other holders of
    // the same shared_ptr would lose the link if a new object were made.
    auto* pointee = s.Pointer.get();
    JSON::PopulateObject(
        R"({"List":[3,4,5],"Tags":["a","c"],"ByName":{"b":20},"Nested":{"A":9},"Pointer":{"B":"p"},"Count":1})", s);
    EXPECT_EQ(s.List, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(s.Tags, (std::set<std::string>{"a", "c"}));
    EXPECT_EQ(s.ByName, (std::map<std::string, int>{{"a", 1}, {"b", 20}}));
    EXPECT_EQ(s.Nested.A, 9);
    EXPECT_EQ(s.Nested.B, "kept");
    EXPECT_EQ(s.Pointer.get(), pointee);
    EXPECT_EQ(s.Pointer->B, "p");
    EXPECT_EQ(s.Count, 1);
}

// Null clears containers, the optional, the pointer and the text. Nested has no empty state, so it
// goes back to its constructor defaults: A was 5 and becomes 1, not 0.
TEST(Json, NullEmptiesReferenceMembers) {
    Sample s;
    s.List = {1};
    s.ByName = {{"a", 1}};
    s.ProductId = "set";
    s.Pointer = std::make_shared<Inner>();
    s.Nested.A = 5;
    JSON::PopulateObject(R"({"List":null,"ByName":null,"ProductId":null,"Pointer":null,"Nested":null,"Name":null})",
                         s);
    EXPECT_TRUE(s.List.empty());
    EXPECT_TRUE(s.ByName.empty());
    EXPECT_FALSE(s.ProductId);
    EXPECT_FALSE(s.Pointer);
    EXPECT_EQ(s.Nested.A, 1);
    EXPECT_EQ(s.Name, "");
    // A missing pointer is made when the text has an object for it.
    JSON::PopulateObject(R"({"Pointer":{"A":8}})", s);
    // Fatal, because the next two checks dereference the pointer.
    ASSERT_TRUE(s.Pointer);
    EXPECT_EQ(s.Pointer->A, 8);
    EXPECT_EQ(s.Pointer->B, "b");
}

// The text uses the marked keys, not the member names: UsePost travels as "POST". Other entries,
// like "url" or the unmarked "Public", leave the object unchanged.
TEST(Json, OptInClassesWriteOnlyMarkedMembers) {
    EXPECT_EQ(JSON::Write(TextureWebItem(42, true)), R"({"ID":42,"POST":true})");
    auto item = JSON::Read<TextureWebItem>(R"({"ID":7,"POST":false,"url":"x"})");
    EXPECT_EQ(item.ID, 7);
    EXPECT_FALSE(item.UsePost);
    EXPECT_EQ(JSON::Write(OptIn{}), R"({"k":2})");
    EXPECT_EQ(JSON::Read<OptIn>(R"({"Public":5,"k":6})").Public, 1);
}

// Each input has to fail with a message that holds the given fragment. For wrong values that is
// the path to the spot: a dot leads into objects and map entries, as in Nested.A and ById.five,
// and an index in brackets into lists, as in List[1].
TEST(Json, BadInputFailsWithThePath) {
    const struct {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"not json", "parse"},
        {R"({"Count":3)", "parse"},  // truncated
        {"", "parse"},
        {"null", "expected an object"},
        {"[1]", "expected an object"},
        {R"({"Count":"3"})", "Count"},
        {R"({"Count":1.5})", "Count"},
        {R"({"Count":1e20})", "Count"},
        {R"({"Count":null})", "Count"},
        {R"({"Flag":1})", "Flag"},
        {R"({"List":{"a":1}})", "List"},
        {R"({"List":[1,"x"]})", "List[1]"},
        {R"({"Nested":{"A":[]}})", "Nested.A"},
        {R"({"ById":{"five":"x"}})", "ById.five"},
        {R"({"When":"2024-02-30T00:00:00Z"})", "When"},
        {R"({"Name":{}})", "Name"},
    };
    for (auto& c : cases) {
        // A new object per case, so that whatever a failed read has already filled in cannot reach
        // the next one.
        Sample s;
        try {
            JSON::PopulateObject(c.text, s);
            // Reached when nothing was thrown. It records the failure and lets the loop go on to
            // the remaining inputs.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << c.text << " -> " << e.what();
        }
    }
    // Integral floats and numbers given as text where text is expected are fine.
    EXPECT_EQ(JSON::Read<Sample>(R"({"Count":2.0,"Name":5})").Count, 2);
    EXPECT_EQ(JSON::Read<Sample>(R"({"Name":5})").Name, "5");
}

// A hundred thousand open brackets must end in a JsonError and not exhaust the stack, while a
// hundred levels are still accepted.
TEST(Json, DeepNestingIsRefused) {
    std::string deep(100000, '[');
    EXPECT_THROW(JSON::Parse(deep), JsonError);
    std::string ok = std::string(100, '[') + std::string(100, ']');
    EXPECT_NO_THROW(JSON::Parse(ok));
    // Brackets inside strings do not count.
    EXPECT_NO_THROW(JSON::Parse("\"" + std::string(1000, '[') + "\""));
}

// A tick is 100 nanoseconds, so 9,000,000 ticks are 0.9 s and are written as .9 without trailing
// zeros, while the last tick of the calendar needs all seven digits. Text and time must convert
// both ways with ticks and kind unchanged.
TEST(Json, DateTimesAsIso8601) {
    const struct {
        DateTime value;
        const char* text;
    } cases[] = {
        {DateTime(), "0001-01-01T00:00:00"},
        {DateTime::FromParts(2024, 2, 29, 23, 59, 58, 0, DateTimeKind::Utc), "2024-02-29T23:59:58Z"},
        {DateTime::FromParts(1970, 1, 1, 0, 0, 1, 0, DateTimeKind::Utc).AddTicks(9'000'000), "1970-01-01T00:00:01.9Z"},
        {DateTime(DateTime::MaxTicks, DateTimeKind::Utc), "9999-12-31T23:59:59.9999999Z"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.value.ToIso8601(), c.text);
        auto back = DateTime::ParseIso8601(c.text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(back->Ticks(), c.value.Ticks());
        EXPECT_EQ(back->Kind(), c.value.Kind());
    }
    auto offset = DateTime::ParseIso8601("2024-05-01T14:30:00+02:00");
    ASSERT_TRUE(offset);
    // A time with an offset is read as a local one. 14:30 at +02:00 is 12:30 UTC, and converting
    // back has to give that in whatever zone the machine is set to.
    EXPECT_EQ(offset->Kind(), DateTimeKind::Local);
    EXPECT_EQ(offset->ToUniversalTime(), DateTime::FromParts(2024, 5, 1, 12, 30, 0, 0, DateTimeKind::Utc));
    for (const char* bad : {"2024-13-01", "2023-02-29T00:00:00", "2024-01-01T24:00:00", "2024-01-01T", "0000-01-01",
                            "2024-01-01T00:00:00Zjunk", "2024-01-01T00:00:00.Z", "2024-1-01"})
        EXPECT_FALSE(DateTime::ParseIso8601(bad)) << bad;
}

// With ten million ticks to the second, 1.9 s gives 1, -0.9 s gives 0 and -1.9 s gives -1.
// Rounding down would give -1 and -2 for the two times before the epoch.
TEST(UnixTime, TruncatesTowardZero) {
    const DateTime epoch = DateTime::FromParts(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(UnixTime::ToUnixTime(epoch.AddTicks(19'000'000)), 1);  // 00:00:01.9
    EXPECT_EQ(UnixTime::ToUnixTime(epoch.AddTicks(-9'000'000)), 0);  // 0.9 s before
    EXPECT_EQ(UnixTime::ToUnixTime(epoch.AddTicks(-19'000'000)), -1);
    const DateTime day = UnixTime::ToDateTime(86400);
    EXPECT_EQ(day, DateTime::FromParts(1970, 1, 2, 0, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(day.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(UnixTime::ToUnixTime(UnixTime::ToDateTime(1714566600)), 1714566600);
    // A local date counts from the device's zone: converting it gives the same instant.
    const DateTime local = UnixTime::ToDateTime(1714566600).ToLocalTime();
    EXPECT_EQ(UnixTime::ToUnixTime(local), 1714566600);
    // Extremes clamp to the calendar instead of overflowing.
    EXPECT_EQ(UnixTime::ToDateTime(INT64_MAX).Ticks(), DateTime::MaxTicks);
    // Tick 0 is the start of year 1. Multiplying such a count of seconds by ten million would not
    // fit in 64 bits, so the range has to be checked before the conversion.
    EXPECT_EQ(UnixTime::ToDateTime(INT64_MIN).Ticks(), 0);
}
