#pragma once
// The match-3 data files: the game configuration, the level files and the
// tutorials, read from their JSON form. Lists declared with a base class name
// each entry's class under "$type" ("Mosslight.Game.Common.CandyTile");
// enumerations are read by name or by number; maps keyed by an enumeration
// are objects keyed by the names or lists of {"Key", "Value"}. Any fault
// fails the whole load with a message: a level never starts half read.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "minigames/match3/model/Match3Types.h"

namespace Mosslight::Game::Common {

struct GameState {
    int score = 0;
    std::array<int, kColorCount> collectedCandies{};
    std::array<int, kElementCount> collectedElements{};
    std::array<int, kBlockCount> collectedSpecialBlocks{};
    std::array<int, kCollectableCount> collectedCollectables{};
    bool destroyedAllChocolates = false;

    void Reset() { *this = GameState{}; }
    void AddCandy(CandyColor c) { ++collectedCandies[static_cast<size_t>(c)]; }
    void AddElement(ElementType t) { ++collectedElements[static_cast<size_t>(t)]; }
    void AddSpecialBlock(SpecialBlockType t) { ++collectedSpecialBlocks[static_cast<size_t>(t)]; }
    void AddCollectable(CollectableType t) { ++collectedCollectables[static_cast<size_t>(t)]; }
};

// One cell of a level file. `kind` is the entry's class.
struct LevelTile {
    enum class Kind : uint8_t { Plain, Candy, SpecialCandy, SpecialBlock, Collectable, Hole };
    Kind kind = Kind::Plain;
    ElementType elementType = ElementType::None;
    int type = 0;  // CandyType, SpecialCandyType, SpecialBlockType or CollectableType by kind
};

struct Goal {
    enum class Kind : uint8_t {
        ReachScore, CollectCandy, CollectElement, CollectSpecialBlock, CollectCollectable, DestroyAllChocolate
    };
    Kind kind = Kind::ReachScore;
    int score = 0;   // ReachScore
    int type = 0;    // the colour, element, block or collectable by kind
    int amount = 0;  // the collect goals
    bool completed = false;  // DestroyAllChocolate: set by the goal display

    bool IsComplete(const GameState& state) const;
    // How many the state has collected towards this goal (collect goals).
    int Collected(const GameState& state) const;
};

struct Level {
    int id = 0;
    int width = 0;
    int height = 0;
    std::vector<LevelTile> tiles;
    LimitType limitType = LimitType::Moves;
    Difficulty difficulty = Difficulty::Simple;
    int limit = 0;
    std::vector<Goal> goals;
    std::vector<CandyColor> availableColors;
    int score1 = 0, score2 = 0, score3 = 0;
    bool awardSpecialCandies = false;
    AwardedSpecialCandyType awardedSpecialCandyType = AwardedSpecialCandyType::Striped;
    int collectableChance = 0;
    std::map<BoosterType, bool> availableBoosters;

    // Stars of a score: 0 for 0, else by the three thresholds.
    int StarsOf(int score) const;
};

struct TileCoordinate {
    int x = 0, y = 0;
};

struct TutorialStep {
    enum class Kind : uint8_t { Base, Field, Booster, Goals };
    Kind kind = Kind::Base;
    std::string hint;
    CharacterPlace characterPlace = CharacterPlace::Left;
    std::vector<TileCoordinate> highlights;  // Field
    TileCoordinate gestureCoordinate;        // Field
    GestureType gestureType = GestureType::Tap;
    BoosterType booster = BoosterType::Lollipop;  // Booster
};

struct Tutorial {
    std::vector<TutorialStep> steps;
};

struct ScoreOverride {
    enum class Kind : uint8_t { Base, Tile, Element };
    Kind kind = Kind::Base;
    int type = 0;  // TileScoreType or ElementType
    int score = 0;
};

struct ResolutionOverride {
    std::string name;
    int width = 0, height = 0;
    float zoomLevel = 1, canvasScalingMatch = 0;
};

struct GameConfiguration {
    int defaultTileScore = 0;
    std::vector<ScoreOverride> scoreOverrides;
    float defaultZoomLevel = 1;
    float defaultCanvasScalingMatch = 0;
    std::vector<ResolutionOverride> resolutionOverrides;
    int maxLives = 5;
    int initialCoins = 0;

    int GetTileScore(TileScoreType kind) const;
    int GetElementScore(ElementType type) const;
    // The zoom of the board for a screen of that size in pixels.
    float GetZoomLevel(int screenWidth, int screenHeight) const;
    float GetCanvasScalingMatch(int screenWidth, int screenHeight) const;
};

// The readers: the record, or nothing and the reason in `error`.
std::optional<Level> ReadLevel(const std::string& text, std::string& error);
std::optional<Tutorial> ReadTutorial(const std::string& text, std::string& error);
std::optional<GameConfiguration> ReadGameConfiguration(const std::string& text, std::string& error);

// The class-name prefix of "$type".
inline constexpr std::string_view kTypePrefix = "Mosslight.Game.Common.";

}  // namespace Mosslight::Game::Common
