/*
 * Checks how PresetsData turns a folder of JSON files into typed presets, and what it logs when
 * files are missing, unreadable or contradict each other. A fixture test writes its files first,
 * calls Loaded() to read them into the shared PresetsData instance, and then inspects that
 * instance. An ErrorLog has to be created before the load it watches, because it hears only what
 * is logged while it is alive. The plain TEST cases need no files or running engine: they check
 * name ordering, goal ids and scene lookups on values built in memory.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "PresetFixture.h"
#include "TestSupport.h"
#include "core/PresetsData.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SettingsStore.h"

using namespace Engine;
using namespace Project::App;

namespace {

// Errors and warnings of the log, with their level.
class ErrorLog {
public:
    // The sink captures this, so the object has to stay where it was built until its destructor
    // runs. A copy would receive no lines of its own and would remove the same sink id a second
    // time.
    ErrorLog() {
        id_ = Log::AddSink([this](LogLevel level, const std::string& line) {
            if (level >= LogLevel::Warning) lines.push_back(line);
        });
    }
    // The destructor body runs before the members are destroyed, so the sink is gone before lines
    // is.
    ~ErrorLog() { Log::RemoveSink(id_); }
    bool Contains(const std::string& fragment) const {
        for (auto& l : lines)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    int id_;
};

// Builds the smallest fairy preset: Fairy("HAZELLE", 3) gives {"Type": "HAZELLE", "Id": 3}. The
// type is pasted in unescaped, so it must not contain quotes.
std::string Fairy(const char* type, int id) {
    return std::string(R"({"Type": ")") + type + R"(", "Id": )" + std::to_string(id) + "}";
}

class PresetsDataTest : public TestSupport::EngineTest {
protected:
    // The resources path is set before start-up, so presets are looked up in the test's own folder
    // from the first frame on. That folder is still empty here; tests fill it afterwards and load
    // again through Loaded().
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetResourcesPath(files.path());
        StartWithScenes({"Init"});
    }
    // The ids 3, 4 and 1 deliberately match neither the file order nor the list index. Marvie, for
    // instance, is Models[1] but has Id 4, so a mix-up of the two shows.
    void WriteFairies() {
        files.Write("Presets/Models/Group1/Hazelle", Fairy("HAZELLE", 3));
        files.Write("Presets/Models/Group1/Marvie", Fairy("MARVIE", 4));
        files.Write("Presets/Models/Group1/Quilla", Fairy("QUILLA", 1));
    }
    // Returns the shared instance, not a fresh one: a second call in the same test loads into the
    // same object.
    PresetsData& Loaded() {
        auto* p = PresetsData::Instance();
        p->Load();
        return *p;
    }
    TestSupport::PresetFolder files;
};

TEST(AssetNameNumberTest, NamesOrderByTheirNumberAndUnnumberedNamesComeFirst) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    // Comparing as text would put "Slot 10" before "Slot 3"; the number decides instead. "Slot"
    // and "Extra" are not less than each other in either direction, which makes them equal for
    // sorting. "Slot x" still comes before "Slot -1", so a name without a number cannot simply be
    // treated as number -1.
    const Case cases[] = {
        {"Slot 3", "Slot 10", true},  {"Slot 10", "Slot 3", false}, {"Slot 3", "Slot 3", false},
        {"Slot", "Slot 1", true},     {"Slot 1", "Slot", false},    {"Slot", "Extra", false},
        {"Extra", "Slot", false},     {"Slot x", "Slot -1", true},  {"Slot -1", "Slot 0", true},
        {"Slot 2 b", "Slot 1 a", false},
    };
    for (auto& c : cases) EXPECT_EQ(PresetsData::AssetNameNumberLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST_F(PresetsDataTest, LoadsInOrderWithTheSecondFairyAsCurrent) {
    WriteFairies();
    files.Write("Presets/DefaultSettings", R"({"MaxEnergy": 25})");
    files.Write("Presets/ResourcesPathPreset",
                R"({"All": [{"Guid": "g1", "Path": "Prefabs/One"}, {"Guid": "g1", "Path": "Prefabs/Two"},
                            {"Guid": "g2", "Path": "Prefabs/Two"}]})");
    files.Write("Presets/Tasks/Configs/A", R"({"EventType": "YselleHouse", "Reward": 1})");
    files.Write("Presets/Tasks/Configs/B", R"({"EventType": "YselleHouse", "Reward": 2})");
    files.Write("Presets/RewardForWin", R"({"rewards": [{"Difficulty": "Hard", "Reward": 30},
                                                       {"Difficulty": "Hard", "Reward": 99}]})");
    ErrorLog errors;
    auto& p = Loaded();

    // An ASSERT rather than an EXPECT, because the lines below index into Models and would read
    // past its end if fewer were loaded.
    ASSERT_EQ(p.Models.size(), 3u);
    EXPECT_EQ(p.Models[0]->name, "Hazelle") << "in the order of the folder";
    EXPECT_EQ(p.CurrentPreset(), p.Models[1]);
    EXPECT_EQ(p.DefaultSettings->MaxEnergy, 25);
    EXPECT_EQ(p.DefaultSettings->MaxFov, 60) << "fields the asset leaves out keep the class defaults";
    // Two rows with one GUID: the first row wins.
    EXPECT_EQ(p.ResourcesPath->ByGuid.at("g1"), "Prefabs/One");
    EXPECT_EQ(p.TaskConfigByEventType.at(GameEventType::YselleHouse)->Reward, 1) << "the first config of its event";
    // Hard has two rows and the first one counts, so the answer is 30 and not 99. Easy has no row
    // and yields 0.
    EXPECT_EQ(p.RewardForWin->GetReward(MiniGameDifficulty::Hard), 30);
    EXPECT_EQ(p.RewardForWin->GetReward(MiniGameDifficulty::Easy), 0);
    EXPECT_TRUE(errors.Contains("GUID g1 is listed twice"));
    EXPECT_TRUE(p.FirstStart);
    EXPECT_TRUE(p.FirstRoomStart);
}

TEST_F(PresetsDataTest, GoalsSortByTypeThenNameNumberStably) {
    // PresetNumber differs between the goals so that their ids differ. The four goals of type 2
    // share everything else but the name, and the name takes no part in the id.
    auto goal = [](int type, int number) {
        return R"({"Class": "TaskGoalMiniGamePreset", "EventType": "ColorRestoration", "Type": )" +
               std::to_string(type) + R"(, "PresetNumber": )" + std::to_string(number) + "}";
    };
    files.Write("Presets/Tasks/Goals/Goal 10", goal(2, 10));
    files.Write("Presets/Tasks/Goals/Goal 1", goal(0, 1));
    files.Write("Presets/Tasks/Goals/Goal 2", goal(2, 2));
    // Unnumbered names are equal among themselves: they keep their folder order, before numbered ones.
    files.Write("Presets/Tasks/Goals/Goal b", goal(2, 20));
    files.Write("Presets/Tasks/Goals/Goal a", goal(2, 21));
    // Shares its file name with the goal above but sits in a subfolder and belongs to another
    // event, so it must land in its own list. It also gives Type as a name, where the others use a
    // number, and has no Class.
    files.Write("Presets/Tasks/Goals/Other/Goal 1", R"({"EventType": "YselleHouse", "Type": "Memo"})");
    auto& p = Loaded();

    std::vector<std::string> names;
    for (auto& g : p.TaskGoals.at(GameEventType::ColorRestoration)) names.push_back(g->name);
    // Type 0 puts Goal 1 first. Among the type 2 goals the unnumbered a and b lead, a before b
    // although b was written first, since folder order goes by name. Then 2 comes before 10. An
    // unstable sort could swap a and b.
    EXPECT_EQ(names, (std::vector<std::string>{"Goal 1", "Goal a", "Goal b", "Goal 2", "Goal 10"}));
    ASSERT_EQ(p.TaskGoals.at(GameEventType::YselleHouse).size(), 1u);
    EXPECT_EQ(p.TaskGoalByID.size(), 6u);
    auto& first = p.TaskGoals.at(GameEventType::ColorRestoration)[0];
    EXPECT_NE(dynamic_cast<TaskGoalMiniGamePreset*>(first.get()), nullptr) << "the file names its class";

    // A reference holds only the id and finds its goal among the loaded ones; an id that no goal
    // has gives null.
    TaskGoalPresetRef ref;
    ref.ID = first->ID();
    EXPECT_EQ(ref.GetAsset(), first);
    ref.ID = 12345;
    EXPECT_EQ(ref.GetAsset(), nullptr);
}

TEST_F(PresetsDataTest, LookSlotsSortByTheNumberInTheirNames) {
    // The files are written out of order, and each itemId repeats its file name so that the ids
    // read back show the sorted order. Extra precedes Slot only because both are unnumbered and
    // keep their folder order.
    for (const char* name : {"Slot 10", "Slot 3", "Slot", "Slot 1", "Extra"})
        files.Write(std::string("Presets/CharacterAppearanceSlots/") + name,
                    std::string(R"({"itemId": ")") + name + "\"}");
    auto& p = Loaded();
    std::vector<std::string> ids;
    for (auto& s : p.CharacterAppearanceSlots) ids.push_back(s->ItemId());
    EXPECT_EQ(ids, (std::vector<std::string>{"Extra", "Slot", "Slot 1", "Slot 3", "Slot 10"}));
}

// Equal Type and EventType give equal ids, whatever the file names. Both goals stay in the event's
// list, but only the first can be found by id, and the message names the second file.
TEST_F(PresetsDataTest, DuplicateGoalIdsKeepTheFirstGoalAndAreLogged) {
    files.Write("Presets/Tasks/Goals/Goal 1", R"({"EventType": "ColorRestoration", "Type": "Memo"})");
    files.Write("Presets/Tasks/Goals/Goal 2", R"({"EventType": "ColorRestoration", "Type": "Memo"})");
    ErrorLog errors;
    auto& p = Loaded();
    ASSERT_EQ(p.TaskGoals.at(GameEventType::ColorRestoration).size(), 2u);
    ASSERT_EQ(p.TaskGoalByID.size(), 1u);
    EXPECT_EQ(p.TaskGoalByID.begin()->second->name, "Goal 1");
    EXPECT_TRUE(errors.Contains("Presets/Tasks/Goals/Goal 2 has the id"));
}

// References to goals hold these ids, so the exact numbers are pinned: a changed formula would
// leave existing references without their goal. The first two goals have the same Type and
// EventType, yet the mini-game one gets a different id.
TEST(TaskGoalIdTest, IdsFollowTheStoredFormula) {
    TaskGoalPreset base;
    base.Type = TaskGoalType::Memo;
    base.EventType = GameEventType::ColorRestoration;
    EXPECT_EQ(base.ID(), 62413560);

    TaskGoalMiniGamePreset game;
    game.Type = TaskGoalType::Memo;
    game.EventType = GameEventType::ColorRestoration;
    game.Difficulty = MiniGameDifficulty::Hard;
    EXPECT_EQ(game.ID(), 874802196);

    // Wrapping arithmetic: a later step overflows 32 bits without undefined behaviour.
    TaskGoalDobblePreset dobble;
    dobble.Type = TaskGoalType::Dobble;
    dobble.ToweSize = DobbleToweSize::BIG;
    // The copy differs only in ToweSize, so unequal ids prove that this field enters the formula.
    TaskGoalDobblePreset other = dobble;
    other.ToweSize = DobbleToweSize::SMALL;
    EXPECT_NE(dobble.ID(), other.ID());
    EXPECT_FALSE(dobble.Equals(other));
}

TEST_F(PresetsDataTest, CurrentPresetIsSavedAtOnceAsCharacterId) {
    WriteFairies();
    auto& p = Loaded();
    // Loading already makes Models[1] current, but that default is not written to the store.
    EXPECT_FALSE(SettingsStore::HasKey("characterId")) << "absent until a fairy is chosen";
    p.SetCurrentPreset(p.Models[1]);  // Marvie
    EXPECT_EQ(p.CurrentPreset()->Type, FeyType::MARVIE);
    // The stored number is 3, while Marvie's file has Id 4 and her list index is 1. Neither of
    // those can be used to interpret the saved value.
    EXPECT_EQ(SettingsStore::GetInt("characterId", -1), 3);

    // Read the file as another process would after a kill: the value is already there.
    sqlite3* db = nullptr;
    // A second, read-only connection sees only committed data, so this fails if the store still
    // holds the value in memory or in an open transaction.
    ASSERT_EQ(sqlite3_open_v2(SettingsStore::FilePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT ival FROM settings WHERE key='characterId'", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 3);
    // The statement has to be finalized first: sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(PresetsDataTest, MissingOrTooFewPresetsFallBackAndLog) {
    files.Write("Presets/Models/Group1/Quilla", Fairy("QUILLA", 1));
    ErrorLog errors;
    auto& p = Loaded();
    ASSERT_EQ(p.Models.size(), 1u);
    EXPECT_EQ(p.CurrentPreset(), p.Models[0]) << "one fairy only: she is the current one";
    EXPECT_TRUE(errors.Contains("at least two are needed"));
    ASSERT_NE(p.DefaultSettings, nullptr) << "missing settings: the class defaults";
    EXPECT_EQ(p.DefaultSettings->Volume, 50);
    EXPECT_TRUE(errors.Contains("Presets/DefaultSettings is missing"));
    EXPECT_TRUE(errors.Contains("Presets/ScenesConfig is missing"));
    EXPECT_EQ(p.ScenesConfig, nullptr);
    EXPECT_TRUE(p.IsLoaded);

    // No fairy at all.
    std::filesystem::remove(files.FileOf("Presets/Models/Group1/Quilla"));
    // Reset comes between removing the file and loading again, so that nothing kept from the first
    // load can answer for the deleted fairy.
    Resources::Reset();
    p.Load();
    EXPECT_TRUE(p.Models.empty());
    EXPECT_EQ(p.CurrentPreset(), nullptr);
}

TEST_F(PresetsDataTest, GetPresetByIdLogsOnlyWhatItFinds) {
    WriteFairies();
    auto& p = Loaded();
    LogCapture log;
    EXPECT_EQ(p.GetPresetById(4)->Type, FeyType::MARVIE);
    EXPECT_TRUE(log.Contains("FeyType = MARVIE"));
    // Without clearing, the line logged for Marvie would still be there and the last check would
    // fail.
    log.Clear();
    EXPECT_EQ(p.GetPresetById(77), nullptr);
    EXPECT_FALSE(log.Contains("FeyType"));
}

TEST_F(PresetsDataTest, AnUnreadablePresetIsLoggedWithItsFile) {
    WriteFairies();
    // This file and Nail break off in the middle of the JSON. Lip is well-formed, but its Colors
    // is a string that cannot be read as colours. Hair is the one good palette.
    files.Write("Presets/ScenesConfig", R"({"scenes": [ {"Scene": "Scenes/Start.scene", )");
    files.Write("Presets/Palette/Lip", R"({"Type": "Lip", "Colors": "red"})");
    files.Write("Presets/Palette/Hair", R"({"Type": "Hair"})");
    files.Write("Presets/Palette/Nail", R"({"Type": )");
    // Loaded at once and, as start-up does, read ahead on other cores first:
    // the same presets and the same messages, each once.
    for (bool readAhead : {false, true}) {
        SCOPED_TRACE(readAhead ? "read ahead" : "loaded at once");
        Resources::Reset();
        if (readAhead) PresetsData::ReadAhead();
        // Created after the read-ahead has begun, so the messages have to come out when Load
        // claims the results, not merely while the files are being read.
        ErrorLog errors;
        auto& p = Loaded();
        EXPECT_EQ(Resources::ReadAheadCount(), 0u) << "every read is claimed";
        EXPECT_TRUE(errors.Contains(files.FileOf("Presets/ScenesConfig")));
        EXPECT_TRUE(errors.Contains(files.FileOf("Presets/Palette/Lip")));
        // Counted instead of using Contains, because a failure reported by both the early read and
        // the load would otherwise pass unnoticed.
        int nailLines = 0;
        for (auto& l : errors.lines)
            if (l.find(files.FileOf("Presets/Palette/Nail") + " is not a valid preset") != std::string::npos) ++nailLines;
        EXPECT_EQ(nailLines, 1);
        EXPECT_EQ(p.ScenesConfig, nullptr);
        ASSERT_EQ(p.Palettes.size(), 1u) << "the readable palette still loads";
        EXPECT_EQ(p.GetPaletteByType(PartType::Hair), p.Palettes[0]);
        EXPECT_EQ(p.GetPaletteByType(PartType::Lip), nullptr);
    }
}

TEST_F(PresetsDataTest, JewelleryFromAllFoldersInOrderAndEarringPicks) {
    // A jewel's item id is its template's asset id.
    const char* jewels = R"({"Groups": [{"Type": "Necklace", "Items": [{"Item": {"Guid": "n1"}}]},
                                        {"Type": "Earrings", "Items": [{"Item": {"Guid": "e1"}}, {"Item": {"Guid": "e2"}}]}]})";
    files.Write("Presets/Jewelries_Ring/Rings", R"({"Groups": [{"Type": "Rings", "Items": [{"Item": {"Guid": "r1"}}]}]})");
    files.Write("Presets/Jewelries/Hair", jewels);
    files.Write("Presets/Jewelries_Bracelet/None", R"({"Groups": [{"Type": "Bracelet", "Items": [{"Item": {"Guid": "b"}}]}]})");
    // Index counts within the Earrings group, not the whole file: 1 is e2, whereas counting from
    // the necklace would give e1. The other three entries are picks that cannot be resolved.
    files.Write("Presets/SequenceItems/A", R"({"FeyType": "LINNET", "EearningsGroup": {"Earnings": [
                    {"Preset": "Presets/Jewelries/Hair", "Index": 1}, {"Preset": "Presets/Jewelries/Hair", "Index": 2},
                    {"Preset": "Presets/Jewelries_Ring/Rings", "Index": 0}, {"Index": 0}]}})");
    files.Write("Presets/SequenceItems/B", R"({"FeyType": "LINNET", "Clothes": []})");
    ErrorLog errors;
    auto& p = Loaded();
    std::vector<std::string> ids;
    for (auto& item : p.AllJewelryItems) ids.push_back(item->ItemId());
    // The rings were written first but come last: the order is that of the folders, then of the
    // groups and items inside a file.
    EXPECT_EQ(ids, (std::vector<std::string>{"n1", "e1", "e2", "b", "r1"}));

    ASSERT_EQ(p.ContestSequenceItems.size(), 1u);
    auto& pool = p.ContestSequenceItems.at(FeyType::LINNET);
    EXPECT_EQ(pool->name, "A") << "two pools for one fairy: the first loaded is used";
    auto& earrings = pool->EearningsGroup.Earnings;
    ASSERT_EQ(earrings.size(), 4u);
    EXPECT_EQ(earrings[0].GetData()->ItemId(), "e2");
    EXPECT_EQ(earrings[0].GetData(), p.AllJewelryItems[2]) << "the same item object";
    EXPECT_EQ(earrings[1].GetData(), nullptr) << "index equal to the group's count";
    EXPECT_EQ(earrings[2].GetData(), nullptr) << "a preset without earrings";
    EXPECT_EQ(earrings[3].GetData(), nullptr) << "no preset";
    // The log is still listening during the GetData calls above, so this also requires that
    // unresolved picks return null quietly.
    for (auto& line : errors.lines) EXPECT_EQ(line.find("Jewel"), std::string::npos) << line;
}

TEST_F(PresetsDataTest, ALinkToAMissingPresetIsLoggedAgainstTheReferringFile) {
    files.Write("Presets/Models/Group1/Quilla", R"({"Type": "QUILLA", "Clothes": ["Presets/Clothes/Gone"]})");
    files.Write("Presets/Models/Group1/Yselle", R"({"Type": "YSELLE", "Clothes": ["Presets/Clothes/Y1"]})");
    files.Write("Presets/Clothes/Y1", R"({"productId": "y1", "isDefault": true, "c": 10})");
    ErrorLog errors;
    auto& p = Loaded();
    ASSERT_EQ(p.Models.size(), 2u);
    // The broken link keeps its place in the list as an empty entry, so code walking Clothes has
    // to test each one.
    EXPECT_FALSE(p.Models[0]->Clothes[0]);
    EXPECT_TRUE(errors.Contains(files.FileOf("Presets/Models/Group1/Quilla") + " refers to Presets/Clothes/Gone"));
    auto& set = p.Models[1]->Clothes[0];
    ASSERT_TRUE(set);
    EXPECT_EQ(set->ItemId(), "y1");
    EXPECT_TRUE(set->IsDefault());
    EXPECT_EQ(set->Currency(), 10);
}

TEST(ScenesConfigTest, LooksScenesUpByNameAndType) {
    ScenesConfig config;
    config.scenes = {{SceneReference("Assets/Scenes/Rooms/RoomBase.scene"), SceneType::RoomBase},
                     {SceneReference("Start.scene"), SceneType::Menu},
                     {SceneReference("Scenes/Other/Start.scene"), SceneType::Computer}};
    // Starts non-empty so that the failed lookup below proves it clears the output rather than
    // leaving the old name.
    std::string name = "stale";
    EXPECT_TRUE(config.TryGetSceneName(SceneType::RoomBase, name));
    EXPECT_EQ(name, "RoomBase");
    EXPECT_FALSE(config.TryGetSceneName(SceneType::Salon, name));
    EXPECT_EQ(name, "");
    EXPECT_EQ(config.GetSceneType("Start"), SceneType::Menu) << "the first row of a name";
    EXPECT_EQ(config.GetSceneType("Init"), SceneType::None);

    struct Case {
        const char* path;
        const char* name;
    };
    // The folder part and the extension are both dropped, a doubled extension included. A path
    // that ends in a slash has an empty name.
    for (auto c : {Case{"Assets/Scenes/Rooms/RoomBase.scene", "RoomBase"}, Case{"Temp.scene", "Temp"},
                   Case{"Plain", "Plain"}, Case{"A/B.scene.scene", "B"}, Case{"A/", ""}})
        EXPECT_EQ(SceneReference(c.path).SceneName(), c.name) << c.path;

    // Pins the numeric values: 2 to 7 are rooms and 3 to 7 fairy rooms, so 2 alone is a room
    // without being a fairy's. Renumbering SceneType would break this.
    for (int t = 0; t <= 26; ++t) {
        auto type = static_cast<SceneType>(t);
        EXPECT_EQ(ScenesConfig::IsRoomType(type), t >= 2 && t <= 7) << t;
        EXPECT_EQ(ScenesConfig::IsFairyRoomType(type), t >= 3 && t <= 7) << t;
    }
}

}  // namespace
