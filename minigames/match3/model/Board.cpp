/*
 * Runs the rules of a match-3 board on flat arrays of tiles, holes and elements, indexed x + y *
 * width with y growing downward. A turn goes through TrySwap, which moves the tiles, then
 * ResolveSwap, which removes matches or plays a combo, then SettleNow, which drops, refills and
 * matches again until the board rests and renews possibleSwaps. Tiles carry ids that are new for
 * each placed tile, so lists made earlier can tell whether a cell still holds the tile they meant.
 * What happens is also written to fx, sounds and spawned for whoever shows the board.
 */
#include "minigames/match3/model/Board.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace Mosslight::Game::Common {

namespace {
// The place of a letter is the number of its CandyColor, so this string has to keep the order of
// that enum. FromText and ToText both read it.
constexpr const char kColorLetters[] = "BGOPRY";
}

// --- set-up ---

void Board::Load(const Level& lvl, const GameConfiguration& cfg, uint32_t seed) {
    // Level and configuration are kept as members and the state is rebuilt from them, so a board
    // can be loaded again at any time. The same level, configuration and seed give the same start.
    level = lvl;
    config = cfg;
    rng_.seed(seed);
    width_ = level.width;
    height_ = level.height;
    const size_t n = static_cast<size_t>(width_ * height_);
    tiles_.assign(n, Tile{});
    holes_.assign(n, 0);
    elements_.assign(n, ElementType::None);
    // One entry for each fruit the goals still owe, so a goal of two cherries adds two equal
    // entries. MakeTile draws from this list for refills, and an entry leaves the list when its
    // fruit comes onto the board.
    eligibleCollectables.clear();
    for (auto& g : level.goals)
        if (g.kind == Goal::Kind::CollectCollectable)
            for (int i = 0; i < g.amount; ++i) eligibleCollectables.push_back(static_cast<CollectableType>(g.type));
    currentLimit = level.limit;
    explodedChocolate = false;
    consecutiveCascades = 0;
    gameState.Reset();
    pending_.clear();
    pendingCombo_ = ComboType::None;
    ClearEvents();
    // Row by row from the top left, because MakeTile looks at the two tiles to the left and the
    // two above, which have to be there already.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const int i = Index(x, y);
            const LevelTile& e = level.tiles[static_cast<size_t>(i)];
            if (e.kind == LevelTile::Kind::Hole) {
                // A hole keeps its empty tile and no element. It looks like any empty cell to
                // At(), so code that fills cells has to ask IsHole as well.
                holes_[static_cast<size_t>(i)] = 1;
                continue;
            }
            elements_[static_cast<size_t>(i)] = e.elementType;
            switch (e.kind) {
                case LevelTile::Kind::Candy:
                    // The false keeps owed fruit out of the opening board; a random cell gets a
                    // plain candy.
                    if (e.type == static_cast<int>(CandyType::RandomCandy)) tiles_[static_cast<size_t>(i)] = MakeTile(x, y, false);
                    else Place(i, TileKind::Candy, e.type);
                    break;
                case LevelTile::Kind::SpecialCandy:
                    // One number holds both shape and colour: 0 to 5 are horizontal stripes, 6 to
                    // 11 vertical stripes, 12 to 17 wrapped candies and 18 the colour bomb. So 8
                    // becomes a vertical stripe of colour 8 % 6 = 2, and 14 a wrapped candy of
                    // colour 14 - 12 = 2.
                    if (e.type == 18) Place(i, TileKind::ColorBomb);
                    else if (e.type >= 12) Place(i, TileKind::Wrapped, e.type - 12);
                    else Place(i, TileKind::Striped, e.type % 6,
                               e.type >= 6 ? StripeDirection::Vertical : StripeDirection::Horizontal);
                    break;
                case LevelTile::Kind::SpecialBlock: Place(i, TileKind::Block, e.type); break;
                case LevelTile::Kind::Collectable: {
                    Place(i, TileKind::Collectable, e.type);
                    // Fruit that the level places itself counts against what is owed. Only one
                    // matching entry is erased, so with two owed and one placed, one more can come
                    // by refill.
                    auto it = std::find(eligibleCollectables.begin(), eligibleCollectables.end(),
                                        static_cast<CollectableType>(e.type));
                    if (it != eligibleCollectables.end()) eligibleCollectables.erase(it);
                    break;
                }
                default: break;
            }
        }
    DetectPossibleSwaps();
}

// Builds a board from rows of tokens parted by spaces, such as "R G- #". The first row sets the
// width. Holes and elements travel through a Level and Load, while the named tiles are gathered
// and placed afterwards, over whatever Load put there; a "." leaves the cell as Load made it.
Board Board::FromText(const std::vector<std::string>& rows, const std::string& colors, uint32_t seed) {
    std::vector<std::vector<std::string>> cells;
    for (auto& r : rows) {
        std::istringstream in(r);
        std::vector<std::string> tokens;
        for (std::string t; in >> t;) tokens.push_back(t);
        cells.push_back(tokens);
    }
    Level l;
    l.id = 0;
    l.height = static_cast<int>(cells.size());
    l.width = cells.empty() ? 0 : static_cast<int>(cells[0].size());
    l.limit = 20;
    // strchr also finds the closing zero of the string, hence the test of c, which keeps a zero
    // character from counting as a colour. 'O' stands at index 2 and becomes colour 2.
    for (char c : colors)
        if (const char* p = std::strchr(kColorLetters, c); p && c) l.availableColors.push_back(static_cast<CandyColor>(p - kColorLetters));
    l.tiles.resize(static_cast<size_t>(l.width * l.height));
    struct Pending {
        int cell;
        TileKind kind;
        int type;
        StripeDirection dir;
    };
    std::vector<Pending> placed;
    // A row shorter than the first one leaves its last cells unnamed, and tokens beyond the width
    // are dropped.
    for (int y = 0; y < l.height; ++y)
        for (int x = 0; x < l.width && x < static_cast<int>(cells[static_cast<size_t>(y)].size()); ++x) {
            std::string t = cells[static_cast<size_t>(y)][static_cast<size_t>(x)];
            LevelTile& e = l.tiles[static_cast<size_t>(x + y * l.width)];
            // An element follows the tile after a colon. "R*:i" sets ice on the cell and is then
            // cut to "R*", so the tests below see the tile alone. An unknown letter after the
            // colon gives no element.
            if (auto colon = t.find(':'); colon != std::string::npos) {
                const char el = colon + 1 < t.size() ? t[colon + 1] : ' ';
                e.elementType = el == 'h' ? ElementType::Honey : el == 'i' ? ElementType::Ice
                              : el == 's' ? ElementType::Syrup1 : el == 'S' ? ElementType::Syrup2 : ElementType::None;
                t.resize(colon);
            }
            const int cell = x + y * l.width;
            if (t == "#") e.kind = LevelTile::Kind::Hole;
            else if (t == "@") placed.push_back({cell, TileKind::ColorBomb, 0, {}});
            else if (t == "M") placed.push_back({cell, TileKind::Block, 0, {}});
            else if (t == "C") placed.push_back({cell, TileKind::Block, 1, {}});
            else if (t == "U") placed.push_back({cell, TileKind::Block, 2, {}});
            else if (t == "c") placed.push_back({cell, TileKind::Collectable, 0, {}});
            else if (t == "w") placed.push_back({cell, TileKind::Collectable, 1, {}});
            else if (!t.empty() && t[0] != '.' && std::strchr(kColorLetters, t[0])) {
                const int color = static_cast<int>(std::strchr(kColorLetters, t[0]) - kColorLetters);
                // The second character gives the form of a coloured candy: '-' and '|' are
                // stripes, '*' is wrapped, and anything else leaves a plain candy.
                const char s = t.size() > 1 ? t[1] : ' ';
                if (s == '-') placed.push_back({cell, TileKind::Striped, color, StripeDirection::Horizontal});
                else if (s == '|') placed.push_back({cell, TileKind::Striped, color, StripeDirection::Vertical});
                else if (s == '*') placed.push_back({cell, TileKind::Wrapped, color, {}});
                else placed.push_back({cell, TileKind::Candy, color, {}});
            }
        }
    Board b;
    b.Load(l, GameConfiguration{}, seed);
    // Set after Load, which overwrites config with the default configuration passed to it.
    b.config.defaultTileScore = 10;
    // Placing comes after Load, since Load clears the tiles. It also makes the list of swaps found
    // there out of date, so that list is built once more below.
    for (auto& p : placed) b.Place(p.cell, p.kind, p.type, p.dir);
    b.DetectPossibleSwaps();
    return b;
}

// Writes the same tokens FromText reads, the tile first and then the element after a colon. Stripe
// and wrapper marks follow the colour letter, so a vertical red stripe under honey reads "R|:h".
std::vector<std::string> Board::ToText() const {
    std::vector<std::string> out;
    for (int y = 0; y < height_; ++y) {
        std::string row;
        for (int x = 0; x < width_; ++x) {
            const int i = Index(x, y);
            const Tile& t = At(i);
            std::string s;
            if (IsHole(i)) s = "#";
            else switch (t.kind) {
                    case TileKind::Empty: s = "."; break;
                    case TileKind::Candy: s = std::string(1, kColorLetters[t.type]); break;
                    case TileKind::Striped:
                        s = std::string(1, kColorLetters[t.type]) + (t.direction == StripeDirection::Vertical ? "|" : "-");
                        break;
                    case TileKind::Wrapped: s = std::string(1, kColorLetters[t.type]) + "*"; break;
                    case TileKind::ColorBomb: s = "@"; break;
                    // The place in "MCU" is the block type, matching the 0, 1 and 2 that FromText
                    // gives to these letters.
                    case TileKind::Block: s = std::string(1, "MCU"[t.type]); break;
                    case TileKind::Collectable: s = t.type == 0 ? "c" : "w"; break;
                }
            switch (ElementAt(i)) {
                case ElementType::Honey: s += ":h"; break;
                case ElementType::Ice: s += ":i"; break;
                case ElementType::Syrup1: s += ":s"; break;
                case ElementType::Syrup2: s += ":S"; break;
                default: break;
            }
            if (!row.empty()) row += ' ';
            row += s;
        }
        out.push_back(row);
    }
    return out;
}

// Overwrites the cell without score, effects or goal counts, and leaves its element alone. The
// fresh id matters: a list that remembered the former tile no longer matches this cell and passes
// over it.
void Board::Place(int cell, TileKind kind, int type, StripeDirection dir) {
    Tile t;
    t.kind = kind;
    t.type = static_cast<uint8_t>(type);
    t.direction = dir;
    t.id = NewId();
    tiles_[static_cast<size_t>(cell)] = t;
}

// Id 0 marks an empty cell, and many cells may share it, so it is answered with -1 at once. A tile
// that has exploded or been replaced gives -1 as well.
int Board::CellOfId(int id) const {
    if (id == 0) return -1;
    for (size_t i = 0; i < tiles_.size(); ++i)
        if (tiles_[i].id == id) return static_cast<int>(i);
    return -1;
}

int Board::CountKind(TileKind kind) const {
    int n = 0;
    for (auto& t : tiles_) n += t.kind == kind;
    return n;
}

int Board::CountChocolate() const {
    int n = 0;
    for (auto& t : tiles_) n += t.Is(SpecialBlockType::Chocolate);
    return n;
}

// A new tile for a cell: no colour that would make three with the two to
// its left or the two above; a refill may bring owed fruit instead.
Tile Board::MakeTile(int x, int y, bool runtime) {
    CandyColor colors[kColorCount];
    int n = 0;
    // True when both cells are on the board and hold candies of one colour. Stripes and wrappers
    // count too, because they match by colour just like plain candies.
    auto pairColor = [&](int x1, int y1, int x2, int y2, CandyColor& c) {
        if (!Inside(x1, y1) || !Inside(x2, y2)) return false;
        const Tile& a = At(x1, y1);
        const Tile& b = At(x2, y2);
        if (!a.IsCandy() || !b.IsCandy() || a.type != b.type) return false;
        c = a.color();
        return true;
    };
    CandyColor left{}, up{};
    const bool hasLeft = pairColor(x - 1, y, x - 2, y, left);
    const bool hasUp = pairColor(x, y - 1, x, y - 2, up);
    for (CandyColor c : level.availableColors)
        if (!(hasLeft && c == left) && !(hasUp && c == up)) colors[n++] = c;
    Tile t;
    t.id = NewId();
    // Owed fruit is considered only for refills. Once chosen, its entry is erased, so the board
    // cannot bring more fruit than the goals ask for.
    if (runtime && !eligibleCollectables.empty()) {
        const int r = Random(100);
        if (level.collectableChance >= r) {
            const int k = Random(static_cast<int>(eligibleCollectables.size()));
            t.kind = TileKind::Collectable;
            t.type = static_cast<uint8_t>(eligibleCollectables[static_cast<size_t>(k)]);
            eligibleCollectables.erase(eligibleCollectables.begin() + k);
            return t;
        }
    }
    t.kind = TileKind::Candy;
    // When the two bans leave no colour, any colour of the level is taken, even if it makes three.
    // With only blue and green on offer, a blue pair to the left and a green pair above lead here.
    // The level must offer at least one colour.
    if (n == 0) t.type = static_cast<uint8_t>(level.availableColors[static_cast<size_t>(Random(static_cast<int>(level.availableColors.size())))]);
    else t.type = static_cast<uint8_t>(colors[Random(n)]);
    return t;
}

// --- matches ---

bool Board::SameCandy(int x, int y, CandyColor c) const {
    // Outside the board the answer is false, which lets the run loops step outward without bounds
    // checks of their own.
    if (!Inside(x, y)) return false;
    const Tile& t = At(x, y);
    return t.IsCandy() && t.color() == c;
}

// Tells whether the tile at x, y is part of three or more in its row or its column. The cell
// itself has to lie on the board; only its neighbours are tested for that.
bool Board::HasMatch(int x, int y) const {
    const Tile& t = At(x, y);
    if (!t.IsCandy()) return false;
    const CandyColor c = t.color();
    int run = 1;
    for (int i = x - 1; SameCandy(i, y, c); --i) ++run;
    for (int i = x + 1; SameCandy(i, y, c); ++i) ++run;
    if (run >= 3) return true;
    // Row and column are counted apart: two in the row and two in the column make no match.
    run = 1;
    for (int i = y - 1; SameCandy(x, i, c); --i) ++run;
    for (int i = y + 1; SameCandy(x, i, c); ++i) ++run;
    return run >= 3;
}

// Tiles trade places together with their ids, while holes and elements belong to the cell and stay
// where they are.
void Board::Exchange(int a, int b) { std::swap(tiles_[static_cast<size_t>(a)], tiles_[static_cast<size_t>(b)]); }

// Exchanging in place and looking, on a grid of colours (-1 for anything
// that is no candy) so that each look reads bytes, not tiles.
void Board::DetectPossibleSwaps() {
    possibleSwaps.clear();
    const int w = width_, h = height_;
    std::vector<int8_t>& col = colorScratch_;
    // The buffer is a member and keeps its memory between calls, since this search runs often.
    // Sizing it does not clear it, so the loop writes each entry again.
    col.resize(tiles_.size());
    for (size_t i = 0; i < tiles_.size(); ++i) col[i] = tiles_[i].IsCandy() ? static_cast<int8_t>(tiles_[i].type) : -1;
    auto match = [&col, w, h](int x, int y) {
        const int8_t c = col[static_cast<size_t>(x + y * w)];
        if (c < 0) return false;
        int run = 1;
        for (int i = x - 1; i >= 0 && col[static_cast<size_t>(i + y * w)] == c; --i) ++run;
        for (int i = x + 1; i < w && col[static_cast<size_t>(i + y * w)] == c; ++i) ++run;
        if (run >= 3) return true;
        run = 1;
        for (int i = y - 1; i >= 0 && col[static_cast<size_t>(x + i * w)] == c; --i) ++run;
        for (int i = y + 1; i < h && col[static_cast<size_t>(x + i * w)] == c; ++i) ++run;
        return run >= 3;
    };
    // Tries one pair on the colour grid and puts it back before returning. Only the two exchanged
    // cells need a look, because a new line has to run through one of them.
    auto tryPair = [&](int x, int y, int ox, int oy) {
        const size_t a = static_cast<size_t>(x + y * w), b = static_cast<size_t>(ox + oy * w);
        std::swap(col[a], col[b]);
        const bool found = match(x, y) || match(ox, oy);
        std::swap(col[a], col[b]);
        if (found) possibleSwaps.push_back({static_cast<int>(a), static_cast<int>(b)});
    };
    // Looking only right and down meets each pair of neighbours once, stored with the smaller
    // index first. Blocks and ice are not sorted out here; TrySwap and HintCells refuse those
    // pairs themselves. Swaps with a colour bomb are missing too unless they also make a line, as
    // TrySwap decides combos without this list.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = Index(x, y);
            if (At(i).empty()) continue;
            if (x + 1 < w && !At(i + 1).empty()) tryPair(x, y, x + 1, y);
            if (y + 1 < h && !At(i + w).empty()) tryPair(x, y, x, y + 1);
        }
}

std::vector<Match> Board::DetectHorizontal() const { return DetectRuns(true); }
std::vector<Match> Board::DetectVertical() const { return DetectRuns(false); }

// Runs of three or more of one candy along each row (or each column).
std::vector<Match> Board::DetectRuns(bool horizontal) const {
    // A run is taken whole and the scan goes on behind it, so the runs of one line never overlap:
    // R R R R B gives a single match of four cells.
    std::vector<Match> out;
    const int lines = horizontal ? height_ : width_, length = horizontal ? width_ : height_;
    // Maps line and position to x and y, so one loop serves rows and columns alike.
    auto cell = [horizontal](int line, int along) { return horizontal ? std::pair{along, line} : std::pair{line, along}; };
    for (int line = 0; line < lines; ++line) {
        int a = 0;
        // A run needs two more cells after its start, so the last two positions cannot begin one.
        // A line shorter than three is not entered at all.
        while (a < length - 2) {
            const auto [x, y] = cell(line, a);
            const Tile& t = At(x, y);
            auto same = [&](int along) {
                const auto [cx, cy] = cell(line, along);
                return SameCandy(cx, cy, t.color());
            };
            if (t.IsCandy() && same(a + 1) && same(a + 2)) {
                Match m;
                m.type = horizontal ? MatchType::Horizontal : MatchType::Vertical;
                int k = a;
                // same() turns false past the end of the line, which stops the loop at the border.
                for (; same(k); ++k) {
                    const auto [kx, ky] = cell(line, k);
                    m.cells.push_back(Index(kx, ky));
                    // The id is stored next to the cell so that HandleMatches can see later
                    // whether the tile is still the one found here.
                    m.ids.push_back(At(kx, ky).id);
                }
                out.push_back(std::move(m));
                a = k;
            } else {
                ++a;
            }
        }
    }
    return out;
}

namespace {
// A pattern of five candies, as offsets from an anchor. Each arm starts just beyond one end of the
// pattern and gives the step in which the match may grow on.
struct Shape {
    int cells[4][2];  // the four cells besides the anchor
    struct Arm {
        int x, y, dx, dy;
    } arms[3];
    int armCount;
};
}  // namespace

// Anchors outside `only` (when given) are passed over.
static std::vector<Match> DetectShapes(const Board& b, MatchType type, const Shape* shapes, int count,
                                       const std::vector<char>* only) {
    // Tries each pattern at each anchor. One anchor can fit several patterns, so the matches
    // returned may share cells.
    std::vector<Match> out;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            if (only && !(*only)[static_cast<size_t>(b.Index(x, y))]) continue;
            const Tile& anchor = b.At(x, y);
            if (!anchor.IsCandy()) continue;
            const CandyColor c = anchor.color();
            auto same = [&](int cx, int cy) {
                if (!b.Inside(cx, cy)) return false;
                const Tile& t = b.At(cx, cy);
                return t.IsCandy() && t.color() == c;
            };
            for (int s = 0; s < count; ++s) {
                const Shape& sh = shapes[s];
                bool ok = true;
                for (auto& p : sh.cells) ok = ok && same(x + p[0], y + p[1]);
                if (!ok) continue;
                Match m;
                m.type = type;
                auto add = [&](int cx, int cy) {
                    m.cells.push_back(b.Index(cx, cy));
                    m.ids.push_back(b.At(cx, cy).id);
                };
                add(x, y);
                for (auto& p : sh.cells) add(x + p[0], y + p[1]);
                // Arms follow the same colour as far as it goes, so a T whose stem is three long
                // takes the third candy too. They start outside the five fixed cells, so a cell is
                // not added twice to one match.
                for (int a = 0; a < sh.armCount; ++a) {
                    const auto& arm = sh.arms[a];
                    for (int cx = x + arm.x, cy = y + arm.y; same(cx, cy); cx += arm.dx, cy += arm.dy) add(cx, cy);
                }
                out.push_back(std::move(m));
            }
        }
    return out;
}

// Null means that any cell may be an anchor; ReducedMatches passes a mask to save work.
std::vector<Match> Board::DetectTShaped() const { return DetectTShaped(nullptr); }
std::vector<Match> Board::DetectLShaped() const { return DetectLShaped(nullptr); }

std::vector<Match> Board::DetectTShaped(const std::vector<char>* only) const {
    // In order: stem to the right, stem to the left, stem up and stem down. In the second the
    // anchor is the far end of the stem and not the crossing: the bar is the column two cells to
    // its right.
    static const Shape kT[4] = {
        {{{0, -1}, {0, 1}, {1, 0}, {2, 0}}, {{3, 0, 1, 0}, {0, -2, 0, -1}, {0, 2, 0, 1}}, 3},
        {{{2, -1}, {2, 0}, {2, 1}, {1, 0}}, {{-1, 0, -1, 0}, {2, -2, 0, -1}, {2, 2, 0, 1}}, 3},
        {{{-1, 0}, {1, 0}, {0, -1}, {0, -2}}, {{-2, 0, -1, 0}, {2, 0, 1, 0}, {0, -3, 0, -1}}, 3},
        {{{-1, 0}, {1, 0}, {0, 1}, {0, 2}}, {{-2, 0, -1, 0}, {2, 0, 1, 0}, {0, 3, 0, 1}}, 3},
    };
    return DetectShapes(*this, MatchType::TShaped, kT, 4, only);
}

std::vector<Match> Board::DetectLShaped(const std::vector<char>* only) const {
    // The anchor is the corner, with two cells along each side. In order the sides run right and
    // down, right and up, left and down, left and up.
    static const Shape kL[4] = {
        {{{1, 0}, {2, 0}, {0, 1}, {0, 2}}, {{3, 0, 1, 0}, {0, 3, 0, 1}, {}}, 2},
        {{{1, 0}, {2, 0}, {0, -1}, {0, -2}}, {{3, 0, 1, 0}, {0, -3, 0, -1}, {}}, 2},
        {{{-1, 0}, {-2, 0}, {0, 1}, {0, 2}}, {{-3, 0, -1, 0}, {0, 3, 0, 1}, {}}, 2},
        {{{-1, 0}, {-2, 0}, {0, -1}, {0, -2}}, {{-3, 0, -1, 0}, {0, -3, 0, -1}, {}}, 2},
    };
    return DetectShapes(*this, MatchType::LShaped, kL, 4, only);
}

std::vector<Match> Board::ReducedMatches() const {
    // Picks the matches to play, the most valuable shape first: T shapes, else L shapes, else
    // rows, else columns. Plain runs join only if they share no cell with the chosen shapes, so a
    // T is not played again as its own row and column.
    auto h = DetectHorizontal();
    auto v = DetectVertical();
    // Every T and L holds a row of three crossing a column of three, and its
    // anchor lies on one of them: without a crossing there is no shape, and
    // other anchors need no look.
    bool crossing = false;
    std::vector<char> inLine(tiles_.size(), 0);
    if (!h.empty() && !v.empty()) {
        for (auto& m : h)
            for (int c : m.cells) inLine[static_cast<size_t>(c)] = 1;
        for (auto& m : v)
            for (int c : m.cells) {
                // Tested before the cell is marked. As columns do not overlap one another, a cell
                // already marked must have come from a row, which is a crossing.
                crossing = crossing || inLine[static_cast<size_t>(c)];
                inLine[static_cast<size_t>(c)] = 1;
            }
    }
    std::vector<Match> t, l;
    if (crossing) {
        t = DetectTShaped(&inLine);
        l = DetectLShaped(&inLine);
    }
    auto disjointFrom = [](const std::vector<Match>& from, const std::vector<Match>& with) {
        std::vector<Match> out;
        for (auto& m : from) {
            bool shares = false;
            for (auto& w : with)
                for (int c : m.cells)
                    if (std::find(w.cells.begin(), w.cells.end(), c) != w.cells.end()) shares = true;
            if (!shares) out.push_back(m);
        }
        return out;
    };
    std::vector<Match> out;
    auto append = [&out](std::vector<Match> ms) {
        for (auto& m : ms) out.push_back(std::move(m));
    };
    // Only overlap with the chosen shapes is sorted out. With a T on the board, an L elsewhere is
    // played as its row and its column, and both hold the corner cell. HandleMatches copes with
    // that by comparing ids.
    if (!t.empty()) {
        append(t);
        append(disjointFrom(h, t));
        append(disjointFrom(v, t));
    } else if (!l.empty()) {
        append(l);
        append(disjointFrom(h, l));
        append(disjointFrom(v, l));
    } else if (!h.empty()) {
        append(h);
        append(disjointFrom(v, h));
    } else {
        append(v);
    }
    return out;
}

// Removes the matches now on the board and may leave one special candy behind. Returns false and
// changes nothing when there are none. ResolveSwap and SwitchTiles pass true for the player's own
// move, SettleNow passes false for cascades.
bool Board::HandleMatches(bool isPlayerMatch) {
    auto matches = ReducedMatches();
    if (matches.empty()) return false;
    bool didAnySpecialCandyExplode = false;
    // At most one special candy comes from a call, however many long matches there are.
    bool mayCreate = true;
    for (auto& m : matches) {
        // Chosen for each match, also for a player's match that will not use it. Leaving out the
        // draw would shift the random numbers that follow and change how a seeded board plays on.
        const int pick = m.cells[static_cast<size_t>(Random(static_cast<int>(m.cells.size())))];
        // The tiles of the match as they were found; one already gone is passed over.
        const CandyColor pickColor = At(pick).IsCandy() ? At(pick).color() : CandyColor::Blue;
        // Looked up before anything of this match explodes, as the kinds are lost afterwards. Once
        // set, the flag also holds for the remaining matches of this call: no special candy is
        // made from them and blocks beside them are not broken.
        for (size_t k = 0; k < m.cells.size(); ++k) {
            const Tile& t = At(m.cells[k]);
            if (t.id == m.ids[k] && (t.kind == TileKind::Striped || t.kind == TileKind::Wrapped))
                didAnySpecialCandyExplode = true;
        }
        // A stripe set off by an earlier cell may already have cleared this one; the id then
        // differs and the cell is not exploded or scored twice.
        for (size_t k = 0; k < m.cells.size(); ++k)
            if (At(m.cells[k]).id == m.ids[k]) ExplodeTile(m.cells[k], didAnySpecialCandyExplode);
        if (!mayCreate || didAnySpecialCandyExplode || m.cells.size() < 4) continue;
        mayCreate = false;
        TileKind kind;
        StripeDirection dir = StripeDirection::Horizontal;
        // Five or more in a T or L give a wrapped candy, five in a straight line a colour bomb,
        // and exactly four a striped candy.
        if (m.cells.size() >= 5) {
            kind = m.type == MatchType::TShaped || m.type == MatchType::LShaped ? TileKind::Wrapped : TileKind::ColorBomb;
        } else {
            kind = TileKind::Striped;
            // The stripe runs the way the tiles were swapped: four in a line after a sideways swap
            // give a horizontal stripe. TrySwap sets this direction, so a cascade goes by the swap
            // that started it.
            dir = swapDirection == SwapDirection::Vertical ? StripeDirection::Vertical : StripeDirection::Horizontal;
        }
        // Asks the ids saved in the match, since the tiles themselves are gone by now.
        auto has = [&m](int id) { return id != 0 && std::find(m.ids.begin(), m.ids.end(), id) != m.ids.end(); };
        if (isPlayerMatch) {
            // The new candy appears where the dragged tile was dropped, if that tile was in the
            // match, otherwise on the other tile's cell if that one was. The colour comes from
            // RememberSwap because the cell is already empty.
            if (has(lastSelectedTile) && Inside(lastSelectedTileX, lastSelectedTileY))
                CreateSpecial(Index(lastSelectedTileX, lastSelectedTileY), kind, lastSelectedColor_, dir);
            else if (has(lastOtherSelectedTile) && Inside(lastOtherSelectedTileX, lastOtherSelectedTileY))
                CreateSpecial(Index(lastOtherSelectedTileX, lastOtherSelectedTileY), kind, lastOtherColor_, dir);
        } else {
            CreateSpecial(pick, kind, pickColor, dir);
        }
    }
    // Counts the cascades since the player's last match, which starts the count again.
    if (isPlayerMatch) consecutiveCascades = 0;
    else ++consecutiveCascades;
    // A pause for the caller to keep before the settle, so that a stripe or wrapper can be seen
    // going off. The rules do not wait themselves; SettleNow runs without reading it.
    settleDelay = didAnySpecialCandyExplode ? 0.5f : 0.0f;
    return true;
}

// Replaces whatever lies on the cell, without exploding or scoring it; callers clear the cell
// first when that is wanted.
void Board::CreateSpecial(int cell, TileKind kind, CandyColor color, StripeDirection dir) {
    Place(cell, kind, static_cast<int>(color), dir);
    fx.push_back({BoardFx::Kind::Spawn, cell % width_, cell / width_, 0});
}

// --- the swap ---

void Board::RememberSwap(int selected, int other) {
    // The selected tile now lies on the other's old cell and the other on its.
    const Tile& s = At(other);
    // These references name cells, not tiles, which is why this has to be called after Exchange
    // and not before.
    const Tile& o = At(selected);
    lastSelectedTile = s.id;
    lastSelectedTileX = other % width_;
    lastSelectedTileY = other / width_;
    // Kept because HandleMatches clears the tile before it makes the special candy. Blue merely
    // fills the field for a tile without a colour.
    lastSelectedColor_ = s.IsCandy() ? s.color() : CandyColor::Blue;
    lastOtherSelectedTile = o.id;
    lastOtherSelectedTileX = selected % width_;
    lastOtherSelectedTileY = selected / width_;
    lastOtherColor_ = o.IsCandy() ? o.color() : CandyColor::Blue;
}

// Compares columns and rows apart, so the end of one row is no neighbour of the start of the next:
// at width 8, cells 7 and 8 are (7, 0) and (0, 1), a distance of 8.
static bool Neighbours(int a, int b, int w) {
    const int ax = a % w, ay = a / w, bx = b % w, by = b / w;
    return std::abs(ax - bx) + std::abs(ay - by) == 1;
}

// The order of the two tiles makes no difference. Bombs with wrapped or striped candies are asked
// before bombs with any candy, because those also answer IsCandy and would otherwise count as
// plain. A bomb beside fruit or a block gives None.
ComboType Board::GetCombo(const Tile& a, const Tile& b) const {
    using K = TileKind;
    const bool aBomb = a.kind == K::ColorBomb, bBomb = b.kind == K::ColorBomb;
    if (aBomb && bBomb) return ComboType::TwoColorBomb;
    if ((aBomb && b.kind == K::Wrapped) || (a.kind == K::Wrapped && bBomb)) return ComboType::ColorBombWithWrappedCandy;
    if ((aBomb && b.kind == K::Striped) || (a.kind == K::Striped && bBomb)) return ComboType::ColorBombWithStripedCandy;
    if ((aBomb && b.IsCandy()) || (a.IsCandy() && bBomb)) return ComboType::ColorBombWithCandy;
    if (a.kind == K::Wrapped && b.kind == K::Wrapped) return ComboType::TwoWrappedCandy;
    if ((a.kind == K::Wrapped && b.kind == K::Striped) || (a.kind == K::Striped && b.kind == K::Wrapped))
        return ComboType::WrappedWithStripedCandy;
    if (a.kind == K::Striped && b.kind == K::Striped) return ComboType::TwoStripedCandy;
    return ComboType::None;
}

// Moves the tiles but removes nothing yet; after Match or Combo the caller goes on with
// ResolveSwap. Ignored changes nothing, and Invalid only adds the error sound, so neither costs a
// move. The first cell is the dragged tile, the second the one it is dragged onto.
SwapOutcome Board::TrySwap(int selected, int other) {
    if (selected < 0 || other < 0 || selected >= width_ * height_ || other >= width_ * height_) return SwapOutcome::Ignored;
    const Tile& s = At(selected);
    const Tile& o = At(other);
    if (s.empty() || o.empty() || s.IsBlock() || o.IsBlock()) return SwapOutcome::Ignored;
    // Ice holds its candy in place, so neither side of a swap may have it.
    if (ElementAt(selected) == ElementType::Ice || ElementAt(other) == ElementType::Ice) return SwapOutcome::Ignored;
    if (!Neighbours(selected, other, width_)) return SwapOutcome::Ignored;
    // Asked before Exchange, because s and o refer to cells and would name each other's tile
    // afterwards.
    const ComboType combo = GetCombo(o, s);
    if (combo != ComboType::None) {
        Exchange(selected, other);
        RememberSwap(selected, other);
        pendingCombo_ = combo;
        comboA_ = selected;  // tileA (the other tile) now lies on the selected tile's old cell
        comboB_ = other;     // tileB, the dragged tile, on the cell dragged onto
        swapIsCombo_ = true;
        // A combo pays for its move here and a plain match in ResolveSwap, so each swap costs
        // exactly one.
        PerformMove();
        return SwapOutcome::Combo;
    }
    // The list stores a pair one way round, so the drag is compared in both directions. It has to
    // be the list of a resting board.
    bool possible = false;
    for (auto& p : possibleSwaps)
        if ((p.a == selected && p.b == other) || (p.a == other && p.b == selected)) possible = true;
    if (!possible) {
        sounds.push_back("Error");
        return SwapOutcome::Invalid;
    }
    // Two cells in one column mean a vertical swap. HandleMatches turns this into the direction of
    // a new stripe.
    swapDirection = selected % width_ == other % width_ ? SwapDirection::Vertical : SwapDirection::Horizontal;
    Exchange(selected, other);
    RememberSwap(selected, other);
    swapIsCombo_ = false;
    // The list is read again only once the board rests, and the settle that
    // follows every swap finds it anew.
    return SwapOutcome::Match;
}

// Second half of a swap that TrySwap accepted. The flag is cleared first, so a repeated call does
// not play the combo again.
void Board::ResolveSwap() {
    if (swapIsCombo_) {
        swapIsCombo_ = false;
        ResolveCombo();
        return;
    }
    HandleMatches(true);
    PerformMove();
}

// Levels limited by something other than moves are left alone. The count stops at 0.
void Board::PerformMove() {
    if (level.limitType == LimitType::Moves) currentLimit = std::max(0, currentLimit - 1);
}

// Adds a whole row or column to the cells to explode. seen is shared between calls, so where a row
// and a column cross the cell is taken once. A line off the board is skipped, which lets callers
// ask for the row above the top one.
void Board::TakeLine(std::vector<int>& taken, std::vector<char>& seen, bool row, int index) {
    if (row ? (index < 0 || index >= height_) : (index < 0 || index >= width_)) return;
    const int n = row ? width_ : height_;
    for (int k = 0; k < n; ++k) {
        const int cell = row ? Index(k, index) : Index(index, k);
        if (seen[static_cast<size_t>(cell)] || At(cell).empty()) continue;
        seen[static_cast<size_t>(cell)] = 1;
        taken.push_back(cell);
    }
    fx.push_back({BoardFx::Kind::StripeLine, row ? 0 : index, row ? index : 0,
                  static_cast<int>(row ? StripeDirection::Horizontal : StripeDirection::Vertical)});
}

// Without chains: stripes and wrappers in the list vanish without firing, as the combo has already
// laid out its full reach.
void Board::ExplodeList(const std::vector<int>& cells) {
    for (int c : cells) ExplodeTileNonRecursive(c);
}

// Plays the combo that TrySwap noted. The dragged tile lies on comboB_, and cx, cy is that cell,
// the centre for stripes and wrappers. Some candies may be left in pending_ and go off at the next
// settle.
void Board::ResolveCombo() {
    const ComboType combo = pendingCombo_;
    pendingCombo_ = ComboType::None;
    settleDelay = 0;
    if (comboA_ < 0 || comboB_ < 0) return;
    // Copies and not references, because the cells are emptied below while kind, direction and
    // colour are still needed.
    const Tile a = At(comboA_), b = At(comboB_);
    const int cx = comboB_ % width_, cy = comboB_ / width_;
    const int last = width_ * height_ - 1;
    switch (combo) {
        case ComboType::ColorBombWithCandy:
        case ComboType::ColorBombWithStripedCandy:
        case ComboType::ColorBombWithWrappedCandy: {
            const bool aIsBomb = a.kind == TileKind::ColorBomb;
            const int bombCell = aIsBomb ? comboA_ : comboB_;
            // The bomb clears the colour of its partner, whichever of the two was dragged.
            const CandyColor color = (aIsBomb ? b : a).color();
            fx.push_back({BoardFx::Kind::ColorBombExplosion, bombCell % width_, bombCell / width_, static_cast<int>(color)});
            ExplodeTileNonRecursive(bombCell);
            for (int i = last; i >= 0; --i) {
                if (!At(i).IsCandy() || At(i).color() != color) continue;
                ExplodeTileNonRecursive(i);
                // A plain candy is simply gone. For the other two combos the emptied cell gets a
                // new striped or wrapped candy; a cell that is not empty still holds its tile and
                // is left so.
                if (combo == ComboType::ColorBombWithCandy || !At(i).empty()) continue;
                if (combo == ComboType::ColorBombWithStripedCandy)
                    CreateSpecial(i, TileKind::Striped, color,
                                  Random(2) ? StripeDirection::Vertical : StripeDirection::Horizontal);
                else
                    CreateSpecial(i, TileKind::Wrapped, color, StripeDirection::Horizontal);
                // Noted by id and not by cell, since an earlier blast may remove the tile before
                // its turn comes.
                pending_.push_back(At(i).id);
            }
            sounds.push_back("ColorBomb");
            break;
        }
        case ComboType::TwoColorBomb:
            fx.push_back({BoardFx::Kind::ColorBombExplosion, cx, cy, -1});
            // Takes every candy and colour bomb, the two swapped ones included. Blocks and fruit
            // stay.
            for (int i = last; i >= 0; --i)
                if (At(i).IsCandy() || At(i).kind == TileKind::ColorBomb) ExplodeTileNonRecursive(i);
            sounds.push_back("ColorBomb");
            break;
        case ComboType::TwoStripedCandy:
        case ComboType::WrappedWithStripedCandy: {
            std::vector<int> taken;
            std::vector<char> seen(static_cast<size_t>(width_ * height_), 0);
            // Direction matters only for two stripes: both horizontal take three rows, both
            // vertical three columns, and a mixed pair one row and one column.
            const bool bothH = a.kind == TileKind::Striped && b.kind == TileKind::Striped &&
                               a.direction == StripeDirection::Horizontal && b.direction == StripeDirection::Horizontal;
            const bool bothV = a.kind == TileKind::Striped && b.kind == TileKind::Striped &&
                               a.direction == StripeDirection::Vertical && b.direction == StripeDirection::Vertical;
            // A wrapper widens the stripe to three rows and three columns. On a full 9 by 9 board,
            // away from the edge, that is 27 + 27 - 9 = 45 cells.
            if (combo == ComboType::WrappedWithStripedCandy) {
                for (int r = cy - 1; r <= cy + 1; ++r) TakeLine(taken, seen, true, r);
                for (int c = cx - 1; c <= cx + 1; ++c) TakeLine(taken, seen, false, c);
            } else if (bothH) {
                for (int r = cy - 1; r <= cy + 1; ++r) TakeLine(taken, seen, true, r);
            } else if (bothV) {
                for (int c = cx - 1; c <= cx + 1; ++c) TakeLine(taken, seen, false, c);
            } else {
                TakeLine(taken, seen, true, cy);
                TakeLine(taken, seen, false, cx);
            }
            ExplodeList(taken);
            sounds.push_back("LineVerticalHorizontal");
            break;
        }
        case ComboType::TwoWrappedCandy: {
            std::vector<int> taken;
            // Five by five cells around the drop, cut off at the border: 25 in the open, but 9
            // when the centre is a corner.
            for (int y = cy - 2; y <= cy + 2; ++y)
                for (int x = cx - 2; x <= cx + 2; ++x)
                    if (Inside(x, y) && !At(x, y).empty()) taken.push_back(Index(x, y));
            fx.push_back({BoardFx::Kind::WrappedExplosion, cx, cy, 2});
            ExplodeList(taken);
            sounds.push_back("CandyWrap");
            break;
        }
        case ComboType::None: break;
    }
}

void Board::ExplodePending() {
    // The list is emptied before anything explodes, so HasPendingExplosions is false again as soon
    // as this returns.
    auto ids = std::move(pending_);
    pending_.clear();
    for (int id : ids) {
        // A candy already swept away by another one of the list has no cell any more and is passed
        // over.
        const int cell = CellOfId(id);
        if (cell >= 0) ExplodeTile(cell, false);
    }
    settleDelay = 0.5f;
}

// --- explosions ---

std::vector<int> Board::ChainOf(int start) const {
    // Lists the tiles that go when start explodes, start first, without changing the board. An
    // empty start gives an empty list. start itself is taken as it is; the tests for blocks and
    // fruit apply to the tiles it reaches.
    std::vector<int> list;
    if (start < 0 || At(start).empty()) return list;
    // Only stripes and wrappers reach further than themselves.
    if (At(start).kind != TileKind::Striped && At(start).kind != TileKind::Wrapped) {
        list.push_back(start);
        return list;
    }
    std::vector<char> seen(tiles_.size(), 0);
    list.push_back(start);
    seen[static_cast<size_t>(start)] = 1;
    // Depth first, each reached tile once, in the order its explosion names them.
    std::vector<int> reach;
    // Names the cells a tile hits: a row or column for a stripe, three by three for a wrapper, and
    // just itself for a plain candy or a colour bomb. A bomb caught in a blast therefore spreads
    // no further. Blocks hit nothing.
    auto explode = [this](int cell, std::vector<int>& out) {
        out.clear();
        const Tile& t = At(cell);
        const int x = cell % width_, y = cell / width_;
        switch (t.kind) {
            case TileKind::Candy:
            case TileKind::ColorBomb: out.push_back(cell); break;
            case TileKind::Striped:
                if (t.direction == StripeDirection::Horizontal)
                    for (int k = 0; k < width_; ++k) out.push_back(Index(k, y));
                else
                    for (int k = 0; k < height_; ++k) out.push_back(Index(x, k));
                break;
            case TileKind::Wrapped:
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (Inside(x + dx, y + dy)) out.push_back(Index(x + dx, y + dy));
                break;
            default: break;
        }
    };
    struct Frame {
        std::vector<int> reached;
        size_t next = 0;
    };
    // A stack of its own in place of recursion. Each frame remembers how far it has read its
    // cells, so the walk returns to them after a branch ends.
    std::vector<Frame> stack(1);
    explode(start, stack.back().reached);
    while (!stack.empty()) {
        // Valid only until the push at the end of the loop, which may move the frames in memory; c
        // is copied out before that.
        Frame& f = stack.back();
        if (f.next >= f.reached.size()) {
            stack.pop_back();
            continue;
        }
        const int c = f.reached[f.next++];
        const Tile& t = At(c);
        // Fruit is never blown away: it leaves the board only at the bottom.
        if (t.empty() || !t.destructable() || t.kind == TileKind::Collectable || seen[static_cast<size_t>(c)]) continue;
        seen[static_cast<size_t>(c)] = 1;
        list.push_back(c);
        Frame next;
        explode(c, next.reached);
        stack.push_back(std::move(next));
    }
    return list;
}

int Board::TileScore(const Tile& t) const {
    switch (t.kind) {
        case TileKind::Striped:
        case TileKind::Wrapped:
        case TileKind::ColorBomb: return config.GetTileScore(TileScoreType::SpecialCandy);
        case TileKind::Block: return config.GetTileScore(TileScoreType::SpecialBlock);
        case TileKind::Collectable: return config.GetTileScore(TileScoreType::Collectable);
        case TileKind::Candy: return config.GetTileScore(TileScoreType::NormalCandy);
        default: return config.defaultTileScore;
    }
}

// Reads the tile, so it has to run before RemoveTile. A stripe or wrapper adds two effects: the
// candy burst of its colour and its own blast.
void Board::ShowExplosionFx(int cell) {
    const Tile& t = At(cell);
    const int x = cell % width_, y = cell / width_;
    if (t.IsCandy()) fx.push_back({BoardFx::Kind::CandyExplosion, x, y, t.type});
    switch (t.kind) {
        case TileKind::Striped:
            fx.push_back({BoardFx::Kind::StripeLine, t.direction == StripeDirection::Horizontal ? 0 : x,
                          t.direction == StripeDirection::Horizontal ? y : 0, static_cast<int>(t.direction)});
            sounds.push_back("LineVerticalHorizontal");
            break;
        case TileKind::Wrapped:
            fx.push_back({BoardFx::Kind::WrappedExplosion, x, y, 1});
            sounds.push_back("CandyWrap");
            break;
        case TileKind::ColorBomb:
            fx.push_back({BoardFx::Kind::ColorBombExplosion, x, y, -1});
            sounds.push_back("ColorBomb");
            break;
        case TileKind::Block:
            if (t.destructable()) fx.push_back({BoardFx::Kind::BlockExplosion, x, y, t.type});
            break;
        default: break;
    }
}

// The score is added to sum and not booked, so a chain can book it in one go. Fruit gets no goal
// count here, since CheckCollectables counts it when it leaves at the bottom.
void Board::ScoreAndCount(int cell, bool countForGoals, int& sum) {
    const Tile& t = At(cell);
    if (countForGoals) {
        if (t.IsCandy()) gameState.AddCandy(t.color());
        else if (t.IsBlock()) gameState.AddSpecialBlock(static_cast<SpecialBlockType>(t.type));
    }
    sum += TileScore(t);
}

// Empties the cell and keeps note of broken chocolate, which stops ExpandChocolate for this turn.
// Score, effects and elements are the callers' part and have to come first.
void Board::RemoveTile(int cell) {
    Tile& t = tiles_[static_cast<size_t>(cell)];
    if (t.Is(SpecialBlockType::Chocolate)) {
        explodedChocolate = true;
        sounds.push_back("Chocolate");
    } else if (t.Is(SpecialBlockType::Marshmallow)) {
        sounds.push_back("Marshmallow");
    }
    t = Tile{};
}

void Board::CheckAllChocolate() {
    // This also turns true on a level that has no chocolate at all.
    if (CountChocolate() == 0) gameState.destroyedAllChocolates = true;
}

// Explodes a tile with all it sets off. The chain is worked out in full before the first tile
// goes, so the reach of a stripe does not depend on what has already been removed. When the flag
// is set, blocks next to the blast are left standing.
void Board::ExplodeTile(int cell, bool didAnySpecialCandyExplode) {
    const auto chain = ChainOf(cell);
    if (chain.empty()) return;
    std::vector<int> ids;
    ids.reserve(chain.size());
    // Ids as they are before the blast. Breaking the neighbours of one tile can remove a block
    // further down the chain, and the check in the loop then skips it, so that it is not scored a
    // second time.
    for (int c : chain) ids.push_back(At(c).id);
    int sum = 0;
    for (size_t k = 0; k < chain.size(); ++k) {
        const int c = chain[k];
        if (At(c).id != ids[k]) continue;
        ShowExplosionFx(c);
        ScoreAndCount(c, true, sum);
        DestroyElements(c);
        RemoveTile(c);
        DestroySpecialBlocks(c, didAnySpecialCandyExplode);
    }
    sounds.push_back("CandyMatch");
    UpdateScore(sum);
    CheckAllChocolate();
}

// Used by the bomb booster. It differs from ExplodeTile in that the tiles of the chain score but
// do not count for the goals; elements and blocks broken beside them still do. An empty cell adds
// nothing and makes no sound.
void Board::ExplodeTileViaBooster(int cell) {
    const auto chain = ChainOf(cell);
    std::vector<int> ids;
    for (int c : chain) ids.push_back(At(c).id);
    int sum = 0;
    for (size_t k = 0; k < chain.size(); ++k) {
        const int c = chain[k];
        if (At(c).id != ids[k]) continue;
        ShowExplosionFx(c);
        ScoreAndCount(c, false, sum);
        DestroyElements(c);
        RemoveTile(c);
        DestroySpecialBlocks(c, false);
    }
    if (!chain.empty()) sounds.push_back("CandyMatch");
    UpdateScore(sum);
    CheckAllChocolate();
}

// Removes one tile for the combos, which pick their cells themselves. Stripes and wrappers do not
// fire, and blocks beside the cell are not touched. Empty cells, fruit and unbreakable tiles are
// left as they are.
void Board::ExplodeTileNonRecursive(int cell) {
    const Tile& t = At(cell);
    if (t.empty() || t.kind == TileKind::Collectable || !t.destructable()) return;
    ShowExplosionFx(cell);
    int sum = 0;
    ScoreAndCount(cell, true, sum);
    UpdateScore(sum);
    DestroyElements(cell);
    RemoveTile(cell);
    CheckAllChocolate();
    sounds.push_back("CandyMatch");
}

void Board::DestroyElements(int cell) {
    ElementType& e = elements_[static_cast<size_t>(cell)];
    // A copy, since e is changed in the switch while the score and the goal count need the element
    // that was hit.
    const ElementType kind = e;
    switch (kind) {
        case ElementType::None: return;
        case ElementType::Honey: sounds.push_back("Honey"); e = ElementType::None; break;
        case ElementType::Ice: sounds.push_back("Ice"); e = ElementType::None; break;
        case ElementType::Syrup1: sounds.push_back("Syrup"); e = ElementType::None; break;
        // Double syrup takes two hits: the first leaves single syrup and counts as Syrup2, the
        // second clears it and counts as Syrup1.
        case ElementType::Syrup2: sounds.push_back("Syrup"); e = ElementType::Syrup1; break;
    }
    gameState.AddElement(kind);
    UpdateScore(config.GetElementScore(kind));
    fx.push_back({BoardFx::Kind::ElementExplosion, cell % width_, cell / width_, static_cast<int>(kind)});
}

// Cells off the board, tiles that are no blocks and unbreakable blocks are passed over, so callers
// may name any neighbour. Score and effect come before RemoveTile, which wipes the type they read.
void Board::DestroySpecialBlockAt(int x, int y) {
    if (!Inside(x, y)) return;
    const int cell = Index(x, y);
    const Tile& t = At(cell);
    if (!t.IsBlock() || !t.destructable()) return;
    gameState.AddSpecialBlock(static_cast<SpecialBlockType>(t.type));
    UpdateScore(TileScore(t));
    fx.push_back({BoardFx::Kind::BlockExplosion, x, y, t.type});
    RemoveTile(cell);
}

void Board::DestroySpecialBlocks(int cell, bool didAnySpecialCandyExplode) {
    // Matches that set off a stripe or wrapper do not break the blocks beside them; such blocks go
    // only when the blast itself reaches them.
    if (didAnySpecialCandyExplode) return;
    const int x = cell % width_, y = cell / width_;
    DestroySpecialBlockAt(x - 1, y);
    DestroySpecialBlockAt(x + 1, y);
    DestroySpecialBlockAt(x, y + 1);
    DestroySpecialBlockAt(x, y - 1);
    DestroySpecialBlockAt(x, y);
    CheckAllChocolate();
}

// --- the settle ---

void Board::ApplyGravity() {
    // Columns are handled one by one: first the tiles fall, then the gaps at the top are filled.
    // Elements and holes stay in place, so a candy falls out of its honey.
    for (int x = 0; x < width_; ++x) {
        // From the bottom up, so the tiles below have already come to rest. In a column R . B .
        // read from the top, B first drops to the last cell and R then lands right above it.
        for (int y = height_ - 1; y >= 0; --y) {
            const int i = Index(x, y);
            const Tile& t = At(i);
            if (t.empty() || t.IsBlock()) continue;
            // The deepest empty cell below wins. A tile falls past holes but not past a block, and
            // it cannot rest in a hole.
            int target = -1;
            for (int k = y + 1; k < height_; ++k) {
                const int j = Index(x, k);
                if (At(j).IsBlock()) break;
                if (IsHole(j)) continue;
                if (At(j).empty()) target = j;
            }
            if (target >= 0) Exchange(i, target);
        }
        // Only the part above the first block is refilled. Gaps under a block stay open until a
        // tile can fall in or the block is gone.
        int n = 0;
        for (int y = 0; y < height_ && !At(x, y).IsBlock(); ++y)
            if (!IsHole(Index(x, y)) && At(x, y).empty()) ++n;
        if (n == 0) continue;
        const int total = n;
        // Filled from the top down, so that MakeTile finds the cells above ready, just as the
        // columns to the left are.
        for (int y = 0; y < height_ && !At(x, y).IsBlock(); ++y) {
            const int i = Index(x, y);
            if (IsHole(i) || !At(i).empty()) continue;
            tiles_[static_cast<size_t>(i)] = MakeTile(x, y, true);
            // The last value is the row where the new tile starts its fall, above the board. It
            // comes to -n: three gaps give -3, -2 and -1 from the top, so the tiles enter in a
            // column without overlapping.
            spawned.push_back({At(i).id, x, y, static_cast<float>(-total + (total - n))});
            --n;
        }
    }
}

// Takes fruit that has reached the bottom, at most one for each column in a call. Returns true if
// any left, and the gaps then need another round of gravity.
bool Board::CheckCollectables() {
    bool any = false;
    for (int x = 0; x < width_; ++x)
        for (int y = height_ - 1; y >= 0; --y) {
            const int i = Index(x, y);
            const Tile& t = At(i);
            // Empty cells, holes among them, and unbreakable blocks do not count as ground, so
            // fruit resting on them is taken as well.
            if (t.empty() || t.Is(SpecialBlockType::Unbreakable)) continue;
            if (t.kind == TileKind::Collectable) {
                gameState.AddCollectable(static_cast<CollectableType>(t.type));
                UpdateScore(TileScore(t));
                fx.push_back({BoardFx::Kind::CollectableExplosion, x, y, t.type});
                sounds.push_back("Collectable");
                tiles_[static_cast<size_t>(i)] = Tile{};
                any = true;
            }
            // The first other tile from below decides for the column: fruit above a candy or a
            // breakable block has to wait.
            break;
        }
    return any;
}

void Board::ExpandChocolate() {
    // Breaking a piece of chocolate since the last quiet round keeps the rest from spreading.
    if (explodedChocolate) return;
    std::vector<int> chocolates;
    for (int i = 0; i < width_ * height_; ++i)
        if (At(i).Is(SpecialBlockType::Chocolate)) chocolates.push_back(i);
    // Shuffles the list with the board's own generator, so the piece that spreads is random but
    // follows the seed. For four pieces i takes 3, 2 and 1; with none or one the loop does not
    // run.
    for (size_t i = chocolates.size(); i-- > 1;)
        std::swap(chocolates[std::uniform_int_distribution<size_t>(0, i)(rng_)], chocolates[i]);
    for (int c : chocolates) {
        const int x = c % width_, y = c / width_;
        // Left, right, below, above: the first neighbour that is neither empty nor a block turns
        // to chocolate, and the call ends there. If the first piece is shut in, the next one gets
        // its turn.
        const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y + 1}, {x, y - 1}};
        for (auto& p : around) {
            if (!Inside(p[0], p[1])) continue;
            const int j = Index(p[0], p[1]);
            if (At(j).empty() || At(j).IsBlock()) continue;
            Place(j, TileKind::Block, static_cast<int>(SpecialBlockType::Chocolate));
            fx.push_back({BoardFx::Kind::Spawn, p[0], p[1], 1});
            sounds.push_back("ChocolateExpand");
            DetectPossibleSwaps();
            return;
        }
    }
}

// Brings the board to rest after a swap or a booster, in one go and without waiting for any
// animation. Each round sets off waiting candies, drops and refills, then looks for matches.
void Board::SettleNow() {
    // Bounded: a level that cascades for ever still ends its turn.
    for (int guard = 0; guard < 200; ++guard) {
        // Before gravity, so the gaps from these blasts are filled in the same round.
        if (HasPendingExplosions()) ExplodePending();
        ApplyGravity();
        const bool cascade = HandleMatches(false);
        if (!cascade) {
            // Chocolate moves only in a round without matches. The flag is cleared right after it
            // has been read, so that the next turn starts afresh.
            ExpandChocolate();
            explodedChocolate = false;
        }
        const bool fruit = CheckCollectables();
        // Fruit that left has opened gaps, so a round with fruit is followed by another even if
        // nothing matched.
        if (!cascade && !fruit && !HasPendingExplosions()) break;
    }
    // Tiles have moved since the list was last built; TrySwap and HintCells rely on this fresh
    // one.
    DetectPossibleSwaps();
}

// --- hints and reshuffle ---

std::vector<int> Board::HintCells() {
    // Returns the cells to light up for one possible move, picked at random, or an empty list if
    // there is none to show. Swaps that touch ice or a block are left out, as TrySwap would refuse
    // them.
    std::vector<Swap> candidates;
    for (auto& s : possibleSwaps) {
        if (ElementAt(s.a) == ElementType::Ice || ElementAt(s.b) == ElementType::Ice) continue;
        if (At(s.a).IsBlock() || At(s.b).IsBlock()) continue;
        candidates.push_back(s);
    }
    std::vector<int> out;
    if (!candidates.empty()) {
        const Swap s = candidates[static_cast<size_t>(Random(static_cast<int>(candidates.size())))];
        // The swap is played on the real board to look at its result and undone before returning,
        // so nothing outside sees it.
        Exchange(s.a, s.b);
        // Collects the line through at, but names the moved tile by its original cell, where the
        // player sees it now. In the row R R B R, the last red is tried on cell 2 and the hint is
        // 3, 1, 0. A row is preferred to a column.
        auto line = [this, &out](int at, int original) {
            const int x = at % width_, y = at / width_;
            const CandyColor c = At(at).color();
            out.push_back(original);
            int run = 1;
            for (int i = x - 1; SameCandy(i, y, c); --i) ++run;
            for (int i = x + 1; SameCandy(i, y, c); ++i) ++run;
            if (run >= 3) {
                for (int i = x - 1; SameCandy(i, y, c); --i) out.push_back(Index(i, y));
                for (int i = x + 1; SameCandy(i, y, c); ++i) out.push_back(Index(i, y));
            } else {
                for (int i = y - 1; SameCandy(x, i, c); --i) out.push_back(Index(x, i));
                for (int i = y + 1; SameCandy(x, i, c); ++i) out.push_back(Index(x, i));
            }
        };
        // The first tile now lies on b, the second on a.
        if (HasMatch(s.b % width_, s.b / width_)) line(s.b, s.a);
        else if (HasMatch(s.a % width_, s.a / width_)) line(s.a, s.b);
        Exchange(s.a, s.b);
        return out;
    }
    // Without such a swap, a colour bomb beside any candy is still a move, so that pair is offered
    // instead. A bomb on a cell with an element is not suggested.
    for (int x = 0; x < width_; ++x)
        for (int y = 0; y < height_; ++y) {
            const int i = Index(x, y);
            if (At(i).kind != TileKind::ColorBomb || ElementAt(i) != ElementType::None) continue;
            const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (auto& p : around)
                if (Inside(p[0], p[1]) && At(p[0], p[1]).IsCandy()) return {i, Index(p[0], p[1])};
        }
    return out;
}

// Gives the plain candies new colours rather than moving them about; specials, blocks and fruit
// stay as they are. Going down each column from the left keeps the two cells MakeTile checks on
// either side already renewed. It does not test whether a swap is now possible, which
// possibleSwaps shows afterwards.
void Board::Reshuffle() {
    for (int x = 0; x < width_; ++x)
        for (int y = 0; y < height_; ++y) {
            const int i = Index(x, y);
            if (At(i).IsNormalCandy()) tiles_[static_cast<size_t>(i)] = MakeTile(x, y, false);
        }
    DetectPossibleSwaps();
}

// --- boosters ---

bool Board::ApplyBooster(BoosterType type, int cell) {
    // Returns false with the board unchanged if the booster cannot be used on this cell, so the
    // caller knows that nothing was used up. After true the board has gaps and needs a settle.
    if (cell < 0 || cell >= width_ * height_) return false;
    const Tile t = At(cell);
    if (t.empty() || t.kind == TileKind::Collectable || t.Is(SpecialBlockType::Unbreakable)) return false;
    settleDelay = 0;
    const int x = cell % width_, y = cell / width_;
    switch (type) {
        case BoosterType::Lollipop: ExplodeTile(cell, false); return true;
        case BoosterType::Bomb:
            // The cells are tested one at a time as the blast goes on, since an earlier one may
            // have set off a stripe that cleared its neighbours.
            for (int yy = y - 1; yy <= y + 1; ++yy)
                for (int xx = x - 1; xx <= x + 1; ++xx) {
                    if (!Inside(xx, yy)) continue;
                    const Tile& n = At(xx, yy);
                    if (!n.empty() && n.destructable() && n.kind != TileKind::Collectable)
                        ExplodeTileViaBooster(Index(xx, yy));
                }
            return true;
        case BoosterType::ColorBomb:
            // The old tile explodes first, so it scores and sets off its own chain, and then the
            // bomb takes its cell. The colour passed along has no meaning for a bomb.
            ExplodeTile(cell, false);
            CreateSpecial(cell, TileKind::ColorBomb, CandyColor::Blue, StripeDirection::Horizontal);
            return true;
        // This booster needs two cells and goes through SwitchTiles.
        case BoosterType::Switch: return false;
    }
    return false;
}

// Exchanges two neighbours whether or not they make a match, and takes no move from the limit.
// True means that the tiles were exchanged, not that something matched.
bool Board::SwitchTiles(int selected, int other) {
    if (selected < 0 || other < 0 || selected >= width_ * height_ || other >= width_ * height_) return false;
    if (At(selected).empty() || At(other).empty() || !Neighbours(selected, other, width_)) return false;
    Exchange(selected, other);
    // Lets HandleMatches put a special candy on one of the two cells, as after a normal swap.
    RememberSwap(selected, other);
    DetectPossibleSwaps();
    HandleMatches(true);
    return true;
}

// --- the award ---

bool Board::AwardOne() {
    // Turns one unit of the remaining limit into a special candy. The caller repeats it until it
    // returns false, which happens when the limit is used up or no plain candy is left.
    if (currentLimit <= 0) return false;
    std::vector<int> plain;
    for (int i = 0; i < width_ * height_; ++i)
        if (At(i).IsNormalCandy()) plain.push_back(i);
    // No plain candy left to turn: the award's first part ends.
    if (plain.empty()) return false;
    const int cell = plain[static_cast<size_t>(Random(static_cast<int>(plain.size())))];
    // A new colour from the level's list, not the colour of the candy that is replaced.
    const auto color = level.availableColors[static_cast<size_t>(Random(static_cast<int>(level.availableColors.size())))];
    if (level.awardedSpecialCandyType == AwardedSpecialCandyType::Wrapped)
        CreateSpecial(cell, TileKind::Wrapped, color, StripeDirection::Horizontal);
    else
        CreateSpecial(cell, TileKind::Striped, color, Random(2) ? StripeDirection::Vertical : StripeDirection::Horizontal);
    sounds.push_back("BoosterAward");
    --currentLimit;
    return true;
}

// Sets off one special candy, the first in reading order, and returns false when none is left. As
// a chain may take others along, the search starts from the top again on each call.
bool Board::ExplodeFirstSpecial() {
    for (int i = 0; i < width_ * height_; ++i)
        if (At(i).IsSpecialCandy()) {
            ExplodeTile(i, false);
            return true;
        }
    return false;
}

}  // namespace Mosslight::Game::Common
