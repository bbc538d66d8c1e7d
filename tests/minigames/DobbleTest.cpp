// Dobble: the deck's one-shared-symbol rule, and the game through its scene:
// the computer's wait, the tutorial, the hint and the end.
#include <gtest/gtest.h>

#include <set>

#include "MiniGameFixture.h"
#include "engine/Find.h"
#include "minigames/dobble/DobbleController.h"

namespace {

using namespace Project::App;
using MiniGameTest::MiniGameFixture;

// Counts equal pairs, so a symbol repeated on one card would count more than once. ExpectDeck
// therefore checks first that the symbols of a card differ.
int Shared(const DobbleCard& a, const DobbleCard& b) {
    int n = 0;
    for (int x : a.IconIds)
        for (int y : b.IconIds) n += x == y;
    return n;
}

// Every pair of the deck shares exactly one symbol; the symbols lie in [lo, hi].
void ExpectDeck(const std::vector<DobbleCard>& deck, size_t cards, size_t perCard, int lo, int hi) {
    ASSERT_EQ(deck.size(), cards);
    // Compares each card with those after it, so each pair is tested once: 15 cards make 105
    // pairs.
    for (size_t i = 0; i < deck.size(); ++i) {
        ASSERT_EQ(deck[i].IconIds.size(), perCard);
        EXPECT_EQ(std::set<int>(deck[i].IconIds.begin(), deck[i].IconIds.end()).size(), perCard);
        for (int id : deck[i].IconIds) EXPECT_TRUE(id >= lo && id <= hi) << id;
        for (size_t j = i + 1; j < deck.size(); ++j) ASSERT_EQ(Shared(deck[i], deck[j]), 1) << i << " and " << j;
    }
}

// A plane of order q has q * q + q + 1 cards with q + 1 symbols each: order 5 gives 31 cards of 6,
// order 7 gives 57 cards of 8. The decks of 27 and 55 have the same symbol counts and ranges as
// those two planes, with fewer cards. The table's symbols start at 1, the computed ones at 0.
TEST(DobbleCardsGeneratorTest, EveryTwoCardsShareExactlyOneSymbol) {
    struct Case {
        int n;
        size_t perCard;
        int lo, hi;
    };
    // Fifteen from the table; 13, 31, 57 are the whole planes of order 3, 5 and 7.
    for (Case c : {Case{15, 5, 1, 21}, Case{27, 6, 0, 30}, Case{55, 8, 0, 56}, Case{13, 4, 0, 12}, Case{31, 6, 0, 30},
                   Case{57, 8, 0, 56}}) {
        SCOPED_TRACE(c.n);
        ExpectDeck(DobbleCardsGenerator::Generate(c.n), static_cast<size_t>(c.n), c.perCard, c.lo, c.hi);
    }
    // Build returns the cards in their fixed order, so single cards can be compared here. Generate
    // shuffles them.
    const auto table = DobbleCardsGenerator::Build(15);
    EXPECT_EQ(table[0].IconIds, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(table[14].IconIds, (std::vector<int>{4, 7, 13, 16, 18}));
}

TEST(DobbleCardsGeneratorTest, OrderFourIsBuiltAsTheConstructionGivesIt) {
    // Over the whole numbers modulo 4 the plane does not close: the deck the
    // construction gives for 21 cards is kept as it is (the game deals 15 from the table).
    EXPECT_EQ(DobbleCardsGenerator::OrderFor(21), 4);
    const auto deck = DobbleCardsGenerator::Build(21);
    ASSERT_EQ(deck.size(), 21u);
    // 21 cards are 4 * 4 + 4 + 1. Modulo 4 the product 2 * 2 is 0, so not each factor can be
    // undone and some pairs share no symbol or several. The test pins this down, so changing the
    // construction for order 4 shows up here.
    int notOne = 0;
    for (size_t i = 0; i < deck.size(); ++i)
        for (size_t j = i + 1; j < deck.size(); ++j) notOne += Shared(deck[i], deck[j]) != 1;
    EXPECT_GT(notOne, 0);
    EXPECT_EQ(deck[5].IconIds, (std::vector<int>{1, 5, 9, 13, 17}));
    EXPECT_EQ(deck[9].IconIds, (std::vector<int>{2, 5, 10, 15, 20}));
    EXPECT_TRUE(DobbleCardsGenerator::Build(92).empty()) << "beyond the plane of order 9";
    // 91 is 9 * 9 + 9 + 1, the largest deck of that order. One card more gives an empty deck and
    // not a shorter one.
    EXPECT_EQ(DobbleCardsGenerator::Build(91).size(), 91u);
}

TEST(DobbleCardsGeneratorTest, DealsShuffleCardsAndSymbols) {
    // Drawing the last index keeps the order; drawing 0 moves things around.
    const auto kept = DobbleCardsGenerator::Generate(15, [](int n) { return n - 1; });
    const auto table = DobbleCardsGenerator::Build(15);
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(kept[i].IconIds, table[i].IconIds);
    const auto moved = DobbleCardsGenerator::Generate(15, [](int) { return 0; });
    // Swapping from the last place down with draw 0 takes 1 2 3 4 5 through 5 2 3 4 1, 4 2 3 5 1
    // and 3 2 4 5 1 to 2 3 4 5 1. Cards and symbols are mixed the same way, so the first card of
    // the table ends up last.
    EXPECT_EQ(moved.back().IconIds, (std::vector<int>{2, 3, 4, 5, 1})) << "the first card last, its first symbol last";
    ExpectDeck(moved, 15, 5, 1, 21);
}

class DobbleTest : public MiniGameFixture {
protected:
    // Goes through the real start-up and scene loader, so the controller is found in the loaded
    // scene and not built by hand. It can be null, which is why each test asserts it before use.
    // With tutorialDone false the tutorial is left open and holds the computer back.
    DobbleController* OpenDobble(bool tutorialDone = true) {
        BootToMenu();
        if (tutorialDone) EndTutorial();
        SceneLoader::Instance()->OldSceneType = SceneType::RoomBase;
        SceneLoader::Instance()->LoadScene(SceneType::MinigameDobble);
        WaitForLoader();
        auto* dobble = Engine::FindObjectOfType<DobbleController>();
        EXPECT_TRUE(dobble);
        return dobble;
    }
    // The right answer to tap: the symbol both cards carry, or -1 when there is none.
    static int SharedSymbol(DobbleCardController* a, DobbleCardController* b) {
        for (int id : a->Card.IconIds)
            if (b->Contains(id)) return id;
        return -1;
    }
    // A symbol on the player's card that the main card lacks. As two cards share one symbol, a
    // card of five offers four wrong ones, so -1 is not expected in a valid game.
    static int WrongSymbol(DobbleController* d) {
        for (int id : d->Player1Card->Card.IconIds)
            if (!d->MainCard->Contains(id)) return id;
        return -1;
    }
};

TEST_F(DobbleTest, StrengthDecidesTheDeckWhateverTheSize) {
    DobbleController* dobble = OpenDobble();
    ASSERT_TRUE(dobble);
    struct Case {
        void (DobbleController::*choose)();
        size_t symbols;
        int cards;
        DobbleToweSize size;
    };
    for (Case c : {Case{&DobbleController::OnDiffcultyEasy, 5, 15, DobbleToweSize::SMALL},
                   Case{&DobbleController::OnDiffcultyMedium, 6, 27, DobbleToweSize::MEDIUM},
                   Case{&DobbleController::OnDiffcultyHard, 8, 55, DobbleToweSize::BIG}}) {
        // The big size is pressed first each time, so a result of SMALL or MEDIUM can come from
        // the strength alone.
        dobble->OnSizeBig();
        (dobble->*c.choose)();
        // The offer may or may not appear at the start of a game. When it does, it is closed so
        // that it does not cover the next round.
        if (auto* offer = Popup<PopupBonusYouNeedView>(); Shown(offer)) offer->Close();
        EXPECT_EQ(dobble->Player1Card->Card.IconIds.size(), c.symbols);
        // Each player starts with one card from the deck, so a deck of 15 leaves 13 on the table.
        EXPECT_EQ(dobble->MainCard->Count(), c.cards - 2);
        EXPECT_EQ(dobble->TaskGoalConstraints->ToweSize, c.size);
        int shown = 0;
        // The card has more icon places than an easy game needs. Those left over must be hidden,
        // so the visible ones are counted.
        for (auto& icon : dobble->Player1Card->CurrentIcons->Icons) shown += icon->gameObject()->activeSelf();
        EXPECT_EQ(shown, static_cast<int>(c.symbols));
        EXPECT_TRUE(dobble->Player1Card->CurrentIcons->Icons[0]->sprite) << "every symbol has its picture";
    }
}

TEST_F(DobbleTest, TheDeckSizeComesFirstThenTheStrengthAndBackStepsOneScreen) {
    DobbleController* dobble = OpenDobble();
    ASSERT_TRUE(dobble);
    DobbleView* view = dobble->View();
    EXPECT_TRUE(view->SizeRoot->activeSelf());
    EXPECT_FALSE(view->DifficultyRoot->activeSelf());
    dobble->OnSizeMedium();
    EXPECT_FALSE(view->SizeRoot->activeSelf());
    EXPECT_TRUE(view->DifficultyRoot->activeSelf());
    EXPECT_EQ(dobble->curTowerSize, DobbleToweSize::MEDIUM);
    // Back leads from the strength to the size and does not leave the game.
    dobble->Back();
    EXPECT_TRUE(view->SizeRoot->activeSelf()) << "back to the deck size";
    EXPECT_FALSE(view->DifficultyRoot->activeSelf());
    dobble->OnSizeSmall();
    dobble->OnDiffcultyHard();
    EXPECT_FALSE(view->SizeRoot->activeSelf());
    EXPECT_EQ(dobble->curTowerSize, DobbleToweSize::BIG) << "the strength decides in the end";
    EXPECT_EQ(dobble->Player1Card->Card.IconIds.size(), 8u);
}

TEST_F(DobbleTest, ComputerTakesTheCardAfterItsWaitOfActivePlay) {
    DobbleController* dobble = OpenDobble();
    ASSERT_TRUE(dobble);
    // The upper bound is not reached: {3, 5} gives waits of 3 or 4 s. Twelve rounds are played to
    // see several draws, and each one starts a new game.
    dobble->View()->AiDifficulty.Easy = {3, 5};
    std::set<int> waits;
    for (int round = 0; round < 12; ++round) {
        dobble->OnDiffcultyEasy();
        if (auto* offer = Popup<PopupBonusYouNeedView>(); Shown(offer)) offer->Close();
        int frames = 0;
        // The computer starts with one card, so a change in its count marks its first take. The
        // limit of 360 frames lies above the longest wait and keeps a stuck computer from hanging
        // the test.
        while (dobble->Player2Card->Count() == 1 && frames < 6 * 60) {
            Step();
            ++frames;
        }
        waits.insert(static_cast<int>(std::lround(frames / 60.0)));
    }
    for (int w : waits) EXPECT_TRUE(w == 3 || w == 4) << w << " s";

    // The pause and the you-need offer freeze the count; a hint stops it until the player takes the card.
    dobble->OnDiffcultyEasy();
    Popup<PopupBonusYouNeedView>()->Close();
    dobble->ShowPopupPause();
    // Six seconds are longer than the longest wait of 4 s, so a count that was still running would
    // show up as a second card.
    StepSeconds(6);
    EXPECT_EQ(dobble->Player2Card->Count(), 1);
    Popup<PopupPauseView>()->Close();
    dobble->ShowHint();
    EXPECT_FALSE(dobble->IsAiWaiting());
    StepSeconds(6);
    EXPECT_EQ(dobble->Player2Card->Count(), 1);
    // Taking the card uses up the hint: the flag is cleared and the computer begins a new wait.
    dobble->OnCardImageClick(SharedSymbol(dobble->Player1Card.get(), dobble->MainCard.get()));
    EXPECT_EQ(dobble->Player1Card->Count(), 2);
    EXPECT_TRUE(dobble->IsAiWaiting());
    EXPECT_FALSE(dobble->IsShowHint);
}

TEST_F(DobbleTest, TutorialHoldsTheComputerAndTheFirstFindEndsItForGood) {
    DobbleController* dobble = OpenDobble(false);
    ASSERT_TRUE(dobble);
    dobble->OnDiffcultyEasy();
    EXPECT_TRUE(dobble->IsTutorialRunning());
    StepSeconds(8);
    EXPECT_EQ(dobble->Player2Card->Count(), 1) << "the computer waits for the tutorial";
    EXPECT_TRUE(dobble->tutorialHand->activeSelf());
    // The same three wrong taps are made again after the tutorial, where they lock the game. The
    // guard itself thus works, and it is the tutorial that keeps it quiet here.
    for (int i = 0; i < 3; ++i) dobble->OnCardImageClick(WrongSymbol(dobble));
    EXPECT_FALSE(Shown(Popup<PopupAntiTappingView>())) << "wrong taps do nothing in the tutorial";
    // The first right tap ends the tutorial and is stored in the preferences, so later games start
    // without it.
    dobble->OnCardImageClick(SharedSymbol(dobble->Player1Card.get(), dobble->MainCard.get()));
    EXPECT_TRUE(Prefs().Tutorial().IsDobbleEnded);
    EXPECT_FALSE(dobble->tutorialHand->activeSelf());
    for (int i = 0; i < 3; ++i) dobble->OnCardImageClick(WrongSymbol(dobble));
    EXPECT_TRUE(Shown(Popup<PopupAntiTappingView>())) << "now three quick wrong taps lock the game";
}

TEST_F(DobbleTest, TakingTheLastCardEndsTheGameForTheBiggerPile) {
    DobbleController* dobble = OpenDobble();
    ASSERT_TRUE(dobble);
    const int coins = app->CurrencySoft();
    dobble->OnDiffcultyEasy();
    int takes = 0;
    // The limit of 20 ends the loop if a take has no effect; a correct game stops after 13.
    while (dobble->IsPlaying() && takes < 20) {
        dobble->OnCardImageClick(SharedSymbol(dobble->Player1Card.get(), dobble->MainCard.get()));
        ++takes;
    }
    EXPECT_EQ(takes, 13) << "a deck of 15 gives 13 takes";
    // No card gets lost: 1 + 13 for the player and the computer's single one make 15.
    EXPECT_EQ(dobble->Player1Card->Count() + dobble->Player2Card->Count(), 15);
    EXPECT_TRUE(dobble->View()->WinRoot->activeSelf());
    auto* reward = Popup<PopupGetRewardsView>();
    ASSERT_TRUE(Shown(reward));
    reward->Claim();
    EXPECT_EQ(app->CurrencySoft(), coins + PresetsData::Instance()->RewardForWin->GetReward(MiniGameDifficulty::Easy));
    // Once the reward is claimed the screen is back at the choice of strength, ready for the next
    // game.
    EXPECT_TRUE(dobble->View()->DifficultyRoot->activeSelf());

    // The computer wins when the player only watches.
    dobble->OnDiffcultyEasy();
    Popup<PopupBonusYouNeedView>()->Close();
    // The computer needs 13 takes, so the time allowed is 8 s for each, 104 s in all. It ends with
    // its first card and the 13 taken ones.
    ASSERT_TRUE(StepUntil([dobble] { return !dobble->IsPlaying(); }, 13 * 8));
    EXPECT_TRUE(dobble->View()->LoosRoot->activeSelf());
    EXPECT_EQ(dobble->Player2Card->Count(), 14);
}

TEST_F(DobbleTest, HidingTheScreenLeavesAGoalGameAsALoss) {
    auto preset = std::make_shared<TaskGoalDobblePreset>();
    preset->Type = TaskGoalType::Dobble;
    preset->EventType = GameEventType::YselleHouse;
    preset->Difficulty = MiniGameDifficulty::Medium;
    // The goal leaves the size open, so the deck must follow from its strength: Medium gives
    // MEDIUM.
    preset->ToweSize = DobbleToweSize::ANY;
    preset->Count = 2;
    preset->name = "DobbleGoal Quick";
    BootToMenu();
    EndTutorial();
    // The goal is added after the boot, and it is set as the quick goal before the game starts, so
    // the game finds it and begins without a press.
    auto goal = AddGoal(preset);
    app->Energy(5);
    SceneLoader::Instance()->QuickTaskGoal = goal;
    SceneLoader::Instance()->OldSceneType = SceneType::RoomBase;
    StartDobbleMiniGame();
    WaitForLoader();
    auto* dobble = Engine::FindObjectOfType<DobbleController>();
    ASSERT_TRUE(dobble);
    ASSERT_TRUE(dobble->IsPlaying()) << "quick play pressed the goal's strength";
    EXPECT_EQ(dobble->curTowerSize, DobbleToweSize::MEDIUM);
    dobble->OnCardImageClick(SharedSymbol(dobble->Player1Card.get(), dobble->MainCard.get()));
    dobble->Back();
    Popup<PopupMiniGameExitView>()->OnBtnNo();
    EXPECT_TRUE(dobble->IsPlaying()) << "no: the game goes on";
    // The scene is changed here without answering the exit question. The running game must still
    // be settled as a loss: one of the two plays is counted and one of the 5 energy is spent.
    SceneLoader::Instance()->LoadScene(SceneType::RoomBase);
    WaitForLoader();
    EXPECT_EQ(goal->Count, 1) << "a goal that needs no win counts the game left";
    EXPECT_EQ(app->Energy(), 4);
}

}  // namespace
