// How JSON text becomes the value tree that the reader walks: members stay
// in text order, repeats included, and wide or crowded documents come out whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/Json.h"

using namespace Project::Utils;

namespace {

struct Counted {
    int Count = 0;
    std::vector<int> Items;
    std::map<std::string, int> ByName;
    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Count", &Counted::Count);
        v.Member("Items", &Counted::Items);
        v.Member("ByName", &Counted::ByName);
    }
};

struct Cell {
    int Id = 0;
    std::vector<std::vector<int>> Rows;
    std::map<std::string, Cell> Children;
    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Id", &Cell::Id);
        v.Member("Rows", &Cell::Rows);
        v.Member("Children", &Cell::Children);
    }
};

}  // namespace

TEST(JsonParse, RepeatedMembersAreReadInTextOrder) {
    const auto c = JSON::Read<Counted>(R"({"Count":1,"Items":[1],"ByName":{"a":1,"a":2},"Count":2,"Items":[2,3]})");
    EXPECT_EQ(c.Count, 2);                              // the last value wins
    EXPECT_EQ(c.Items, (std::vector<int>{1, 2, 3}));    // each array appended in turn
    EXPECT_EQ(c.ByName, (std::map<std::string, int>{{"a", 2}}));
    EXPECT_EQ(JSON::Dump(JSON::Parse(R"({"b":1,"a":{"d":2,"c":3}})")), R"({"b":1,"a":{"d":2,"c":3}})");
}

TEST(JsonParse, CrowdedDocumentsComeOutWhole) {
    // Many siblings, each opening containers of its own, while the list around
    // them keeps growing (a builder holding stale addresses would fail here).
    std::string text = R"({"Id":0,"Children":{)";
    for (int i = 0; i < 1000; ++i) {
        if (i) text += ',';
        text += "\"c" + std::to_string(i) + "\":{\"Id\":" + std::to_string(i) + ",\"Rows\":[[" + std::to_string(i) +
                "],[],[1,2]],\"Children\":{\"x\":{\"Id\":-" + std::to_string(i) + "}}}";
    }
    text += "}}";
    const auto root = JSON::Read<Cell>(text);
    ASSERT_EQ(root.Children.size(), 1000u);
    const Cell& last = root.Children.at("c999");
    EXPECT_EQ(last.Id, 999);
    ASSERT_EQ(last.Rows.size(), 3u);
    EXPECT_EQ(last.Rows[0], std::vector<int>{999});
    EXPECT_EQ(last.Rows[2], (std::vector<int>{1, 2}));
    EXPECT_EQ(last.Children.at("x").Id, -999);
    // Writing it back gives the same text.
    EXPECT_EQ(JSON::Write(root), JSON::Write(JSON::Read<Cell>(JSON::Write(root))));

    std::string wide = "{";
    for (int i = 0; i < 20000; ++i) wide += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    wide += "}";
    const auto parsed = JSON::Parse(wide);
    ASSERT_EQ(parsed.size(), 20000u);
    EXPECT_EQ(parsed.items().begin().key(), "k0");
    EXPECT_EQ(parsed.at("k19999"), 19999);
    EXPECT_EQ(JSON::Dump(parsed), wide);
}

TEST(JsonParse, ErrorsAndLimitsStillHold) {
    for (const char* bad : {"", "{", "{\"a\":1,}", "[1 2]", "{\"a\":1}x", "\"\xFF\""}) {
        try {
            JSON::Parse(bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find("parse error"), std::string::npos) << bad << " -> " << e.what();
        }
    }
    const std::string atLimit = std::string(JsonMaxDepth, '[') + std::string(JsonMaxDepth, ']');
    EXPECT_NO_THROW(JSON::Parse(atLimit));
    const std::string overLimit = "{\"a\":" + atLimit + "}";
    EXPECT_THROW(JSON::Parse(overLimit), JsonError);
}
