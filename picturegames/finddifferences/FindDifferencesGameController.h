#pragma once
// The find-the-differences game: the two pictures side by side with a pair
// of markers per difference, hidden until found. A tap on a marker finds the
// difference on both pictures, a tap elsewhere is a miss (the wrong-tap guard
// watches misses); the difficulty's count wins 3 s later, the timer loses.
// A hint makes one unfound pair pulse. In authoring mode (set in the scene)
// taps add differences, drags move them, the wheel scales them.
#include <memory>
#include <vector>

#include "core/screens/UIGameView.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "minigames/AntiTappingController.h"
#include "minigames/UIGameController.h"
#include "picturegames/GameDifficulty.h"
#include "picturegames/finddifferences/FindDifferencesBasePreset.h"

namespace Project::App {

class FindDifferencesController;
class FindDifferencesGameController;

class LoupeController : public Engine::Component,
                        public Engine::IPointerClickHandler,
                        public Engine::IDragHandler,
                        public Engine::IScrollHandler {
public:
    Engine::Ref<FindDifferencesGameController> GameController;
    Engine::Ref<Engine::Image> Icon;
    Engine::Color EnableColor{0.3f, 0.85f, 0.4f, 1};
    Engine::Color HintColor{1, 0.85f, 0.2f, 1}, HintColor2{1, 0.45f, 0.75f, 1};
    Engine::Color DisableColor{1, 1, 1, 0};  // invisible but still tappable
    bool IsEditMode = false;
    bool isOpened = false;
    float defaultScale = 1;

    void SetScale(float v);
    void SetEnableColor(bool found);
    void Ping();
    void StopPing();
    bool IsPinging() const { return !pingRoutine_.IsDone(); }

    void OnPointerClick(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnScroll(Engine::PointerEventData& e) override;

protected:
    void Awake() override;

private:
    static Engine::Routine PingRoutine(Engine::Ref<LoupeController> self, float halfCycle);
    Engine::Coroutine pingRoutine_;
};

// The picture a tap lands on (a miss, or a new difference in authoring mode).
class FindDifferencesPicture : public Engine::Component, public Engine::IPointerClickHandler {
public:
    Engine::Ref<FindDifferencesGameController> Game;
    bool IsFirst = true;
    void OnPointerClick(Engine::PointerEventData& e) override;
};

class FindDifferencesGameView : public UIGameView {};

class FindDifferencesGameController : public UIGameController<FindDifferencesGameView> {
public:
    struct LoupeData {
        Engine::Ref<LoupeController> Loupe1, Loupe2;
        bool IsActive = false;    // found
        bool IsShowHint = false;  // a hint was shown on it (never cleared)
        void SetActive(bool found);
        void SetEditMode(bool edit);
        void ShowHint();
        void Destroy();
        bool Holds(const LoupeController* l) const { return Loupe1.get() == l || Loupe2.get() == l; }
    };

    Engine::Ref<App::FindDifferencesController> FindDifferencesController;
    std::shared_ptr<FindDifferencesBasePreset> BasePreset;
    GameDifficulty Difficulty = GameDifficulty::Easy;
    Engine::Ref<Engine::Image> Img1, Img2;
    Engine::Ref<Engine::GameObject> Game;  // the game panel
    std::vector<LoupeData> Loupes;
    Engine::Ref<Engine::Text> CountText;
    bool IsEditMode = false;
    int count = 0;
    std::unique_ptr<AntiTappingController> antiTapping;
    int startGameCount = 0;

    const DifficultyData& GetDifficultyData() const;
    int MaxCount() const;
    bool IsWinRunning() const { return !winRoutine_.IsDone(); }

    void StartGame(bool isRestart);
    void OnClickLoupe(LoupeController* marker);
    void OnClickImg1(Engine::PointerEventData& e) { OnClickImg(e, true); }
    void OnClickImg2(Engine::PointerEventData& e) { OnClickImg(e, false); }
    void OnMoveLoupe(LoupeController* marker);
    void OnScrollLoupe(LoupeController* marker);
    void OnRemoveLoupe(LoupeController* marker);
    void UpdateCountText();
    void Release();

    bool IsShowHints() const override { return true; }
    bool IsShowExtraTime() const override { return true; }
    bool IsShowExtraMove() const override { return false; }
    void EndGame(bool isWin) override;
    bool CanUseHint() const override;
    void ShowHint() override;
    void OnClosePopupGetReward() override;

    // The marker's place for a difference on a picture of that width.
    static Engine::Vector2 MarkerPosition(const DifferencesData& d, float width);
    // The authoring scroll step: clamp(scale + scroll * 0.1, 0.5, 5) to one decimal, halves to even.
    static float ScrolledScale(float scale, float scroll);

protected:
    void _OnDisable() override;

private:
    void OnClickImg(Engine::PointerEventData& e, bool first);
    LoupeController* MakeLoupe(Engine::Image* picture, Engine::Vector2 local, float scale);
    static bool ColourEventStarted();
    static void GoToRoom();
    static Engine::Routine WinRoutine(Engine::Ref<FindDifferencesGameController> self);
    Engine::Coroutine winRoutine_;
    float imageWidth_ = 0;
};

}  // namespace Project::App
