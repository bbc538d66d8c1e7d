#pragma once
// Dobble: a main card between the player's card and the computer's. Every
// two cards share exactly one symbol; the player taps the symbol of her card
// that is also on the main card and takes it, unless the computer's wait
// runs out first. When the deck is used up, the bigger pile wins. Hints
// only, no countdown, the idle prompt after 10 s, the wrong-tap guard, and a
// tutorial that points at the shared symbol in the first game.
#include <functional>
#include <memory>
#include <vector>

#include "core/LocalizationText.h"
#include "core/screens/UIGameView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "minigames/AntiTappingController.h"
#include "minigames/UIGameController.h"
#include "minigames/dobble/DobbleCardsGenerator.h"

namespace Project::App {

enum class DobbleDifficulty { EASY = 0, MEDIUM = 1, HARD = 2 };

// The computer's wait in whole seconds, from MinDelay up to MaxDelay - 1.
struct DelayData {
    int MinDelay = 3;
    int MaxDelay = 5;
};
struct DobbleAiDifficultyPreset {
    DelayData Easy{5, 8}, Medium{3, 6}, Hard{2, 4};
};

// One card on screen: three icon layouts (5, 6 and 8 symbols), one in use.
class DobbleCardController : public Engine::Component {
public:
    struct IconsData {
        Engine::Ref<Engine::GameObject> Root;
        std::vector<Engine::Ref<Engine::Image>> Icons;
        std::vector<Engine::Ref<Engine::Button>> Buttons;  // collected at first use
    };

    // A tap on a symbol of this card: its symbol id.
    std::function<void(int)> OnClick;
    IconsData IconsEasy, IconsMedium, IconsHard;
    IconsData* CurrentIcons = nullptr;
    Engine::Ref<LocalizationText> countText;
    DobbleCard Card;

    int Count() const { return count; }
    void Count(int value);
    void UpdateCard(const DobbleCard& card, bool isLocal, DobbleToweSize size);
    bool Contains(int iconId) const;
    // Blinks the symbols this card shares with the other one until the cards change.
    void ShowHint(DobbleCardController* other);
    void StopPingIcon();
    // The icon showing that symbol, or null.
    Engine::Image* IconOf(int iconId) const;

private:
    static Engine::Routine Blink(Engine::Ref<DobbleCardController> self, std::vector<Engine::Ref<Engine::Image>> icons);
    int count = 0;
    bool init_ = false;
    Engine::Coroutine blink_;
};

// The ring that points at a symbol in the tutorial.
class DobbleTutorialCircle : public Engine::Component {
public:
    float minSize = 0.1f, maxSize = 1, animationTime = 0.5f;
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::CanvasGroup> group;

    void PlayAnimation(Engine::Image* target);
    void Stop();
    bool IsPlaying() const { return !running_.IsDone(); }

private:
    static Engine::Routine Animate(Engine::Ref<DobbleTutorialCircle> self);
    Engine::Coroutine running_;
};

class DobbleView : public UIGameView {
public:
    Engine::Ref<Engine::GameObject> SizeRoot, DifficultyRoot, GameRoot, WinRoot, LoosRoot;
    DobbleAiDifficultyPreset AiDifficulty;
};

class DobbleController : public UIGameController<DobbleView> {
public:
    Engine::Ref<DobbleCardController> MainCard, Player1Card, Player2Card;
    std::function<void()> OnClose;  // raised once when the screen is hidden
    Engine::Ref<Engine::GameObject> tutorialHand;
    Engine::Ref<DobbleTutorialCircle> tutorialCircle;
    std::vector<DobbleCard> cards;  // the deck; the last card is drawn first
    int cardsCount = 15;
    int minAiWaitTime = 3, maxAiWaitTime = 5;
    DobbleDifficulty curDifficulty = DobbleDifficulty::EASY;
    DobbleToweSize curTowerSize = DobbleToweSize::SMALL;
    int smallCardsCount = 15, mediumCardsCount = 27, bigCardsCount = 55;
    bool isReverGame = false;
    int startGameCount = 0;
    std::unique_ptr<AntiTappingController> antiTapping;

    void OnDiffcultyEasy() { ChooseDifficulty(DobbleDifficulty::EASY); }
    void OnDiffcultyMedium() { ChooseDifficulty(DobbleDifficulty::MEDIUM); }
    void OnDiffcultyHard() { ChooseDifficulty(DobbleDifficulty::HARD); }
    void OnSizeSmall() { ChooseSize(DobbleToweSize::SMALL); }
    void OnSizeMedium() { ChooseSize(DobbleToweSize::MEDIUM); }
    void OnSizeBig() { ChooseSize(DobbleToweSize::BIG); }

    void StartGame();
    void OnCardImageClick(int iconId);
    void UpdateCard(DobbleCardController* winner);
    void OnBtnRevert();
    void Back();
    void ShowMainMenu();
    void StartTutorial();
    void StopTutorial();
    bool IsAiWaiting() const { return !aiRoutine_.IsDone(); }
    bool IsTutorialRunning() const { return !tutorialRoutine_.IsDone(); }
    bool IsPlaying() const { return View() && View()->GameRoot && View()->GameRoot->activeSelf(); }

    bool IsShowHints() const override { return true; }
    bool IsShowExtraTime() const override { return false; }
    bool IsShowExtraMove() const override { return false; }
    void ShowHint() override;
    void EndGame(bool isWin) override;
    void OnClosePopupGetReward() override;

    static void BuildScene(Engine::Scene& scene);

protected:
    void OnUpdate() override;
    void _OnEnable() override;
    void _OnDisable() override;

private:
    void ChooseDifficulty(DobbleDifficulty difficulty);
    void ChooseSize(DobbleToweSize size);
    void StopAi();
    void RestartAi();
    static bool TutorialEnded();
    static Engine::Routine AiWait(Engine::Ref<DobbleController> self, int wait);
    static Engine::Routine Tutorial(Engine::Ref<DobbleController> self);
    Engine::Coroutine aiRoutine_, tutorialRoutine_;
    int loaderCloseId_ = 0;
};

// What the room's dobble object does when the player presses Play.
void StartDobbleMiniGame();

}  // namespace Project::App
