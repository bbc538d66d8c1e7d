/*
 * Checks that a fairy's look survives being turned into a nested array and back, and that incoming
 * data can only produce what the catalogue offers. The array has fixed slots: 0 colours, 1 makeup,
 * 2 jewels, 3 nail shape, 4 nail colour, 5 hair, 6 clothes set, 7 nickname. WornLook builds the
 * look that is sent and Catalogue the offer it is checked against, so the two must agree on their
 * Guids and ranges. Travelling reduces a look to the fields that make the trip, which lets two
 * looks be compared as text. The failure tests spoil one thing at a time and check what is
 * replaced and what is kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "backend/Json.h"
#include "backend/SaveWebUserData.h"
#include "character/CharacterAppearanceData.h"
#include "character/LookCatalogue.h"
#include "engine/Log.h"

using namespace Project::App;
using Engine::Color;
using Engine::NetworkValue;
using Engine::Vector3;
using Project::Utils::JSON;
using Project::Utils::SaveWebUserData;
using Array = NetworkValue::Array;

namespace {

// One jewel per slot kind and one makeup part with two textures.
LookCatalogue Catalogue() {
    LookCatalogue catalogue;
    JewelriesPreset jewels;
    JewelriesPreset::JewelryGroup necklaces;
    necklaces.Type = JewelryType::Necklace;
    auto pearl = std::make_shared<JewelriesPreset::JewelryItem>();
    pearl->Item.Guid = "pearl";
    pearl->Preview.Guid = "pearl-preview";
    // The pose is the same as in WornLook. A pose restored from the presets therefore equals the
    // one that was sent, and the round trip can compare whole looks.
    pearl->SpawnLocalPosition = {0, 0.1f, 0.02f};
    pearl->SpawnLocalRotation = {0, 90, 0};
    // WornLook does not set this value, so finding 2 after a round trip shows that it was filled
    // in from the catalogue.
    pearl->likes = 2;
    necklaces.Items.push_back(pearl);
    jewels.Groups.push_back(necklaces);
    catalogue.AddJewels(jewels);

    auto lips = std::make_shared<MakeupPreset>();
    lips->Type = PartType::Lip;
    // Differs from the lip colour in WornLook, so a fall back to the default can be told from a
    // colour that was kept.
    lips->DefaultColor = Color(0.8f, 0.4f, 0.4f, 1);
    // The order matters: an unknown lip texture is expected to fall back to lip-reset, the first
    // entry, while WornLook wears lip-gloss, the second.
    for (const char* guid : {"lip-reset", "lip-gloss"}) {
        MakeupTextureData t;
        t.Texture.Guid = guid;
        t.Preview.Guid = std::string(guid) + "-preview";
        lips->Textures.push_back(t);
    }
    catalogue.AddMakeup(lips);
    // Valid hair indices are 0 to 3. WornLook uses 3, the last valid one, and the failure test
    // uses 4, the first invalid one. For nails, shape 2 is likewise the last of three.
    catalogue.HairsCount = 4;
    catalogue.NailMeshesCount = 3;
    return catalogue;
}

// A look with every slot filled by something Catalogue accepts. Changing a Guid or an index here
// without changing the catalogue turns the round trip into a refusal.
CharacterAppearanceData WornLook() {
    CharacterAppearanceData look;
    look.ObjectsColors["Body"].ByProperty["_Color"] = Color(1, 0, 0, 1);
    look.ObjectsColors["Body"].ByProperty["_Color1"] = Color(0, 0, 1, 0.5f);
    // One part carries the default marker instead of a real colour, so the marker has to survive
    // the trip as well.
    look.ObjectsColors["Skirt"].ByProperty["_Color"] = DefaultColorMarker;
    look.MakeupByType[PartType::Lip].Color = Color(0.9f, 0.1f, 0.3f, 1);
    look.MakeupByType[PartType::Lip].TextureData.Texture.Guid = "lip-gloss";
    look.JewelryItems[JewelryType::Necklace].Item.Guid = "pearl";
    look.JewelryItems[JewelryType::Necklace].Preview.Guid = "pearl-preview";
    look.JewelryItems[JewelryType::Necklace].SpawnLocalPosition = {0, 0.1f, 0.02f};
    look.JewelryItems[JewelryType::Necklace].SpawnLocalRotation = {0, 90, 0};
    look.NailsMeshId = 2;
    look.NailsMeshColor = Color(0.3f, 0.3f, 0.9f, 1);
    look.HairsIndex = 3;
    look.ClothesSetProductId = "set_3";
    return look;
}

// The fields that travel, as JSON, for comparing looks.
std::string Travelling(const CharacterAppearanceData& look) {
    // Works on a JSON copy, so the look itself is untouched. The fields erased below belong to the
    // jewel's preset record, which the reader takes from its own catalogue; comparing them would
    // make equal looks differ.
    auto j = JSON::ToValue(look);
    for (auto& [type, jewel] : j["JewelryItems"].items())
        for (const char* lock : {"IsDemo", "ia", "c", "l", "ct", "IsAds", "Currency", "Likes", "ContestType", "itemId"})
            jewel.erase(lock);
    // Of the texture data only the Texture reference is compared. The sent look has no makeup
    // preview set, while the catalogue's entry has one.
    for (auto& [part, state] : j["MakeupByType"].items())
        state["TextureData"] = {{"Texture", state["TextureData"]["Texture"]}};
    return JSON::Dump(j);
}

TEST(ExchangeFormTest, GroupsAreLaidOutAsNestedArrays) {
    CharacterAppearanceData look = WornLook();
    Array colors = SaveWebUserData::SerializeObjectsColors(look.ObjectsColors);
    // Names and groups alternate in one flat array: Body, its colours, Skirt, its colours. Two
    // parts therefore give four entries.
    ASSERT_EQ(colors.size(), 4u);
    EXPECT_EQ(*colors[0].Get<std::string>(), "Body");
    const Array& body = *colors[1].Get<Array>();
    // Inside a part, property names and colours alternate in the same way, so two colours also
    // give four entries.
    ASSERT_EQ(body.size(), 4u);
    EXPECT_EQ(*body[0].Get<std::string>(), "_Color");
    EXPECT_EQ(*body[1].Get<Color>(), Color(1, 0, 0, 1));
    EXPECT_EQ(*body[2].Get<std::string>(), "_Color1");

    Array makeup = SaveWebUserData::SerializeMakeupData(look.MakeupByType);
    // Each makeup part takes three entries, with the part type first and the texture Guid last.
    ASSERT_EQ(makeup.size(), 3u);
    EXPECT_EQ(*makeup[0].Get<int>(), 0) << "Lip is part 0";
    EXPECT_EQ(*makeup[2].Get<std::string>(), "lip-gloss");
    auto read = SaveWebUserData::DeserializeMakeupData(makeup);
    ASSERT_EQ(read.count(PartType::Lip), 1u);
    EXPECT_EQ(read[PartType::Lip].Preset, nullptr) << "the salon binds the preset when it applies the look";

    Array jewels = SaveWebUserData::SerializeJewelryItems(look.JewelryItems);
    // Each jewel takes five entries. The type is at 0, the item Guid at 2 and the position at 3,
    // and the failure cases below rely on these places.
    ASSERT_EQ(jewels.size(), 5u);
    EXPECT_EQ(*jewels[0].Get<int>(), 1) << "Necklace is 1";
    EXPECT_EQ(*jewels[3].Get<Vector3>(), Vector3(0, 0.1f, 0.02f));

    Array data = SaveWebUserData::SerializeAppearance(CharacterAppearanceData(), "Mia");
    // A bare look still fills all eight slots. Unworn groups are empty arrays and a missing
    // clothes set is null, so later slots never shift.
    ASSERT_EQ(data.size(), 8u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(data[i].Get<Array>()->empty()) << i;
    EXPECT_TRUE(data[6].IsNull()) << "no clothes set";
    EXPECT_EQ(*data[7].Get<std::string>(), "Mia");
}

TEST(ExchangeFormTest, ALookRoundTripsWithTheNickname) {
    const auto catalogue = Catalogue();
    const CharacterAppearanceData look = WornLook();
    // Starts with a wrong value, so the check proves that the reader writes the nickname.
    std::string nick = "stale";
    auto back = SaveWebUserData::DeserializeAppearance(SaveWebUserData::SerializeAppearance(look, "Mia"), catalogue, &nick);
    EXPECT_EQ(nick, "Mia");
    EXPECT_EQ(Travelling(back), Travelling(look));
    EXPECT_EQ(back.JewelryItems[JewelryType::Necklace].Likes(), 2) << "the jewel's own record comes from the presets";

    Array seven = SaveWebUserData::SerializeAppearance(look, "Mia");
    // Seven entries are accepted too, as a look without a nickname. The variable still holds Mia
    // from the read above, so the old name must be cleared, not left standing.
    seven.pop_back();
    back = SaveWebUserData::DeserializeAppearance(seven, catalogue, &nick);
    EXPECT_EQ(nick, "");
    EXPECT_EQ(Travelling(back), Travelling(look));

    // Passing null for the nickname is allowed when the caller does not want it.
    auto empty = SaveWebUserData::DeserializeAppearance(SaveWebUserData::SerializeAppearance({}, ""), catalogue, nullptr);
    EXPECT_TRUE(empty.ObjectsColors.empty() && empty.MakeupByType.empty() && empty.JewelryItems.empty());
    EXPECT_FALSE(empty.ClothesSetProductId.has_value());
}

TEST(ExchangeFormTest, BadCreationDataFallsBackPartByPart) {
    const auto catalogue = Catalogue();
    const Array good = SaveWebUserData::SerializeAppearance(WornLook(), "Mia");
    // Each case changes a valid array through spoil and then checks the look read from it. Most
    // checks also name something that must remain, or the exact fallback expected.
    struct Case {
        const char* what;
        std::function<void(Array&)> spoil;
        std::function<void(const CharacterAppearanceData&)> check;
    };
    const Case cases[] = {
        {"too short", [](Array& a) { a.resize(6); },
         [](auto& l) { EXPECT_EQ(Travelling(l), Travelling(CharacterAppearanceData())); }},
        {"too long", [](Array& a) { a.emplace_back(1); },
         [](auto& l) { EXPECT_EQ(Travelling(l), Travelling(CharacterAppearanceData())); }},
        {"colours not an array", [](Array& a) { a[0] = NetworkValue("Body"); },
         [](auto& l) { EXPECT_TRUE(l.ObjectsColors.empty()); EXPECT_EQ(l.HairsIndex, 3); }},
        {"a colour of the wrong kind", [](Array& a) {
             // Each nested array is copied, changed and stored back level by level. Changing only
             // the inner copy would leave the data as it was.
             Array c = *a[0].Get<Array>();
             Array body = *c[1].Get<Array>();
             body[1] = NetworkValue(7);
             c[1] = NetworkValue(body);
             a[0] = NetworkValue(c);
         },
         [](auto& l) {
             // Entry 1 is the value that belongs to _Color. Only that pair is dropped; _Color1 of
             // the same part is kept.
             EXPECT_EQ(l.ObjectsColors.at("Body").ByProperty.count("_Color"), 0u);
             EXPECT_EQ(l.ObjectsColors.at("Body").ByProperty.count("_Color1"), 1u);
         }},
        {"an unknown jewel", [](Array& a) {
             Array j = *a[2].Get<Array>();
             j[2] = NetworkValue("evil-template");
             a[2] = NetworkValue(j);
         },
         [](auto& l) { EXPECT_TRUE(l.JewelryItems.empty()); }},
        {"a known jewel on another slot", [](Array& a) {
             Array j = *a[2].Get<Array>();
             // The pearl is listed under Necklace only. The Guid is known, but the lookup must
             // also match the slot, so the jewel is refused.
             j[0] = NetworkValue(static_cast<int>(JewelryType::Earrings));
             a[2] = NetworkValue(j);
         },
         [](auto& l) { EXPECT_TRUE(l.JewelryItems.empty()); }},
        {"a jewel placed far away", [](Array& a) {
             Array j = *a[2].Get<Array>();
             // The position that was sent is not used: the jewel is kept and gets the pose from
             // its preset.
             j[3] = NetworkValue(Vector3(1e30f, 0, 0));
             a[2] = NetworkValue(j);
         },
         [](auto& l) { EXPECT_EQ(l.JewelryItems.at(JewelryType::Necklace).SpawnLocalPosition, Vector3(0, 0.1f, 0.02f)); }},
        {"a jewellery type out of range", [](Array& a) {
             Array j = *a[2].Get<Array>();
             j[0] = NetworkValue(99);
             a[2] = NetworkValue(j);
         },
         [](auto& l) { EXPECT_TRUE(l.JewelryItems.empty()); }},
        {"an incomplete jewel", [](Array& a) {
             Array j = *a[2].Get<Array>();
             // Leaves four of the five entries, so the group cannot be split into whole jewels.
             j.pop_back();
             a[2] = NetworkValue(j);
         },
         [](auto& l) { EXPECT_TRUE(l.JewelryItems.empty()); }},
        {"an unknown makeup texture", [](Array& a) {
             Array m = *a[1].Get<Array>();
             // The Guid matches none of the lip textures. The part stays in the look, but its
             // colour is reset along with its texture.
             m[2] = NetworkValue("../../secret");
             a[1] = NetworkValue(m);
         },
         [](auto& l) {
             const auto& lip = l.MakeupByType.at(PartType::Lip);
             EXPECT_EQ(lip.TextureData.Texture.Guid, "lip-reset") << "the part's reset texture";
             EXPECT_EQ(lip.Color, Color(0.8f, 0.4f, 0.4f, 1)) << "and its default colour";
         }},
        {"makeup for a part without a preset", [](Array& a) {
             Array m = *a[1].Get<Array>();
             // Blush is a valid part type, but the catalogue has no preset for it. With no reset
             // texture to fall back to, the part is left out altogether.
             m[0] = NetworkValue(static_cast<int>(PartType::Blush));
             a[1] = NetworkValue(m);
         },
         [](auto& l) { EXPECT_TRUE(l.MakeupByType.empty()); }},
        {"a part type out of range", [](Array& a) {
             Array m = *a[1].Get<Array>();
             m[0] = NetworkValue(-1);
             a[1] = NetworkValue(m);
         },
         [](auto& l) { EXPECT_TRUE(l.MakeupByType.empty()); }},
        {"a hair style out of range", [](Array& a) { a[5] = NetworkValue(4); },
         [](auto& l) { EXPECT_EQ(l.HairsIndex, 0); EXPECT_EQ(l.NailsMeshId, 2); }},
        {"a negative nail shape", [](Array& a) { a[3] = NetworkValue(-2); },
         [](auto& l) { EXPECT_EQ(l.NailsMeshId, 0); EXPECT_EQ(l.HairsIndex, 3); }},
        {"a nail shape of the wrong kind", [](Array& a) { a[3] = NetworkValue("2"); },
         [](auto& l) { EXPECT_EQ(l.NailsMeshId, 0); }},
        {"a nail colour of the wrong kind", [](Array& a) { a[4] = NetworkValue(Vector3(1, 1, 1)); },
         [](auto& l) { EXPECT_EQ(l.NailsMeshColor, Color(0, 0, 0, 0)); }},
        {"a clothes set of the wrong kind", [](Array& a) { a[6] = NetworkValue(5); },
         [](auto& l) { EXPECT_FALSE(l.ClothesSetProductId.has_value()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for every case, so the damage from one does not carry over into the next.
        Array data = good;
        c.spoil(data);
        // Created inside the loop, so a message logged by an earlier case cannot satisfy the check
        // of this one.
        Engine::LogCapture log;
        std::string nick;
        auto look = SaveWebUserData::DeserializeAppearance(data, catalogue, &nick);
        c.check(look);
        // A known jewel's pose is simply taken from the presets; the rest are refusals.
        if (std::string(c.what) != "a jewel placed far away") {
            EXPECT_TRUE(log.Contains("Appearance exchange")) << "every refusal is logged";
        }
    }
}

TEST(ExchangeFormTest, OutsideLookJsonIsCheckedBeforeItIsWorn) {
    const auto catalogue = Catalogue();
    CharacterAppearanceData sent = WornLook();
    // Two bad values in an otherwise good look: a ring that is not in the catalogue and hair 40
    // where only 0 to 3 exist. The necklace and the lip texture must come through unharmed.
    sent.JewelryItems[JewelryType::Rings].Item.Guid = "not-offered";
    sent.HairsIndex = 40;
    auto look = ReadOutsideLook(JSON::Write(sent), catalogue, "contest entry");
    EXPECT_EQ(look.JewelryItems.count(JewelryType::Rings), 0u);
    EXPECT_EQ(look.JewelryItems.count(JewelryType::Necklace), 1u);
    EXPECT_EQ(look.HairsIndex, 0);
    EXPECT_EQ(look.MakeupByType.at(PartType::Lip).TextureData.Texture.Guid, "lip-gloss");

    Engine::LogCapture log;
    // Unlike a readable look with one bad part, text that cannot be read as a look gives a
    // completely default look. The samples include an array at the top level, a word where a
    // number belongs and a jewel type that does not exist.
    for (const char* text : {"", "[]", "{\"HairsIndex\":\"three\"}", "{\"JewelryItems\":{\"Crown\":{}}}"}) {
        auto fallback = ReadOutsideLook(text, catalogue, "contest entry");
        EXPECT_EQ(Travelling(fallback), Travelling(CharacterAppearanceData())) << text;
    }
    EXPECT_TRUE(log.Contains("contest entry: the look cannot be read"));
}

}  // namespace
