#pragma once
// Match-3D: a heap of toys on real physics around a podium with two places.
// Drag a toy onto the podium, then its twin: the pair scores and vanishes; a
// wrong toy is thrown back to the heap. Quick pairs raise a multiplier. A
// level is won at its target score and lost when every pair is taken below
// it or the time runs out. Around the play: the level map, progress and rewards.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/screens/UIGameView.h"
#include "engine/Event.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "minigames/LevelState.h"
#include "minigames/Match3dLevelPreset.h"
#include "minigames/UIGameController.h"

namespace Engine {
class ConfigurableJoint;
class ParticleSystem;
class Rigidbody;
class BoxCollider;
}  // namespace Engine

namespace Project::App {

struct Match3dLayerNames {
    static constexpr const char* DragItem = "M3DDragItem";  // dragged or on the podium
    static constexpr const char* Collider = "M3DCollider";  // lying in the heap
    // The layer of a name, given a free slot the first time it is asked for.
    static int Layer(const char* name);
};

// The saved progress: "match3d_level" (highest unlocked level) and "match3d_score".
struct Match3dPrefs {
    static constexpr const char* LevelKey = "match3d_level";
    static constexpr const char* ScoreKey = "match3d_score";
    static int Level(int defaultValue = 1);
    static void SetLevel(int level);
    static double Score();
    static void AddScore(double score);
    // Clears both (the developer's reset); answers "OK!".
    static std::string Reset();
};

class Match3dItem : public Engine::Component {
public:
    Engine::Ref<Match3dItem> ConnectedItem;
    Engine::Ref<Engine::Rigidbody> Rigidbody;
    Engine::Vector3 Size{1, 1, 1};  // y: its height on a place
    bool IsMatched = false;
    Engine::Ref<Engine::MeshFilter> MeshFilter;
    Engine::Quaternion FinalRotation = Engine::Quaternion::Identity();
    Engine::Coroutine move;  // its running move to a place or to the heap

    // A touch went down / up on an item's collider.
    static Engine::Event<Match3dItem*>& OnItemDownEvent();
    static Engine::Event<Match3dItem*>& OnItemUpEvent();
    // Raycasts a press from the camera and raises the events (the item pressed gets the up).
    static void HandlePointer(Engine::Camera* camera, bool down, bool up, Engine::Vector2 screen);

    std::string PairName() const;
    void StopMove();
};

// Plays a random clip of its list; with checkPlayingSubstr, a clip of that name keeps playing.
class Match3dSoundFX : public Engine::Component {
public:
    std::vector<std::shared_ptr<Engine::AudioClip>> clips;
    Engine::Ref<Engine::AudioSource> fxSource;
    std::string checkPlayingSubstr;
    void Play();
};

class Match3dMenuItem : public Engine::Component {
public:
    Engine::Ref<Engine::Button> Button;
    Engine::Ref<Engine::Text> TextLevelNumber;
    Engine::Ref<Engine::GameObject> LockImage;
    Engine::Ref<Engine::Image> BgImage;
    int LevelId = -1;
    LevelState CurState = LevelState::Locked;
    Engine::Color CompleteColor{1, 1, 1, 1};
    Engine::Color CurrentColor{0, 1, 0, 1};
    Engine::Color LockedColor{1, 1, 1, 1};
    void Apply(LevelState state);
};

class Match3dView : public UIGameView {
public:
    Engine::Ref<Engine::Text> scoreText;
    Engine::Ref<Engine::GameObject> multiplierRoot;
    Engine::Ref<Engine::Text> multiplierText;
    Engine::Ref<Engine::Image> multiplierValue;  // filled 0..1
    Engine::Ref<Engine::Button> doubleScoreBonusButton;
    Engine::Ref<Engine::GameObject> doubleScoreBonusView;
    bool IsDoubleScoreBonusActivated = false;
    int Seconds = 0;  // the extra score's seconds: the countdown's time left when the score is reached
    // The map and the panels.
    Engine::Ref<Engine::GameObject> MainPanel, MainItemsContent, GamePanel, GamePanelBg, WinPanel, LoosePanel;
    Engine::Ref<LocalizationText> GoalText;

    void UpdateScore(double score);
    void ShowMultiplierTime();
    void HideMultiplierTime();
    void UpdateMultiplierTime(float fill);
    void Multiplier(int value);
    void OnDoubleScoreButtonClick();
    void ActivateDoubleScoreBonus();
    void OnClosePopup();
    void OnRestartButtonClick();
};

class Match3dController : public UIGameController<Match3dView> {
public:
    struct Place {
        Engine::Vector3 Position;
        Engine::Ref<Match3dItem> ConnectedItem;
    };

    // Scene objects.
    Engine::Ref<Engine::GameObject> ground;
    Engine::Ref<Engine::ConfigurableJoint> pointerJoint;
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Engine::Renderer> podiumRenderer;
    Engine::Ref<Engine::ParticleSystem> successParticleSystem;
    std::vector<Engine::Ref<Match3dItem>> items;
    Engine::Ref<Match3dSoundFX> tapItemSFX, successSFX, rightItemSFX, wrongItemSFX, winSFX, loseSFX, startSFX;
    // Tuning.
    Engine::Vector2 spawnHeight{2, 3};
    float maxAspect = 2.1653f;
    float minAspect = 1.3333f;
    // State.
    Engine::Ref<Match3dItem> activeItem;
    Engine::Transform* pointerTransform = nullptr;
    Engine::Vector3 mousePos;  // z: the drag depth
    Engine::Vector3 podiumCenter;
    std::shared_ptr<Place> firstPlace, secondPlace;
    float podiumRadius = 0;
    bool isGameOver = false;
    float multiplierTime = 0;
    float lastSuccessTimestamp = 0;
    int currentMultiplier = 1;
    int pairsCollected = 0;
    double currentScore = 0, extraScore = 0;
    std::shared_ptr<Match3dLevelPreset> currentLevelData;
    Engine::Coroutine hintPulse;
    // The map.
    std::vector<Engine::Ref<Match3dMenuItem>> MenuItems;
    Engine::Ref<Match3dMenuItem> currentMenuItem;
    int startGameCount = 0;
    bool isRevert = false;
    // A uniform whole number in [lo, hi); tests hand in their own.
    std::function<int(int, int)> rng;

    bool IsShowHints() const override { return true; }
    bool IsShowExtraTime() const override { return true; }
    bool IsShowExtraMove() const override { return false; }
    void EndGame(bool isWin) override;
    int GetCurrencySoftReward(bool isWin) override;
    void OnClosePopupGetReward() override;
    void ShowHint() override;

    // Play.
    void FitScene();
    void ResetLevel();
    void CreatePlaces();
    void CreatePairs();
    void SpawnItem(Match3dItem* item, float hx, float hz);
    void OnItemDown(Match3dItem* item);
    void OnItemUp(Match3dItem* item);
    void IncScore();
    void UpdateMultiplier(float deltaTime);
    // The map and the flow.
    void BuildMap();
    void UpdateMainItems();
    void LoadLevelData(Match3dMenuItem* item);
    void OnSceneLoaderClose();
    void OnBtnContinue();
    void OnBtnRevert();
    void OnBtnBack();
    // The target of the running level: Score, or the pair count when 0.
    int TargetScore() const;
    static std::vector<std::shared_ptr<Match3dLevelPreset>>& Levels();

    static void BuildScene(Engine::Scene& scene);

    // The animations' curves.
    static float PlaceEase(float t) { return std::clamp(t * (2 - t), 0.0f, 1.0f); }
    static float FlyEase(float t) { return std::min(t * t, 1.0f); }
    static float ShrinkCurve(float t);  // t^3 - t sin(pi t): swells, then vanishes
    static float HintScale(float t);    // 1 + 0.8 sin(pi t) while t <= 1
    // The multiplier bar's fill for the time left.
    static float MultiplierFill(float timeLeft, float duration);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void _OnEnable() override;
    void _OnDisable() override;

private:
    void PlaceItem(Match3dItem* item, std::shared_ptr<Place> place);
    void SendToHeap(Match3dItem* item);
    void CheckPair();
    void Finish(bool isWin);
    int Rand(int lo, int hi);
    static Engine::Routine MoveToPlace(Engine::Ref<Match3dController> self, Engine::Ref<Match3dItem> item,
                                       Engine::Vector3 target);
    static Engine::Routine MoveToHeap(Engine::Ref<Match3dItem> item, Engine::Vector3 force);
    static Engine::Routine MatchPair(Engine::Ref<Match3dController> self, Engine::Ref<Match3dItem> a,
                                     Engine::Ref<Match3dItem> b, std::shared_ptr<Place> p1, std::shared_ptr<Place> p2);
    static Engine::Routine Pulse(Engine::Ref<Match3dItem> item);
    static Engine::Routine EndAfter(Engine::Ref<Match3dController> self, bool isWin, float seconds);

    std::mt19937 engine_{std::random_device{}()};
    int downId_ = 0, upId_ = 0, loaderCloseId_ = 0;
    bool decided_ = false;  // won or lost, the end on its way
};

}  // namespace Project::App
