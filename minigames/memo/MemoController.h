#pragma once
// Memo: turn the cards two at a time and find every pair. Every turned card
// costs a move; all cards face up wins, no moves left loses (after an offer
// of extra moves). Hints and extra moves, no countdown, the idle prompt
// after 15 s.
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "core/screens/UIGameView.h"
#include "engine/Event.h"
#include "engine/ui/Graphic.h"
#include "minigames/UIGameController.h"

namespace Project::App {

// The grid sizes; the value is also the difficulty of the game.
enum class MemoLevelMode { _5X2 = 0, _6X3 = 1, _6X4 = 2, _8X4 = 3 };

struct ModeSettings {
    MemoLevelMode Mode = MemoLevelMode::_5X2;
    float Size = 0;  // card cell size in canvas units
    int Moves = 0;   // moves allowed
};

class MemoController;

class MemoItem : public Engine::Component {
public:
    enum class AnimateMode { NONE = 0, FORWARD = 1, BACK = 2 };
    enum class CardState { FORWARD = 1, BACK = 2 };

    Engine::Ref<MemoController> Controller;
    Engine::Ref<Engine::GameObject> ImageBack, ImageFront;
    Engine::Ref<Engine::Image> Image;  // the picture on the face
    int Id = -1;
    float Speed = 300;  // degrees per second
    float speedCoef = 1;
    AnimateMode animateMode = AnimateMode::NONE;
    CardState state = CardState::BACK;
    Engine::Event<MemoItem*> OnStartShow, OnShow, OnHide;

    // A tap (1) or a hint (0.5): starts turning face up.
    void ShowCard(float speedCoef);
    void HideCard();
    // Face down at once, and hidden / shown.
    void Hide();
    void Show();

protected:
    void Update() override;

private:
    void ApplyAngles();
    float backAngle_ = 0, frontAngle_ = 90;
};

class MemoView : public UIGameView {
public:
    Engine::Ref<Engine::GameObject> ModesPanel, GamePanel, WinPanel, LoosePanel;
    Engine::Ref<Engine::GameObject> GameGrid;  // carries the grid layout
    std::string MemoItem = "Prefabs/MiniGames/MemoItem";
    std::vector<std::shared_ptr<Engine::Sprite>> ItemSprites;
    Engine::Ref<Engine::Text> TextMovesCount;
    std::vector<ModeSettings> Modes;
};

class MemoController : public UIGameController<MemoView> {
public:
    // Raised once when the screen is hidden.
    std::function<void()> OnClose;
    std::vector<Engine::Ref<MemoItem>> MemoItems;  // the card pool, grown on demand
    Engine::Ref<MemoItem> selectedItem;
    int curModeIndex = 0;
    // A uniform whole number below n; tests hand in their own.
    std::function<int(int)> rng;
    std::vector<int> MemoIDItems;
    int itemsCount = 0;
    int itemsOpenCount = 0;
    int openedCardsCount = 0;
    int hintId = -1;
    bool useHint = false;
    bool needHideSelected = true;
    int startGameCount = 0;
    bool isRevert = false;

    // Columns and rows of a mode; 0 by 0 for an unknown one.
    static std::pair<int, int> GridOf(int modeIndex);
    // The in-place shuffle from the end both deals use.
    static void Shuffle(std::vector<int>& list, const std::function<int(int)>& below);

    void OnBtnStartGame(int modeIndex);
    void OnBtnRevert();
    void OnBtnWin();
    void OnBtnBack();
    bool IsPlaying() const { return playing_; }

    bool IsShowHints() const override { return true; }
    bool IsShowExtraTime() const override { return false; }
    bool IsShowExtraMove() const override { return true; }
    void EndGame(bool isWin) override;
    void OnClosePopupGetReward() override;
    void AddMoves() override;
    void ShowHint() override;
    void ResetGame() override;

    // The card's handlers.
    void OnCardStartShow(MemoItem* card);
    void OnCardShow(MemoItem* card);
    void OnCardHide(MemoItem* card);

    static void BuildScene(Engine::Scene& scene);
    static void BuildItemTemplate(Engine::GameObject& root);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void _OnEnable() override;
    // Hiding memo never leaves a game: only its exit confirmation does.
    void _OnDisable() override;

private:
    void Deal(int n);
    void PutCardsAway();
    void WriteMoves();
    void ToModes();
    void OnLoaderClosed();
    MemoItem* PartnerOf(MemoItem* card) const;

    std::mt19937 engine_{std::random_device{}()};
    bool playing_ = false;
    int loaderCloseId_ = 0;
};

}  // namespace Project::App
