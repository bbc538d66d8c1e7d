/*
 * Picks the computer's cell in gomoku by giving each empty cell near a stone two scores, one for
 * playing there and one for denying it, and taking the highest. Play passes to AnalyseScore, which
 * shuffles randomPositionList, counts line patterns with GetInfo and turns the counts into a
 * number with GetScore. GetCombleNum, a walk in one direction, underlies both those counts and the
 * win check. Init must have filled randomPositionList for the board's size, since candidates come
 * from that list. The difficulty, the list and the generator are static and so shared by all
 * callers.
 */
#include "minigames/gomoku/ai/GomokuAI.h"

#include <algorithm>
#include <tuple>

namespace Project::App {

AIDifficulty GomokuAI::difficulty = AIDifficulty::Normal;
std::vector<std::pair<int, int>> GomokuAI::randomPositionList;

namespace {

int Size(const GomokuStage& s) { return static_cast<int>(s.size()); }
bool OnBoard(const GomokuStage& s, int x, int y) { return x >= 0 && y >= 0 && x < Size(s) && y < Size(s); }
// False off the board too, because the bounds are tested before the cell is read; callers may pass
// a cell past the edge.
bool EmptyAt(const GomokuStage& s, int x, int y) { return OnBoard(s, x, y) && s[x][y] == GomokuNote::None; }
GomokuNote Colour(bool forBlack) { return forBlack ? GomokuNote::Black : GomokuNote::White; }

// The value of the played strength from an Easy / Normal / Hard triple.
int ByStrength(int easy, int normal, int hard) {
    switch (GomokuAI::difficulty) {
        case AIDifficulty::Easy: return easy;
        case AIDifficulty::Normal: return normal;
        default: return hard;
    }
}

int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(GomokuAI::Generator()); }

}  // namespace

GomokuStage MakeGomokuStage(int size) {
    return GomokuStage(static_cast<size_t>(size), std::vector<GomokuNote>(static_cast<size_t>(size), GomokuNote::None));
}

std::mt19937& GomokuAI::Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

// The shuffle reorders randomPositionList in place, so repeating a game's choices takes the same
// starting order, as Init gives, besides the same seed.
void GomokuAI::Seed(uint32_t seed) { Generator().seed(seed); }

void GomokuAI::Init(int size) {
    randomPositionList.clear();
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) randomPositionList.emplace_back(x, y);
}

void GomokuAI::Play(const GomokuStage& stageNotes, bool blackTurn, int& x, int& y) {
    std::tie(x, y) = AnalyseScore(stageNotes, blackTurn);
}

std::pair<int, int> GomokuAI::AnalyseScore(const GomokuStage& stageNotes, bool blackTurn) {
    // The shuffle from the end: each cell swaps with one at or before it.
    auto& list = randomPositionList;
    for (size_t i = list.size(); i-- > 1;)
        std::swap(list[i], list[static_cast<size_t>(Between(0, static_cast<int>(i)))]);
    // GetScore returns at least 1, so the first candidate replaces this 0, and a best still at 0
    // after the loop means there was no candidate.
    int best = 0;
    std::pair<int, int> answer{0, 0};
    for (auto [x, y] : list) {
        if (!EmptyAt(stageNotes, x, y) || !HasNoteAround(stageNotes, x, y, 4)) continue;
        const int attack = GetScore(GetInfo(stageNotes, blackTurn, x, y), true);
        const int defence = GetScore(GetInfo(stageNotes, !blackTurn, x, y), false);
        // The larger score counts, not the sum: on Normal a cell that makes a live three (50) and
        // stops a live four (86) is worth 86.
        const int s = std::max(attack, defence);
        if (s > best) {
            best = s;
            answer = {x, y};
        }
    }
    // Nothing near any stone means an empty board: the centre, not a corner.
    const int centre = Size(stageNotes) / 2;
    if (best == 0 && EmptyAt(stageNotes, centre, centre)) answer = {centre, centre};
    return answer;
}

bool GomokuAI::HasNoteAround(const GomokuStage& stageNotes, int x, int y, int radius) {
    // With radius 4 around x = 7 the scan covers 3 to 10; at the edge it is clamped, so x = 1
    // gives 0 to 4.
    const int n = Size(stageNotes);
    // One cell shorter on the high side, as the game has always looked.
    for (int i = std::max(0, x - radius); i < std::min(n, x + radius); ++i)
        for (int j = std::max(0, y - radius); j < std::min(n, y + radius); ++j)
            if (stageNotes[i][j] != GomokuNote::None) return true;
    return false;
}

// The start cell counts as 1 without being read, so it may be empty: stones on the next two cells
// give 3. The step must not be (0, 0), or the walk would stay on one stone forever.
int GomokuAI::GetCombleNum(const GomokuStage& stageNotes, bool forBlack, int x, int y, int deltaX, int deltaY) {
    const GomokuNote k = Colour(forBlack);
    int n = 1;
    for (int i = x + deltaX, j = y + deltaY; OnBoard(stageNotes, i, j) && stageNotes[i][j] == k; i += deltaX, j += deltaY)
        ++n;
    return n;
}

int GomokuAI::GetMaxCombleNum(const GomokuStage& stageNotes, bool forBlack, int x, int y, int& headX, int& headY,
                              int& deltaX, int& deltaY) {
    static constexpr int dirs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}};
    int best = 0, bestForward = 1, bx = 0, by = 0;
    for (auto& d : dirs) {
        const int forward = GetCombleNum(stageNotes, forBlack, x, y, d[0], d[1]);
        // Both walks count the start cell, hence the - 1: 3 forward and 2 backward make a run of
        // 4.
        const int run = forward + GetCombleNum(stageNotes, forBlack, x, y, -d[0], -d[1]) - 1;
        if (run > best) {
            best = run;
            bestForward = forward;
            bx = d[0];
            by = d[1];
        }
    }
    if (best < 2) {
        headX = x, headY = y, deltaX = 0, deltaY = 0;
        return 1;
    }
    // The head is the last stone forward: from x = 5 with 3 forward and bx = 1 it is 7, and the
    // rest of the run lies back along the negated step.
    headX = x + (bestForward - 1) * bx;
    headY = y + (bestForward - 1) * by;
    deltaX = bx, deltaY = by;
    return best;
}

bool GomokuAI::CheckWin(const GomokuStage& stageNotes, bool forBlack, int x, int y) {
    int hx, hy, dx, dy;
    return GetMaxCombleNum(stageNotes, forBlack, x, y, hx, hy, dx, dy) > 4;
}

CombleInfo GomokuAI::GetInfo(const GomokuStage& s, bool forBlack, int x, int y) {
    static constexpr int dirs[4][2] = {{1, 1}, {1, 0}, {1, -1}, {0, 1}};
    CombleInfo info;
    // A run's end: off the board or any stone blocks it.
    auto blocks = [&s](int i, int j) { return !EmptyAt(s, i, j); };
    for (auto& d : dirs) {
        const int dx = d[0], dy = d[1];
        const int f = GetCombleNum(s, forBlack, x, y, dx, dy);
        const int b = GetCombleNum(s, forBlack, x, y, -dx, -dy);
        const int len = f + b - 1;
        // The first cell past the run on each side: from x = 7 with f = 3 along x the stones fill
        // 7 to 9 and fx is 10.
        const int fx = x + f * dx, fy = y + f * dy;  // forward end
        const int bx = x - b * dx, by = y - b * dy;  // backward end
        const int blocked = (blocks(fx, fy) ? 1 : 0) + (blocks(bx, by) ? 1 : 0);
        auto count = [blocked](int& comble, int& live, int& dush) {
            ++comble;
            if (blocked == 0) ++live;
            else if (blocked == 1) ++dush;
        };
        switch (len) {
            case 1: break;
            case 2: count(info.Comble2, info.Live2, info.Dush2); break;
            case 3: count(info.Comble3, info.Live3, info.Dush3); break;
            case 4: count(info.Comble4, info.Live4, info.Dush4); break;
            case 5: count(info.Comble5, info.Live5, info.Dush5); break;
            default:
                info.Comble5Plus = true;
                info.Live5Plus = blocked == 0;
                info.Dush5Plus = blocked == 1;
        }
        // Split patterns: one gap, then more of the colour beyond it. Every
        // cell looked at beyond an end is checked against the board first.
        int forwardSize = 0, backwardSize = 0;
        bool forwardOpen = false, backwardOpen = false;
        if (EmptyAt(s, fx, fy)) {
            // The gap takes the start cell's place in this walk, so g - 1 stones lie beyond it: a
            // run of 2, a gap and 1 stone give g = 2 and size 3.
            const int g = GetCombleNum(s, forBlack, fx, fy, dx, dy);
            forwardOpen = EmptyAt(s, fx + g * dx, fy + g * dy) && EmptyAt(s, bx, by);
            forwardSize = g >= 2 ? len + g - 1 : 0;
        }
        if (EmptyAt(s, bx, by)) {
            const int h = GetCombleNum(s, forBlack, bx, by, -dx, -dy);
            backwardOpen = EmptyAt(s, bx - h * dx, by - h * dy) && EmptyAt(s, fx, fy);
            backwardSize = h >= 2 ? len + h - 1 : 0;
        }
        if (forwardSize > 0 || backwardSize > 0) {
            // One split pattern is counted per direction, the larger; equal sizes go to the
            // backward side.
            const bool forward = forwardSize > backwardSize;
            const int size = forward ? forwardSize : backwardSize;
            const bool open = forward ? forwardOpen : backwardOpen;
            int* live[] = {&info.LiveJump2, &info.LiveJump3, &info.LiveJump4, &info.LiveJump5};
            int* dush[] = {&info.DushJump2, &info.DushJump3, &info.DushJump4, &info.DushJump5};
            if (size <= 5) {
                // size is 2 to 5 here, since both groups hold at least one stone, so the index
                // stays within 0 to 3.
                ++*(open ? live : dush)[size - 2];
            } else {
                info.LiveJump5Plus = open;
                info.DushJump5Plus = !open;
            }
        }
    }
    return info;
}

// The first rule that fits decides, so the order of the tests matters as much as the numbers.
// Attack and defence share one scale: completing five (100) beats blocking it (at most 95).
int GomokuAI::GetScore(const CombleInfo& i, bool attacking) {
    const int dush4 = i.Dush4 + i.DushJump4, live3 = i.Live3 + i.LiveJump3, dush3 = i.Dush3 + i.DushJump3;
    const int live2 = i.Live2 + i.LiveJump2;
    if (attacking) {
        if (i.Comble5 >= 1 || i.Comble5Plus) return 100;
        if (i.Live4 >= 1) return 91;
        if (dush4 >= 2) return ByStrength(58, 58, 90);
        if (live3 >= 2) return ByStrength(48, 48, 80);
        if (live3 == 1 && dush3 >= 1) return ByStrength(59, 59, 70);
        if (i.Dush4 >= 1) return ByStrength(30, 60, 60);
        if (i.DushJump4 >= 1) return 59;
        if (i.Live3 >= 1) return ByStrength(30, 50, 50);
        if (i.LiveJump3 >= 1) return 49;
        if (live2 >= 3) return ByStrength(20, 20, 41);
        if (live2 == 2) return ByStrength(19, 19, 40);
        if (i.Dush3 >= 1) return 30;
        if (i.DushJump3 >= 1) return 29;
        if (i.Live2 >= 1) return 20;
        if (i.LiveJump2 >= 1) return 19;
        if (i.Dush2 >= 1) return 10;
        if (i.DushJump2 >= 1) return 9;
        return 1;
    }
    if (i.Comble5 >= 1 || i.Comble5Plus) {
        // Below Hard a block of five competes at random with the attacks.
        if (GomokuAI::difficulty == AIDifficulty::Easy) return Between(23, 94);
        // A fresh roll for each cell scored: against an own live four (91) the block wins with 92
        // to 94.
        if (GomokuAI::difficulty == AIDifficulty::Normal) return Between(47, 94);
        return 95;
    }
    if (i.Live4 >= 1) return 86;
    if (dush4 >= 2) return ByStrength(38, 85, 85);
    if (dush4 == 1 && live3 >= 1) return ByStrength(37, 84, 84);
    if (live3 >= 2) return ByStrength(34, 75, 75);
    if (i.Live3 >= 1 && i.Dush3 >= 1) return ByStrength(34, 55, 55);
    if (i.Dush4 >= 1) return 39;
    if (i.Live3 >= 1) return 35;
    if (i.Live2 >= 2) return 35;
    if (i.Dush3 >= 1) return 25;
    if (i.Live2 == 1) return 15;
    if (i.Dush2 >= 1) return 5;
    return 1;
}

}  // namespace Project::App
