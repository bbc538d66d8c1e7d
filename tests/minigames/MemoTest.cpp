// Memo, played through its scene as a player would: the deal, moves,
// mismatches, the hint, the end and the goal it counts for.
#include <gtest/gtest.h>

#include "MiniGameFixture.h"
#include "engine/Find.h"
#include "minigames/memo/MemoController.h"

namespace {

using namespace Project::App;
using MiniGameTest::MiniGameFixture;

// Tests read the controller's state directly and send taps to the cards themselves, stepping the
// time a turn needs.
class MemoTest : public MiniGameFixture {
protected:
    // The EXPECT does not stop the test, so a missing controller comes back as null; callers
    // assert on the result before they use it.
    MemoController* OpenMemo(std::shared_ptr<TaskGoalState> goal = nullptr) {
        Open(SceneType::MinigameMemo, goal);
        auto* memo = Engine::FindObjectOfType<MemoController>();
        EXPECT_TRUE(memo);
        return memo;
    }
    // The dealt cards showing a picture id.
    std::vector<MemoItem*> CardsOf(MemoController* memo, int id) {
        std::vector<MemoItem*> out;
        // Stops at itemsCount, because MemoItems may also hold cards beyond the grid in play.
        for (int i = 0; i < memo->itemsCount; ++i)
            if (memo->MemoItems[static_cast<size_t>(i)]->Id == id) out.push_back(memo->MemoItems[static_cast<size_t>(i)].get());
        return out;
    }
    // Taps and waits until both turns have settled.
    void Tap(MemoItem* card) {
        card->ShowCard(1);
        // 0.8 s is enough for one normal turn, whereas a hint's half-speed turn is still running
        // after 0.9 s.
        StepSeconds(0.8f);
    }
    void Settle() { StepSeconds(1.5f); }
};

TEST_F(MemoTest, DealsCyclicPairsWithTheShuffleFromTheEnd) {
    MemoController* memo = OpenMemo();
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->View()->ItemSprites.size(), 16u);
    // Always the first index: the shuffle moves the head to the back, so the
    // deal can be followed by hand.
    memo->rng = [](int) { return 0; };
    memo->OnBtnStartGame(0);
    // The unshuffled deal is 1,1,2,2,...,5,5. Swapping the last open place with index 0, then the
    // one before it, and so on, ends as a rotation by one: the leading 1 goes to the back and the
    // rest move up.
    EXPECT_EQ(memo->MemoIDItems, (std::vector<int>{1, 2, 2, 3, 3, 4, 4, 5, 5, 1}));

    std::vector<int> list = {10, 20, 30};
    // Shuffle passes the number of places still open, so n - 1 picks the place being filled: with
    // three elements the draws are 2 and then 1, and each element is swapped with itself.
    MemoController::Shuffle(list, [](int n) { return n - 1; });
    EXPECT_EQ(list, (std::vector<int>{10, 20, 30})) << "drawing the last index swaps nothing";
    std::vector<int> one = {7};
    MemoController::Shuffle(one, [](int) -> int { ADD_FAILURE() << "nothing to draw for one element"; return 0; });
}

TEST_F(MemoTest, GridSizeFollowsTheDifficultyAndMorePairsThanPicturesRepeat) {
    MemoController* memo = OpenMemo();
    ASSERT_TRUE(memo);
    struct Case {
        int mode, cards;
    };
    for (Case c : {Case{0, 10}, Case{1, 18}, Case{2, 24}, Case{3, 32}}) {
        memo->OnBtnStartGame(c.mode);
        Popup<PopupBonusYouNeedView>()->Close();  // the offer of a second start
        EXPECT_EQ(memo->itemsCount, c.cards);
        int active = 0;
        // Sums over the whole of MemoItems and not just the first itemsCount, so a card left
        // active beyond the grid breaks the equality.
        for (auto& card : memo->MemoItems) active += card->gameObject()->activeSelf();
        EXPECT_EQ(active, c.cards);
        EXPECT_EQ(static_cast<int>(memo->TaskGoalConstraints->Difficulty), c.mode);
        std::map<int, int> seen;
        for (int id : memo->MemoIDItems) ++seen[id];
        // Asks for an even count, not for two, because a picture may serve more than one pair:
        // four cards of it are still fine.
        for (auto [id, n] : seen) EXPECT_EQ(n % 2, 0) << "picture " << id << " is dealt in pairs";
    }
    EXPECT_EQ(MemoController::GridOf(7), (std::pair<int, int>{0, 0}));
}

TEST_F(MemoTest, PerfectGameSpendsNineMovesAndWinsThroughTheRewardPopup) {
    MemoController* memo = OpenMemo();
    ASSERT_TRUE(memo);
    memo->OnBtnStartGame(0);
    // Moves and coins are read after the start and compared as differences, so the test does not
    // depend on the configured amounts.
    const int moves = memo->movesCount;
    const int coins = app->CurrencySoft();
    // The set reduces the ten dealt ids to five. Both cards of an id are tapped before the next
    // id, so no mismatch happens.
    std::set<int> ids(memo->MemoIDItems.begin(), memo->MemoIDItems.end());
    for (int id : ids)
        for (MemoItem* card : CardsOf(memo, id)) Tap(card);
    EXPECT_EQ(moves - memo->movesCount, 9) << "the last card costs no move";
    EXPECT_FALSE(memo->IsPlaying());
    auto* reward = Popup<PopupGetRewardsView>();
    ASSERT_TRUE(Shown(reward));
    EXPECT_TRUE(memo->View()->WinPanel->activeSelf());
    EXPECT_FALSE(memo->View()->WinPanelItemsForHide[0]->activeSelf()) << "the panel's buttons wait for the popup";
    reward->Claim();
    EXPECT_EQ(app->CurrencySoft(), coins + PresetsData::Instance()->RewardForWin->GetReward(MiniGameDifficulty::Easy));
    EXPECT_TRUE(memo->View()->ModesPanel->activeSelf()) << "the reward's close goes back to the mode choice";
}

TEST_F(MemoTest, MismatchesTurnBackAndTheSecondLightsThePrompt) {
    MemoController* memo = OpenMemo();
    ASSERT_TRUE(memo);
    memo->rng = [](int) { return 0; };
    memo->OnBtnStartGame(0);
    BonusesWalletController* wallet = memo->View()->BonusesWallet.get();
    const int moves = memo->movesCount;
    MemoItem* a = CardsOf(memo, 1)[0];
    MemoItem* b = CardsOf(memo, 2)[0];
    MemoItem* c = CardsOf(memo, 3)[0];
    // ShowCard is called directly, without Tap's wait, so that a and b are still turning when c is
    // touched.
    a->ShowCard(1);
    b->ShowCard(1);
    c->ShowCard(1);
    EXPECT_EQ(c->state, MemoItem::CardState::BACK) << "a third card waits while two are turning";
    Settle();
    EXPECT_EQ(a->state, MemoItem::CardState::BACK);
    EXPECT_EQ(b->state, MemoItem::CardState::BACK);
    // One move per turned card: a and b cost one each, and the refused c costs none.
    EXPECT_EQ(moves - memo->movesCount, 2);
    EXPECT_EQ(memo->itemsOpenCount, 0);
    EXPECT_FALSE(wallet->IsAfkShown());
    Tap(a);
    Tap(c);
    Settle();
    EXPECT_TRUE(wallet->IsAfkShown()) << "the second mismatch";
}

TEST_F(MemoTest, HintWithAnOpenCardFlashesOnlyItsPartner) {
    MemoController* memo = OpenMemo();
    ASSERT_TRUE(memo);
    memo->OnBtnStartGame(0);
    Prefs().Bonuses().AddCount(ImprovementType::HINT, 1);
    const int moves = memo->movesCount;
    MemoItem* open = memo->MemoItems[0].get();
    Tap(open);
    ASSERT_EQ(memo->selectedItem.get(), open);
    memo->View()->BonusesWallet->OnBtnHint();
    MemoItem* partner = nullptr;
    // Ten cards hold five pictures twice, so exactly one other card carries the id. The deal is
    // not fixed in this test, so the partner has to be looked up.
    for (MemoItem* c : CardsOf(memo, open->Id))
        if (c != open) partner = c;
    EXPECT_EQ(partner->state, MemoItem::CardState::FORWARD);
    EXPECT_TRUE(memo->View()->BonusesWallet->IsLockUseHint());
    StepSeconds(0.9f);
    EXPECT_EQ(partner->animateMode, MemoItem::AnimateMode::FORWARD) << "a hint turns at half speed";
    Settle();
    EXPECT_EQ(partner->state, MemoItem::CardState::BACK) << "flashed and turned back";
    EXPECT_EQ(open->state, MemoItem::CardState::FORWARD);
    EXPECT_EQ(memo->selectedItem.get(), open);
    EXPECT_EQ(memo->movesCount, moves - 1) << "the hinted card cost no move";
    EXPECT_FALSE(memo->View()->BonusesWallet->IsLockUseHint());
    EXPECT_TRUE(memo->TaskGoalConstraints->IsUseHint);
}

TEST_F(MemoTest, OutOfMovesOnAPairKeepsItThenDecliningLoses) {
    MemoController* memo = OpenMemo();
    ASSERT_TRUE(memo);
    memo->OnBtnStartGame(0);
    // Two moves are just enough for one pair, so the second card completes the match and empties
    // the counter at the same moment.
    memo->movesCount = 2;
    for (MemoItem* card : CardsOf(memo, memo->MemoIDItems[0])) Tap(card);
    auto* offer = Popup<PopupBonusToContinueView>();
    ASSERT_TRUE(Shown(offer));
    EXPECT_EQ(memo->itemsOpenCount, 2) << "the pair stays up";
    Prefs().Bonuses().AddCount(ImprovementType::EXTRA_MOVE, 1);
    offer->OnBtnUse();
    EXPECT_EQ(memo->movesCount, 2) << "extra moves give exactly 2";
    // Runs out a second time by setting the counter and asking for the end check directly; closing
    // the offer without using it then counts as declining.
    memo->movesCount = 0;
    memo->TryEndGame(false, false);
    ASSERT_TRUE(Shown(offer));
    offer->Close();
    EXPECT_TRUE(memo->View()->LoosePanel->activeSelf());
    EXPECT_FALSE(memo->IsPlaying());

    // Replaying from the loss panel shows no bonus offer.
    memo->OnBtnRevert();
    EXPECT_FALSE(Shown(Popup<PopupBonusYouNeedView>()));
    EXPECT_TRUE(memo->IsPlaying());
}

TEST_F(MemoTest, QuickPlayStartsTheGoalsGridAndAWinCountsForIt) {
    auto preset = std::make_shared<TaskGoalMiniGamePreset>();
    preset->Type = TaskGoalType::Memo;
    preset->EventType = GameEventType::ColorRestoration;
    preset->Difficulty = MiniGameDifficulty::Medium;
    preset->LevelId = -1;
    preset->IsNeedWin = true;
    preset->Count = 3;
    preset->name = "MemoGoal Quick";
    // From the room, as the phone's quick play does.
    Boot();
    auto goal = AddGoal(preset);
    // Five energy is the baseline: the win leaves it at 5, the abandoned game below takes one.
    app->Energy(5);
    SceneLoader::Instance()->TaskGoalQuickPlay(goal);
    WaitForLoader();
    auto* memo = Engine::FindObjectOfType<MemoController>();
    ASSERT_TRUE(memo);
    ASSERT_TRUE(memo->IsPlaying()) << "the goal's grid starts at once";
    // Medium is mode 1, hence 18 cards. The nine pairs played below without a miss count as 1 of
    // the 3 wins the preset asks for.
    EXPECT_EQ(memo->itemsCount, 18);
    std::set<int> ids(memo->MemoIDItems.begin(), memo->MemoIDItems.end());
    for (int id : ids)
        for (MemoItem* card : CardsOf(memo, id)) Tap(card);
    EXPECT_EQ(goal->Count, 1);
    EXPECT_EQ(app->Energy(), 5);

    // Leaving through the exit popup counts a lost goal game.
    Popup<PopupGetRewardsView>()->Claim();
    memo->OnBtnStartGame(1);
    memo->OnBtnBack();
    auto* exit = Popup<PopupMiniGameExitView>();
    ASSERT_TRUE(Shown(exit));
    exit->OnBtnYes();
    EXPECT_EQ(app->Energy(), 4);
    EXPECT_TRUE(memo->View()->ModesPanel->activeSelf());
    // In a running game OnBtnBack asks through the popup; from the mode panel the same button
    // leaves the scene.
    memo->OnBtnBack();
    ASSERT_TRUE(StepUntil([] { return !SceneLoader::Instance()->IsLoading(); }, 10));
    EXPECT_EQ(SceneLoader::Instance()->CurrentSceneType, SceneType::RoomBase) << "back to where the game was opened from";
}

}  // namespace
