#pragma once
// The jigsaw's board without any engine: the pieces with their cut sides,
// the slots of the picture's frame, the strip of loose pieces and the groups
// of docked pieces, and what holding, turning and letting go of a piece does.
//
// Positions are canvas units of the board's space (y up), the centre of a
// piece or a slot. `Unit` is the tolerance of pinning and docking (one "unit"
// of the rules), so the rules read the same whatever the board's size.
// Angles are degrees, counter-clockwise; a side of a piece turned by a
// quarter turn faces one step back (top faces left).
#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace Project::Jigsaw {

enum class PuzzleSide { LEFT = 0, TOP = 1, RIGHT = 2, BOT = 3 };
enum class PuzzleSideMode { NONE = 0, INSIDE = 1, OUTSIDE = 2 };

PuzzleSide Opposite(PuzzleSide side);
PuzzleSideMode Opposite(PuzzleSideMode mode);
// The side a piece's side faces once the piece is turned by `angle` degrees.
PuzzleSide TurnSide(PuzzleSide side, int angle);
// An angle in whole degrees, the fraction dropped, within 0..359.
int WholeDegrees(float angle);

struct Vec2 {
    float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
// The step from a piece to its neighbour on that side.
Vec2 SideOffset(PuzzleSide side, Vec2 cell);

// The blend between a 16:9 value (ratio 1.78 and below) and a 19.5:9 value
// (2.16 and above) by the screen's width over height.
float AspectBlend(float width, float height);

struct PuzzleSides {
    PuzzleSideMode Left = PuzzleSideMode::NONE, Top = PuzzleSideMode::NONE, Right = PuzzleSideMode::NONE,
                   Bot = PuzzleSideMode::NONE;
};

// Column i, row j (from the top left) is piece i * countY + j.
inline int PieceId(int column, int row, int countY) { return column * countY + row; }

// Cuts the sides of a countX x countY picture: flat on the border, a knob on
// one piece and a hole on its neighbour inside. `coin` says "knob" or "hole"
// for a side no neighbour has decided yet. `sides` holds the shapes of the
// previous game; they are cleared first unless `keepPrevious`, so a new
// game never inherits the old game's right and bottom shapes.
void CutSides(std::vector<PuzzleSides>& sides, int countX, int countY, const std::function<bool()>& coin,
              bool keepPrevious = false);

// Which side of q faces the piece, when the two ids are neighbours and that
// side of q is cut for a neighbour; nothing otherwise.
std::optional<PuzzleSide> CheckDocking(int pieceId, int qId, int countY, const PuzzleSides& q);

struct PuzzlePiece {
    int Id = 0;
    PuzzleSides Sides;
    Vec2 Pos;
    float Angle = 0;
    bool Visible = false;
    bool OnScroll = true;  // in the strip
    int Slot = -1;         // its slot once pinned
    int Group = -1;
    bool Pinned() const { return Slot >= 0; }
};

struct PuzzleSlot {
    int Id = 0;
    Vec2 Pos;
    bool Occupied = false;
};

struct PuzzleGroup {
    std::vector<int> Items;  // piece indices, in joining order
};

class PuzzleBoard {
public:
    struct Settings {
        int CountX = 5, CountY = 5;
        Vec2 Cell{100, 100};     // one piece's cell on the board
        Vec2 BoardCentre{0, 0};  // the frame's centre
        float Unit = 40;         // the pinning and docking tolerance
        float StripX = 0;        // the strip's centre and width, for "back to the strip"
        float StripWidth = 0;
        float RotateTime = 2;       // a quarter turn, seconds
        int RotateAngle = 90;       // one turn
        float TapTime = 0.15f;      // the window in which letting go turns the piece
        float DragPixels = 60;      // moving the finger further than this drags at once
    };
    enum class DropKind { None, Turn, Strip, Pin, Dock, Stay };

    std::vector<PuzzlePiece> Pieces;  // list position = id
    std::vector<PuzzleSlot> Slots;    // column by column, so slot 1 is below slot 0
    std::vector<PuzzleGroup> Groups;  // empty ones are reused
    std::vector<int> Strip;           // pieces in the strip, top to bottom
    Settings settings;

    explicit PuzzleBoard(unsigned seed = std::random_device{}()) : rng_(seed) {}

    // A new game: the frame's slots, every piece cut, shuffled into the
    // strip and turned by a random quarter; pieces beyond the count hide.
    void NewGame(const Settings& s);
    // Clears the board: every piece back in the strip, hidden, ungrouped; slots free.
    void HideItems();
    int PiecesCount() const { return settings.CountX * settings.CountY; }
    int OccupiedCount() const;
    bool IsWon() const { return PiecesCount() > 0 && OccupiedCount() == PiecesCount(); }

    // Holding a piece: screen position (pixels) for the tap window, canvas position for the drag.
    void Select(int piece, Vec2 screen, Vec2 canvas);
    // One frame: the tap window, a running turn, or the held piece following the finger.
    void Update(float dt, bool touching, Vec2 screen, Vec2 canvas);
    // Letting go. `stripPositions` are the canvas positions of the strip's
    // pieces (by strip position), to find the place of a piece put back.
    DropKind Drop(const std::vector<Vec2>& stripPositions = {});
    // Ends a running turn at once (and lets go, as the turn's end does).
    void FinishTurn();

    int Selected() const { return selected_; }
    bool IsTurning() const { return remainRotate_ > 0; }
    float TapDelay() const { return tapDelay_; }

    // The rules of a drop, one by one (Drop tries them in this order).
    bool IsNearStrip(const PuzzlePiece& p) const;
    // The free slot that pins the piece, if any.
    std::optional<int> FindPinSlot(int piece) const;
    // Moves the piece (with its group) onto the slot and pins every member in its own slot.
    void Pin(int piece, int slot);
    // The first other piece the piece docks to, with the side of that piece facing it.
    struct DockMatch {
        int q = -1;
        PuzzleSide side = PuzzleSide::LEFT;
    };
    std::optional<DockMatch> FindDock(int piece) const;
    void Dock(int piece, const DockMatch& m);
    int GetFreeGroup();
    void AddToGroup(int piece, int group);
    void RemoveFromGroup(int piece);
    // Raised after every pin that fills the last slot.
    std::function<void()> OnWin;

private:
    // The members moved or turned with a piece: its group, or itself.
    std::vector<int> MovingSet(int piece) const;
    void EndTurn();
    void ShuffleItems();

    std::mt19937 rng_;
    int selected_ = -1;
    float tapDelay_ = 0;
    Vec2 startScreen_;
    std::vector<Vec2> dragOffsets_;  // for a held group: member minus finger
    float remainRotate_ = 0;
    int nextAngle_ = 0;
    Vec2 pivot_;
    std::vector<Vec2> turnStart_;  // the turning members' positions when the turn began
    std::vector<float> turnStartAngle_;
};

}  // namespace Project::Jigsaw
