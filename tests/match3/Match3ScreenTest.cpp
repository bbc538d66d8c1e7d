// The match-3 screen in a real window: the map and its progress keys, a
// tutorial level played to a win (a combination on the way, the award, the
// stars and the reward), a level lost to the continue offer, the free
// boosters of level 6 and quick play. Every step leaves a screenshot in
// <build>/match3-window for looking at. The window is the display's (Xvfb)
// when DISPLAY is set, else SDL's offscreen one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/MenuFixture.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "core/popups/PopupManager.h"
#include "engine/Find.h"
#include "engine/Resources.h"
#include "engine/SettingsStore.h"
#include "engine/window/Window.h"
#include "support/PrivateXvfb.h"
#include "minigames/PopupBonusToContinueView.h"
#include "minigames/match3/Match3Controller.h"
#include "world/PopupGetRewardsView.h"
#include "world/RewardForWinPreset.h"
#include "world/TaskGoalPreset.h"
#include "world/TaskGoalState.h"

namespace {

using namespace Project::App;
using namespace Mosslight::Game::Common;
using Engine::SettingsStore;

bool On(const Engine::Ref<Engine::GameObject>& go) { return go && go->activeInHierarchy(); }

class Match3ScreenTest : public MenuTest::MenuFixture {
protected:
    void SetUp() override {
        const bool display = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
        ::setenv("SDL_VIDEODRIVER", display ? "x11" : "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The window's graphics libraries stay loaded, so what they keep has an owner at exit.
        TestSupport::PinGraphicsLibraries();
        MenuFixture::SetUp();
        shots_ = std::string(LUMORA_BINARY_DIR) + "/match3-window";
        std::filesystem::create_directories(shots_);
        windowed_ = Engine::Window::Open("Match-3 test", 1280, 720);
        ASSERT_TRUE(Boot());
        SceneLoader::Instance()->LoadScene("MinigameMatch3");
        ASSERT_TRUE(StepUntil([this] { return (controller_ = Engine::FindObjectOfType<Match3Controller>()) != nullptr &&
                                              On(controller_->View()->MainPanel); },
                              15));
        Step(30);
    }
    void TearDown() override {
        MenuFixture::TearDown();
        if (windowed_) Engine::Window::Close();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) Engine::Runtime::Step();
    }
    void Shot(const std::string& name) {
        if (!windowed_) return;
        EXPECT_TRUE(Engine::Window::SaveScreenshot(shots_ + "/" + name + ".png"));
    }
    GameBoard* Board() { return controller_->View()->Board.get(); }
    // A swipe on the board from one cell to its neighbour, as the player's finger does it.
    void Swipe(int x, int y, int tx, int ty) {
        GameBoard* b = Board();
        b->touch->events.push_back({BoardTouch::Event::Kind::Down, b->CellPosition(x, y)});
        Step(1);
        b->touch->events.push_back({BoardTouch::Event::Kind::Drag, b->CellPosition(tx, ty)});
        Step(1);
        b->touch->events.push_back({BoardTouch::Event::Kind::Up, b->CellPosition(tx, ty)});
        Step(1);
    }
    bool WaitRest(float seconds = 10) {
        return StepUntil([this] { return !Board()->inputLocked && !Board()->currentlySwapping; }, seconds);
    }
    void StartLevel(int index) {
        controller_->OnBtnStartGame(controller_->MenuItems[static_cast<size_t>(index)].get());
        ASSERT_TRUE(StepUntil([this] { return controller_->gameStarted; }, 8));
    }

    Match3Controller* controller_ = nullptr;
    std::string shots_;
    bool windowed_ = false;
};

TEST_F(Match3ScreenTest, ATutorialLevelIsPlayedToAWinAndTheNextIsLostToTheContinueOffer) {
    auto* view = controller_->View();
    ASSERT_EQ(controller_->MenuItems.size(), 10u) << "levels 1 to 10 in two segments";
    EXPECT_EQ(controller_->MenuSegmentItems.size(), 2u);
    EXPECT_EQ(controller_->MenuItems[0]->CurState, LevelState::Current) << "a fresh install starts at level 1";
    for (size_t i = 1; i < 10; ++i) EXPECT_EQ(controller_->MenuItems[i]->CurState, LevelState::Locked);
    Shot("1-map");

    controller_->OnBtnStartGame(controller_->MenuItems[3].get());
    Step(5);
    EXPECT_FALSE(On(view->GamePanel)) << "a locked level does not start";

    // Level 1: its picture first, then the board with the tutorial's hand.
    controller_->OnBtnStartGame(controller_->MenuItems[0].get());
    Step(10);
    EXPECT_TRUE(On(view->TutorPreloadPanel));
    Shot("2-tutorial-picture");
    ASSERT_TRUE(StepUntil([this] { return controller_->gameStarted; }, 8));
    GameBoard* board = Board();
    ASSERT_TRUE(board->tutorialInProgress);
    Step(40);
    Shot("3-level-start");
    const TutorialStep* step = board->GetCurrentTutorialStep();
    ASSERT_TRUE(step && step->kind == TutorialStep::Kind::Field);
    const int gx = step->gestureCoordinate.x, gy = step->gestureCoordinate.y;
    const int moves = board->currentLimit();
    // A drag the wrong way does nothing during the tutorial.
    Swipe(gx, gy, gx, gy + (step->gestureType == GestureType::SwipeDown ? -1 : 1));
    EXPECT_EQ(board->currentLimit(), moves);
    Swipe(gx, gy, step->gestureType == GestureType::SwipeRight ? gx + 1 : gx,
          step->gestureType == GestureType::SwipeDown ? gy + 1 : gy);
    Step(20);
    Shot("4-first-match");
    ASSERT_TRUE(WaitRest());
    EXPECT_EQ(board->currentLimit(), moves - 1);
    EXPECT_GT(board->gameState().score, 0);
    // The goals step: any touch goes on, then free play.
    ASSERT_TRUE(StepUntil([&] { return board->GetCurrentTutorialStep() &&
                                       board->GetCurrentTutorialStep()->kind == TutorialStep::Kind::Goals; }, 5));
    Swipe(0, 0, 0, 0);
    ASSERT_TRUE(StepUntil([&] { return !board->tutorialInProgress; }, 5));

    // A colour bomb swapped onto a candy takes every candy of its colour.
    board->model.Place(board->model.Index(3, 3), TileKind::ColorBomb);
    board->Refresh();
    const CandyColor color = board->model.At(4, 3).color();
    Swipe(3, 3, 4, 3);
    Step(20);
    Shot("5-colour-bomb-combination");
    for (int i = 0; i < board->model.width() * board->model.height(); ++i)
        EXPECT_FALSE(board->model.At(i).IsCandy() && board->model.At(i).color() == color &&
                     board->model.At(i).kind == TileKind::Candy && board->model.At(i).id < 60)
            << "no old candy of the bomb's colour is left";
    ASSERT_TRUE(WaitRest());
    Step(30);
    Shot("6-mid-level");

    // The goal reached with moves left: the moves turn into special candies, then the win.
    board->model.gameState.collectedCandies[static_cast<size_t>(CandyColor::Red)] = 50;
    board->model.gameState.score = std::max(board->model.gameState.score, board->level().score3);
    const int left = board->currentLimit();
    ASSERT_GT(left, 0);
    controller_->CheckEndGame();
    EXPECT_TRUE(board->currentlyAwarding);
    ASSERT_TRUE(StepUntil([&] { return board->model.CountKind(TileKind::Striped) > 0; }, 5));
    Step(20);
    Shot("7-award");
    ASSERT_TRUE(StepUntil([&] { return On(view->WinPanel); }, 40));
    Step(160);  // the reward popup shows its content after 2 s
    Shot("8-win-reward");
    EXPECT_EQ(SettingsStore::GetInt(Match3Controller::CurLevelKey, 1), 2);
    EXPECT_EQ(SettingsStore::GetInt(Match3Controller::StarsKey(1), 0), 3);
    EXPECT_TRUE(PrefsData::Instance()->Tutorial().IsMatch3_1Ended);
    if (auto* reward = PopupManager::Instance()->GetRegisteredPopup<PopupGetRewardsView>(); reward && reward->IsShow)
        reward->Close();
    Step(30);
    Shot("8-win");
    controller_->OnBtnWin();
    Step(30);
    EXPECT_EQ(controller_->MenuItems[0]->CurState, LevelState::Complete);
    EXPECT_EQ(controller_->MenuItems[1]->CurState, LevelState::Current);
    Shot("9-map-after-win");

    // Level 2 (its flag set so it goes straight to the board) lost at 0 moves: the continue offer.
    PrefsData::Instance()->Tutorial().IsMatch3_2Ended = true;
    StartLevel(1);
    board = Board();
    ASSERT_TRUE(WaitRest());
    board->currentLimit() = 0;
    controller_->SetLimit(LimitType::Moves, 0);
    controller_->CheckEndGame();
    auto* offer = PopupManager::Instance()->GetRegisteredPopup<PopupBonusToContinueView>();
    ASSERT_TRUE(offer);
    ASSERT_TRUE(StepUntil([&] { return offer->IsShow; }, 3)) << "after the one-second hand-over";
    Step(20);
    Shot("10-continue-offer");
    offer->Close();
    ASSERT_TRUE(StepUntil([&] { return On(view->LoosePanel); }, 3));
    Step(20);
    Shot("11-loss");
    EXPECT_EQ(SettingsStore::GetInt(Match3Controller::CurLevelKey, 1), 2) << "a loss changes no progress";
}

TEST_F(Match3ScreenTest, RewardsFollowTheNewStarsAndLevelsSixToNineGiveTheirBoosterOnce) {
    // The soft reward of a win is by the new star count, only when it beats the stored one.
    struct Case {
        int before, score, reward;
    };
    SettingsStore::SetInt(Match3Controller::CurLevelKey, 7);
    controller_->UpdateMainItems();
    EXPECT_EQ(controller_->MenuItems[5]->CurState, LevelState::Complete);
    EXPECT_EQ(controller_->MenuItems[6]->CurState, LevelState::Current);

    // Level 6 is a tutorial level with a free lollipop: the popup tops the count up to 3.
    SettingsStore::SetInt("num_boosters_0", 1);
    controller_->OnBtnStartGame(controller_->MenuItems[5].get());
    auto* popup = PopupManager::Instance()->GetRegisteredPopup<PopupFreeBoostersView>();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(StepUntil([&] { return popup->IsShow; }, 3));
    EXPECT_FALSE(controller_->gameStarted) << "the level starts only through OK";
    Step(20);
    Shot("12-free-boosters");
    popup->OnBtnOk();
    Step(5);
    EXPECT_EQ(SettingsStore::GetInt("num_boosters_0"), 3);
    EXPECT_TRUE(controller_->gameStarted);
    auto* bar = controller_->View()->BoosterButtons.get();
    EXPECT_EQ(bar->GetButtonByType(BoosterType::Lollipop)->AmountText->text, "3");
    // The tutorial's booster step: only the lollipop reacts, and its prompt shows.
    bar->GetButtonByType(BoosterType::Bomb)->OnButtonPressed();
    EXPECT_FALSE(controller_->boosterMode);
    bar->GetButtonByType(BoosterType::Lollipop)->OnButtonPressed();
    EXPECT_TRUE(controller_->boosterMode);
    EXPECT_TRUE(On(controller_->View()->BoosterRoot));
    Step(40);
    Shot("13-booster-mode");

    GameBoard* board = Board();
    const Level& level = board->level();
    const Case cases[] = {{0, 0, 0}, {0, level.score1, 1}, {0, level.score2, 3}, {0, level.score3, 5},
                          {1, level.score3, 5}, {3, level.score3, 0}, {2, level.score1, 0}};
    // The win reward of the played difficulty comes first, when the table has one.
    auto packed = PresetsData::Instance()->RewardForWin;
    board->model.gameState.score = level.score3;
    SettingsStore::SetInt(Match3Controller::StarsKey(6), 0);
    const int base = packed ? packed->GetReward(MiniGameDifficulty::None) : 0;
    EXPECT_EQ(controller_->GetCurrencySoftReward(true), base != 0 ? base : 5);
    PresetsData::Instance()->RewardForWin = std::make_shared<RewardForWinPreset>();
    for (auto& c : cases) {
        SettingsStore::SetInt(Match3Controller::StarsKey(6), c.before);
        board->model.gameState.score = c.score;
        EXPECT_EQ(controller_->GetCurrencySoftReward(true), c.reward) << c.before << " stars, score " << c.score;
    }
    EXPECT_EQ(controller_->GetCurrencySoftReward(false), 0);
    PresetsData::Instance()->RewardForWin = packed;

    // The score bar between the thresholds.
    EXPECT_FLOAT_EQ(Match3Score::ProgressOf(level, 0), 0);
    EXPECT_FLOAT_EQ(Match3Score::ProgressOf(level, level.score1 / 2), 0.5f * (level.score1 / 2 * 2) / level.score1);
    EXPECT_FLOAT_EQ(Match3Score::ProgressOf(level, level.score2), 1) << "exactly score2 fills the bar";
    EXPECT_FLOAT_EQ(Match3Score::ProgressOf(level, level.score3 * 2), 1);
    // Every goal's picture is packed.
    Goal g;
    for (auto kind : {Goal::Kind::CollectCandy, Goal::Kind::CollectElement, Goal::Kind::CollectSpecialBlock,
                      Goal::Kind::CollectCollectable, Goal::Kind::DestroyAllChocolate}) {
        g.kind = kind;
        g.type = kind == Goal::Kind::CollectElement ? 4 : 1;
        EXPECT_TRUE(Engine::Resources::Load<Engine::Sprite>(Match3GoalItem::PicturePath(g))) << Match3GoalItem::PicturePath(g);
    }
}

TEST_F(Match3ScreenTest, QuickPlayStartsTheGoalsLevelEvenWhenLocked) {
    std::shared_ptr<TaskGoalPreset> match3;
    for (auto& [id, preset] : PresetsData::Instance()->TaskGoalByID) {
        auto* mini = dynamic_cast<TaskGoalMiniGameBasePreset*>(preset.get());
        if (preset->Type == TaskGoalType::Match3 && mini && mini->LevelId > 0 && mini->LevelId < 10) match3 = preset;
    }
    if (!match3) GTEST_SKIP() << "no match-3 goal of a fixed level is packed";
    const int levelId = dynamic_cast<TaskGoalMiniGameBasePreset*>(match3.get())->LevelId;
    auto goal = std::make_shared<TaskGoalState>();
    goal->presetRef.ID = match3->ID();
    SceneLoader::Instance()->QuickTaskGoal = goal;
    PrefsData::Instance()->Tutorial().IsMatch3_1Ended = PrefsData::Instance()->Tutorial().IsMatch3_2Ended = true;
    for (bool* f : {&PrefsData::Instance()->Tutorial().IsMatch3_3Ended, &PrefsData::Instance()->Tutorial().IsMatch3_4Ended,
                    &PrefsData::Instance()->Tutorial().IsMatch3_5Ended, &PrefsData::Instance()->Tutorial().IsMatch3_6Ended,
                    &PrefsData::Instance()->Tutorial().IsMatch3_7Ended, &PrefsData::Instance()->Tutorial().IsMatch3_8Ended,
                    &PrefsData::Instance()->Tutorial().IsMatch3_9Ended})
        *f = true;
    SceneLoader::Instance()->OnClose.Invoke();
    ASSERT_TRUE(StepUntil([this] { return controller_->gameStarted; }, 5));
    EXPECT_EQ(Board()->level().id, levelId + 1) << "the 0-based index of the map's items; locked or not";
    EXPECT_EQ(controller_->TaskGoalConstraints->LevelId, levelId);
    SceneLoader::Instance()->QuickTaskGoal.reset();
}

}  // namespace
