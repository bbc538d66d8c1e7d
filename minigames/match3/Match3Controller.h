/*
 * Declares the parts of a match-3 mini-game: the level map, the in-game panels, the booster
 * buttons and popup, and the controller that joins them. Match3View only holds references to scene
 * objects, while Match3Controller keeps the state of the session, such as the current level, the
 * booster mode and the chosen menu item. Control enters through the button handlers, which take a
 * Match3MenuItem to start a level. During play the controller is driven through its public Set,
 * Update and Check methods, and Win, Loose and EndGame close the level.
 */
#pragma once
// Match-3: a map of numbered levels with the player's progress, and the level
// screen around the board (moves or time, score and stars, goals, boosters,
// the tutorial and the free boosters of the tutorial levels). Progress is
// saved as "LumoraMach3CurLevel" (the next level to win) and
// "LumoraMach3LevelStars_<id>" (the stars of the latest win of a level).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/popups/LumoraPopupView.h"
#include "core/screens/UIGameView.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "minigames/UIGameController.h"
#include "minigames/board/SoundManager.h"
#include "minigames/match3/GameBoard.h"

namespace Project::App {

enum class LevelState { Complete = 0, Current = 1, Locked = 2 };

class Match3Stars : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> Star1, Star2, Star3;
    void Show(int stars);
};

class Match3MenuLevelState : public Engine::Component {
public:
    Engine::Ref<Match3Stars> Stars;
    Engine::Ref<Engine::Text> LevelId;
};

class Match3MenuItem : public Engine::Component {
public:
    Engine::Ref<Engine::Button> Button;
    Engine::Ref<Match3MenuLevelState> LevelComplete, LevelCurrent, LevelLocked, curLevelState;
    // Stays at -1 until a level is assigned; StarsKey would turn that into
    // "LumoraMach3LevelStars_-1", so assign the id before using it for a key.
    int LevelId = -1;
    // Starts as Locked, so an item that has not been given a state does not count as playable.
    LevelState CurState = LevelState::Locked;
    void SetState(LevelState state, int stars);
};

class Match3MenuSegment : public Engine::Component {
public:
    // Six slots to a segment, so the default LevelsCount of 10 needs at least two segments.
    Engine::Ref<Match3MenuItem> MenuItem[6];
};

class Match3Score : public Engine::Component {
public:
    Engine::Ref<Engine::Text> ScoreText;
    Engine::Ref<Match3Stars> Stars;
    Engine::Ref<Engine::Image> Progress;
    // The progress fill of a score between the star thresholds.
    static float ProgressOf(const M3::Level& level, int score);
    void Fill(const M3::Level& level, int score);
};

class Match3GoalItem : public Engine::Component {
public:
    Engine::Ref<Engine::Image> Image;
    Engine::Ref<Engine::Text> Text;
    Engine::Ref<Engine::GameObject> Complete;
    // Plain pointer that does not own the goal. The goal has to outlive its use here, and growing
    // the vector that holds it could move the goal and leave this dangling.
    M3::Goal* curGoal = nullptr;
    int targetAmount = 0, currentAmount = 0;
    // The goal's picture under "Game/": a colour's candy, an element, a block or a fruit.
    static std::string PicturePath(const M3::Goal& goal);
    void Fill(M3::Goal* goal);
    void UpdateGoal(const M3::GameState& state);
    void Hide();
};

class BuyBoosterButton : public Engine::Component {
public:
    // Lollipop is the starting value, so a button whose type is never set shares the CountKey of
    // the lollipop button.
    M3::BoosterType boosterType = M3::BoosterType::Lollipop;
    // Match3Controller is defined further down, so inline code in this class cannot call its
    // methods.
    Engine::Ref<Match3Controller> Controller;
    Engine::Ref<Engine::Text> AmountText;
    Engine::Ref<Engine::GameObject> MoreItem, LockImage, CurImage, Selected;
    bool isLock = false;
    void UpdateAmount(int amount);
    void SetLock(bool state);
    void OnButtonPressed();
    // The key is built from the number of the enum value: a type with value 2 gives
    // "num_boosters_2". Renumbering BoosterType would make existing keys point at other boosters.
    static std::string CountKey(M3::BoosterType type) { return "num_boosters_" + std::to_string(static_cast<int>(type)); }
};

class BoosterBar : public Engine::Component {
public:
    std::vector<Engine::Ref<BuyBoosterButton>> Items;
    void SetData(const M3::Level& level);
    BuyBoosterButton* GetButtonByType(M3::BoosterType type) const;
};

// The free boosters of the tutorial levels 6 to 9.
class PopupFreeBoostersView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupFreeBoostersView";
    Engine::Ref<Engine::Image> Image;
    Engine::Ref<LocalizationText> Title, Descr;
    // Empty until a callback is set, and calling an empty std::function throws
    // std::bad_function_call.
    std::function<void()> onSuccess;
    void Show(std::function<void()> success, M3::BoosterType type);
    void OnBtnOk();
    void Close() override;
    static void BuildTemplate(Engine::GameObject& root);
};

class Match3View : public UIGameView {
public:
    Engine::Ref<Engine::GameObject> MainPanel, MainItemsContent, Content, GamePanel, TilePool, WinPanel, LoosePanel,
        DifficultyPanel, TutorPreloadPanel;
    std::vector<Engine::Ref<Engine::GameObject>> TutorPreloadItems;  // a picture per tutorial level 1 to 5
    int LevelsCount = 10;
    Engine::Ref<Match3Stars> StarsWin;
    Engine::Ref<Engine::GameObject> MovesPanel;
    Engine::Ref<Engine::Text> MovesText;
    Engine::Ref<Match3Score> ScorePanel;
    Engine::Ref<Engine::GameObject> GoalsPanel, ScoreGoalItem;
    Engine::Ref<Engine::Text> ScoreGoalItemText;
    Engine::Ref<BoosterBar> BoosterButtons;
    Engine::Ref<Engine::GameObject> BoosterRoot;
    Engine::Ref<LocalizationText> BoosterText, TutorialText;
    Engine::Ref<GameBoard> Board;
};

class Match3Controller : public UIGameController<Match3View> {
public:
    // The exact spelling is part of the save format; changing it would cut players off from the
    // progress they have stored.
    static constexpr const char* CurLevelKey = "LumoraMach3CurLevel";
    static std::string StarsKey(int levelId) { return "LumoraMach3LevelStars_" + std::to_string(levelId); }
    static int CurrentLevel();
    // Works from the two numbers alone. As the current level is the next one to win, with current
    // 4, level 3 is Complete, 4 is Current and 5 is Locked.
    static LevelState StateOf(int levelId, int current);

    // These back the IsShowExtraTime and IsShowExtraMove overrides, so changing a field changes
    // the answer the base class gets.
    bool isShowExtraTime = false, isShowExtraMove = false;
    std::vector<Engine::Ref<Match3MenuItem>> MenuItems;
    std::vector<Engine::Ref<Match3MenuSegment>> MenuSegmentItems;
    std::vector<Engine::Ref<Match3GoalItem>> GoalItems;
    bool gameStarted = false;
    bool boosterMode = false;
    Engine::Ref<BuyBoosterButton> currentBoosterButton;
    Engine::Ref<Match3MenuItem> curMenuItem;
    // Null until a level is chosen, so code that can run on the map must check it first. The level
    // is read-only from here.
    const M3::Level* curLevel = nullptr;
    float tutorPictureSeconds = 4;

    bool IsShowHints() const override { return false; }
    bool IsShowExtraTime() const override { return isShowExtraTime; }
    bool IsShowExtraMove() const override { return isShowExtraMove; }
    void EndGame(bool isWin) override;
    int GetCurrencySoftReward(bool isWin) override;
    void OnClosePopupGetReward() override;
    void AddMoves() override;
    void ExtendTimer() override;
    void ShowHint() override;

    void OnBtnStartGame(Match3MenuItem* item);
    void OnBtnBack();
    void OnBtnWin();
    void OnRevert();
    void UpdateMainItems();

    // --- what the board reports ---
    void SetLimitType(M3::LimitType type, int limit);
    void SetLimit(M3::LimitType type, int amount);
    void SetScore(int score);
    // Takes the vector by non-const reference because Match3GoalItem::Fill needs a pointer to a
    // mutable goal. The caller should not resize it while goal items still point into it.
    void SetGoals(std::vector<M3::Goal>& goals);
    void UpdateGoals(const M3::GameState& state);
    void CheckEndGame();
    bool CheckGoals();
    void Win();
    void Loose();
    void EndTutorial() { EnableWallet(); }
    void EnableBoosterMode(BuyBoosterButton* button);
    void DisableBoosterMode();
    Engine::Vector2 GetBoosterPosition(M3::BoosterType type) const;
    // This wrapper and the two below pass on to inherited methods, so that code outside the class
    // can reach them whatever access the base gives.
    void ResetAfkTimerP() { ResetAfkTimer(); }
    void MistakeP() { Mistake(); }
    void ResetMistakeP() { ResetMistake(); }

    static void BuildScene(Engine::Scene& scene);

protected:
    void OnCreate() override;
    void _OnEnable() override;
    void _OnDisable() override;
    void OnUpdate() override;

private:
    void AddMainItems();
    void CheckTutorPreloadImage(Match3MenuItem* item);
    void StartGame(Match3MenuItem* item);
    void ContinueStart();
    void HideGoals();
    void ToMap();
    void OnSceneLoaderClose();
    // Static, so the routine has no this and reaches the controller only through the self
    // reference, which it receives by value.
    static Engine::Routine TutorPictureRoutine(Engine::Ref<Match3Controller> self, Engine::Ref<Match3MenuItem> item);
    // The result is passed in when the routine is started, so it does not depend on goals or score
    // read after the delay.
    static Engine::Routine TryEndGameAfterDelay(Engine::Ref<Match3Controller> self, float delay, bool isWin);
    int loaderCloseId_ = 0, currencyId_ = 0;
    // A win overwrites the stored stars, so the old value must be read before the new one is
    // saved: with 2 stored and 3 just won, this holds 2.
    int lastStars_ = 0;  // the stars stored for the level before this win
};

}  // namespace Project::App
