// The shared mini-game controller: countdown, idle prompt, mistakes, the end
// of a game and leaving, the bonus panel, the offers and the wrong-tap guard,
// all on the engine's fixed-step game clock.
#include <gtest/gtest.h>

#include "MiniGameFixture.h"
#include "core/menus/MenuUi.h"
#include "minigames/AntiTappingController.h"
#include "minigames/UIGameController.h"

namespace {

using namespace Project::App;
using MiniGameTest::MiniGameFixture;

class TestGameView : public UIGameView {};

// A game whose offers the test picks; it records what the base asks of it.
class TestGame : public UIGameController<TestGameView> {
public:
    // These flags answer the base class when it asks which bonuses the game offers. They decide
    // whether a loss leads to an offer or straight to the end.
    bool hints = true, extraTime = true, extraMoves = false;
    std::vector<std::string> calls;
    int energyAtEnd = -1, goalCountAtEnd = -1;

    bool IsShowHints() const override { return hints; }
    bool IsShowExtraTime() const override { return extraTime; }
    bool IsShowExtraMove() const override { return extraMoves; }
    // Takes a snapshot of energy, goal count and reward popup at the moment the end panel would
    // open. The tests use it to prove that these were settled before the call and not merely by
    // the end of the test. A goal count of -1 means there was no goal.
    void EndGame(bool isWin) override {
        calls.push_back(isWin ? "EndGame(win)" : "EndGame(loss)");
        energyAtEnd = AppData::Instance()->Energy();
        goalCountAtEnd = TaskGoalConstraints && TaskGoalConstraints->TaskGoal ? TaskGoalConstraints->TaskGoal->Count : -1;
        rewardShownAtEnd = popupGetReward && popupGetReward->IsShow;
    }
    void ResetGame() override {
        calls.push_back("ResetGame");
        // The base version has to run as well, because it clears the report that the tests check
        // after a game.
        UIGameController<TestGameView>::ResetGame();
    }
    void AddMoves() override {
        UIGameController<TestGameView>::AddMoves();
        // The base does its own part first, then five moves are added, so a game that stopped at 0
        // goes on with 5.
        movesCount += 5;
        calls.push_back("AddMoves");
    }
    void OnClosePopupGetReward() override { calls.push_back("OnClosePopupGetReward"); }
    void Begin(MiniGameDifficulty d = MiniGameDifficulty::Medium) {
        // The report must exist before a game can be ended, so each game begins here. A second
        // call starts a fresh one in the same test.
        NewConstraints(TaskGoalType::Memo, d);
        StartAfkTimer(5);
    }
    bool rewardShownAtEnd = false;
};

class GameControllerTest : public MiniGameFixture {
protected:
    // A memo scene supplies the popups; the test game sits on a canvas of its own.
    TestGame* MakeGame(bool hints, bool extraTime, bool extraMoves, std::shared_ptr<TaskGoalState> goal = nullptr) {
        Open(SceneType::MinigameMemo, goal);
        Engine::GameObject* canvas = MenuUi::MakeCanvas("TestCanvas", 20);
        Engine::GameObject* root = MenuUi::FullNode("TestGame", canvas);
        // The object stays inactive while the view and the flags are set. Activating it at the end
        // lets the game start with everything in place; started earlier, it would find no view.
        root->SetActive(false);
        auto* view = root->AddComponent<TestGameView>();
        view->TimerText = MenuUi::LocalizedLabel("Timer", canvas, {0, 0}, {200, 60}, "{0}", 30);
        view->BonusesWallet = BonusesWalletController::Build(canvas);
        auto* game = root->AddComponent<TestGame>();
        game->_view = view;
        game->hints = hints;
        game->extraTime = extraTime;
        game->extraMoves = extraMoves;
        root->SetActive(true);
        Step();
        return game;
    }
    std::shared_ptr<TaskGoalState> Goal(bool needWin, int count = 1) {
        auto preset = std::make_shared<TaskGoalMiniGamePreset>();
        preset->Type = TaskGoalType::Memo;
        preset->EventType = GameEventType::ColorRestoration;
        preset->Difficulty = MiniGameDifficulty::Medium;
        preset->LevelId = -1;
        preset->IsNeedWin = needWin;
        preset->Count = count;
        preset->name = "MemoGoal Test";
        // The goal state refers to its preset by ID alone. The preset is kept here until Open can
        // put it into the table.
        pendingPreset_ = preset;
        TaskGoalPresetRef ref;
        ref.ID = preset->ID();
        auto goal = std::make_shared<TaskGoalState>(ref);
        goal->Reward = 7;
        goal->EventType = GameEventType::ColorRestoration;
        return goal;
    }
    // Goal presets are read from the table, which start-up fills: add it after the boot.
    void Open(SceneType scene, std::shared_ptr<TaskGoalState> goal) {
        // The base gets no goal, because the preset is not in the table yet. Once the boot has
        // filled the table, the preset goes in first and the goal after it. Energy is set to 5, so
        // a charged game shows as 4 and a free one as 5.
        MiniGameFixture::Open(scene, nullptr);
        if (pendingPreset_) PresetsData::Instance()->TaskGoalByID[pendingPreset_->ID()] = pendingPreset_;
        if (goal) SceneLoader::Instance()->QuickTaskGoal = goal;
        app->Energy(5);
    }
    static BonusesWalletController* WalletOf(TestGame* g) { return g->View()->BonusesWallet.get(); }

    std::shared_ptr<TaskGoalMiniGamePreset> pendingPreset_;
};

TEST_F(GameControllerTest, CountdownShowsMinutesAndSecondsAndEndsWithoutZero) {
    EXPECT_EQ(FormatMinutesSeconds(125), "2 : 05");
    EXPECT_EQ(FormatMinutesSeconds(60), "1 : 00");
    EXPECT_EQ(FormatMinutesSeconds(-3), "0 : 00") << "never a negative time";

    TestGame* game = MakeGame(true, false, false);
    game->Begin();
    game->StartTimer(3);
    std::vector<std::string> shown;
    Engine::Text* text = game->View()->TimerText->Text();
    // Notes the text whenever it changes and stops as soon as the game reports anything. The limit
    // of 5 s is enough for a countdown of 3 s. With extra time switched off no offer comes
    // between, so the loss follows directly and "0 : 00" is never seen.
    for (int i = 0; i < 5 * 60 && game->calls.empty(); ++i) {
        if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
        Step();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0 : 03", "0 : 02", "0 : 01"}));
    ASSERT_EQ(game->calls, (std::vector<std::string>{"EndGame(loss)", "ResetGame"}));
    EXPECT_FALSE(game->IsTimerRunning());
}

TEST_F(GameControllerTest, PauseAndTheYouNeedOfferFreezeBothTimers) {
    TestGame* game = MakeGame(true, true, false);
    game->Begin();
    game->StartTimer(10);
    // The timers count whole seconds, so 1.5 s take 10 down to 9 and the idle timer from 5 to 4.
    // During the pause the second already begun ends, which gives 8 and 3, and then both stand
    // still.
    StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(game->time, 9);
    game->ShowPopupPause();
    ASSERT_TRUE(game->isPause);
    StepSeconds(5);
    EXPECT_FLOAT_EQ(game->time, 8) << "the second under way still counts, then nothing";
    EXPECT_FLOAT_EQ(game->afkTime, 3);
    Popup<PopupPauseView>()->Close();
    EXPECT_FALSE(game->isPause);

    game->ShowPopupBonusYouNeed(ImprovementType::HINT, nullptr);
    ASSERT_TRUE(game->IsShowPopupBonusYouNeed());
    const float before = game->time;
    StepSeconds(4);
    // The offer may let the second under way finish, as the pause does, but no more than that.
    EXPECT_LE(before - game->time, 1.0f);
    Popup<PopupBonusYouNeedView>()->Close();
}

TEST_F(GameControllerTest, IdleTimerLightsThePromptUntilAnAction) {
    TestGame* game = MakeGame(true, false, false);
    BonusesWalletController* wallet = WalletOf(game);
    game->StartAfkTimer(3);
    EXPECT_EQ(LogCount("===StartAfkTimer==="), 1);
    // An idle time of 3 s has not run out after 2.5 s but has after 3.5 s. The reset puts the
    // light out and the counter back to 3, and the timer then runs on until it is stopped.
    StepSeconds(2.5f);
    EXPECT_FALSE(wallet->IsAfkShown());
    StepSeconds(1);
    EXPECT_TRUE(wallet->IsAfkShown());
    game->ResetAfkTimer();
    EXPECT_EQ(LogCount("===ResetAfkTimer==="), 1);
    EXPECT_FALSE(wallet->IsAfkShown());
    EXPECT_FLOAT_EQ(game->afkTime, 3);
    game->StopAfkTimer();
    EXPECT_EQ(LogCount("===StopAfkTimer==="), 1);
    StepSeconds(5);
    EXPECT_FALSE(wallet->IsAfkShown()) << "a stopped idle timer lights nothing";
}

TEST_F(GameControllerTest, EverySecondMistakeLightsThePrompt) {
    TestGame* game = MakeGame(true, false, false);
    BonusesWalletController* wallet = WalletOf(game);
    game->Mistake();
    EXPECT_FALSE(wallet->IsAfkShown());
    game->ResetMistake();
    game->Mistake();
    EXPECT_FALSE(wallet->IsAfkShown()) << "a right move in between starts the count again";
    game->Mistake();
    EXPECT_TRUE(wallet->IsAfkShown());
    // Lighting the prompt sets the count back, so it takes two further mistakes to light it again.
    EXPECT_EQ(game->mistakeCount, 0);
}

TEST_F(GameControllerTest, LossAtZeroTimeOffersExtraTimeFirst) {
    TestGame* game = MakeGame(false, true, false);
    Prefs().Bonuses().AddCount(ImprovementType::EXTRA_TIME, 2);
    game->Begin();
    game->StartTimer(1);
    StepSeconds(1.1f);
    auto* offer = Popup<PopupBonusToContinueView>();
    ASSERT_TRUE(Shown(offer)) << "out of time: the continue offer";
    EXPECT_TRUE(offer->useRoot->activeSelf());
    EXPECT_EQ(offer->countText->text, "2");
    EXPECT_TRUE(game->calls.empty());
    // A second request to end must not close or repeat the offer, nor finish the game behind it.
    game->TryEndGame(false, false);
    EXPECT_TRUE(game->calls.empty()) << "nothing while the offer is open";

    offer->OnBtnUse();
    EXPECT_EQ(Prefs().Bonuses().ExtraTimeCount, 1);
    // The bonus adds 60 s to the 0 that were left and starts the countdown again. One of the two
    // owned is spent.
    EXPECT_FLOAT_EQ(game->time, 60);
    EXPECT_TRUE(game->IsTimerRunning());
    EXPECT_TRUE(game->TaskGoalConstraints->IsUseOvertime);

    // A loss with time left gets no offer.
    game->TryEndGame(false, false);
    EXPECT_FALSE(Shown(offer));
    EXPECT_EQ(game->calls, (std::vector<std::string>{"EndGame(loss)", "ResetGame"}));
}

TEST_F(GameControllerTest, DecliningTheOfferEndsTheGoalGameInOrder) {
    TestGame* game = MakeGame(false, false, true, Goal(false));
    game->Begin();
    // With no moves left and extra moves on offer, the loss first asks whether to go on. None are
    // owned, so the purchase side is shown.
    game->movesCount = 0;
    game->TryEndGame(false, false);
    auto* offer = Popup<PopupBonusToContinueView>();
    ASSERT_TRUE(Shown(offer));
    EXPECT_TRUE(offer->purchaseRoot->activeSelf()) << "no extra moves owned: the purchase";
    // Keeps the goal alive on its own, since the reset after the game drops the report that holds
    // it.
    std::shared_ptr<TaskGoalState> goal = game->TaskGoalConstraints->TaskGoal;
    ASSERT_TRUE(goal);
    offer->Close();
    EXPECT_EQ(game->calls, (std::vector<std::string>{"EndGame(loss)", "ResetGame"}));
    EXPECT_EQ(game->goalCountAtEnd, 1) << "the goal is counted before the panel";
    EXPECT_EQ(game->energyAtEnd, 4) << "the lost goal game cost its energy before the panel";
    EXPECT_TRUE(game->rewardShownAtEnd) << "the goal completed: its reward shows before the panel";
    auto* reward = Popup<PopupGetRewardsView>();
    // The 7 is the reward set in Goal. A single play completes this goal, because it needs no win
    // and has a count of 1.
    EXPECT_EQ(reward->currencyHard.Reward(), 7);
    EXPECT_EQ(reward->currencySoft.Reward(), 0) << "a loss pays no coins";
    EXPECT_FALSE(game->TaskGoalConstraints) << "the reset clears the report";
}

TEST_F(GameControllerTest, AcceptedExtraMovesLetTheGamePlayOn) {
    TestGame* game = MakeGame(false, false, true);
    Prefs().Bonuses().AddCount(ImprovementType::EXTRA_MOVE, 1);
    game->Begin();
    game->movesCount = 0;
    game->TryEndGame(false, false);
    Popup<PopupBonusToContinueView>()->OnBtnUse();
    // Neither EndGame nor ResetGame is called, so accepting the offer leaves the game and its
    // report as they were.
    EXPECT_EQ(game->calls, (std::vector<std::string>{"AddMoves"}));
    EXPECT_EQ(game->movesCount, 5);
    EXPECT_TRUE(game->TaskGoalConstraints->IsUseExtraMoves);
}

TEST_F(GameControllerTest, AWinPaysItsDifficultyWithoutAGoalAndCostsNothing) {
    TestGame* game = MakeGame(true, false, false);
    game->Begin(MiniGameDifficulty::Hard);
    const int coins = app->CurrencySoft();
    game->TryEndGame(true, false);
    auto* reward = Popup<PopupGetRewardsView>();
    ASSERT_TRUE(Shown(reward));
    EXPECT_EQ(reward->currencySoft.Reward(), PresetsData::Instance()->RewardForWin->GetReward(MiniGameDifficulty::Hard));
    // The energy stays at 5: a win is not charged, and below a loss without a goal is not charged
    // either.
    EXPECT_EQ(game->energyAtEnd, 5);
    reward->Claim();
    EXPECT_EQ(app->CurrencySoft(), coins + reward->currencySoft.Reward());
    EXPECT_EQ(game->calls.back(), "OnClosePopupGetReward");

    // A loss without a goal costs no energy and shows no reward.
    game->Begin();
    game->TryEndGame(false, true);
    EXPECT_FALSE(Shown(reward));
    EXPECT_EQ(app->Energy(), 5);
}

TEST_F(GameControllerTest, LeavingCountsAsALossOnceAndAfterTheEndReportsNothing) {
    TestGame* game = MakeGame(true, true, false, Goal(true));
    game->Begin();
    // Held separately, because leaving clears the report and the goal's count is checked
    // afterwards.
    std::shared_ptr<TaskGoalState> goal = game->TaskGoalConstraints->TaskGoal;
    game->StartTimer(30);
    game->Leave();
    EXPECT_EQ(goal->Count, 0) << "a goal that needs a win is not counted";
    EXPECT_EQ(app->Energy(), 4);
    EXPECT_FALSE(Shown(Popup<PopupBonusToContinueView>())) << "no continue offer when leaving";
    EXPECT_EQ(game->calls, (std::vector<std::string>{"ResetGame"})) << "no end panel";
    EXPECT_FALSE(game->IsTimerRunning());
    // The first call has already cleared the report, so the second finds no game to settle and the
    // energy stays at 4.
    game->Leave();
    EXPECT_EQ(app->Energy(), 4) << "a finished game is not charged twice";
}

TEST_F(GameControllerTest, BonusPanelSpendsLocksAndSendsToTheShop) {
    TestGame* game = MakeGame(true, true, false);
    BonusesWalletController* wallet = WalletOf(game);
    game->Begin();
    // None owned: the shop opens and nothing is spent.
    wallet->OnBtnHint();
    EXPECT_TRUE(Shown(Popup<PopupAddBonusesView>()));
    EXPECT_FALSE(game->IsShowHint);
    Popup<PopupAddBonusesView>()->Close();

    Prefs().Bonuses().AddCount(ImprovementType::HINT, 2);
    Prefs().Bonuses().AddCount(ImprovementType::EXTRA_TIME, 1);
    wallet->OnBtnOpen();
    wallet->OnBtnHint();
    EXPECT_EQ(LogCount("Bonuses.HintCount 1"), 1);
    EXPECT_TRUE(game->IsShowHint);
    EXPECT_TRUE(game->TaskGoalConstraints->IsUseHint);
    EXPECT_TRUE(wallet->IsOpen) << "a hint leaves the panel open";
    // A hint under way locks both hint buttons when the panel opens again.
    wallet->OnBtnOpen();
    EXPECT_TRUE(wallet->IsLockUseHint());
    EXPECT_FALSE(wallet->hint->interactable);
    EXPECT_FALSE(wallet->hintMenu->interactable);

    game->time = 5;
    wallet->OnBtnExtraTime();
    // 5 s left plus 60 make 65. Unlike the hint, extra time closes the panel.
    EXPECT_FLOAT_EQ(game->time, 65);
    EXPECT_FALSE(wallet->IsOpen);
    EXPECT_EQ(Prefs().Bonuses().ExtraTimeCount, 0);
    wallet->OnBtnOpen();
    // The button must still be locked 9.5 s after use and free again at 10.5 s.
    StepSeconds(9.5f);
    EXPECT_FALSE(wallet->extraTime->interactable) << "locked for 10 s";
    StepSeconds(1);
    EXPECT_TRUE(wallet->extraTime->interactable);
}

TEST_F(GameControllerTest, RandomOfferAddsTheBonusItGave) {
    TestGame* game = MakeGame(false, false, false);
    bool answered = false, answer = true;
    game->ShowRandomPopupYouNeed([&](bool ok) { answered = true, answer = ok; });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(answer) << "a game offering nothing answers no at once";

    // With a single kind available the random choice is certain, so the test can expect a hint.
    game->availableHints = {ImprovementType::HINT};
    app->CurrencySoft(1000);
    answered = false;
    game->ShowRandomPopupYouNeed([&](bool ok) { answered = true, answer = ok; });
    auto* offer = Popup<PopupBonusYouNeedView>();
    ASSERT_TRUE(Shown(offer));
    const int price = offer->bonusItem.Price;
    offer->OnBtnPurchase();
    // The answer comes after the purchase: the price has been taken from the 1000 coins and the
    // hint added.
    EXPECT_TRUE(answered && answer);
    EXPECT_EQ(app->CurrencySoft(), 1000 - price);
    EXPECT_EQ(Prefs().Bonuses().HintCount, 1);
}

TEST_F(GameControllerTest, WrongTapGuardLocksAtThreeTapsWithinTwoSeconds) {
    MakeGame(true, false, false);
    auto* lock = Popup<PopupAntiTappingView>();
    ASSERT_TRUE(lock);
    struct Case {
        std::vector<float> at;
        bool locks;
    };
    // Taps at 0, 1 and 1.9 s lie within two seconds and lock the game. With the third at 2.5 s the
    // first has expired, so two are left and nothing locks.
    for (const Case& c : {Case{{0.0f, 1.0f, 1.9f}, true}, Case{{0.0f, 1.0f, 2.5f}, false}}) {
        AntiTappingController guard;
        float t = 0;
        for (float at : c.at) {
            // The cases give times from their start, so the clock moves on by the difference to
            // the previous tap.
            StepSeconds(at - t);
            t = at;
            guard.Mistake();
        }
        EXPECT_EQ(Shown(lock), c.locks) << "third tap at " << c.at.back();
        if (!c.locks) {
            EXPECT_EQ(guard.MistakeTimesCount(), 2u) << "the first tap had expired";
        }
        lock->Close();
    }
    // A correct tap in between starts again; a lock shows 0 : 05 and closes itself after 5 s.
    AntiTappingController guard;
    guard.Mistake();
    guard.Mistake();
    guard.Reset();
    guard.Mistake();
    EXPECT_FALSE(Shown(lock));
    // After the reset one tap was counted, so this is the second and the next one the third.
    // Without the reset the lock would have come earlier.
    guard.Mistake();
    guard.Mistake();
    ASSERT_TRUE(Shown(lock));
    EXPECT_EQ(lock->timerText->text, "0 : 05");
    StepSeconds(4.5f);
    EXPECT_EQ(lock->timerText->text, "0 : 01");
    EXPECT_TRUE(Shown(lock));
    StepSeconds(1);
    EXPECT_FALSE(Shown(lock));
    // A lock uses up the taps that caused it, so the player starts from none afterwards.
    EXPECT_EQ(guard.MistakeTimesCount(), 0u);
}

TEST_F(GameControllerTest, ExitPopupAnswersAndTheBackKeyGivesNoAnswer) {
    MakeGame(true, false, false);
    auto* exit = Popup<PopupMiniGameExitView>();
    std::vector<bool> answers;
    exit->Show([&](bool yes) { answers.push_back(yes); });
    BackKey();
    EXPECT_FALSE(Shown(exit));
    EXPECT_TRUE(answers.empty());
    // The back key closed the popup without calling the callback, so the same one can be shown
    // again. Just the two buttons add answers, first no and then yes.
    exit->Show(exit->callback);
    exit->OnBtnNo();
    exit->Show(exit->callback);
    exit->OnBtnYes();
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

}  // namespace
