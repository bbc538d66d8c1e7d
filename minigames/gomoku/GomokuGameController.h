#pragma once
// Gomoku on a 15 x 15 board: the player against the computer at one of
// three strengths, or two players on one device. Against the computer there
// is a countdown, a hint (the move the strongest computer would play) and the
// extra-time offer; a full board is a tie and counts as a loss.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/screens/UIGameView.h"
#include "engine/Routine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "minigames/UIGameController.h"
#include "minigames/gomoku/ai/GomokuAI.h"

namespace Project::App {

class GomokuController;

struct GomokuDifficulty {
    AIDifficulty aiDifficulty = AIDifficulty::Easy;
    int Time = 0;  // seconds
};
// The countdown of each strength.
struct GomokuPreset {
    std::vector<GomokuDifficulty> Difficulties{
        {AIDifficulty::Easy, 420}, {AIDifficulty::Normal, 360}, {AIDifficulty::Hard, 300}};
    // The first entry of that strength, or null.
    const GomokuDifficulty* GetDifficulty(AIDifficulty ai) const;
};

struct GomokuPoint {
    int x = -777, y = 777;  // (-777, 777): none
    bool IsNone() const { return x == -777 && y == 777; }
    bool operator==(const GomokuPoint&) const = default;
};

// One cell's button: the stone picture, hidden while the cell is empty.
class GomokuCell : public Engine::Component {
public:
    int x = 0, y = 0;
    Engine::Ref<Engine::Image> Icon;
    std::function<void(int, int)> OnClick;
};

class GomokuGameView : public UIGameView {
public:
    Engine::Ref<Engine::RectTransform> Board;
    // Under the stones: the ring of the hinted cell; over them: the line through five.
    Engine::Ref<Engine::Image> HintRing, WinLine;
    // In the top bar: the stone of the side to move, while a game runs.
    Engine::Ref<Engine::GameObject> TurnPlate;
    Engine::Ref<Engine::Image> TurnStone;
};

class GomokuGameController : public UIGameController<GomokuGameView> {
public:
    enum class GameMode { None = 0, Single = 1, Double = 2 };
    enum class GameResult { None = 0, BlackWin = 1, WhiteWin = 2, Tie = 3 };
    static constexpr int kSize = 15;

    GomokuPreset Preset;
    Engine::Ref<GomokuController> Controller;
    Engine::Ref<Engine::RectTransform> Canvas;  // the area the board lies on
    GameResult gameResult = GameResult::None;
    GomokuStage stageNotes = MakeGomokuStage(kSize);
    bool playerIsBlack = true;
    std::array<std::array<Engine::Ref<GomokuCell>, kSize>, kSize> cells;
    int stageSize = kSize;
    std::shared_ptr<Engine::Sprite> playerBlackIcon, playerWhiteIcon;
    bool blackTurn = true;
    AIDifficulty dificulty = AIDifficulty::Easy;
    GameMode mode = GameMode::None;
    Engine::Ref<Engine::Image> hintImage;
    int startGameCount = 0;
    GomokuPoint clickVector, hintVector;
    static constexpr GomokuPoint defaultClickVector{};
    float Speed = 100;  // drag speed
    // The computer's wait after its stone shows, drawn from this range.
    float minWait = 0.1f, maxWait = 0.4f;

    void Play(GameMode gameMode, bool isRestart, AIDifficulty difficulty);
    void SelectCell(int x, int y);
    bool TryPlayNote(int x, int y, bool isBlack, bool isHint);
    bool CheckTie() const;
    void OnDrag(const Engine::PointerEventData& pointer);
    void OnScroll(const Engine::PointerEventData& pointer);
    // The player left from the exit popup: a loss without offers.
    void StopGame();

    float MinScale() const;
    float maxOffsetX() const;
    float maxOffsetY() const;
    float BoardScale() const;
    // The stone pictures: the current fairy's (the first fairy's when none is
    // chosen yet) and another fairy's, picked at random.
    static std::pair<std::shared_ptr<Engine::Sprite>, std::shared_ptr<Engine::Sprite>> PickStones();
    bool IsRunning() const { return !gameRoutine_.IsDone(); }
    bool IsPlayersTurn() const { return blackTurn == playerIsBlack; }
    bool IsWinAnimationPlaying() const { return !winRoutine_.IsDone(); }
    // The stones of the last win line, first to last.
    const std::vector<GomokuPoint>& WinRun() const { return winRun_; }

    bool IsShowHints() const override { return true; }
    bool IsShowExtraTime() const override { return true; }
    bool IsShowExtraMove() const override { return false; }
    bool CanUseHint() const override;
    void ShowHint() override;
    void EndGame(bool isWin) override;
    void OnClosePopupGetReward() override;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void StopRoutines();
    void StopHintBlink();
    void SetBoardScale(float scale);
    Engine::Image* IconAt(int x, int y) const;
    static Engine::Routine GameRoutine(Engine::Ref<GomokuGameController> self);
    static Engine::Routine HintBlink(Engine::Ref<GomokuGameController> self, Engine::Ref<Engine::Image> icon);
    static Engine::Routine WinAnimation(Engine::Ref<GomokuGameController> self, int x, int y);
    Engine::Coroutine PlayWinAnimationWithNone(int x, int y);

    Engine::Coroutine gameRoutine_, hintRoutine_, winRoutine_;
    std::vector<GomokuPoint> winRun_;
    bool pinching_ = false;
};

// Passes the board's drags and wheel to the game.
class GomokuBoardInput : public Engine::Component, public Engine::IDragHandler, public Engine::IScrollHandler {
public:
    Engine::Ref<GomokuGameController> Game;
    void OnDrag(Engine::PointerEventData& e) override {
        if (Game) Game->OnDrag(e);
    }
    void OnScroll(Engine::PointerEventData& e) override {
        if (Game) Game->OnScroll(e);
    }
};

}  // namespace Project::App
