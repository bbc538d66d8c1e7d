/*
 * Checks how a character's look is held in memory, written to the settings store and read back,
 * with its preview pictures on disk. Stored text goes in through SettingsStore,
 * CharactersPrefs::Load turns it into records, and the tests compare both the records and the text
 * that Load or Save leaves behind. Looks point at picture files by path, so many tests create or
 * remove real files in the previews folder and then ask what the look makes of them. The later
 * tests work on single pieces with no stored document: copying, colour capture, path checks,
 * asynchronous picture loading and palette likes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <fstream>
#include <string>

#include "TestSupport.h"
#include "backend/Json.h"
#include "character/CharacterAppearanceData.h"
#include "character/CharactersPrefs.h"
#include "character/MakeupPreset.h"
#include "core/prefs/BasePrefs.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

using namespace Project::App;
using Engine::Color;
using Engine::SettingsStore;
using Project::Utils::JSON;
using Project::Utils::JsonValue;
namespace fs = std::filesystem;

namespace {

// The helpers split the work: MakePicture puts a file on disk, SavedLook wraps its path in a look,
// and Stored reads back what the prefs wrote.
class LookDataTest : public TestSupport::EngineTest {
protected:
    // The base SetUp runs first, because the scene start and PreviewsDir both rely on the engine
    // it prepares.
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScenes({"Init"});
    }
    // Asked from the engine on each call, so it follows the data folder in force for the running
    // test.
    std::string PreviewsDir() const { return Engine::Application::persistentDataPath() + "/CharacterPreviews"; }
    // A picture file in the previews folder; returns the path a look would store.
    std::string MakePicture(const std::string& name) {
        // create_directories accepts a folder that already exists, so several pictures can be made
        // in one test.
        fs::create_directories(PreviewsDir());
        // The unnamed stream closes at the end of this statement, so the file is complete on
        // return. Its content is not a real PNG: it serves tests that only ask whether the file
        // exists.
        std::ofstream(PreviewsDir() + "/" + name) << "png";
        return PreviewsDir() + "/" + name;
    }
    // The picture is read on a worker thread: steps until done, in real time.
    static void StepUntil(const std::function<bool()>& done) {
        // At most 2000 rounds with 2 ms of sleep each, so at least four seconds before giving up.
        // Running out is silent, so a caller has to check its condition again afterwards.
        for (int i = 0; i < 2000 && !done(); ++i) {
            Engine::Runtime::Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Parses the stored text anew on each call, so it shows what was really written and not what a
    // prefs object holds in memory.
    static JsonValue Stored() { return JsonValue::parse(SettingsStore::GetString("Characters")); }
    // HairsIndex is 2 and not the default 0, so a look that was reset can be told from one that
    // merely lost its picture.
    static CharacterAppearanceData SavedLook(const std::string& picture) {
        CharacterAppearanceData look;
        look.Preview = Preview(picture);
        look.HairsIndex = 2;
        return look;
    }
};

TEST_F(LookDataTest, FirstStartStoresAnEmptyDocumentOfTheCurrentVersion) {
    CharactersPrefs prefs;
    prefs.Load();
    // Load alone writes the defaults; no Save is called. The whole text is compared, so the order
    // of the members counts too.
    EXPECT_EQ(SettingsStore::GetString("Characters"), R"({"OldVersion":2,"ByName":{},"ByCharacterName":{}})");
}

TEST_F(LookDataTest, FirstFormatLooksMoveToTheFairyModelKeys) {
    // In version 1 a look lies flat under ByName, while the newer records wrap it in
    // CurrentAppearance under ByCharacterName. Fairy2Pose2 stands in both maps with different
    // hair, 5 and 1, to show which one is kept.
    SettingsStore::SetString("Characters", R"({"OldVersion":1,"ByName":{)"
                                           R"("Fairy1Pose1":{"NailsMeshId":3,"HairsIndex":2,"ClothesSetProductId":"set_4",)"
                                           R"("NailsMeshColor":[1,0,0,1],"ObjectsColors":{"Body":{"ByProperty":{"_Color":[0,1,0,1]}}}},)"
                                           R"("Fairy2Pose2":{"HairsIndex":5}},)"
                                           R"("ByCharacterName":{"Fairy2Pose2":{"CurrentAppearance":{"HairsIndex":1}}}})");
    CharactersPrefs prefs;
    prefs.Load();
    // The count comes before the lookup below, because operator[] would itself create a missing
    // record and hide a failed move.
    ASSERT_EQ(prefs.ByCharacterName.count("Fairy1Pose1"), 1u);
    const auto& moved = prefs.ByCharacterName["Fairy1Pose1"];
    EXPECT_EQ(moved.CurrentAppearance.NailsMeshId, 3);
    EXPECT_EQ(moved.CurrentAppearance.HairsIndex, 2);
    EXPECT_EQ(moved.CurrentAppearance.ClothesSetProductId, "set_4");
    EXPECT_EQ(moved.CurrentAppearance.NailsMeshColor, Color(1, 0, 0, 1));
    EXPECT_EQ(moved.CurrentAppearance.ObjectsColors.at("Body").ByProperty.at("_Color"), Color(0, 1, 0, 1));
    EXPECT_TRUE(moved.SavedAppearances.empty());
    EXPECT_EQ(prefs.ByCharacterName["Fairy2Pose2"].CurrentAppearance.HairsIndex, 1) << "an existing record wins";

    auto doc = Stored();  // saved at once
    EXPECT_EQ(doc["OldVersion"], 2);
    EXPECT_EQ(doc["ByName"]["Fairy1Pose1"]["NailsMeshId"], 3) << "the old looks stay as they were";
    // Compared as a whole: the old record must not gain members filled in with defaults.
    EXPECT_EQ(doc["ByName"]["Fairy2Pose2"], JsonValue::parse(R"({"HairsIndex":5})"));
    EXPECT_EQ(doc["ByCharacterName"]["Fairy1Pose1"]["CurrentAppearance"]["HairsIndex"], 2);
}

TEST_F(LookDataTest, SavedLooksWhosePictureIsGoneBecomeEmptySlots) {
    CharactersPrefs first;
    first.Load();
    // A reference into the map, so the looks saved through it are what first.Save writes out.
    auto& fairy = first.ByCharacterName["Fairy1Pose1"];
    fairy.SaveAppearance(SavedLook(MakePicture("Screenshot a.png")), 0);
    fairy.SaveAppearance(SavedLook(MakePicture("Screenshot b.png")), 1);
    fairy.SaveAppearance(SavedLook(MakePicture("Screenshot c.png")), 2);
    first.Save();
    // Removed between Save and the next Load, so the stored document still names a picture that is
    // no longer there.
    fs::remove(PreviewsDir() + "/Screenshot b.png");

    // Capturing starts after first.Save, so a save message found below can only come from the
    // second Load.
    Engine::LogCapture log;
    CharactersPrefs again;
    again.Load();
    const auto& saved = again.ByCharacterName["Fairy1Pose1"].SavedAppearances;
    // The emptied slot keeps its place. If it were erased, the third look would slide from index 2
    // to index 1.
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_FALSE(saved[0].IsEmpty());
    EXPECT_TRUE(saved[1].IsEmpty());
    // The hair went from 2 back to 0: the whole look is reset, not just its preview.
    EXPECT_EQ(saved[1].HairsIndex, 0);
    EXPECT_FALSE(saved[2].IsEmpty());
    EXPECT_TRUE(log.Contains("SaveCharactersPrefs")) << "the emptied slot is saved";
    // Read from the store, which proves that the emptied slot was written back and not only
    // changed in memory.
    EXPECT_TRUE(Stored()["ByCharacterName"]["Fairy1Pose1"]["SavedAppearances"][1]["Preview"].is_null());
}

TEST_F(LookDataTest, AnUnreadableDocumentIsKeptAsideBeforeTheDefaults) {
    // Held in a variable so that the backup can be compared with it character by character; it has
    // to be kept exactly as it was found.
    const std::string broken = R"({"OldVersion":2,"ByCharacterName":{"Fairy1Pose1":{"CurrentAppearance":{"JewelryItems":{"Crown":{}}}}}})";
    SettingsStore::SetString("Characters", broken);
    CharactersPrefs prefs;
    prefs.Load();
    // The defaults go under the same key as the document, so this second key holds the only
    // remaining copy of the old text.
    EXPECT_EQ(SettingsStore::GetString(BasePrefs::BackupKey("Characters")), broken);
    EXPECT_EQ(SettingsStore::GetString("Characters"), R"({"OldVersion":2,"ByName":{},"ByCharacterName":{}})");
    EXPECT_TRUE(prefs.ByCharacterName.empty());
}

TEST_F(LookDataTest, SaveAppearancePadsTheSlotsAndDeletesTheReplacedPicture) {
    CharacterPrefsData fairy;
    fairy.SaveAppearance(SavedLook(MakePicture("Screenshot 0.png")), 0);
    fairy.SaveAppearance(SavedLook(MakePicture("Screenshot 1.png")), 1);
    // Two looks are stored and slot 5 is asked for, so the list grows to six entries: 0, 1 and 5
    // filled, 2 to 4 empty.
    fairy.SaveAppearance(SavedLook(MakePicture("Screenshot 5.png")), 5);
    ASSERT_EQ(fairy.SavedAppearances.size(), 6u);
    for (int slot = 2; slot <= 4; ++slot) EXPECT_TRUE(fairy.SavedAppearances[slot].IsEmpty()) << slot;
    // SavedLook sets no index, so the 5 comes from the slot passed to SaveAppearance.
    EXPECT_EQ(fairy.SavedAppearances[5].Index, 5);
    EXPECT_EQ(JSON::ToValue(fairy.SavedAppearances[5])["Index"], 5);
    EXPECT_TRUE(fairy.HasAnyUnwatched());

    fairy.SaveAppearance(SavedLook(MakePicture("Screenshot 1b.png")), 1);
    EXPECT_FALSE(fs::exists(PreviewsDir() + "/Screenshot 1.png")) << "the replaced look's picture is deleted";
    EXPECT_TRUE(fs::exists(PreviewsDir() + "/Screenshot 1b.png"));
    // Here the old and the new look name the same file. Deleting the replaced picture without
    // comparing the paths would leave the new look pointing at nothing.
    fairy.SaveAppearance(SavedLook(PreviewsDir() + "/Screenshot 1b.png"), 1);
    EXPECT_TRUE(fs::exists(PreviewsDir() + "/Screenshot 1b.png")) << "a look saved again with its own picture keeps it";
    // Marks the padding slots too, so the check below holds whether or not empty slots count as
    // unwatched.
    for (auto& look : fairy.SavedAppearances) look.IsWatched = true;
    EXPECT_FALSE(fairy.HasAnyUnwatched());
    // The answer of the method is also written out as a member of the JSON record.
    EXPECT_EQ(JSON::ToValue(fairy)["HasAnyUnwatched"], false);
}

// A look with an entry in each of its maps and a preview path from a folder that does not exist
// here, so copying and writing have something to lose in each part.
CharacterAppearanceData LookWithMaps() {
    CharacterAppearanceData look;
    look.HairsIndex = 4;
    look.ClothesSetProductId = "set_2";
    look.Preview = Preview("/old/device/CharacterPreviews/Screenshot x.png");
    look.ObjectsColors["Body"].ByProperty["_Color"] = Color(1, 0, 0, 1);
    look.ObjectsColors["Skirt"].ByProperty["_Color1"] = Color(0, 0, 1, 1);
    look.MakeupByType[PartType::Lip].Color = Color(0.5f, 0, 0, 1);
    look.MakeupByType[PartType::Lip].TextureData.Texture.Guid = "lip-1";
    look.JewelryItems[JewelryType::Necklace].Item.Guid = "necklace-1";
    return look;
}

TEST_F(LookDataTest, CopyFromMergesTheMapsAndGetCopySharesNothing) {
    CharacterAppearanceData target = LookWithMaps();
    CharacterAppearanceData source;
    source.HairsIndex = 1;
    // The same object as in the target but another property, which tells replacing an entry from
    // merging its properties.
    source.ObjectsColors["Body"].ByProperty["_Color2"] = Color(0, 1, 0, 1);
    target.CopyFrom(source);
    EXPECT_EQ(target.HairsIndex, 1);
    EXPECT_FALSE(target.ClothesSetProductId.has_value()) << "a null product id is copied too";
    EXPECT_TRUE(target.IsEmpty()) << "no preview in the source clears the target's";
    // Body and Skirt. The source has only Body, so Skirt survives from the target.
    EXPECT_EQ(target.ObjectsColors.size(), 2u) << "map entries the source lacks stay";
    // Only _Color2 is left; the target's _Color went with the old Body entry.
    EXPECT_EQ(target.ObjectsColors["Body"].ByProperty.size(), 1u) << "an entry the source has is replaced whole";
    EXPECT_EQ(target.MakeupByType.at(PartType::Lip).TextureData.Texture.Guid, "lip-1");
    EXPECT_EQ(target.JewelryItems.at(JewelryType::Necklace).Item.Guid, "necklace-1");

    // A fresh look is needed, because CopyFrom has already changed the target.
    CharacterAppearanceData original = LookWithMaps();
    CharacterAppearanceData copy = original.GetCopy();
    // Comparing the written text covers the members that go into the JSON in one step.
    EXPECT_EQ(JSON::Write(copy), JSON::Write(original));
    // Each map and the preview is changed in the copy in turn; if one were shared, the original
    // would show the new value below.
    copy.ObjectsColors["Body"].ByProperty["_Color"] = Color(0, 0, 0, 1);
    copy.MakeupByType[PartType::Lip].TextureData.Texture.Guid = "lip-2";
    copy.JewelryItems[JewelryType::Necklace].Item.Guid = "necklace-2";
    copy.Preview = Preview("/elsewhere/CharacterPreviews/y.png");
    EXPECT_EQ(original.ObjectsColors["Body"].ByProperty["_Color"], Color(1, 0, 0, 1));
    EXPECT_EQ(original.MakeupByType[PartType::Lip].TextureData.Texture.Guid, "lip-1");
    EXPECT_EQ(original.JewelryItems[JewelryType::Necklace].Item.Guid, "necklace-1");
    EXPECT_EQ(original.Preview->PathToFile(), "/old/device/CharacterPreviews/Screenshot x.png");
    EXPECT_EQ(CharacterAppearanceData::From(original).HairsIndex, 4);
}

TEST_F(LookDataTest, TheLookIsWrittenWithItsMembersAndEnumerationNames) {
    auto doc = JSON::ToValue(LookWithMaps());
    std::vector<std::string> names;
    for (auto& [k, v] : doc.items()) names.push_back(k);
    // The list is compared in order, so adding, renaming or moving a member of the written look
    // fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"Index", "Preview", "NailsMeshId", "NailsMeshColor", "HairsIndex",
                                               "ClothesSetProductId", "JewelryItems", "MakeupByType", "ObjectsColors",
                                               "IsWatched"}));
    EXPECT_EQ(doc["Preview"], JsonValue::parse(R"({"pathToFile":"/old/device/CharacterPreviews/Screenshot x.png"})"));
    EXPECT_TRUE(doc["MakeupByType"].contains("Lip"));
    // The preset is left out of the saved text, although the state refers to one while running.
    EXPECT_FALSE(doc["MakeupByType"]["Lip"].contains("Preset"));
    // Derived from the Guid with a prefix, whereas the jewel below uses its bare Guid as ItemId.
    EXPECT_EQ(doc["MakeupByType"]["Lip"]["TextureData"]["ItemId"], "MakeupTexture lip-1");
    const auto& jewel = doc["JewelryItems"]["Necklace"];
    EXPECT_EQ(jewel["Item"], JsonValue::parse(R"({"Guid":"necklace-1"})"));
    EXPECT_EQ(jewel["ItemId"], "necklace-1");
    // Only the presence of these members is checked, not their values.
    for (const char* member : {"IsDemo", "ia", "c", "l", "ct", "IsAds", "Currency", "Likes", "ContestType",
                               "SpawnLocalPosition", "SpawnLocalRotation"})
        EXPECT_TRUE(jewel.contains(member)) << member;
    // A missing product id is written as null and not left out, so the member is there for readers
    // of the document.
    EXPECT_TRUE(JSON::ToValue(CharacterAppearanceData())["ClothesSetProductId"].is_null());
}

TEST_F(LookDataTest, ColourCaptureStoresTheMarkerForColoursLeftAtTheirDefault) {
    auto* body = Engine::GameObject::Create("Body")->AddComponent<Engine::MeshRenderer>();
    // No shader is given: the material only has to hold the colour values that the capture reads.
    auto material = std::make_shared<Engine::Material>(std::shared_ptr<Engine::Shader>());
    material->SetColor("_Color", Color(0.2f, 0.3f, 0.4f, 1));
    material->SetColor("_Color1", Color(0.9f, 0.1f, 0.1f, 1));
    body->set_sharedMaterial(material);
    auto* wings = Engine::GameObject::Create("Wings")->AddComponent<Engine::MeshRenderer>();
    auto plain = std::make_shared<Engine::Material>(std::shared_ptr<Engine::Shader>());
    plain->SetColor("_Color", Color(0, 1, 0, 1));
    wings->set_sharedMaterial(plain);

    // Wings gets no entry here, which gives the case of a renderer without known defaults.
    RendersColors defaults;
    defaults["Body"]["_Color"] = Color(0.1f, 0.1f, 0.1f, 1);  // painted since
    defaults["Body"]["_Color1"] = Color(0.9f, 0.1f, 0.1f, 1);
    CharacterAppearanceData look;
    // A leftover from an earlier capture, with no renderer behind it. It has to vanish, so the map
    // ends with Body and Wings only.
    look.ObjectsColors["Gone"].ByProperty["_Color"] = Color::White();
    // The objects' names become the keys of the map, matching those used in the defaults.
    look.Set({body, wings}, &defaults);
    ASSERT_EQ(look.ObjectsColors.size(), 2u) << "the map is rebuilt";
    EXPECT_EQ(look.ObjectsColors["Body"].ByProperty["_Color"], Color(0.2f, 0.3f, 0.4f, 1));
    // The material's _Color1 equals its default of (0.9, 0.1, 0.1, 1), so the marker is stored in
    // place of the colour. _Color differs from its default and is stored as it is.
    EXPECT_EQ(look.ObjectsColors["Body"].ByProperty["_Color1"], DefaultColorMarker);
    EXPECT_EQ(look.ObjectsColors["Wings"].ByProperty.size(), 1u);
    EXPECT_EQ(look.ObjectsColors["Wings"].ByProperty["_Color"], Color(0, 1, 0, 1)) << "no defaults: as it is";
    EXPECT_EQ(JSON::ToValue(look.ObjectsColors["Body"])["ByProperty"]["_Color1"], JsonValue::parse("[0.75,0.75,0.75,0.75]"));
}

TEST_F(LookDataTest, PreviewPathsAreReRootedAndNeverLeaveTheFolder) {
    const std::string data = Engine::Application::persistentDataPath();
    struct Case {
        std::string stored, expected;
    };
    // What follows /CharacterPreviews/ is joined to the present data folder. So the first path
    // becomes the data folder plus /CharacterPreviews/Screenshot 01.png, whatever device folder it
    // began with. Parent steps, subfolders, backslashes, a folder name that only begins alike and
    // a missing file name all give an empty path.
    const Case cases[] = {
        {"/var/mobile/Apps/1234/Documents/CharacterPreviews/Screenshot 01.png", data + "/CharacterPreviews/Screenshot 01.png"},
        {"/old/data/CharacterPreviews//Screenshot 02.png", data + "/CharacterPreviews//Screenshot 02.png"},
        {"/old/data/CharacterPreviews/../../../etc/passwd", ""},
        {"/old/data/CharacterPreviews/..", ""},
        {"/old/data/CharacterPreviews/sub/Screenshot.png", ""},
        {"/old/data/CharacterPreviews/..\\..\\secret", ""},
        {"/old/data/CharacterPreviewsX/Screenshot.png", ""},
        {"/old/data/CharacterPreviews/", ""},
        {"/old/data/Screenshot.png", ""},
        {"", ""},
    };
    // None of these pictures exists, so the check concerns the form of the path and not the file.
    for (const auto& c : cases) EXPECT_EQ(Preview(c.stored).ValidePath(), c.expected) << c.stored;

    // Removing a hostile path touches nothing outside the folder.
    fs::create_directories(PreviewsDir());
    const std::string outside = data + "/keep.txt";
    std::ofstream(outside) << "keep";
    // Joined without the check, this would lead to keep.txt directly in the data folder.
    Preview("/x/CharacterPreviews/../keep.txt").Remove();
    EXPECT_TRUE(fs::exists(outside));
    const std::string inside = MakePicture("Screenshot 03.png");
    // The stored folder is foreign, yet the file of that name in the local folder goes: Remove
    // works on the re-rooted path.
    Preview("/other/device/CharacterPreviews/Screenshot 03.png").Remove();
    EXPECT_FALSE(fs::exists(inside));
}

TEST_F(LookDataTest, APreviewShowsItsPictureAndAMissingOneLeavesTheImage) {
    fs::create_directories(PreviewsDir());
    // A real PNG, because this one is decoded. Its width of 4 is checked on the sprite further
    // down.
    Engine::Texture2D(4, 2).SavePNG(PreviewsDir() + "/Screenshot 04.png");
    auto* image = Engine::GameObject::Create("Slot")->AddComponent<Engine::Image>();
    Preview preview("/other/device/CharacterPreviews/Screenshot 04.png");
    preview.LoadToImage(image);
    StepUntil([&] { return image->sprite != nullptr; });
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->rect.width, 4);
    EXPECT_EQ(image->sprite->pixelsPerUnit, 100);
    auto* second = Engine::GameObject::Create("Slot2")->AddComponent<Engine::Image>();
    preview.LoadToImage(second);
    // No Step runs between the call and this line, so the second image must get the sprite the
    // preview already holds.
    EXPECT_EQ(second->sprite, image->sprite) << "loaded once, shown at once";
    preview.Dispose();
    EXPECT_FALSE(preview.Sprite());

    // Taken after Dispose, so it also stands for a sprite that the preview itself has let go.
    auto shown = image->sprite;
    Engine::LogCapture log;
    Preview gone(PreviewsDir() + "/Screenshot 05.png");
    gone.LoadToImage(image);
    // The sprite is expected not to change, so the log message is the only sign that the attempt
    // has ended.
    StepUntil([&] { return log.Contains("Preview: "); });
    EXPECT_EQ(image->sprite, shown) << "the image keeps what it showed";
    // StepUntil also returns when its rounds run out, so the message is checked once more.
    EXPECT_TRUE(log.Contains("Preview: "));
}

TEST_F(LookDataTest, PalettesJewelGroupsAndTextureIds) {
    ColorsPreset palette;
    auto add = [&](Color c, int likes) {
        ColorsPreset::ColorData d;
        d.Color = c;
        d.likes = likes;
        palette.Colors.push_back(d);
    };
    add(Color(0, 0.5f, 1, 1), 3);
    // Likes are not added up and the later entry does not win: the expected count is 3, neither 10
    // nor 7.
    add(Color(0, 0.5f, 1, 1), 7);  // the same colour again: the first counts
    add(Color(1, 1, 0, 1), 5);
    struct Case {
        Color color;
        int likes;
    };
    // Each near miss shifts one component. Shifts of 0.00001 in red and 0.000005 in alpha still
    // match, while 0.001 in red or blue does not, and a colour without a match has 0 likes.
    const Case cases[] = {
        {Color(0, 0.5f, 1, 1), 3},
        {Color(0.00001f, 0.5f, 1, 1), 3},
        {Color(0, 0.5f, 1, 0.999995f), 3},
        {Color(0.001f, 0.5f, 1, 1), 0},
        {Color(1, 1, 0.001f, 1), 0},
        {Color(1, 1, 0, 1), 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(palette.GetLikesCount(c.color), c.likes) << c.color.r << " " << c.color.g << " " << c.color.b << " " << c.color.a;

    JewelriesPreset::JewelryGroup group;
    for (int i = 0; i < 5; ++i) {
        auto item = std::make_shared<JewelriesPreset::JewelryItem>();
        // Items 0, 2 and 4 are marked, so the count of 3 takes in only items with IsDemo set.
        item->IsDemo = i != 1 && i != 3;
        group.Items.push_back(item);
    }
    EXPECT_EQ(group.ItemsCount(), 3);

    MakeupTextureData none;
    // With no Guid the prefix stays, trailing space included, so the id is never an empty string.
    EXPECT_EQ(none.ItemId(), "MakeupTexture ");
    none.Texture.Guid = "abc";
    EXPECT_EQ(none.ItemId(), "MakeupTexture abc");
}

}  // namespace
