// The match-3 level, tutorial and configuration files: their "$type" form,
// enumerations by name or number, both map forms, and every fault failing
// the load.
#include <gtest/gtest.h>

#include "minigames/match3/model/Level.h"

namespace {

using namespace Mosslight::Game::Common;

// Feeds JSON text held in memory to the level, tutorial and configuration readers and checks both
// what they parse and what they refuse. A reader hands back a result that tests false on failure,
// with the reason in the error string passed to it. The level tests share one 2 by 2 base text:
// the tile entries go inside its array and the extra text goes just before the closing brace, so
// extra must begin with a comma. A key repeated there, such as goals, is meant to replace the base
// value, so those tests need the later duplicate to win.
std::string LevelJson(const std::string& tiles, const std::string& extra = "") {
    return R"({"id": 4, "width": 2, "height": 2, "tiles": [)" + tiles +
           R"(], "limitType": "Moves", "limit": 12, "availableColors": ["Red", 1, "Blue"],
             "score1": 100, "score2": 200, "score3": 300, "collectableChance": 30,
             "goals": [{"$type": "Mosslight.Game.Common.ReachScoreGoal", "score": 0}])" +
           extra + "}";
}

// One entry for each cell of the 2 by 2 base level, so a test that uses it gets past the tile
// count check. Tests index the result by this order, 0 to 3.
const std::string kFourTiles =
    R"({"$type": "Mosslight.Game.Common.CandyTile", "type": "RedCandy", "elementType": "Ice"},
       {"$type": "Mosslight.Game.Common.SpecialCandyTile", "type": "GreenCandyVerticalStriped"},
       {"$type": "Mosslight.Game.Common.HoleTile"},
       null)";

TEST(LevelFile, ReadsEveryClassAndBothEnumForms) {
    std::string error;
    // JSON object keys must be strings, so a booster given by number arrives as "2" and still has
    // to be read as a number; it stands for Switch.
    auto level = ReadLevel(LevelJson(kFourTiles, R"(, "availableBoosters": {"Lollipop": true, "Bomb": false, "2": true, "ColorBomb": true},
        "awardSpecialCandies": true, "awardedSpecialCandyType": 1)"), error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->tiles[0].kind, LevelTile::Kind::Candy);
    EXPECT_EQ(level->tiles[0].type, static_cast<int>(CandyType::RedCandy));
    EXPECT_EQ(level->tiles[0].elementType, ElementType::Ice);
    EXPECT_EQ(level->tiles[1].kind, LevelTile::Kind::SpecialCandy);
    // Green is colour 1, so the vertical stripe is 6 + 1 = 7.
    EXPECT_EQ(level->tiles[1].type, 7) << "vertical stripes are 6 + colour";
    EXPECT_EQ(level->tiles[2].kind, LevelTile::Kind::Hole);
    EXPECT_EQ(level->tiles[3].kind, LevelTile::Kind::Plain) << "a null entry is a cell filled by the first refill";
    // The base text mixes forms, "Red", 1, "Blue", and the 1 must come out as Green with the order
    // kept.
    EXPECT_EQ(level->availableColors, (std::vector<CandyColor>{CandyColor::Red, CandyColor::Green, CandyColor::Blue}));
    EXPECT_TRUE(level->availableBoosters[BoosterType::Switch]);
    EXPECT_FALSE(level->availableBoosters[BoosterType::Bomb]);
    EXPECT_EQ(level->awardedSpecialCandyType, AwardedSpecialCandyType::Wrapped);
    ASSERT_EQ(level->goals.size(), 1u);
    // A default state already meets a target of 0, so reaching the score exactly counts.
    EXPECT_TRUE(level->goals[0].IsComplete(GameState{})) << "a score goal of 0 is complete from the start";

    // The second map form is an array of Key and Value pairs. Here a numeric key can be a plain
    // number, and 3 is ColorBomb.
    auto keyValue = ReadLevel(
        LevelJson(kFourTiles, R"(, "availableBoosters": [{"Key": "Bomb", "Value": true}, {"Key": 3, "Value": false}])"),
        error);
    ASSERT_TRUE(keyValue) << error;
    EXPECT_TRUE(keyValue->availableBoosters[BoosterType::Bomb]);
    EXPECT_FALSE(keyValue->availableBoosters[BoosterType::ColorBomb]);
}

// The name becomes the suffix of the generated test's name, so it must be unique and hold only
// letters, digits or underscores.
struct BadFile {
    const char* name;
    std::string text;
};

class BadLevelFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadLevelFiles, FailTheLoad) {
    std::string error;
    EXPECT_FALSE(ReadLevel(GetParam().text, error));
    // The string starts out empty, so any text in it was put there by this call.
    EXPECT_FALSE(error.empty());
}

// Apart from the first two, each case starts from the base level and breaks one thing, so a
// failure points at a single check. ChanceAbove100 and GoalWithoutClass repeat a key of the base
// text and would load if its first, valid value were kept.
INSTANTIATE_TEST_SUITE_P(
    Level, BadLevelFiles,
    ::testing::Values(
        BadFile{"NotJson", "{\"id\": 1,"}, BadFile{"NotAnObject", "[1, 2]"},
        BadFile{"ThreeTilesForFour", LevelJson("null, null, null")},
        BadFile{"FiveTilesForFour", LevelJson("null, null, null, null, null")},
        BadFile{"UnknownClass", LevelJson(R"({"$type": "Mosslight.Game.Common.DragonTile"}, null, null, null)")},
        BadFile{"ForeignNamespace", LevelJson(R"({"$type": "Other.CandyTile"}, null, null, null)")},
        BadFile{"UnknownEnumName", LevelJson(R"({"$type": "Mosslight.Game.Common.CandyTile", "type": "PinkCandy"}, null, null, null)")},
        BadFile{"EnumNumberOutOfRange", LevelJson(R"({"$type": "Mosslight.Game.Common.CandyTile", "type": 9}, null, null, null)")},
        BadFile{"WrongFieldKind", LevelJson(kFourTiles, R"(, "awardSpecialCandies": "yes")")},
        BadFile{"GoalWithoutClass", LevelJson(kFourTiles, R"(, "goals": [{"score": 3}])")},
        BadFile{"ChanceAbove100", LevelJson(kFourTiles, R"(, "collectableChance": 101)")},
        BadFile{"BadBoosterMap", LevelJson(kFourTiles, R"(, "availableBoosters": [{"Key": "Bomb"}])")}),
    [](const auto& info) { return info.param.name; });

TEST(LevelFile, GoalsTestTheStateTheirWay) {
    std::string error;
    // These five goals take the place of the base text's score goal, and the checks below index
    // them in this order.
    auto level = ReadLevel(LevelJson(kFourTiles, R"(, "goals": [
        {"$type": "Mosslight.Game.Common.CollectCandyGoal", "candyType": "Purple", "amount": 2},
        {"$type": "Mosslight.Game.Common.CollectElementGoal", "elementType": "Syrup2", "amount": 1},
        {"$type": "Mosslight.Game.Common.CollectSpecialBlockGoal", "specialBlockType": "Marshmallow", "amount": 1},
        {"$type": "Mosslight.Game.Common.CollectCollectableGoal", "collectableType": "Watermelon", "amount": 1},
        {"$type": "Mosslight.Game.Common.DestroyAllChocolateGoal"}])"),
                           error);
    ASSERT_TRUE(level) << error;
    GameState s;
    for (auto& g : level->goals) EXPECT_FALSE(g.IsComplete(s));
    // The purple goal asks for 2, so a single candy would leave it incomplete.
    s.AddCandy(CandyColor::Purple);
    s.AddCandy(CandyColor::Purple);
    s.AddElement(ElementType::Syrup2);
    s.AddSpecialBlock(SpecialBlockType::Marshmallow);
    s.AddCollectable(CollectableType::Watermelon);
    s.destroyedAllChocolates = true;
    // Stops before index 4, because the chocolate goal does not complete from the state alone.
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(level->goals[i].IsComplete(s)) << i;
    // The state's destroyedAllChocolates is already true here, yet the goal answers from its own
    // completed field, which the next line sets.
    EXPECT_FALSE(level->goals[4].IsComplete(s)) << "the chocolate goal waits for the goal display's flag";
    level->goals[4].completed = true;
    EXPECT_TRUE(level->goals[4].IsComplete(s));
}

TEST(LevelFile, StarsFollowTheThresholds) {
    Level l;
    l.score1 = 100;
    l.score2 = 200;
    l.score3 = 300;
    // Both sides of a threshold are tried: 99 gives no star and 100 gives one, so a threshold is
    // inclusive. A score far above score3 stays at 3 stars.
    const std::pair<int, int> cases[] = {{0, 0}, {99, 0}, {100, 1}, {199, 1}, {200, 2}, {300, 3}, {5000, 3}};
    for (auto [score, stars] : cases) EXPECT_EQ(l.StarsOf(score), stars) << score;
}

TEST(LevelFile, TutorialStepsAndConfiguration) {
    std::string error;
    auto t = ReadTutorial(R"({"steps": [
        {"$type": "Mosslight.Game.Common.TutorialBoosterStep", "booster": "Bomb", "characterPlace": "Right"},
        {"$type": "Mosslight.Game.Common.TutorialFieldStep", "highlights": [{"x": 1, "y": 2}],
         "gestureCoordinate": {"x": 1, "y": 2}, "gestureType": 4, "hint": "swipe"},
        {"$type": "Mosslight.Game.Common.TutorialGoalsStep"}]})",
                          error);
    ASSERT_TRUE(t) << error;
    // Asserted rather than expected, because the lines below index steps up to 2.
    ASSERT_EQ(t->steps.size(), 3u);
    EXPECT_EQ(t->steps[0].booster, BoosterType::Bomb);
    EXPECT_EQ(t->steps[0].characterPlace, CharacterPlace::Right);
    // The file gives the gesture as the number 4, which reads as SwipeDown.
    EXPECT_EQ(t->steps[1].gestureType, GestureType::SwipeDown);
    EXPECT_EQ(t->steps[1].highlights.size(), 1u);
    EXPECT_EQ(t->steps[2].kind, TutorialStep::Kind::Goals);
    // One step of an unknown class fails the whole tutorial instead of being skipped.
    EXPECT_FALSE(ReadTutorial(R"({"steps": [{"$type": "Mosslight.Game.Common.TutorialDanceStep"}]})", error));

    // SpecialCandy and 800 by 600 are each listed twice with different values to show which entry
    // counts. The spinWheel content is arbitrary and must not stop the load.
    auto c = ReadGameConfiguration(R"({"defaultTileScore": 10, "defaultZoomLevel": 1.5, "maxLives": 5,
        "scoreOverrides": [{"$type": "Mosslight.Game.Common.TileScore", "type": "SpecialCandy", "score": 50},
                           {"$type": "Mosslight.Game.Common.ElementScore", "type": "Honey", "score": 30},
                           {"$type": "Mosslight.Game.Common.TileScore", "type": "SpecialCandy", "score": 99}],
        "resolutionOverrides": [{"width": 800, "height": 600, "zoomLevel": 2},
                                {"width": 800, "height": 600, "zoomLevel": 3}],
        "timeToNextLife": 1200, "spinWheel": {"anything": [1, 2]}})",
                                   error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->GetTileScore(TileScoreType::SpecialCandy), 50) << "the first override wins";
    EXPECT_EQ(c->GetTileScore(TileScoreType::NormalCandy), 10);
    EXPECT_EQ(c->GetElementScore(ElementType::Honey), 30);
    // Ice has no override, so elements fall back to defaultTileScore, 10, just as tiles do.
    EXPECT_EQ(c->GetElementScore(ElementType::Ice), 10);
    // The first match wins here too, giving 2 and not 3; a resolution that is not listed gets
    // defaultZoomLevel.
    EXPECT_FLOAT_EQ(c->GetZoomLevel(800, 600), 2);
    EXPECT_FLOAT_EQ(c->GetZoomLevel(1280, 720), 1.5f);
}

}  // namespace
