#pragma once
// The computer's move in gomoku, and five-in-a-row checks. It looks one move
// ahead: every empty cell near the stones is scored as the side to play's
// move (attack) and as the cell the opponent needs (defence), from counts of
// the line patterns through it; the best of the two wins, and equal scores
// fall to a fresh random order of the cells. The strength changes only some
// pattern scores. Knows nothing of the engine: a board is a plain grid.
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace Project::App {

enum class GomokuNote : uint8_t { None = 0, Black = 1, White = 2 };
enum class AIDifficulty { Easy = 0, Normal = 1, Hard = 2 };

// A square board indexed [x][y].
using GomokuStage = std::vector<std::vector<GomokuNote>>;
GomokuStage MakeGomokuStage(int size);

// Pattern counts of one cell for one colour. Live: both ends open; Dush: one
// end blocked (for the split patterns: not both open). The digit is the
// number of stones. The last four do not enter the score.
struct CombleInfo {
    int Comble2 = 0, Comble3 = 0, Comble4 = 0, Comble5 = 0;
    bool Comble5Plus = false;
    int Live2 = 0, Live3 = 0, Live4 = 0, Live5 = 0;
    bool Live5Plus = false;
    int Dush2 = 0, Dush3 = 0, Dush4 = 0, Dush5 = 0;
    bool Dush5Plus = false;
    int LiveJump2 = 0, LiveJump3 = 0, LiveJump4 = 0, LiveJump5 = 0;
    bool LiveJump5Plus = false;
    int DushJump2 = 0, DushJump3 = 0, DushJump4 = 0, DushJump5 = 0;
    bool DushJump5Plus = false;
    int Live3_Live3 = 0, Dush4_Live3 = 0, Dush4_Dush4 = 0, NoteNum = 0;
};

class GomokuAI {
public:
    // Normal until a game sets it; a hint asks at Hard for a moment.
    static AIDifficulty difficulty;
    // Every cell of the board, shuffled before each choice.
    static std::vector<std::pair<int, int>> randomPositionList;

    static void Init(int size);
    // The same choices again for the same seed (tests); otherwise seeded from the device.
    static void Seed(uint32_t seed);
    static std::mt19937& Generator();

    static void Play(const GomokuStage& stageNotes, bool blackTurn, int& x, int& y);
    static std::pair<int, int> AnalyseScore(const GomokuStage& stageNotes, bool blackTurn);
    static bool CheckWin(const GomokuStage& stageNotes, bool forBlack, int x, int y);
    // The longest run of the colour through (x, y): its length, far end and direction.
    static int GetMaxCombleNum(const GomokuStage& stageNotes, bool forBlack, int x, int y, int& headX, int& headY,
                               int& deltaX, int& deltaY);
    // 1 + the stones of the colour from (x + dx, y + dy) on in that direction.
    static int GetCombleNum(const GomokuStage& stageNotes, bool forBlack, int x, int y, int deltaX, int deltaY);
    static bool HasNoteAround(const GomokuStage& stageNotes, int x, int y, int radius);
    // The census of the empty cell (x, y) as if the colour played there.
    static CombleInfo GetInfo(const GomokuStage& stageNotes, bool forBlack, int x, int y);
    static int GetScore(const CombleInfo& info, bool attacking);
};

}  // namespace Project::App
