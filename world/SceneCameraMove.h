#pragma once
// The player rig on the room camera: spawns the current fairy under its
// character root, moves and turns from the two joysticks after all per-frame
// work, greets, teleports with effects (also into another scene), and
// remembers its pose per scene for the whole run.
#include <functional>
#include <map>

#include "character/FeyType.h"
#include "core/SceneType.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {
class Animator;
class CapsuleCollider;
class Joystick;
class Rigidbody;
}  // namespace Engine

namespace Project::App {

class ModelPreset;
class MouseDownToColliderChecker;
class TeleportEffectController;

class SceneCameraMove : public Engine::Component {
public:
    struct CacheData {
        Engine::Vector3 Position;
        Engine::Quaternion Rotation{0, 0, 0, 0};
    };

    float moveSpeed = 1;
    float velocitySpeed = 10;
    Engine::Vector2 posDelta;
    Engine::Vector3 rotDelta;
    Engine::Vector2 sumPosDelta;
    Engine::Vector3 sumRotDelta;
    Engine::Ref<Engine::Rigidbody> rigidbody;
    Engine::Ref<Engine::Animator> animator;
    // Holds the fairy upright under the rig whatever the camera's pitch.
    Engine::Ref<Engine::GameObject> CharacterAnchor;
    Engine::Ref<Engine::GameObject> CharacterRoot;
    Engine::Ref<Engine::CapsuleCollider> CharacterCollider;
    Engine::Ref<TeleportEffectController> TeleportIn, TeleportOut;
    Engine::Ref<Engine::GameObject> joystickCanvas;
    Engine::Ref<Engine::Joystick> joystickL, joystickR;
    Engine::Vector3 defaultCharacterPosition;
    Engine::Quaternion defaultCharacterRotation;
    bool isTeleporting = false;
    Engine::Ref<MouseDownToColliderChecker> mouseDownChecker;
    Engine::Ref<Engine::GameObject> character;
    // The scene's place of the fairy under the rig; the preset's
    // CharacterRootPosition is added to it.
    Engine::Vector3 characterOffset;

    static inline Engine::Event<> OnGreetingAnimationCompleted;
    static inline FeyType lastFeyType = FeyType::ANY;
    static inline std::map<SceneType, CacheData> cacheBySceneType;
    // The networked spawn of multiplayer mode, set by the multiplayer code:
    // makes the fairy at the character root with her look as creation data.
    static inline std::function<Engine::GameObject*(SceneCameraMove&, ModelPreset&)> MultiplayerSpawn;
    // Longest a greeting may take: one whose "LerpPos" never comes back still ends.
    static constexpr float kGreetingTimeout = 6.0f;
    static constexpr float kTeleportHideTime = 1.0f;

    void OnSceneLoaderClose();
    void UpdatePosition(float horizontal, float vertical);
    void ClearPosition(float, float);
    void UpdateRotation(float horizontal, float vertical);
    void ClearRotation(float, float) { rotDelta = {}; }
    void Teleport(Engine::Vector3 position, Engine::Quaternion rotation, SceneType targetScene, std::function<void()> callback);
    void TryPlayGreetingAnimation(int animationId);
    void JoysticksSetActive(bool active);
    Engine::GameObject* GetCharacter() const { return character.get(); }
    void OnCutSceneStart();
    void OnCutSceneEnd();
    bool IsGreeting() const { return !greeting_.IsDone(); }

    // Forgets the remembered poses and the last greeted fairy (a new run).
    static void ResetRunState();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Spawn();
    void MoveStep();
    void KeepUpright();
    void StopGreeting();
    void StartGreeting(int animationId);
    static Engine::Routine PlayGreetingAnimation(Engine::Ref<SceneCameraMove> self, int animationId);
    static Engine::Routine TeleportRoutine(Engine::Ref<SceneCameraMove> self, Engine::Vector3 position,
                                           Engine::Quaternion rotation, SceneType targetScene, std::function<void()> callback);

    Engine::Coroutine greeting_;
    int loaderCloseId_ = 0, cutStartId_ = 0, cutEndId_ = 0;
};

}  // namespace Project::App
