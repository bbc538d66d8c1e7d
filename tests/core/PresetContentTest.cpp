/*
 * Checks the packed preset files themselves, both by starting the whole game on them and by
 * reading them as plain JSON. The start-up tests collect problem lines from the log while the game
 * steps to its menu, then compare the loaded presets with the counts and cross-references the game
 * relies on. One of them repeats the start on a copy with a spoiled file, to see that the damage
 * stays local. The resources path has to be set before Start(), since that is when the presets are
 * loaded. Adding or removing content may mean changing the expected counts here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PresetFixture.h"
#include "TestSupport.h"
#include "backend/Json.h"
#include "app/GameSetup.h"
#include "core/PresetsData.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"

using namespace Engine;
using namespace Project::App;
namespace fs = std::filesystem;

namespace {

// Holds the log sink for the length of one test. Every error counts as a problem, but a warning
// does so only if its line contains "Preset".
class StartupPresetsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
        RegisterGame();
        id_ = Log::AddSink([this](LogLevel level, const std::string& line) {
            // The backend is not reachable from tests; its warnings are not about presets.
            if (level == LogLevel::Error || (level == LogLevel::Warning && line.find("Preset") != std::string::npos))
                problems.push_back(line);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be gone before the fixture is. Removing it
        // ahead of the base TearDown() also keeps lines logged during shutdown out of the list.
        Log::RemoveSink(id_);
        EngineTest::TearDown();
    }
    // Gives up after two seconds of game time instead of looping for ever when the menu does not
    // open. It returns normally in both cases, so callers check the scene name themselves.
    void StepToMenu() {
        while (Time::time() < 2.0f && SceneManager::GetActiveScene()->name() != "Start") Runtime::Step();
    }
    std::vector<std::string> problems;

private:
    int id_ = -1;
};

TEST_F(StartupPresetsTest, StartUpLoadsEveryPresetWithoutAProblem) {
    Start();
    StepToMenu();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Start");
    for (auto& line : problems) ADD_FAILURE() << line;

    auto& p = *PresetsData::Instance();
    ASSERT_TRUE(p.IsLoaded);
    // ASSERT is used where later lines index into the list or follow the pointer, so that a failed
    // check ends the test instead of crashing it.
    ASSERT_EQ(p.Models.size(), 5u);
    ASSERT_TRUE(p.ModelsMenu);
    ASSERT_EQ(p.ModelsMenu->Models.size(), 5u);
    // Compares pointers, not contents: the menu must refer to the loaded preset and not to a
    // second copy of it.
    EXPECT_EQ(p.ModelsMenu->Models[0].shared(), p.GetPresetById(p.ModelsMenu->Models[0]->Id)) << "the same loaded fairy";
    std::set<FeyType> fairies;
    for (auto& m : p.Models) {
        fairies.insert(m->Type);
        ASSERT_FALSE(m->Clothes.empty()) << m->name;
        int defaults = 0;
        for (auto& set : m->Clothes) {
            ASSERT_TRUE(set) << m->name;
            defaults += set->IsDefault();
        }
        EXPECT_GE(defaults, 1) << m->name << " needs a default clothes set";
    }
    // Five models and five different types together mean that no fairy appears twice.
    EXPECT_EQ(fairies.size(), 5u);
    EXPECT_EQ(p.CurrentPreset(), p.Models[1]);
    EXPECT_GT(p.DefaultSettings->MaxEnergy, 0);
    EXPECT_GT(p.DefaultSettings->EnergyRecoveryTime, 0);
    EXPECT_GT(p.DefaultSettings->MaxLikesCount, 0);
    EXPECT_GT(p.DefaultSettings->MaxHeartsCount, 0);
    ASSERT_EQ(p.Testes.size(), 1u);
    ASSERT_EQ(p.Testes[0]->FeyPresets.size(), 5u);
    EXPECT_NE(std::find(p.Models.begin(), p.Models.end(), p.Testes[0]->FeyPresets[0].shared()), p.Models.end())
        << "a preset referred to by path is the same object as the loaded one";
    EXPECT_EQ(p.DobbleIcons->Icons.size(), 57u) << "symbol ids 0 to 56";
    EXPECT_FALSE(p.Match3dLevels.empty());
    EXPECT_EQ(p.Palettes.size(), 8u);
    for (int part = 0; part <= 7; ++part) EXPECT_NE(p.GetPaletteByType(static_cast<PartType>(part)), nullptr) << part;
    EXPECT_EQ(p.Bonuses.All.size(), 3u);
    EXPECT_NE(p.Bonuses.StargleeHelp, nullptr);
    EXPECT_EQ(p.TaskConfigByEventType.size(), 2u);
    EXPECT_EQ(p.Shop->BonusByType().size(), 8u);
    EXPECT_GT(p.RewardForWin->GetReward(MiniGameDifficulty::Hard), 0);
    EXPECT_FALSE(p.CharacterAppearanceSlots.empty());
    EXPECT_FALSE(p.AllJewelryItems.empty());
    EXPECT_FALSE(p.ContestRewards->Contests.empty());
    EXPECT_EQ(p.ContestSequenceItems.size(), 5u);
    size_t goals = 0;
    // TaskGoalByID keeps one entry per id, so two goals sharing an id would make it smaller than
    // the sum of the lists.
    for (auto& [eventType, list] : p.TaskGoals) goals += list.size();
    EXPECT_EQ(p.TaskGoals.size(), 2u);
    EXPECT_EQ(p.TaskGoalByID.size(), goals) << "goal ids are unique";

    // Every scene kind has its scene; the menu is "Start".
    std::string name;
    for (int t = 1; t <= 26; ++t) EXPECT_TRUE(p.ScenesConfig->TryGetSceneName(static_cast<SceneType>(t), name)) << t;
    ASSERT_TRUE(p.ScenesConfig->TryGetSceneName(SceneType::Menu, name));
    EXPECT_EQ(name, "Start");
    EXPECT_EQ(p.ScenesConfig->GetSceneType(*SceneManager::GetActiveScene()), SceneType::Menu);

    // The walkthrough's earrings point into the loaded catalogue.
    auto earring = p.ContestSequenceItems.at(FeyType::YSELLE)->EearningsGroup.Earnings.at(0).GetData();
    ASSERT_NE(earring, nullptr);
    EXPECT_NE(std::find(p.AllJewelryItems.begin(), p.AllJewelryItems.end(), earring), p.AllJewelryItems.end());
}

// Every asset id written in a preset file, in any object's "Guid" member.
void CollectGuids(const Project::Utils::JsonValue& j, const std::string& file, std::vector<std::pair<std::string, std::string>>& out) {
    // Walks objects and arrays to any depth; other values end the recursion. The file name travels
    // along so that a failure can say where the id was used.
    if (j.is_object()) {
        for (auto& [key, value] : j.items()) {
            if (key == "Guid" && value.is_string()) out.emplace_back(value.get<std::string>(), file);
            CollectGuids(value, file, out);
        }
    } else if (j.is_array()) {
        for (auto& e : j) CollectGuids(e, file, out);
    }
}

TEST(PresetContentTest, EveryAssetIdIsInThePathTableOnce) {
    const fs::path presets = fs::path(LUMORA_RESOURCES_DIR) / "Presets";
    std::vector<std::pair<std::string, std::string>> used;
    Project::Utils::JsonValue table;
    for (auto& entry : fs::recursive_directory_iterator(presets)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        auto doc = Project::Utils::JSON::Parse(text.str());
        // The path table has "Guid" members of its own. Collecting them as uses would hide nothing
        // but mean nothing, so it is set aside as the list to check against.
        if (entry.path().stem() == "ResourcesPathPreset")
            table = doc;
        else
            CollectGuids(doc, entry.path().string(), used);
    }
    // Fails here if the table file was not found, before its rows are read.
    ASSERT_TRUE(table.is_object());
    std::set<std::string> known, paths;
    for (auto& row : table["All"]) {
        // insert() reports false in second when the value was already there, which catches a
        // repeated id here and a repeated path below.
        EXPECT_TRUE(known.insert(row["Guid"].get<std::string>()).second) << "listed twice: " << row["Guid"];
        EXPECT_TRUE(paths.insert(row["Path"].get<std::string>()).second) << "two ids for " << row["Path"];
    }
    // Without this, a wrong folder or a renamed member would leave nothing to check and the test
    // would pass.
    ASSERT_FALSE(used.empty());
    for (auto& [guid, file] : used) EXPECT_TRUE(known.count(guid)) << guid << " in " << file;
}

TEST_F(StartupPresetsTest, ABrokenPresetIsReportedAndTheMenuStillOpens) {
    // A copy of the packed presets with one file spoiled.
    TestSupport::TempDir copy;
    fs::copy(LUMORA_RESOURCES_DIR, copy.path(), fs::copy_options::recursive);
    const std::string broken = copy.path() + "/Presets/Shop/ShopPreset.json";
    // The temporary stream closes at the end of the statement, so the cut-off JSON is complete on
    // disk before Start() reads it.
    std::ofstream(broken, std::ios::trunc) << "{\"BonusItems\": [ {\"Type\": \"HINT\", ";
    Application::SetResourcesPath(copy.path());
    Start();
    StepToMenu();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Start");
    bool reported = false;
    // Looks for the full path of the spoiled file, so a general complaint without the file name is
    // not enough. One matching line will do.
    for (auto& line : problems) reported |= line.find(broken) != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_EQ(PresetsData::Instance()->Shop, nullptr);
    EXPECT_EQ(PresetsData::Instance()->Models.size(), 5u) << "the rest still loads";
}

}  // namespace
