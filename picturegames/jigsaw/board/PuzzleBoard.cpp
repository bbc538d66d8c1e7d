/*
 * Keeps the state of a jigsaw and decides what each touch does to it, without drawing anything.
 * NewGame cuts and deals the pieces; after that a move runs through Select, Update as time passes,
 * and Drop. Drop tries a tap turn, the strip, a pin and a dock in that order, and after a turn
 * EndTurn calls it again. Pieces, slots and groups refer to each other by index, so those lists
 * grow but never shrink. Ids run down the columns, y points up and positive angles turn
 * counter-clockwise.
 */
#include "picturegames/jigsaw/board/PuzzleBoard.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Project::Jigsaw {

PuzzleSide Opposite(PuzzleSide side) {
    // Indexed by the enum's number, so it relies on the order LEFT, TOP, RIGHT, BOT, as does the
    // arithmetic in TurnSide.
    static constexpr PuzzleSide table[] = {PuzzleSide::RIGHT, PuzzleSide::BOT, PuzzleSide::LEFT, PuzzleSide::TOP};
    return table[static_cast<int>(side)];
}

PuzzleSideMode Opposite(PuzzleSideMode mode) {
    switch (mode) {
        case PuzzleSideMode::INSIDE: return PuzzleSideMode::OUTSIDE;
        case PuzzleSideMode::OUTSIDE: return PuzzleSideMode::INSIDE;
        default: return PuzzleSideMode::NONE;
    }
}

// Drops the fraction and brings the angle into 0 to 359: 450 gives 90 and -90 gives 270. It does
// not round, so 359.9 gives 359 and does not count as upright.
int WholeDegrees(float angle) {
    int a = static_cast<int>(std::trunc(angle)) % 360;
    return a < 0 ? a + 360 : a;
}

PuzzleSide TurnSide(PuzzleSide side, int angle) {
    int s = static_cast<int>(side);
    // One quarter counter-clockwise is a step back in the enum, written as +3 to stay positive:
    // TOP (1) becomes LEFT (0), and LEFT becomes BOT (3).
    for (int quarter = WholeDegrees(static_cast<float>(angle)) / 90; quarter > 0; --quarter) s = (s + 3) % 4;
    return static_cast<PuzzleSide>(s);
}

Vec2 SideOffset(PuzzleSide side, Vec2 cell) {
    switch (side) {
        case PuzzleSide::LEFT: return {-cell.x, 0};
        case PuzzleSide::TOP: return {0, cell.y};
        case PuzzleSide::RIGHT: return {cell.x, 0};
        default: return {0, -cell.y};
    }
}

float AspectBlend(float width, float height) {
    if (height <= 0) return 0;
    // 0 at 1.78 or narrower and 1 at 2.16 or wider, with a straight line between: a ratio of 1.97
    // gives 0.5.
    return std::clamp((width / height - 1.78f) / (2.16f - 1.78f), 0.0f, 1.0f);
}

// Gives neighbours matching sides, a knob against a hole, and leaves the picture's border flat.
// The vector may be longer than the grid and is never shortened. With keepPrevious, shapes already
// in it are followed where a neighbour has one.
void CutSides(std::vector<PuzzleSides>& sides, int countX, int countY, const std::function<bool()>& coin,
              bool keepPrevious) {
    const size_t count = static_cast<size_t>(std::max(0, countX * countY));
    if (sides.size() < count) sides.resize(count);
    if (!keepPrevious)
        for (auto& s : sides) s = {};
    auto at = [&](int x, int y) -> PuzzleSides* {
        if (x < 0 || y < 0 || x >= countX || y >= countY) return nullptr;
        return &sides[static_cast<size_t>(PieceId(x, y, countY))];
    };
    auto random = [&] { return coin() ? PuzzleSideMode::OUTSIDE : PuzzleSideMode::INSIDE; };
    // Take the neighbour's shape when it has one, else cut anew.
    auto from = [&](PuzzleSides* n, PuzzleSideMode PuzzleSides::*side) {
        return n && n->*side != PuzzleSideMode::NONE ? Opposite(n->*side) : random();
    };
    for (int i = 0; i < countX; ++i)
        for (int j = 0; j < countY; ++j) {
            PuzzleSides& s = *at(i, j);
            s.Left = i == 0 ? PuzzleSideMode::NONE : from(at(i - 1, j), &PuzzleSides::Right);
            s.Top = j == 0 ? PuzzleSideMode::NONE : from(at(i, j - 1), &PuzzleSides::Bot);
            // After a clean start the right and lower neighbours are still NONE here, so the coin
            // decides, and those pieces take the opposite when their turn comes.
            s.Right = i == countX - 1 ? PuzzleSideMode::NONE : from(at(i + 1, j), &PuzzleSides::Left);
            s.Bot = j == countY - 1 ? PuzzleSideMode::NONE : from(at(i, j + 1), &PuzzleSides::Top);
        }
}

// Tells on which side of q the piece belongs in the upright picture, or nothing if they are not
// neighbours. The NONE tests stop ids that follow each other across columns: with 5 rows, piece 4
// ends the first column and 5 starts the second, and 5 has a flat top.
std::optional<PuzzleSide> CheckDocking(int pieceId, int qId, int countY, const PuzzleSides& q) {
    if (qId == pieceId + 1 && q.Top != PuzzleSideMode::NONE) return PuzzleSide::TOP;
    if (pieceId == qId + 1 && q.Bot != PuzzleSideMode::NONE) return PuzzleSide::BOT;
    if (qId + countY == pieceId) return PuzzleSide::RIGHT;
    if (pieceId == qId - countY) return PuzzleSide::LEFT;
    return std::nullopt;
}

// --- the board ---

void PuzzleBoard::NewGame(const Settings& s) {
    // Lets go of the held piece and clears the pins and groups of the last game before the new
    // deal.
    HideItems();
    settings = s;
    const int count = PiecesCount();
    // Pieces from a larger game stay in the list. Going from 36 to 25 leaves ids 25 to 35 there,
    // hidden, because only the first count are made visible below.
    while (static_cast<int>(Pieces.size()) < count) {
        PuzzlePiece p;
        p.Id = static_cast<int>(Pieces.size());
        Pieces.push_back(p);
        Strip.push_back(p.Id);
    }
    while (static_cast<int>(Slots.size()) < count) Slots.push_back({});
    std::vector<PuzzleSides> sides(Pieces.size());
    std::bernoulli_distribution half(0.5);
    CutSides(sides, s.CountX, s.CountY, [&] { return half(rng_); });
    // The centre of the top left slot. With 5 by 5 cells of 100 around (0, 0) it is (-200, 200),
    // and the last slot lands on (200, -200).
    const Vec2 origin{s.BoardCentre.x - s.Cell.x * (s.CountX - 1) / 2.0f,
                      s.BoardCentre.y + s.Cell.y * (s.CountY - 1) / 2.0f};
    for (int i = 0; i < s.CountX; ++i)
        for (int j = 0; j < s.CountY; ++j) {
            const int id = PieceId(i, j, s.CountY);
            Slots[static_cast<size_t>(id)] = {id, {origin.x + s.Cell.x * i, origin.y - s.Cell.y * j}, false};
            PuzzlePiece& p = Pieces[static_cast<size_t>(id)];
            p.Id = id;
            p.Sides = sides[static_cast<size_t>(id)];
        }
    std::uniform_int_distribution<int> quarter(0, 3);
    for (int n = 0; n < count; ++n) {
        PuzzlePiece& p = Pieces[static_cast<size_t>(n)];
        p.Visible = true;
        p.Angle = static_cast<float>(90 * quarter(rng_));
    }
    ShuffleItems();
}

void PuzzleBoard::ShuffleItems() {
    const int count = PiecesCount();
    auto toEnd = [this](int piece) {
        Strip.erase(std::remove(Strip.begin(), Strip.end(), piece), Strip.end());
        Strip.push_back(piece);
    };
    if (count <= 0) return;
    toEnd(0);
    std::uniform_int_distribution<int> pick(0, count - 1);
    // Picks may repeat, and pieces never picked keep their order towards the front. From 0, 1, 2
    // the first move gives 1, 2, 0, and picks 2, 2, 1 then end in 0, 2, 1.
    for (int n = 0; n < count; ++n) toEnd(pick(rng_));
}

void PuzzleBoard::HideItems() {
    selected_ = -1;
    remainRotate_ = 0;
    for (auto& p : Pieces) {
        if (!p.OnScroll && std::find(Strip.begin(), Strip.end(), p.Id) == Strip.end()) Strip.push_back(p.Id);
        p.OnScroll = true;
        p.Visible = false;
        p.Slot = -1;
        p.Group = -1;
    }
    // The groups are emptied but kept, and GetFreeGroup hands them out again.
    for (auto& g : Groups) g.Items.clear();
    for (auto& s : Slots) s.Occupied = false;
}

int PuzzleBoard::OccupiedCount() const {
    return static_cast<int>(std::count_if(Slots.begin(), Slots.end(), [](const PuzzleSlot& s) { return s.Occupied; }));
}

// The pieces that move together with this one, itself included. It returns a copy, so callers can
// change the groups while they loop over it.
std::vector<int> PuzzleBoard::MovingSet(int piece) const {
    const PuzzlePiece& p = Pieces[static_cast<size_t>(piece)];
    if (p.Group >= 0) return Groups[static_cast<size_t>(p.Group)].Items;
    return {piece};
}

void PuzzleBoard::Select(int piece, Vec2 screen, Vec2 canvas) {
    // One piece at a time: a second touch is ignored while a piece is held or turning.
    if (IsTurning() || selected_ >= 0 || piece < 0 || piece >= static_cast<int>(Pieces.size())) return;
    PuzzlePiece& p = Pieces[static_cast<size_t>(piece)];
    if (p.Pinned() || !p.Visible) return;
    selected_ = piece;
    tapDelay_ = settings.TapTime;
    startScreen_ = screen;
    if (p.OnScroll) {
        // Out of the strip and under the finger; it counts as back in the strip until let go.
        Strip.erase(std::remove(Strip.begin(), Strip.end(), piece), Strip.end());
        p.Pos = canvas;
    }
    // Stored in the order of MovingSet, which Update relies on when it pairs them by index.
    dragOffsets_.clear();
    for (int m : MovingSet(piece)) dragOffsets_.push_back(Pieces[static_cast<size_t>(m)].Pos - canvas);
}

void PuzzleBoard::Update(float dt, bool touching, Vec2 screen, Vec2 canvas) {
    tapDelay_ = std::max(0.0f, tapDelay_ - dt);
    if (selected_ < 0) return;
    if (!touching) screen = canvas = {};
    // Until the tap time runs out the piece stays put, unless the finger moves further than
    // DragPixels. Either way ends the tap, so a long press does not turn the piece on release.
    if (tapDelay_ > 0) {
        const float dx = screen.x - startScreen_.x, dy = screen.y - startScreen_.y;
        if (std::sqrt(dx * dx + dy * dy) <= settings.DragPixels) return;
        tapDelay_ = 0;
    }
    if (IsTurning()) {
        remainRotate_ -= dt;
        const std::vector<int> members = MovingSet(selected_);
        if (remainRotate_ <= 0) {
            EndTurn();
            return;
        }
        // The part of the turn done so far, from where the turn began.
        const float done = (settings.RotateTime - remainRotate_) / settings.RotateTime * settings.RotateAngle;
        const float rad = done * 3.14159265f / 180;
        // Places are worked out from the start of the turn, not from the last frame. With a turn
        // of 90 over 0.5 s and 0.2 s left, done is 54 degrees.
        for (size_t k = 0; k < members.size() && k < turnStart_.size(); ++k) {
            PuzzlePiece& m = Pieces[static_cast<size_t>(members[k])];
            const Vec2 r = turnStart_[k] - pivot_;
            m.Pos = {pivot_.x + r.x * std::cos(rad) - r.y * std::sin(rad),
                     pivot_.y + r.x * std::sin(rad) + r.y * std::cos(rad)};
            m.Angle = turnStartAngle_[k] + done;
        }
        return;
    }
    const std::vector<int> members = MovingSet(selected_);
    // A single piece centres itself on the finger, while a group keeps the offsets from the moment
    // it was picked up.
    if (Pieces[static_cast<size_t>(selected_)].Group < 0) {
        Pieces[static_cast<size_t>(selected_)].Pos = canvas;
        return;
    }
    for (size_t k = 0; k < members.size() && k < dragOffsets_.size(); ++k)
        Pieces[static_cast<size_t>(members[k])].Pos = canvas + dragOffsets_[k];
}

PuzzleBoard::DropKind PuzzleBoard::Drop(const std::vector<Vec2>& stripPositions) {
    // Letting go during a turn does nothing here, as EndTurn finishes the drop.
    if (IsTurning() || selected_ < 0) return DropKind::None;
    PuzzlePiece& p = Pieces[static_cast<size_t>(selected_)];
    if (p.Pinned()) return DropKind::None;
    // A piece just taken from the strip still has OnScroll set, so a tap on it never turns it.
    if (!p.OnScroll && tapDelay_ > 0) {
        // A tap: a quarter turn about the tapped piece; it stays held until the turn ends.
        remainRotate_ = settings.RotateTime;
        // For a single piece this is the final angle, so 270 + 90 wraps to 0. In a group each
        // member works out its own in EndTurn.
        nextAngle_ = settings.RotateAngle + (p.Group >= 0 ? 0 : WholeDegrees(p.Angle));
        if (nextAngle_ >= 360) nextAngle_ -= 360;
        pivot_ = p.Pos;
        turnStart_.clear();
        turnStartAngle_.clear();
        for (int m : MovingSet(selected_)) {
            turnStart_.push_back(Pieces[static_cast<size_t>(m)].Pos);
            turnStartAngle_.push_back(Pieces[static_cast<size_t>(m)].Angle);
        }
        tapDelay_ = 0;
        return DropKind::Turn;
    }
    const int piece = selected_;
    selected_ = -1;
    p.OnScroll = false;
    if (p.Group < 0 && IsNearStrip(p)) {
        // Back next to the strip piece nearest to where it was let go.
        size_t at = Strip.size();
        float best = std::numeric_limits<float>::max();
        // stripPositions must follow the order of Strip, since the index found is where the piece
        // goes in. With no positions given the piece goes to the end.
        for (size_t k = 0; k < Strip.size() && k < stripPositions.size(); ++k) {
            const Vec2 d = stripPositions[k] - p.Pos;
            const float dist = d.x * d.x + d.y * d.y;
            if (dist < best) best = dist, at = k;
        }
        Strip.insert(Strip.begin() + static_cast<long>(std::min(at, Strip.size())), piece);
        p.OnScroll = true;
        return DropKind::Strip;
    }
    if (auto slot = FindPinSlot(piece)) {
        Pin(piece, *slot);
        return DropKind::Pin;
    }
    for (int m : MovingSet(piece))
        if (auto match = FindDock(m)) {
            Dock(m, *match);
            return DropKind::Dock;
        }
    return DropKind::Stay;
}

bool PuzzleBoard::IsNearStrip(const PuzzlePiece& p) const {
    return settings.StripWidth > 0 && std::fabs(p.Pos.x - settings.StripX) <= 0.75f * settings.StripWidth;
}

std::optional<int> PuzzleBoard::FindPinSlot(int piece) const {
    const PuzzlePiece& p = Pieces[static_cast<size_t>(piece)];
    // Only an upright piece can be pinned.
    if (WholeDegrees(p.Angle) != 0) return std::nullopt;
    // Slots may hold leftovers of a larger game, so the search stops at the current count.
    for (size_t k = 0; k < Slots.size() && static_cast<int>(k) < PiecesCount(); ++k) {
        const PuzzleSlot& s = Slots[k];
        if (s.Occupied) continue;
        // Unit is the tolerance on each axis: at 20, a piece off by 15 and 18 is pinned, one off
        // by 21 is not.
        if (std::fabs(s.Pos.x - p.Pos.x) <= settings.Unit && std::fabs(s.Pos.y - p.Pos.y) <= settings.Unit &&
            s.Id == p.Id)
            return static_cast<int>(k);
    }
    return std::nullopt;
}

void PuzzleBoard::Pin(int piece, int slot) {
    const Vec2 delta = Slots[static_cast<size_t>(slot)].Pos - Pieces[static_cast<size_t>(piece)].Pos;
    const std::vector<int> members = MovingSet(piece);
    for (int m : members) {
        PuzzlePiece& q = Pieces[static_cast<size_t>(m)];
        q.Pos = q.Pos + delta;
        // Each member takes the slot with its own id.
        for (auto& s : Slots)
            if (s.Id == q.Id && !s.Occupied) {
                s.Occupied = true;
                q.Slot = static_cast<int>(&s - Slots.data());
                // Takes the slot's exact place, which removes any small error left from dragging.
                q.Pos = s.Pos;
                q.Angle = 0;
                break;
            }
        RemoveFromGroup(m);
        q.OnScroll = false;
    }
    // Called after the whole group is in place, so the handler sees the finished state.
    if (IsWon() && OnWin) OnWin();
}

std::optional<PuzzleBoard::DockMatch> PuzzleBoard::FindDock(int piece) const {
    const PuzzlePiece& p = Pieces[static_cast<size_t>(piece)];
    const float c = settings.Cell.y;
    const float u = settings.Unit;
    for (const PuzzlePiece& q : Pieces) {
        if (q.Id == p.Id || !q.Visible || q.OnScroll) continue;
        const int a = WholeDegrees(q.Angle);
        if (a != WholeDegrees(p.Angle)) continue;
        // A cheap test first: a docking place lies one cell away, so anything further than that
        // plus the tolerance cannot match.
        if (std::fabs(p.Pos.x - q.Pos.x) > u + c || std::fabs(p.Pos.y - q.Pos.y) > u + c) continue;
        auto side = CheckDocking(p.Id, q.Id, settings.CountY, q.Sides);
        if (!side) continue;
        // The side is found in the upright picture and then turned with the pieces. With 5 rows,
        // piece 7 belongs to the RIGHT of 2; at 90 degrees that becomes TOP, so the target lies
        // above.
        const PuzzleSide turned = TurnSide(*side, a);
        const Vec2 target = q.Pos + SideOffset(turned, {c, c});
        if (std::fabs(p.Pos.x - target.x) > u || std::fabs(p.Pos.y - target.y) > u) continue;
        // Pinned pieces take no docks, and members of the same group are already joined.
        if (q.Pinned() || (q.Group >= 0 && q.Group == p.Group)) continue;
        return DockMatch{q.Id, turned};
    }
    return std::nullopt;
}

void PuzzleBoard::Dock(int piece, const DockMatch& m) {
    PuzzlePiece& p = Pieces[static_cast<size_t>(piece)];
    PuzzlePiece& q = Pieces[static_cast<size_t>(m.q)];
    const Vec2 cell = settings.Cell;
    if (q.Group >= 0 && p.Group >= 0) {
        const int old = p.Group;
        const Vec2 before = p.Pos;
        p.Pos = q.Pos + SideOffset(m.side, cell);
        const Vec2 delta = p.Pos - before;
        // A copy, because RemoveFromGroup edits the list while the loop runs. The same delta for
        // all keeps the group's shape, and the old group ends up empty.
        const std::vector<int> rest = Groups[static_cast<size_t>(old)].Items;
        RemoveFromGroup(piece);
        AddToGroup(piece, q.Group);
        for (int r : rest) {
            if (r == piece) continue;
            PuzzlePiece& x = Pieces[static_cast<size_t>(r)];
            x.Pos = x.Pos + delta;
            RemoveFromGroup(r);
            AddToGroup(r, q.Group);
        }
    } else if (q.Group >= 0) {
        AddToGroup(piece, q.Group);
        p.Pos = q.Pos + SideOffset(m.side, cell);
    } else if (p.Group >= 0) {
        AddToGroup(m.q, p.Group);
        // Here q is the one that moves, so that the held group stays where it was let go. m.side
        // is seen from q, hence the opposite.
        q.Pos = p.Pos + SideOffset(Opposite(m.side), cell);
    } else {
        const int g = GetFreeGroup();
        AddToGroup(m.q, g);
        AddToGroup(piece, g);
        p.Pos = q.Pos + SideOffset(m.side, cell);
    }
}

// An empty group counts as free, so fill the one returned before asking for another, or the same
// index comes back.
int PuzzleBoard::GetFreeGroup() {
    for (size_t g = 0; g < Groups.size(); ++g)
        if (Groups[g].Items.empty()) return static_cast<int>(g);
    Groups.push_back({});
    return static_cast<int>(Groups.size() - 1);
}

// Does not take the piece out of an earlier group, so call RemoveFromGroup first if it has one.
void PuzzleBoard::AddToGroup(int piece, int group) {
    Pieces[static_cast<size_t>(piece)].Group = group;
    Groups[static_cast<size_t>(group)].Items.push_back(piece);
}

void PuzzleBoard::RemoveFromGroup(int piece) {
    PuzzlePiece& p = Pieces[static_cast<size_t>(piece)];
    if (p.Group < 0) return;
    auto& items = Groups[static_cast<size_t>(p.Group)].Items;
    items.erase(std::remove(items.begin(), items.end(), piece), items.end());
    p.Group = -1;
}

void PuzzleBoard::EndTurn() {
    const std::vector<int> members = MovingSet(selected_);
    const bool grouped = Pieces[static_cast<size_t>(selected_)].Group >= 0;
    // Whole quarters, so a turn angle that is not a multiple of 90 would leave places and angles
    // out of step.
    const int quarters = settings.RotateAngle / 90;
    for (size_t k = 0; k < members.size() && k < turnStart_.size(); ++k) {
        PuzzlePiece& m = Pieces[static_cast<size_t>(members[k])];
        // Exactly the turned place, so no drift piles up over many turns.
        Vec2 r = turnStart_[k] - pivot_;
        // One quarter takes (100, 0) to (0, 100). The modulo also handles negative angles: -90
        // becomes three quarters.
        for (int q = 0; q < ((quarters % 4) + 4) % 4; ++q) r = {-r.y, r.x};
        m.Pos = pivot_ + r;
        m.Angle = grouped ? static_cast<float>(WholeDegrees(turnStartAngle_[k] + settings.RotateAngle))
                          : static_cast<float>(nextAngle_);
    }
    remainRotate_ = 0;
    // Cleared before Drop, which would take a remaining tap time as a new tap.
    tapDelay_ = 0;
    Drop();
}

// Jumps to the end of a running turn. This includes the drop, so it can pin, dock or call OnWin.
void PuzzleBoard::FinishTurn() {
    if (IsTurning()) EndTurn();
}

}  // namespace Project::Jigsaw
