#pragma once
// Look-and-find: a timed search for hidden things inside a room, played with
// the room's own camera rig and joysticks. A hint shows a pulsing marker
// over every thing still to be found for a few seconds.
#include <memory>
#include <string>
#include <vector>

#include "core/SceneType.h"
#include "core/screens/UIGameView.h"
#include "minigames/UIGameController.h"
#include "picturegames/lookandfind/LookAndFindPreset.h"

namespace Engine {
class Camera;
class RectTransform;
class Scene;
class Text;
}  // namespace Engine

namespace Project::App {

class LookAndFindHintController;
class LookAndFindItemTrigger;
class RoomController;

class LookAndFindView : public UIGameView {
public:
    struct StartPointData {
        App::SceneType SceneType = App::SceneType::None;
        Engine::Ref<Engine::GameObject> Point;
    };
    Engine::Ref<Engine::GameObject> Root, DifficultyRoot, WinPanel, LosePanel;
    Engine::Ref<App::RoomController> RoomController;
    Engine::Ref<Engine::RectTransform> CanvasRectTransform;
    Engine::Ref<Engine::Camera> MainCamera;
    Engine::Ref<LocalizationText> HintLeftTime;
    Engine::Ref<Engine::Text> CountText;
    Engine::Ref<LookAndFindHintController> HintTemplate;
    Engine::Ref<Engine::GameObject> TutorialHand;
    std::vector<StartPointData> TutorialStartPoint;
};

class LookAndFindController : public UIGameController<LookAndFindView> {
public:
    std::shared_ptr<LookAndFindPreset> Preset;
    std::vector<Engine::Ref<LookAndFindItemTrigger>> items;
    std::vector<Engine::Ref<LookAndFindHintController>> hints;
    float itemsFoundCount = 0;
    GameDifficulty _difficulty = GameDifficulty::Easy;
    float hintTimeLeft = 0;

    bool IsShowHints() const override { return true; }
    bool IsShowExtraTime() const override { return true; }
    bool IsShowExtraMove() const override { return false; }
    void EndGame(bool isWin) override;
    void ShowHint() override;
    void OnClosePopupGetReward() override { Back(false); }

    void StartGame(GameDifficulty difficulty);
    void SelectEasyDifficulty() { StartGame(GameDifficulty::Easy); }
    void SelectMediumDifficulty() { StartGame(GameDifficulty::Medium); }
    void SelectHardDifficulty() { StartGame(GameDifficulty::Hard); }
    void ShowDifficulty();
    void Revert() { ShowDifficulty(); }
    void Back(bool isShowPopup);
    void Exit();
    void ResetAfkTimerP() { ResetAfkTimer(); }
    void OnClickOnTrigger(LookAndFindItemTrigger* trigger);
    void UpdateCountText();
    void ShowPopupStart();
    void HideHints();
    void ShowWin() { EndGame(true); }
    void ShowLose() { EndGame(false); }

    bool IsHintRunning() const { return !hintRoutine_.IsDone(); }
    const LookAndFindPreset::DifficultyData& Data() const;
    // Places marker i over its thing, or hides it when the thing is behind the camera.
    void PlaceMarkers();

    // The hint countdown's text: whole minutes, then the seconds rounded up.
    static std::string FormatHintTime(float seconds);
    // The marker's place on a canvas of that size for a viewport point.
    static Engine::Vector2 MarkerPosition(Engine::Vector3 viewport, Engine::Vector2 canvasSize);
    // The start of the Yselle house's first visit, for its event.
    static bool StartInYselleHouse();

    static void BuildScene(Engine::Scene& scene);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnReleaseResource() override;

private:
    void OnSceneLoaderClose();
    void LeaveRunningGame();
    void FinishHint();
    static Engine::Routine HintRoutine(Engine::Ref<LookAndFindController> self, float seconds);

    Engine::Coroutine hintRoutine_;
    int loaderCloseId_ = -1, clickId_ = -1;
    bool subscribed_ = false;
    bool tutorialHintGranted_ = false;
};

}  // namespace Project::App
