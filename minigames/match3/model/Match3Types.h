/*
 * Gives the match-3 board's kinds of candy, block, goal, booster and gesture fixed numeric values,
 * and ties many of them to tables of spellings. A value becomes a name by being cast to an index
 * into its table, so a table's order has to follow the numbers of its enumeration. The NameOf
 * overloads wrap that lookup for five of the types; for the rest a caller indexes the table
 * itself. Everything here is constant, so there is no state to set up.
 */
#pragma once
// The match-3 board's enumerations, as the level files name them. Plain C++:
// the board model knows nothing of the engine.
#include <array>
#include <cstdint>
#include <string_view>

namespace Mosslight::Game::Common {

// The first six CandyType values carry the same numbers as these colours, so a plain candy and its
// colour convert by value: OrangeCandy and Orange are both 2. RandomCandy, 6, has no colour to
// match.
enum class CandyColor : uint8_t { Blue = 0, Green = 1, Orange = 2, Purple = 3, Red = 4, Yellow = 5 };
enum class CandyType : uint8_t {
    BlueCandy = 0, GreenCandy = 1, OrangeCandy = 2, PurpleCandy = 3, RedCandy = 4, YellowCandy = 5, RandomCandy = 6
};
// 0..5 horizontal striped, 6..11 vertical striped, 12..17 wrapped (colour = value % 6), 18 colour bomb.
enum class SpecialCandyType : uint8_t { ColorBomb = 18 };
enum class SpecialBlockType : uint8_t { Marshmallow = 0, Chocolate = 1, Unbreakable = 2 };
enum class CollectableType : uint8_t { Cherry = 0, Watermelon = 1 };
enum class ElementType : uint8_t { None = 0, Honey = 1, Ice = 2, Syrup1 = 3, Syrup2 = 4 };
enum class LimitType : uint8_t { Moves = 0, Time = 1 };
enum class Difficulty : uint8_t { Simple = 0, Normal = 1, Hard = 2 };
enum class AwardedSpecialCandyType : uint8_t { Striped = 0, Wrapped = 1 };
enum class BoosterType : uint8_t { Lollipop = 0, Bomb = 1, Switch = 2, ColorBomb = 3 };
enum class TileScoreType : uint8_t { NormalCandy = 0, SpecialCandy = 1, SpecialBlock = 2, Collectable = 3 };
enum class GestureType : uint8_t { Tap = 0, SwipeLeft = 1, SwipeRight = 2, SwipeUp = 3, SwipeDown = 4 };
enum class CharacterPlace : uint8_t { Left = 0, Right = 1 };
enum class StripeDirection : uint8_t { Horizontal = 0, Vertical = 1 };
enum class SwapDirection : uint8_t { Horizontal = 0, Vertical = 1 };
enum class MatchType : uint8_t { Horizontal = 0, Vertical = 1, TShaped = 2, LShaped = 3 };

// These counts are written by hand and must change together with their enumerations. kColorCount
// leaves RandomCandy out, while kElementCount includes None.
constexpr int kColorCount = 6;
constexpr int kElementCount = 5;
constexpr int kBlockCount = 3;
constexpr int kCollectableCount = 2;
constexpr int kBoosterCount = 4;

// Names of each enumeration, indexed by value (the level files' spelling).
inline constexpr std::array<std::string_view, 6> kCandyColorNames{"Blue", "Green", "Orange", "Purple", "Red", "Yellow"};
// Seven entries, one more than kColorCount, because RandomCandy has a spelling too.
inline constexpr std::array<std::string_view, 7> kCandyTypeNames{"BlueCandy", "GreenCandy", "OrangeCandy", "PurpleCandy",
                                                                 "RedCandy",  "YellowCandy", "RandomCandy"};
inline constexpr std::array<std::string_view, 3> kSpecialBlockNames{"Marshmallow", "Chocolate", "Unbreakable"};
inline constexpr std::array<std::string_view, 2> kCollectableNames{"Cherry", "Watermelon"};
inline constexpr std::array<std::string_view, 5> kElementNames{"None", "Honey", "Ice", "Syrup1", "Syrup2"};
inline constexpr std::array<std::string_view, 2> kLimitTypeNames{"Moves", "Time"};
inline constexpr std::array<std::string_view, 3> kDifficultyNames{"Simple", "Normal", "Hard"};
inline constexpr std::array<std::string_view, 2> kAwardedNames{"Striped", "Wrapped"};
inline constexpr std::array<std::string_view, 4> kBoosterNames{"Lollipop", "Bomb", "Switch", "ColorBomb"};
inline constexpr std::array<std::string_view, 4> kTileScoreNames{"NormalCandy", "SpecialCandy", "SpecialBlock",
                                                                 "Collectable"};
inline constexpr std::array<std::string_view, 5> kGestureNames{"Tap", "SwipeLeft", "SwipeRight", "SwipeUp", "SwipeDown"};
inline constexpr std::array<std::string_view, 2> kCharacterPlaceNames{"Left", "Right"};

// The argument must be one of the declared enumerators, since its number is used directly as the
// index: Purple is 3 and yields "Purple". The view points into a static table, so it stays valid
// for the whole run.
inline std::string_view NameOf(CandyColor c) { return kCandyColorNames[static_cast<size_t>(c)]; }
inline std::string_view NameOf(SpecialBlockType t) { return kSpecialBlockNames[static_cast<size_t>(t)]; }
inline std::string_view NameOf(CollectableType t) { return kCollectableNames[static_cast<size_t>(t)]; }
inline std::string_view NameOf(ElementType t) { return kElementNames[static_cast<size_t>(t)]; }
inline std::string_view NameOf(BoosterType t) { return kBoosterNames[static_cast<size_t>(t)]; }

}  // namespace Mosslight::Game::Common
