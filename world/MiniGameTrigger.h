#pragma once
// The room's tappable objects. A MiniGameTrigger, tapped while the fairy
// stands in its zone, opens the phone card; the card's Play calls its
// StartMiniGame, which opens a mini-game, a screen or another location. The
// other tap targets act at once: objects inside a scene, the new-episode
// ball, a house's exit, the gomoku board on a wall and a zone's far marker,
// which opens the card offering to walk there.
#include <functional>
#include <string>

#include "core/SceneType.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "world/WorldTap.h"

namespace Engine {
class Camera;
class Collider;
}  // namespace Engine

namespace Project::App {

class HighlightZone;
class RoomController;

// Content that may be locked; a highlight spot holding a locked one counts as locked.
class ILocked {
public:
    virtual ~ILocked() = default;
    virtual bool IsLocked() const = 0;
};

// The camera a tap target measures with: the cached one, else the main
// camera, else the last camera named "Main Camera".
Engine::Camera* TapCamera(Engine::Ref<Engine::Camera>& cached);

class MiniGameTrigger : public Engine::Component {
public:
    static constexpr float HIGHLIGHT_TIME = 0.5f;
    float MinDistance = 7;  // carried by every trigger; the tap test does not read it
    bool CanPlay = true;
    Engine::Ref<Engine::Camera> camera;
    Engine::Vector3 mouseDownPosition;
    bool AllwaysHighligh = false;
    bool IsTutorialGame = false;
    float remainHighlightTime = 0;

    Engine::Camera* Camera() { return TapCamera(camera); }
    bool IsHighligh() const { return remainHighlightTime > 0; }
    static float DPI();

    // Marks the trigger tappable for the next half second.
    void Highlight() { remainHighlightTime = HIGHLIGHT_TIME; }
    // What the phone card's Play does.
    virtual void StartMiniGame() {}
    // The tap test: opens the phone card for this trigger when every rule holds.
    void CheckCanStart();

protected:
    void Update() override;
    void LateUpdate() override;

private:
    TapPress press_;
};

// Opens the game of a task-goal kind through the scene loader.
class FindDifferencesTrigger : public MiniGameTrigger {
public:
    Engine::Ref<Engine::GameObject> FindDifferences;  // the game's controller (a scene link only)
    void StartMiniGame() override;
};
class GomokuTrigger : public MiniGameTrigger {
public:
    Engine::Ref<Engine::GameObject> Gomoku;
    void StartMiniGame() override;
};
class MemoTrigger : public MiniGameTrigger {
public:
    Engine::Ref<Engine::GameObject> Memo;
    void StartMiniGame() override;
};
class Match3dTrigger : public MiniGameTrigger {
public:
    void StartMiniGame() override;
};
class PaintingTrigger : public MiniGameTrigger {
public:
    void StartMiniGame() override;
};
class SalonMiniGameTrigger : public MiniGameTrigger {
public:
    void StartMiniGame() override;
};
class PuzzleTrigger : public MiniGameTrigger {
public:
    void StartMiniGame() override;
};
class Match3Trigger : public MiniGameTrigger {
public:
    void StartMiniGame() override;
};
class WardrobeMinigameTrigger : public MiniGameTrigger {
public:
    void StartMiniGame() override;
};
class NewsTrigger : public MiniGameTrigger {
public:
    Engine::Ref<Engine::GameObject> Controller;  // the computer screen (a scene link only)
    void StartMiniGame() override;
};
class MusicVideosTrigger : public MiniGameTrigger {
public:
    void StartMiniGame() override;
};
// A door into a house: keeps the room camera's pose for the way back.
class MoveToLocationTrigger : public MiniGameTrigger, public ILocked {
public:
    SceneType MoveToScene = SceneType::None;
    Engine::Ref<Engine::GameObject> LocationPoint;
    bool IsLock = false;
    bool IsLocked() const override { return IsLock; }
    void StartMiniGame() override;
};
class TapFeyTrigger : public MiniGameTrigger {
public:
    Engine::Ref<App::RoomController> Controller;
    void StartMiniGame() override;
};
class SlumberscopeTrigger : public MiniGameTrigger {
public:
    void StartMiniGame() override {}
};

// Acts at once on a tap (the photo wall's frames derive from it).
class MiniGameInSceneTrigger : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> Camera;
    Engine::Vector3 mouseDownPosition;
    virtual void StartMiniGame() {}
    // Whether a tap may act now: no mini-game or popup open, no greeting, the
    // pointer not over UI (the joysticks aside).
    static bool CanTap();

protected:
    void Update() override;

private:
    TapPress press_;
};

// The new-episode ball: a tap opens the cinema's new series on the computer.
class BallTrigger : public Engine::Component {
public:
    float MinDistance = 7;
    Engine::Ref<Engine::Camera> Camera;
    Engine::Vector3 mouseDownPosition;
    bool IsTutorialGame = false;

    void LoadLevel();

protected:
    void Update() override;

private:
    TapPress press_;
};

// A house's way out: the camera goes back to where it stood before the door.
class QuitFromLocationTrigger : public Engine::Component {
public:
    Engine::Ref<App::RoomController> RoomController;
    float MinDistance = 7;
    Engine::Ref<Engine::Camera> camera;
    Engine::Vector3 mouseDownPosition;

    Engine::Camera* Camera() { return TapCamera(camera); }
    void StartMiniGame();

protected:
    void Update() override;

private:
    TapPress press_;
};

// A board in the room that opens a gomoku game right there.
class PointsTrigger : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> Gomoku;  // the in-scene gomoku controller's object
    float MinDistance = 7;
    Engine::Ref<Engine::GameObject> JoystickCanvas;

    // Shows the in-scene game and calls onClose once it is hidden; false when
    // there is no such game (set by the gomoku code).
    static inline std::function<bool(Engine::GameObject* gomoku, std::function<void()> onClose)> ShowInSceneGame;

    // The press (no release test).
    void OnPress();

protected:
    void Update() override;
};

// The far marker of a zone: a click opens the phone card that walks the fairy there.
class SelectPointTrigger : public Engine::Component {
public:
    static constexpr float itemClickDelay = 0.15f;
    static constexpr float HIGHLIGHT_TIME = 0.5f;
    Engine::Ref<App::RoomController> roomController;
    Engine::Ref<App::HighlightZone> HighlightZone;
    Engine::Ref<Engine::Collider> Collider;
    bool IsTutorialZone = false;
    int PosId = 0;
    float remainClickTime = 0;
    float remainHighlightTime = 0;
    bool NeedAction = true;

    App::RoomController* RoomController();
    void Highlight() { remainHighlightTime = HIGHLIGHT_TIME; }
    bool IsHighlight() const { return remainHighlightTime > 0; }
    void DisableCollider();
    void EnableCollider();
    // The press on its collider and its release.
    void OnPress();
    void OnRelease();

protected:
    void Awake() override;
    void Update() override;

private:
    bool pressed_ = false;
};

// Registers the trigger classes with the template builder.
void RegisterTriggerFactories();

}  // namespace Project::App
