#pragma once
// The gomoku screen's menu: one player or two, the computer's strength, the
// result panels, replay and the way back; the board itself is
// GomokuGameController.
#include <functional>

#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/GameObject.h"
#include "minigames/gomoku/GomokuGameController.h"

namespace Project::App {

class GomokuView : public UIView {
public:
    Engine::Ref<Engine::GameObject> GameRoot;  // the board's area
    Engine::Ref<GomokuGameController> GameController;
    Engine::Ref<Engine::GameObject> Main, Difficulty, Win, Lose;
    // The stones on the mode buttons: hers, and hers with a friend's.
    Engine::Ref<Engine::Image> OnePlayerStone, TwoPlayersStone1, TwoPlayersStone2;
};

class GomokuController : public UIController<GomokuView> {
public:
    using GameMode = GomokuGameController::GameMode;
    std::function<void()> OnClose;  // raised once when the menu is hidden
    GameMode oldMode = GameMode::None;
    AIDifficulty oldDifficulty = AIDifficulty::Easy;

    void OnBtnOnePlayer();
    void OnBtnTwoPlayers() { StartGame(GameMode::Double, false, AIDifficulty::Easy); }
    void OnBtnEasyAiDifficulty() { StartGame(GameMode::Single, false, AIDifficulty::Easy); }
    void OnBtnMediumAiDifficulty() { StartGame(GameMode::Single, false, AIDifficulty::Normal); }
    void OnBtnHardAiDifficulty() { StartGame(GameMode::Single, false, AIDifficulty::Hard); }
    void StartGame(GameMode mode, bool isRestart, AIDifficulty difficulty);
    void Retry() { StartGame(oldMode, true, oldDifficulty); }
    void ShowMainMenu();
    void ShowWin();
    void ShowLose();
    void OnBtnBack();
    bool IsBoardShown() const;

    static void BuildScene(Engine::Scene& scene);

protected:
    void OnUpdate() override;
    void _OnEnable() override;
    void _OnDisable() override;

private:
    // Shows exactly this panel (null: none) and hides the board's area.
    void ShowOnly(Engine::GameObject* panel);
    int loaderCloseId_ = 0;
};

// What the room's gomoku board does when the player presses Play.
void StartGomokuMiniGame();

}  // namespace Project::App
