// Gomoku through its scene: the computer's opening and its wait, taps made
// meanwhile, the win line, the tie, the hint, pan and zoom, the countdown's
// offer, and the way in and out through the scene loader.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "MiniGameFixture.h"
#include "engine/Find.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "minigames/gomoku/GomokuController.h"

namespace {

using namespace Project::App;
using MiniGameTest::MiniGameFixture;
using Mode = GomokuGameController::GameMode;
using Result = GomokuGameController::GameResult;

// Fixture for the tests below. OpenGomoku, or a lookup as in the loader test, has to fill menu and
// game before the other helpers run, because they dereference both without a check.
class GomokuTest : public MiniGameFixture {
protected:
    // EXPECT_TRUE only records a failure and carries on, so the game pointer is returned for the
    // caller to wrap in ASSERT_TRUE and stop there when the scene has no controller.
    GomokuGameController* OpenGomoku() {
        Open(SceneType::MinigameGomoku);
        menu = Engine::FindObjectOfType<GomokuController>();
        game = Engine::FindObjectOfType<GomokuGameController>();
        EXPECT_TRUE(menu && game);
        return game;
    }
    // Starts a game from the menu, closes the bonus offer if one came up, and then runs one frame
    // so that the game's routine is under way before the first tap.
    void Start(Mode mode, AIDifficulty difficulty = AIDifficulty::Easy) {
        menu->StartGame(mode, false, difficulty);
        if (auto* offer = Popup<PopupBonusYouNeedView>(); Shown(offer)) offer->Close();
        Step();
    }
    GomokuNote At(int x, int y) const { return game->stageNotes[x][y]; }
    float Alpha(int x, int y) const { return game->cells[x][y]->Icon->color.a; }
    bool IconShown(int x, int y) const { return game->cells[x][y]->Icon->gameObject()->activeSelf(); }
    // Frames until the player may move again.
    int FramesUntilPlayersTurn() {
        // The cap keeps a turn that does not come back from hanging the run. The result is then
        // 120, which fails the 5 to 25 frame check made on recorded waits.
        int frames = 0;
        while (!game->IsPlayersTurn() && frames < 120) {
            Step();
            ++frames;
        }
        return frames;
    }
    // The tap goes in; the routine plays it on its next step.
    void Tap(int x, int y) {
        game->SelectCell(x, y);
        Step();
    }

    GomokuController* menu = nullptr;
    GomokuGameController* game = nullptr;
};

// Each move uses two taps, one on the player's turn and one during the computer's wait. The
// computer answers both, so its stones grow by two per move: 0 before the first move, 2 before the
// second.
TEST_F(GomokuTest, TheComputerAnswersAfterItsWaitAndATapMadeMeanwhileIsPlayedThen) {
    ASSERT_TRUE(OpenGomoku());
    EXPECT_TRUE(menu->View()->Main->activeSelf());
    Start(Mode::Single, AIDifficulty::Easy);
    EXPECT_TRUE(Shown(game->View()->BonusesWallet.get()));
    EXPECT_TRUE(game->View()->StatusBarRoot->activeSelf()) << "the countdown shows against the computer";
    auto count = [this](GomokuNote colour) {
        int n = 0;
        for (auto& column : game->stageNotes)
            for (GomokuNote note : column) n += note == colour;
        return n;
    };
    // A set keeps only distinct lengths. Four rounds of two moves insert eight waits, and a size
    // above one proves that they were not all equal.
    std::set<int> waits;
    for (int round = 0; round < 4; ++round) {
        if (round > 0) {
            // A retry clears the board, which the corner cells and the stone counts starting from
            // zero depend on. Round 0 uses the game that Start has already opened.
            menu->Retry();
            Step();
        }
        // Two moves each, far apart: nobody gets near five.
        for (int move = 0; move < 2; ++move) {
            ASSERT_TRUE(game->IsPlayersTurn());
            // The four taps are the corners of the 15 by 15 board: (0, 0) and (0, 14) on the first
            // move, (14, 0) and (14, 14) on the second.
            const GomokuPoint mine{move * 14, 0}, meanwhile{move * 14, 14};
            ASSERT_EQ(At(mine.x, mine.y), GomokuNote::None);
            Tap(mine.x, mine.y);
            ASSERT_EQ(At(mine.x, mine.y), GomokuNote::Black);
            EXPECT_EQ(count(GomokuNote::White), 2 * move) << "the computer's stone comes on the next frame";
            Step();
            EXPECT_EQ(count(GomokuNote::White), 2 * move + 1) << "and shows at once";
            // Tapped during the wait: played as soon as the turn is back.
            game->SelectCell(meanwhile.x, meanwhile.y);
            // Counting starts once the white stone is down, so the number is the pause alone,
            // without the frame that placed the stone.
            waits.insert(FramesUntilPlayersTurn());
            Step();
            EXPECT_EQ(At(meanwhile.x, meanwhile.y), GomokuNote::Black);
            // This frame lets the computer answer the delayed tap. The wait after it is run out
            // but not recorded, so that the next pass, or the check after the loops, begins on the
            // player's turn.
            Step();
            FramesUntilPlayersTurn();
        }
    }
    for (int frames : waits) EXPECT_TRUE(frames >= 5 && frames <= 25) << frames << " frames";
    EXPECT_GT(waits.size(), 1u) << "the wait is drawn afresh";

    // A tap on an occupied cell places nothing and keeps the turn.
    ASSERT_TRUE(game->IsPlayersTurn());
    // The last round's first tap left a black stone here, so the cell is known to be occupied.
    Tap(0, 0);
    EXPECT_TRUE(game->IsPlayersTurn());
}

TEST_F(GomokuTest, AComputerPlayingBlackOpensAtTheCentreAndThePlayerFollowsAtOnce) {
    ASSERT_TRUE(OpenGomoku());
    // The colour is set before StartGame, so that the game begins with the computer as black and
    // the opening move its own.
    game->playerIsBlack = false;
    menu->StartGame(Mode::Single, false, AIDifficulty::Normal);
    Step();
    // Indices run from 0 to 14, so (7, 7) is the middle cell.
    EXPECT_EQ(At(7, 7), GomokuNote::Black);
    Step();
    EXPECT_TRUE(game->IsPlayersTurn()) << "no wait before the player's first move";
    Tap(6, 6);
    EXPECT_EQ(At(6, 6), GomokuNote::White);
}

TEST_F(GomokuTest, FiveInARowBlinksTheRunAndShowsTheWinLine) {
    ASSERT_TRUE(OpenGomoku());
    Start(Mode::Double);
    EXPECT_FALSE(Shown(game->View()->BonusesWallet.get())) << "two players: no bonus panel";
    EXPECT_FALSE(game->View()->StatusBarRoot->activeSelf()) << "and no timer";
    // With two players the taps alternate colours by themselves. After four passes black holds x 3
    // to 6 at y 5 and white the same x at y 9, so black's next stone at (7, 5) makes the five
    // first.
    for (int i = 0; i < 4; ++i) {
        Tap(3 + i, 5);  // black
        Tap(3 + i, 9);  // white
    }
    EXPECT_FALSE(game->IsWinAnimationPlaying());
    Tap(7, 5);
    ASSERT_TRUE(game->IsWinAnimationPlaying());
    EXPECT_EQ(game->WinRun().size(), 5u);
    // The run is listed from the stone just placed back to the far end, so the order here is x 7
    // down to 3.
    EXPECT_EQ(game->WinRun().front(), (GomokuPoint{7, 5}));
    EXPECT_EQ(game->WinRun().back(), (GomokuPoint{3, 5}));
    EXPECT_TRUE(game->View()->WinLine->gameObject()->activeSelf());
    auto* line = game->View()->WinLine->GetComponent<Engine::RectTransform>();
    // The run covers x 3 to 7, so its middle stone is at x 5. The line is 5 cells of 40 units, 200
    // long.
    auto* middle = game->cells[5][5]->GetComponent<Engine::RectTransform>();
    EXPECT_EQ(line->anchoredPosition, middle->anchoredPosition) << "across the run's middle stone";
    EXPECT_FLOAT_EQ(line->sizeDelta.x, 5 * 40) << "from the first stone's edge to the last's";
    // Ten phases of 0.2 s: faded out at the end of every even phase, back in after each odd one.
    int dips = 0;
    // Two thresholds count each fade once: a dip is counted below 0.15, and the next one only
    // after alpha has risen above 0.85. Ten phases with five fade-outs give five dips.
    bool low = false;
    // Ten phases of 0.2 s last 2 s, or 120 frames at 60 a second. The limit of 130 leaves a little
    // room and still ends the loop if the animation does not.
    for (int f = 0; f < 130 && game->IsWinAnimationPlaying(); ++f) {
        const float a = Alpha(5, 5);
        if (a < 0.15f && !low) ++dips, low = true;
        if (a > 0.85f) low = false;
        EXPECT_FLOAT_EQ(a, Alpha(3, 5)) << "the whole run together";
        Step();
    }
    EXPECT_EQ(dips, 5);
    EXPECT_FLOAT_EQ(Alpha(5, 5), 1);
    EXPECT_FLOAT_EQ(Alpha(5, 9), 1) << "the other stones stay";
    Step();
    EXPECT_TRUE(menu->View()->Win->activeSelf()) << "black wins for the player in two-player mode too";
    EXPECT_FALSE(menu->IsBoardShown());
}

TEST_F(GomokuTest, LeavingWhileTheFiveBlinksStopsEverythingAndShowsNoResult) {
    ASSERT_TRUE(OpenGomoku());
    Start(Mode::Double);
    for (int i = 0; i < 4; ++i) {
        Tap(i, 0);
        Tap(i, 2);
    }
    Tap(4, 0);
    ASSERT_TRUE(game->IsWinAnimationPlaying());
    // A third of a second is well inside the 2 s blink, so the exit below interrupts a win that
    // has not yet been reported.
    Step(20);
    menu->OnBtnBack();
    Popup<PopupMiniGameExitView>()->OnBtnYes();
    EXPECT_FALSE(game->IsRunning());
    EXPECT_FALSE(game->IsWinAnimationPlaying());
    EXPECT_FALSE(game->TaskGoalConstraints) << "left: the game is over";
    // Longer than the whole blink, so a result still pending from it would have shown by now.
    StepSeconds(3);
    EXPECT_TRUE(menu->View()->Main->activeSelf());
    EXPECT_FALSE(menu->View()->Win->activeSelf()) << "the stopped five gives no result";
    EXPECT_FALSE(Shown(Popup<PopupGetRewardsView>()));
}

TEST_F(GomokuTest, AFullBoardIsATieThatEndsAsALossWithoutAnOffer) {
    ASSERT_TRUE(OpenGomoku());
    Start(Mode::Single);
    // Pairs of each colour in every direction: no five anywhere.
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 15; ++y)
            game->stageNotes[x][y] = (x + 2 * y) % 4 < 2 ? GomokuNote::Black : GomokuNote::White;
    // The pattern gives this cell (0 + 0) % 4 = 0, which is black. The player's own stone
    // therefore restores the pattern, filling the board without making a five.
    game->stageNotes[0][0] = GomokuNote::None;
    Tap(0, 0);
    EXPECT_EQ(game->gameResult, Result::Tie);
    EXPECT_TRUE(menu->View()->Lose->activeSelf());
    EXPECT_FALSE(Shown(Popup<PopupBonusToContinueView>())) << "a tie is final";
    EXPECT_FALSE(game->IsRunning());
}

TEST_F(GomokuTest, TheHintBlinksOnlyOnThePlayersTurnAndGoesWithTheNextStone) {
    ASSERT_TRUE(OpenGomoku());
    // The hints are added before the game starts, so that the player has some to spend when the
    // button is pressed.
    Prefs().Bonuses().AddCount(ImprovementType::HINT, 3);
    Start(Mode::Single, AIDifficulty::Easy);
    Tap(7, 7);
    EXPECT_FALSE(game->IsPlayersTurn());
    EXPECT_FALSE(game->CanUseHint()) << "locked on the computer's turn";
    // CanUseHint already answers false right after the tap, while the button's lock is checked one
    // frame later.
    Step();
    EXPECT_TRUE(game->View()->BonusesWallet->IsLockUseHint());
    FramesUntilPlayersTurn();
    EXPECT_TRUE(game->CanUseHint());
    EXPECT_FALSE(game->View()->BonusesWallet->IsLockUseHint()) << "unlocked again for the player";

    // The hint is the strongest computer's move for the player.
    const AIDifficulty played = GomokuAI::difficulty;
    // The difficulty is static, shared by the hint search and the computer's own moves. If the
    // hint left its strength behind, the opponent would play the rest of the game at it.
    game->View()->BonusesWallet->OnBtnHint();
    EXPECT_EQ(GomokuAI::difficulty, played) << "back to the game's strength";
    // The cell is copied before the next step, because the routine takes the pending hint and
    // resets hintVector to none when it starts the blink.
    const GomokuPoint hint = game->hintVector;
    ASSERT_FALSE(hint.IsNone());
    Step();
    EXPECT_TRUE(game->hintVector.IsNone());
    EXPECT_EQ(At(hint.x, hint.y), GomokuNote::None) << "a hint places no stone";
    ASSERT_TRUE(IconShown(hint.x, hint.y));
    EXPECT_TRUE(game->View()->HintRing->gameObject()->activeSelf());
    // 1 - |(t mod 2) - 1|: transparent, opaque after 1 s, transparent after 2 s.
    std::vector<float> seen;
    // Samples fall on frames 0, 30, 60, 90 and 120. One step has already run, so the first is at t
    // = 1/60 s and reads 1 - |1/60 - 1| = 1/60. The last is at 121/60 s, where the cycle has begun
    // again near zero.
    for (int f = 0; f <= 120; ++f) {
        if (f % 30 == 0) seen.push_back(Alpha(hint.x, hint.y));
        Step();
    }
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_NEAR(seen[0], 1.0f / 60, 0.03f);
    EXPECT_NEAR(seen[1], 0.5f, 0.05f);
    EXPECT_NEAR(seen[2], 1.0f, 0.05f);
    EXPECT_NEAR(seen[3], 0.5f, 0.05f);
    EXPECT_NEAR(seen[4], 0.0f, 0.05f);

    // A stone elsewhere takes the hint away.
    GomokuPoint elsewhere{0, 14};
    // The computer may have hinted at this very corner, and a stone there would test the other
    // case, so the opposite corner is used instead.
    if (elsewhere == hint) elsewhere = {14, 0};
    Tap(elsewhere.x, elsewhere.y);
    EXPECT_FALSE(IconShown(hint.x, hint.y));
    EXPECT_FALSE(game->View()->HintRing->gameObject()->activeSelf());
    EXPECT_FALSE(game->IsShowHint);

    // On the hinted cell the icon stays, as the stone.
    FramesUntilPlayersTurn();
    game->ShowHint();
    const GomokuPoint second = game->hintVector;
    Step();
    Tap(second.x, second.y);
    EXPECT_EQ(At(second.x, second.y), GomokuNote::Black);
    EXPECT_TRUE(IconShown(second.x, second.y));
    // The tap came while the icon was still faint from the blink, so alpha has to be put back to
    // full for the stone.
    EXPECT_FLOAT_EQ(Alpha(second.x, second.y), 1);
}

TEST_F(GomokuTest, PanWheelAndPinchStayWithinTheirLimits) {
    ASSERT_TRUE(OpenGomoku());
    Start(Mode::Double);
    const float minScale = game->MinScale();
    EXPECT_NEAR(game->BoardScale(), minScale, 1e-4f);
    auto* board = game->View()->Board.get();
    Engine::PointerEventData e;
    e.delta = {300, 300};
    game->OnDrag(e);
    EXPECT_EQ(board->anchoredPosition, (Engine::Vector2{0, 0})) << "no drag at the smallest scale";

    // Ten units of scroll change the scale by 1. A scroll of 100 therefore runs past both ends of
    // the range and shows the clamps, 5 at the top and MinScale at the bottom.
    e.scrollDelta = {0, 100};
    game->OnScroll(e);
    EXPECT_FLOAT_EQ(game->BoardScale(), 5);
    e.scrollDelta = {0, -100};
    game->OnScroll(e);
    EXPECT_FLOAT_EQ(game->BoardScale(), minScale);
    e.scrollDelta = {0, 10};
    game->OnScroll(e);
    EXPECT_NEAR(game->BoardScale(), minScale + 1, 1e-4f);
    // Zooms in further, so that the board is larger than its view and the drag and pinch below
    // have room to work.
    e.scrollDelta = {0, 15};
    game->OnScroll(e);

    e.delta = {100000, -100000};
    game->OnDrag(e);
    EXPECT_FLOAT_EQ(board->anchoredPosition.x, game->maxOffsetX());
    EXPECT_FLOAT_EQ(board->anchoredPosition.y, -game->maxOffsetY());
    EXPECT_GT(game->maxOffsetX(), 0);

    // Back inside by a third of the way each 1/60 s frame.
    board->anchoredPosition = {game->maxOffsetX() + 300, 0};
    // The position was written directly because OnDrag clamps it. Of the 300 units outside, one
    // frame takes back a third, 100, and leaves 200.
    Step();
    EXPECT_NEAR(board->anchoredPosition.x, game->maxOffsetX() + 200, 1);

    // Two fingers closing by one inch of screen: one step of scale down, never below the smallest.
    const float dpi = Engine::Screen::dpi();
    const float start = game->BoardScale();
    Engine::Input::QueueTouch(0, Engine::TouchPhase::Began, {400, 360});
    Engine::Input::QueueTouch(1, Engine::TouchPhase::Began, {400 + 3 * dpi, 360});
    // The frame with both touches down fixes the starting distance of three inches. Closing to 2.5
    // inches then takes 0.5 off the scale.
    Step();
    Engine::Input::QueueTouch(0, Engine::TouchPhase::Moved, {400, 360});
    Engine::Input::QueueTouch(1, Engine::TouchPhase::Moved, {400 + 2.5f * dpi, 360});
    Step();
    EXPECT_NEAR(game->BoardScale(), start - 0.5f, 0.02f);
    // Only the second finger moves, from 2.5 inches to 0.1. At one step per inch that would take
    // off another 2.4, more than is left above the smallest scale, so the clamp holds it there.
    Engine::Input::QueueTouch(1, Engine::TouchPhase::Moved, {400 + 0.1f * dpi, 360});
    Step();
    EXPECT_FLOAT_EQ(game->BoardScale(), minScale);
    Engine::Input::QueueTouch(0, Engine::TouchPhase::Ended, {400, 360});
    Engine::Input::QueueTouch(1, Engine::TouchPhase::Ended, {400 + 0.1f * dpi, 360});
    Step(2);
}

TEST_F(GomokuTest, TimeOutOffersExtraTimeAndDecliningLoses) {
    ASSERT_TRUE(OpenGomoku());
    // The times are shortened before Start, so that the new game counts down from 2 s and the 2.5
    // s below run it out without a move.
    for (auto& d : game->Preset.Difficulties) d.Time = 2;
    Start(Mode::Single, AIDifficulty::Hard);
    StepSeconds(2.5f);
    auto* offer = Popup<PopupBonusToContinueView>();
    ASSERT_TRUE(Shown(offer));
    EXPECT_TRUE(menu->IsBoardShown());
    offer->Close();
    Step();
    EXPECT_TRUE(menu->View()->Lose->activeSelf());
}

TEST_F(GomokuTest, TheRoomsBoardOpensItThroughTheLoaderAndBackLeadsHome) {
    auto preset = std::make_shared<TaskGoalMiniGamePreset>();
    preset->Type = TaskGoalType::Gomoku;
    preset->EventType = GameEventType::YselleHouse;
    preset->Difficulty = MiniGameDifficulty::Hard;
    preset->Count = 1;
    preset->IsNeedWin = true;
    preset->name = "GomokuGoal Quick";
    BootToMenu();
    SceneLoader::Instance()->LoadScene(SceneType::RoomMarvie);
    WaitForLoader();
    auto goal = AddGoal(preset);
    app->Energy(5);
    // The goal is handed to the loader before the scene is opened. The new scene reads its
    // strength from it and goes straight to the board, with no StartGame call here.
    SceneLoader::Instance()->QuickTaskGoal = goal;
    StartGomokuMiniGame();
    WaitForLoader();
    EXPECT_EQ(SceneLoader::Instance()->OldSceneType, SceneType::RoomMarvie);
    ASSERT_EQ(Engine::SceneManager::GetActiveScene()->name(), "MinigameGomoku");
    menu = Engine::FindObjectOfType<GomokuController>();
    game = Engine::FindObjectOfType<GomokuGameController>();
    ASSERT_TRUE(menu && game);
    ASSERT_TRUE(menu->IsBoardShown()) << "quick play started the goal's strength";
    EXPECT_EQ(game->dificulty, AIDifficulty::Hard);
    EXPECT_EQ(game->TaskGoalConstraints->Difficulty, MiniGameDifficulty::Hard);

    // Leaving from the exit popup: a lost goal game, energy once.
    Tap(7, 7);
    // Answering no keeps the game going, so back has to be pressed again before yes can end it.
    menu->OnBtnBack();
    Popup<PopupMiniGameExitView>()->OnBtnNo();
    EXPECT_TRUE(menu->IsBoardShown());
    menu->OnBtnBack();
    Popup<PopupMiniGameExitView>()->OnBtnYes();
    EXPECT_TRUE(menu->View()->Main->activeSelf());
    EXPECT_FALSE(game->IsRunning());
    // Five energy were set above, and leaving the running game costs one.
    EXPECT_EQ(app->Energy(), 4);
    // With no game running, back asks nothing and goes through the loader to the room the game was
    // opened from.
    menu->OnBtnBack();
    WaitForLoader();
    EXPECT_EQ(SceneLoader::Instance()->CurrentSceneType, SceneType::RoomMarvie) << "back where the board is";
    EXPECT_EQ(app->Energy(), 4) << "hiding the finished screen costs nothing more";
}

}  // namespace
