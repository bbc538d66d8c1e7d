#pragma once
// The match-3 board itself, without the engine: the grid of tiles and
// element layers, the player's swaps and combinations, match detection and
// reduction, explosions and their chains, gravity and refill, fruit, chocolate,
// hints, reshuffles, boosters and the end-of-level award. Every operation is
// one synchronous step; the screen plays each step's changes (tiles by id,
// effects, sounds) with its tweens and waits, and tests and the benchmarks run
// the same steps back to back.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "minigames/match3/model/Level.h"
#include "minigames/match3/model/Match3Types.h"

namespace Mosslight::Game::Common {

enum class TileKind : uint8_t { Empty, Candy, Striped, Wrapped, ColorBomb, Block, Collectable };

struct Tile {
    TileKind kind = TileKind::Empty;
    uint8_t type = 0;  // CandyColor for candies, SpecialBlockType, CollectableType
    StripeDirection direction = StripeDirection::Horizontal;
    int id = 0;  // unique per placed tile; 0 for an empty cell

    bool empty() const { return kind == TileKind::Empty; }
    bool IsCandy() const { return kind == TileKind::Candy || kind == TileKind::Striped || kind == TileKind::Wrapped; }
    bool IsNormalCandy() const { return kind == TileKind::Candy; }
    bool IsSpecialCandy() const {
        return kind == TileKind::Striped || kind == TileKind::Wrapped || kind == TileKind::ColorBomb;
    }
    bool IsBlock() const { return kind == TileKind::Block; }
    bool Is(SpecialBlockType t) const { return kind == TileKind::Block && type == static_cast<uint8_t>(t); }
    CandyColor color() const { return static_cast<CandyColor>(type); }
    // Only the unbreakable block withstands an explosion.
    bool destructable() const { return !Is(SpecialBlockType::Unbreakable); }
};

struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell&) const = default;
};

struct Match {
    MatchType type = MatchType::Horizontal;
    std::vector<int> cells;  // cell indices, in the order found
    std::vector<int> ids;    // the tiles they held when found
};

struct Swap {
    int a = 0, b = 0;  // cell indices
};

enum class ComboType : uint8_t {
    None, ColorBombWithCandy, ColorBombWithStripedCandy, ColorBombWithWrappedCandy, TwoColorBomb, TwoStripedCandy,
    TwoWrappedCandy, WrappedWithStripedCandy
};

// What a step left for the screen to show.
struct BoardFx {
    enum class Kind : uint8_t {
        CandyExplosion, StripeLine, WrappedExplosion, ColorBombExplosion, ElementExplosion, BlockExplosion,
        CollectableExplosion, Spawn
    };
    Kind kind;
    int x, y;
    int type;  // colour, stripe direction, element or block type by kind
};

enum class SwapOutcome : uint8_t { Ignored, Invalid, Match, Combo };

class Board {
public:
    // A new board for the level: every cell built from its entry, elements laid, swaps found.
    void Load(const Level& level, const GameConfiguration& config, uint32_t seed);
    // A board from text rows for tests and tools, tokens split by blanks:
    // B G O P R Y candies, a suffix - or | for a horizontal or vertical
    // stripe, * wrapped; @ colour bomb; M marshmallow, C chocolate, U unbreakable;
    // c cherry, w watermelon; . an empty cell, # a hole; ":h" honey, ":i" ice,
    // ":s" one syrup, ":S" two syrups after any token.
    static Board FromText(const std::vector<std::string>& rows, const std::string& colors = "BGOPRY",
                          uint32_t seed = 1);
    std::vector<std::string> ToText() const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    int Index(int x, int y) const { return x + y * width_; }
    const Tile& At(int x, int y) const { return tiles_[static_cast<size_t>(Index(x, y))]; }
    const Tile& At(int i) const { return tiles_[static_cast<size_t>(i)]; }
    bool IsHole(int i) const { return holes_[static_cast<size_t>(i)]; }
    ElementType ElementAt(int i) const { return elements_[static_cast<size_t>(i)]; }
    int CellOfId(int id) const;

    Level level;
    GameConfiguration config;
    GameState gameState;
    int currentLimit = 0;
    SwapDirection swapDirection = SwapDirection::Horizontal;
    int lastSelectedTile = 0, lastSelectedTileX = -1, lastSelectedTileY = -1;
    int lastOtherSelectedTile = 0, lastOtherSelectedTileX = -1, lastOtherSelectedTileY = -1;
    int consecutiveCascades = 0;
    bool explodedChocolate = false;
    std::vector<CollectableType> eligibleCollectables;
    std::vector<Swap> possibleSwaps;
    float settleDelay = 0;  // the wait before the settle that the last resolution asked for

    // --- what the last steps did; the screen empties these ---
    std::vector<BoardFx> fx;
    std::vector<const char*> sounds;
    struct Spawned {
        int id, x, y;
        float fromY;  // the row it falls in from (negative: above the board)
    };
    std::vector<Spawned> spawned;
    void ClearEvents() {
        fx.clear();
        sounds.clear();
        spawned.clear();
    }

    // --- matches ---
    bool HasMatch(int x, int y) const;
    void DetectPossibleSwaps();
    std::vector<Match> DetectHorizontal() const;
    std::vector<Match> DetectVertical() const;
    std::vector<Match> DetectRuns(bool horizontal) const;
    std::vector<Match> DetectTShaped() const;
    std::vector<Match> DetectLShaped() const;
    // The matches left after the shape rules, in resolving order.
    std::vector<Match> ReducedMatches() const;
    // Explodes every current match; leaves at most one special candy.
    bool HandleMatches(bool isPlayerMatch);

    // --- the player's swap: the selected (dragged) tile onto its neighbour ---
    // Exchanges the two in the grid when the swap goes through (a match or a
    // combination) and counts the move of a combination; ResolveSwap then
    // explodes. Ice, blocks and cells that are no neighbours are ignored.
    SwapOutcome TrySwap(int selectedCell, int otherCell);
    void ResolveSwap();
    ComboType GetCombo(const Tile& tileA, const Tile& tileB) const;
    // Striped or wrapped candies a colour-bomb combination left to go off later.
    bool HasPendingExplosions() const { return !pending_.empty(); }
    void ExplodePending();

    // --- explosions ---
    // The cells the explosion from a cell reaches, each once, depth first.
    std::vector<int> ChainOf(int cell) const;
    void ExplodeTile(int cell, bool didAnySpecialCandyExplode);
    void ExplodeTileNonRecursive(int cell);
    void ExplodeTileViaBooster(int cell);

    // --- the settle ---
    // Falls then refill; every moved tile keeps its id.
    void ApplyGravity();
    // Fruit standing lowest in its column leaves the board.
    bool CheckCollectables();
    void ExpandChocolate();
    // Runs every settle step back to back until the board rests.
    void SettleNow();
    void PerformMove();

    // --- hints and reshuffle ---
    // The tiles to light for a hint (cells); empty when no move is left.
    std::vector<int> HintCells();
    void Reshuffle();

    // --- boosters ---
    // False when the booster cannot go there (nothing, unbreakable, fruit).
    bool ApplyBooster(BoosterType type, int cell);
    // The Switch booster: any two neighbours exchange, then a player match.
    bool SwitchTiles(int selectedCell, int otherCell);

    // --- the award: moves left turn into special candies, then go off ---
    bool AwardOne();
    bool ExplodeFirstSpecial();

    // Tiles of a kind on the board.
    int CountChocolate() const;
    int CountKind(TileKind kind) const;
    std::mt19937& rng() { return rng_; }

    // For tests and tools: puts a tile in a cell (a new id).
    void Place(int cell, TileKind kind, int type = 0, StripeDirection dir = StripeDirection::Horizontal);

private:
    int Random(int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng_); }
    bool SameCandy(int x, int y, CandyColor c) const;
    void Exchange(int a, int b);
    void RemoveTile(int cell);
    int NewId() { return ++nextId_; }
    Tile MakeTile(int x, int y, bool runtime);
    void CreateSpecial(int cell, TileKind kind, CandyColor color, StripeDirection dir);
    void ScoreAndCount(int cell, bool countForGoals, int& sum);
    void DestroyElements(int cell);
    void DestroySpecialBlocks(int cell, bool didAnySpecialCandyExplode);
    void DestroySpecialBlockAt(int x, int y);
    void CheckAllChocolate();
    void ShowExplosionFx(int cell);
    void UpdateScore(int points) { gameState.score += points; }
    int TileScore(const Tile& t) const;
    void RememberSwap(int selected, int other);
    void ResolveCombo();
    std::vector<Match> DetectTShaped(const std::vector<char>* only) const;
    std::vector<Match> DetectLShaped(const std::vector<char>* only) const;
    void ExplodeList(const std::vector<int>& cells);
    void TakeLine(std::vector<int>& taken, std::vector<char>& seen, bool row, int index);

    int width_ = 0, height_ = 0;
    std::vector<Tile> tiles_;
    std::vector<char> holes_;
    std::vector<ElementType> elements_;
    std::mt19937 rng_{1};
    int nextId_ = 0;
    ComboType pendingCombo_ = ComboType::None;
    int comboA_ = -1, comboB_ = -1;  // cells of tileA and tileB after the swap
    std::vector<int> pending_;         // ids of candies to go off later
    std::vector<int8_t> colorScratch_;
    bool swapIsCombo_ = false;
    CandyColor lastSelectedColor_ = CandyColor::Blue, lastOtherColor_ = CandyColor::Blue;
};

}  // namespace Mosslight::Game::Common
