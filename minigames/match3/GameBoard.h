#pragma once
// The match-3 board on screen: the model of minigames/match3/model played
// step by step with the engine's images, tweens and routines. It loads a
// level, takes the player's swipes (or a booster's tap), shows every step
// (swaps, pops, stripes, falls, refills), waits between them as the board
// settles, lights a hint after a pause, reshuffles a board without moves,
// counts moves or seconds, runs the level's tutorial and the end-of-level
// award, and tells the match-3 screen what changed.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "minigames/board/ObjectPool.h"
#include "minigames/match3/model/Board.h"

namespace Project::App {

class Match3Controller;
class BuyBoosterButton;
namespace M3 = Mosslight::Game::Common;

// Touches on the board, queued for the board's per-frame input handling.
class BoardTouch : public Engine::Component,
                   public Engine::IPointerDownHandler,
                   public Engine::IPointerUpHandler,
                   public Engine::IBeginDragHandler,
                   public Engine::IDragHandler {
public:
    struct Event {
        enum class Kind { Down, Up, Drag } kind;
        Engine::Vector2 local;  // in the board's own units
    };
    std::vector<Event> events;
    void OnPointerDown(Engine::PointerEventData& e) override { Push(Event::Kind::Down, e); }
    void OnPointerUp(Engine::PointerEventData& e) override { Push(Event::Kind::Up, e); }
    void OnBeginDrag(Engine::PointerEventData& e) override { Push(Event::Kind::Drag, e); }
    void OnDrag(Engine::PointerEventData& e) override { Push(Event::Kind::Drag, e); }

private:
    void Push(Event::Kind kind, Engine::PointerEventData& e);
};

class GameBoard : public Engine::Component {
public:
    Engine::Ref<Match3Controller> match3Controller;
    Engine::Ref<Engine::GameObject> boardRoot;  // the cells' parent, centred on the board
    Engine::Ref<BoardTouch> touch;
    Engine::Ref<ObjectPool> tilePool, fxPool;
    float boardSize = 600;  // the longest side of the board in canvas units

    M3::Board model;
    std::optional<M3::Tutorial> tutorial;
    int tutorialStepIndex = -1;
    bool tutorialStepFinished = false, tutorialInProgress = false;
    bool currentlyAwarding = false, inputLocked = true, isPlaying = false, currentlySwapping = false;
    int selectedCell = -1;
    bool drag = false;
    std::vector<int> suggestedMatch;  // hinted cells
    float tileSize = 64;

    M3::Level& level() { return model.level; }
    M3::GameState& gameState() { return model.gameState; }
    int& currentLimit() { return model.currentLimit; }

    void InitializeObjectPools();
    // Reads "game_configuration", "Levels/<id>" and "Tutorials/<id>"; false (logged) when a file fails.
    bool LoadLevel(int levelId);
    void StartGame(bool needTutorial);
    void HandleInput();
    void HandleBoosterInput(BuyBoosterButton* button);
    void HandleSwitchBoosterInput(BuyBoosterButton* button);
    void OnBoosterModeEnabled();
    void OnBoosterModeDisabled() {}
    void UpdateBoosts();
    void ContinueCountdown();
    void AwardSpecialCandies();
    void EndGame();
    const M3::TutorialStep* GetCurrentTutorialStep() const;
    void NextTutorialStep();
    // The screen position of a cell's centre (for the tutorial's hand).
    Engine::Vector2 CellPosition(int x, int y) const;
    Engine::GameObject* TileObjectAt(int x, int y) const;
    // Shows the model as it is now (after a change made from outside, as tests and tools do).
    void Refresh() { Sync(0); }

    // The board with its layers, pools and tutorial overlay, centred at position.
    static GameBoard* Build(Engine::GameObject* parent, Engine::Vector2 position, float size);
    static Engine::GameObject* BuildTilePrefab(Engine::GameObject* parent);
    // A board picture by its name under "Game/".
    static std::shared_ptr<Engine::Sprite> Picture(const std::string& name);
    static Engine::GameObject* BuildFxPrefab(Engine::GameObject* parent);

protected:
    void OnDestroy() override;

private:
    void BuildCells();
    std::vector<BoardTouch::Event> TakeTouches();
    void Sync(float moveTime);
    void PlayStepSounds();
    void ShowFx();
    void UpdateUi();
    int CellAt(Engine::Vector2 local) const;
    void StartSettle(float delay);
    void StartHint();
    void StopHint();
    void ClearHint();
    void ConsumeBooster(BuyBoosterButton* button);
    void AfterBooster(BuyBoosterButton* button, int cell);
    void ShowTutorialStep();
    void HideTutorial();
    bool GestureMatches(int from, int to) const;
    std::shared_ptr<Engine::Sprite> SpriteOf(const M3::Tile& t) const;

    static Engine::Routine SwapRoutine(Engine::Ref<GameBoard> self, bool combo);
    static Engine::Routine BounceRoutine(Engine::Ref<GameBoard> self);
    static Engine::Routine SettleRoutine(Engine::Ref<GameBoard> self, float delay);
    static Engine::Routine HintRoutine(Engine::Ref<GameBoard> self);
    static Engine::Routine CountdownRoutine(Engine::Ref<GameBoard> self);
    static Engine::Routine AwardRoutine(Engine::Ref<GameBoard> self);
    static Engine::Routine NextStepRoutine(Engine::Ref<GameBoard> self);

    std::map<int, Engine::Ref<Engine::GameObject>> tileObjects_;
    std::vector<Engine::Ref<Engine::GameObject>> backgrounds_;
    std::vector<Engine::Ref<Engine::Image>> under_, over_;  // honey and syrup below a tile, ice above
    Engine::Ref<Engine::GameObject> tilesLayer_, fxLayer_, overLayer_, tutorialLayer_, hand_;
    std::vector<Engine::Ref<Engine::GameObject>> highlights_;
    Engine::Coroutine settleRoutine_, hintRoutine_, countdownRoutine_, awardRoutine_;
    int swapA_ = -1, swapB_ = -1;
    uint32_t seed_ = 1;
};

}  // namespace Project::App
