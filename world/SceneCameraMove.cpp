/*
 * Drives the player's rig: the Update methods store joystick input in posDelta and rotDelta, and
 * LateUpdate applies it each frame, sets the fairy's anchor upright and saves the pose for the
 * current scene. Start spawns the fairy; when the loader closes, the rig either starts a greeting
 * or restores a saved pose. Greeting and teleport run as coroutines, and LateUpdate takes no step
 * during either. The pose map and last greeted type are static, so they outlive one rig and can
 * carry a pose into the next scene. Tutorial flags limit walking and turning until their steps are
 * done.
 */
#include "world/SceneCameraMove.h"

#include <random>

#include <algorithm>
#include <cmath>

#include "character/ManagerMT.h"
#include "character/ModelPreset.h"
#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Joystick.h"
#include "world/WorldEffects.h"
#include "world/WorldMath.h"

namespace Project::App {

using Engine::Quaternion;
using Engine::Ref;
using Engine::Vector3;

namespace {

bool LoaderVisible() {
    return SceneLoader::IsAlive() && SceneLoader::Instance()->gameObject()->activeSelf();
}

SceneType CurrentScene() { return SceneLoader::IsAlive() ? SceneLoader::Instance()->CurrentSceneType : SceneType::None; }

RoomModeType Mode() { return AppData::IsAlive() ? AppData::Instance()->RoomMode : RoomModeType::Default; }

TutorialPrefs* Tutorial() { return PrefsData::IsAlive() ? &PrefsData::Instance()->Tutorial() : nullptr; }

// Without PrefsData the step counts as done, so a missing tutorial never restricts the rig.
bool MoveToZoneDone() {
    auto* t = Tutorial();
    return !t || t->IsMoveToZone;
}

// LookAndFind keeps its own rotation flag, so finishing the step in one mode does not lift the
// limit in the other.
bool RotationStepDone() {
    auto* t = Tutorial();
    if (!t) return true;
    return Mode() == RoomModeType::LookAndFind ? t->LookAndFind.IsRotationControl : t->IsRotationControl;
}

// The rig's own axes on the floor: walking never lifts or sinks the fairy.
Vector3 Flat(Vector3 v) {
    v.y = 0;
    float m = v.Magnitude();
    return m > 1e-6f ? v / m : Vector3{};
}

}  // namespace

// Needed because both values are static: a new rig alone would still see the poses and fairy of
// the earlier run.
void SceneCameraMove::ResetRunState() {
    cacheBySceneType.clear();
    lastFeyType = FeyType::ANY;
}

void SceneCameraMove::Start() {
    RoomModeType mode = Mode();
    if (mode == RoomModeType::Multiplayer) moveSpeed *= 0.5f;
    if (AppData::IsAlive()) {
        AppData::Instance()->TakeAction();
        AppData::Instance()->RegTapToInteractObject();
    }
    // Maps the percentage setting to a factor: 50 gives 50 / 100 * 10 = 5, the same as the
    // fallback without PrefsData.
    float sensitivity = PrefsData::IsAlive() ? PrefsData::Instance()->Settings().Sensitivity / 100.0f * 10.0f : 5.0f;
    for (auto* j : {joystickL.get(), joystickR.get()})
        if (j) j->sensitivity = sensitivity;
    if (mode == RoomModeType::Multiplayer) {
        // Drawn afresh on each device: the game's own generator starts alike
        // everywhere, which would put every player on the same spot.
        std::random_device device;
        // Both ends are included, so each axis is shifted by a whole number from 0 to 4.
        std::uniform_int_distribution<int> spread(0, 4);
        Vector3 p = transform().position();
        p.x += static_cast<float>(spread(device));
        p.y += static_cast<float>(spread(device));
        p.z += static_cast<float>(spread(device));
        transform().set_position(p);
    }
    if (mode != RoomModeType::LookAndFind) Spawn();
    if (auto* t = Tutorial(); t && !t->IsTutorEnded && t->IsControlEnded()) JoysticksSetActive(false);
    auto* checker = gameObject()->AddComponent<MouseDownToColliderChecker>();
    mouseDownChecker = checker;
    // The handler holds a Ref instead of a bare this, so a click that arrives after the rig is
    // gone does nothing.
    Ref<SceneCameraMove> self(this);
    checker->OnClicked.Add([self] {
        if (auto* rig = self.get()) rig->TryPlayGreetingAnimation(1);
    });
}

// Puts the current preset's fairy under CharacterRoot, choosing the first model and making it
// current if none is set. With no preset or no root it leaves the rig without a fairy, which is
// why other methods test animator and CharacterRoot before use.
void SceneCameraMove::Spawn() {
    if (!PresetsData::IsAlive()) return;
    auto* presets = PresetsData::Instance();
    std::shared_ptr<ModelPreset> preset = presets->CurrentPreset();
    if (!preset && !presets->Models.empty()) {
        preset = presets->Models.front();
        presets->SetCurrentPreset(preset);
    }
    Engine::GameObject* root = CharacterRoot.get();
    if (!preset || !root) return;
    Engine::GameObject* fairy = nullptr;
    // Multiplayer falls back to a local fairy while no MultiplayerSpawn function has been set.
    const bool networked = Mode() == RoomModeType::Multiplayer && MultiplayerSpawn;
    if (networked) {
        fairy = MultiplayerSpawn(*this, *preset);
    } else {
        PrefabRef prefab = preset->Prefab;
        fairy = InstantiateTemplate(prefab.GetAsset(), root);
    }
    if (!fairy) {
        Engine::Log::Error("SceneCameraMove: the fairy's model could not be made");
        return;
    }
    // The model faces the camera when her root is not turned; the root's own
    // turn (the scene's) shows her from behind while she walks.
    fairy->transform().set_localPosition({});
    fairy->transform().set_localRotation(Quaternion::AngleAxis(180, Vector3::Up()));
    character = fairy;
    animator = fairy->GetComponentInChildren<Engine::Animator>();
    root->transform().set_localPosition(characterOffset + preset->CharacterRootPosition);
    if (auto* capsule = CharacterCollider.get()) {
        capsule->center = preset->MainColliderPosition;
        capsule->radius = preset->Radius;
        capsule->height = preset->Height;
    }
    // Recorded only after the offset and the preset's position are applied: greetings start from
    // this pose and return to it.
    defaultCharacterPosition = root->transform().localPosition();
    defaultCharacterRotation = root->transform().localRotation();
    // The networked fairy was dressed by her spawn, in the look she carries.
    if (!networked)
        if (auto* makeup = fairy->GetComponentInChildren<ManagerMT>()) makeup->ResetModel(true, nullptr);
    SceneType scene = CurrentScene();
    // Adds a blank entry only where none exists, so a pose saved earlier or stored by a teleport
    // survives the spawn. LateUpdate writes only to existing entries, so this is also what turns
    // saving on for the scene.
    if (!cacheBySceneType.count(scene)) cacheBySceneType[scene] = CacheData{};
}

void SceneCameraMove::OnEnable() {
    Ref<SceneCameraMove> self(this);
    if (AppData::IsAlive()) {
        cutStartId_ = AppData::Instance()->OnCutSceneStart.Add([self] {
            if (auto* r = self.get()) r->OnCutSceneStart();
        });
        cutEndId_ = AppData::Instance()->OnCutSceneEnd.Add([self] {
            if (auto* r = self.get()) r->OnCutSceneEnd();
        });
    }
    if (SceneLoader::IsAlive())
        loaderCloseId_ = SceneLoader::Instance()->OnClose.Add([self] {
            if (auto* r = self.get()) r->OnSceneLoaderClose();
        });
}

// The ids kept by OnEnable are what the events need for removal; without it a rig enabled twice
// would be called twice for one event.
void SceneCameraMove::OnDisable() {
    if (AppData::IsAlive()) {
        AppData::Instance()->OnCutSceneStart.Remove(cutStartId_);
        AppData::Instance()->OnCutSceneEnd.Remove(cutEndId_);
    }
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->OnClose.Remove(loaderCloseId_);
    cutStartId_ = cutEndId_ = loaderCloseId_ = 0;
}

void SceneCameraMove::OnDestroy() {
    // The flag lives in AppData, so a rig destroyed in mid-greeting would otherwise leave it set.
    if (AppData::IsAlive()) AppData::Instance()->IsPlayingGreetingAnimation = false;
}

void SceneCameraMove::OnSceneLoaderClose() {
    SceneType scene = CurrentScene();
    // Arriving in RoomBase drops the poses of the other scenes, so a later visit to one of them
    // does not resume at an old spot. The RoomBase pose is kept for the restore below.
    if (scene == SceneType::RoomBase)
        for (auto it = cacheBySceneType.begin(); it != cacheBySceneType.end();)
            it = it->first == SceneType::RoomBase ? std::next(it) : cacheBySceneType.erase(it);
    FeyType type = PresetsData::IsAlive() && PresetsData::Instance()->CurrentPreset()
                       ? PresetsData::Instance()->CurrentPreset()->Type
                       : FeyType::ANY;
    // A changed fairy, or an unfinished move step, means the saved pose is not restored; the rig
    // stays where the scene put it. The greeting itself plays only in Default mode.
    if (type != lastFeyType || !MoveToZoneDone()) {
        lastFeyType = type;
        if (Mode() == RoomModeType::Default) StartGreeting(1);
        return;
    }
    auto it = cacheBySceneType.find(scene);
    // A position of practically zero marks the blank entry made by Spawn, so nothing is restored
    // from it.
    if (it != cacheBySceneType.end() && it->second.Position.SqrMagnitude() >= 1e-10f) {
        transform().set_position(it->second.Position);
        transform().set_rotation(it->second.Rotation);
    }
}

void SceneCameraMove::UpdatePosition(float h, float v) {
    // Until the move step is done only forward input counts: (0.4, -1) becomes (0, 0).
    if (!MoveToZoneDone()) {
        h = 0;
        v = std::max(0.0f, v);
    }
    posDelta = {h, v};
    if ((h != 0 || v != 0) && AppData::IsAlive()) {
        auto* app = AppData::Instance();
        // The pause is measured before TakeAction reports the new action; more than 10 seconds
        // without one registers the tap prompt again.
        if (Engine::Time::time() - app->LastActionTime > 10) app->RegTapToInteractObject();
        app->TakeAction();
    }
}

void SceneCameraMove::ClearPosition(float, float) {
    posDelta = {};
    if (auto* body = rigidbody.get()) body->velocity = {};
}

// Horizontal input turns about the vertical axis and negated vertical input changes the pitch.
// Before the rotation step is done, only turning with positive horizontal input is let through.
void SceneCameraMove::UpdateRotation(float h, float v) {
    if (!RotationStepDone()) rotDelta = {0, std::max(0.0f, h), 0};
    else rotDelta = {-v, h, 0};
    if ((h != 0 || v != 0) && AppData::IsAlive()) AppData::Instance()->TakeAction();
}

void SceneCameraMove::LateUpdate() {
    // Returning here also skips the saving below, so a rig that is leaving cannot overwrite the
    // pose TeleportRoutine stored for the target scene.
    if (isTeleporting) {
        KeepUpright();
        return;
    }
    if (!IsGreeting()) {
        MoveStep();
        if (auto* a = animator.get()) {
            a->SetFloat("VectorX", posDelta.x);
            a->SetFloat("VectorZ", posDelta.y);
        }
    }
    KeepUpright();
    // While the loader is visible the entry is left alone, since OnSceneLoaderClose may still have
    // to restore it.
    if (Mode() == RoomModeType::Default && !LoaderVisible()) {
        auto it = cacheBySceneType.find(CurrentScene());
        if (it != cacheBySceneType.end()) it->second = {transform().position(), transform().rotation()};
    }
}

void SceneCameraMove::MoveStep() {
    sumPosDelta = sumPosDelta + posDelta;
    // Caps the tutorial walk at a total of 18. With 17.5 so far and a step of 1 the sum is 18.5,
    // so the step is cut to 0.5 and the sum set to 18; further forward steps become 0. Turning is
    // capped the same way below.
    if (!MoveToZoneDone() && sumPosDelta.y > 18) {
        posDelta.y = std::max(0.0f, posDelta.y - (sumPosDelta.y - 18));
        sumPosDelta.y = 18;
    }
    sumRotDelta = sumRotDelta + rotDelta;
    if (!RotationStepDone() && sumRotDelta.y > 18) {
        rotDelta.y = std::max(0.0f, rotDelta.y - (sumRotDelta.y - 18));
        sumRotDelta.y = 18;
    }
    Vector3 move = Flat(transform().forward()) * (posDelta.y * moveSpeed) + Flat(transform().right()) * (posDelta.x * moveSpeed);
    Engine::Rigidbody* body = rigidbody.get();
    // In normal play the velocity is handed to the physics: full forward input of 1 with the
    // default speeds gives 10 units per second, or 5 in multiplayer, where Start halves moveSpeed.
    if (MoveToZoneDone() && body) {
        body->velocity = move * velocitySpeed;
    } else if (body) {
        // A direct step, still stopped by walls and furniture.
        body->velocity = move * 0.3f;
        body->Step(1.0f);
        // Cleared so that the regular physics step does not move the body again after this direct
        // one.
        body->velocity = {};
    } else {
        transform().set_position(transform().position() + move * 0.3f);
    }
    Vector3 e = WorldMath::EulerOf(transform().rotation());
    float pitch = WorldMath::Wrap360(e.x + rotDelta.x);
    // A pitch between 90 and 270 would tip the camera over, so that change is dropped: 88 plus 5
    // gives 93, and the pitch stays 88. The turn is still applied.
    if (pitch > 90 && pitch < 270) pitch = e.x;
    transform().set_rotation(Quaternion::Euler(pitch, e.y + rotDelta.y, e.z + rotDelta.z));
}

// Copies the rig's position but only its yaw, so looking up or down does not tilt the fairy. It
// runs after MoveStep to use this frame's pose.
void SceneCameraMove::KeepUpright() {
    Engine::GameObject* anchor = CharacterAnchor.get();
    if (!anchor) return;
    float yaw = WorldMath::EulerOf(transform().rotation()).y;
    anchor->transform().set_position(transform().position());
    anchor->transform().set_rotation(Quaternion::AngleAxis(yaw, Vector3::Up()));
}

void SceneCameraMove::JoysticksSetActive(bool active) {
    for (auto* j : {joystickL.get(), joystickR.get()})
        if (j) j->gameObject()->SetActive(active);
}

void SceneCameraMove::OnCutSceneStart() {
    if (auto* root = CharacterRoot.get()) root->SetActive(false);
    JoysticksSetActive(false);
}

void SceneCameraMove::OnCutSceneEnd() {
    if (auto* root = CharacterRoot.get()) root->SetActive(true);
    JoysticksSetActive(true);
    StopGreeting();
}

// Ends a running greeting early and puts the fairy back. It neither switches the joysticks on nor
// raises OnGreetingAnimationCompleted; the callers set the joysticks themselves.
void SceneCameraMove::StopGreeting() {
    if (greeting_.IsDone()) return;
    StopCoroutine(greeting_);
    greeting_ = Engine::Coroutine();
    if (auto* root = CharacterRoot.get()) {
        root->transform().set_localPosition(defaultCharacterPosition);
        root->transform().set_localRotation(defaultCharacterRotation);
    }
    if (AppData::IsAlive()) AppData::Instance()->IsPlayingGreetingAnimation = false;
}

void SceneCameraMove::TryPlayGreetingAnimation(int animationId) {
    auto* t = Tutorial();
    if (IsGreeting() || !t || !t->IsTutorEnded) return;
    StartGreeting(animationId);
}

void SceneCameraMove::StartGreeting(int animationId) {
    if (IsGreeting()) return;
    greeting_ = StartCoroutine(PlayGreetingAnimation(this, animationId));
}

// Blends the root towards the centre by the animator's "LerpPos" and back again. The Ref is tested
// after each wait because the rig may be destroyed meanwhile.
Engine::Routine SceneCameraMove::PlayGreetingAnimation(Ref<SceneCameraMove> self, int animationId) {
    if (Mode() == RoomModeType::LookAndFind) co_return;
    if (AppData::IsAlive()) AppData::Instance()->IsPlayingGreetingAnimation = true;
    self->JoysticksSetActive(false);
    while (self && LoaderVisible()) co_await Engine::WaitForNextFrame{};
    if (!self) co_return;
    if (auto* a = self->animator.get()) {
        a->SetInteger("ActionID", animationId);
        a->SetTrigger("UseAction");
        a->Update(Engine::Time::deltaTime());
    }
    bool rose = false;
    float elapsed = 0;
    while (self) {
        float k = self->animator ? self->animator->GetFloat("LerpPos") : 0;
        // The value is also 0 before the animation starts, so 0 ends the greeting only once it has
        // risen above 0.
        if (rose && k == 0) break;
        if (k > 0) rose = true;
        elapsed += Engine::Time::deltaTime();
        if (elapsed > kGreetingTimeout) break;
        if (auto* root = self->CharacterRoot.get()) {
            float c = std::clamp(k, 0.0f, 1.0f);
            Vector3 p = self->defaultCharacterPosition;
            // With a default x of 0.8 and c of 0.5 the fairy stands at 0.4, turned halfway; at c
            // of 1 she is centred and unturned.
            p.x = p.x + (0 - p.x) * c;
            root->transform().set_localPosition(p);
            root->transform().set_localRotation(Quaternion::Slerp(self->defaultCharacterRotation, Quaternion::Identity(), c));
        }
        co_await Engine::WaitForNextFrame{};
    }
    if (!self) co_return;
    co_await Engine::WaitForNextFrame{};
    if (!self) co_return;
    if (auto* root = self->CharacterRoot.get()) {
        root->transform().set_localPosition(self->defaultCharacterPosition);
        root->transform().set_localRotation(self->defaultCharacterRotation);
    }
    // Cleared before the event is raised, so IsGreeting is already false for its handlers.
    self->greeting_ = Engine::Coroutine();
    self->JoysticksSetActive(true);
    if (AppData::IsAlive()) AppData::Instance()->IsPlayingGreetingAnimation = false;
    OnGreetingAnimationCompleted.Invoke();
}

// A request made during a teleport is dropped, and its callback is not called.
void SceneCameraMove::Teleport(Vector3 position, Quaternion rotation, SceneType targetScene, std::function<void()> callback) {
    if (isTeleporting) return;
    StartCoroutine(TeleportRoutine(this, position, rotation, targetScene, std::move(callback)));
}

Engine::Routine SceneCameraMove::TeleportRoutine(Ref<SceneCameraMove> self, Vector3 position, Quaternion rotation,
                                                 SceneType targetScene, std::function<void()> callback) {
    self->isTeleporting = true;
    self->JoysticksSetActive(false);
    if (auto* fx = self->TeleportIn.get()) fx->PlayTeleportIn();
    self->StopGreeting();
    if (auto* root = self->CharacterRoot.get()) root->SetActive(false);
    co_await Engine::WaitForSeconds(kTeleportHideTime);
    if (!self) co_return;
    // Within the same scene the rig is moved directly once the hiding time has passed, and the
    // callback runs last, when the controls are back.
    if (CurrentScene() == targetScene) {
        self->transform().set_position(position);
        self->transform().set_rotation(rotation);
        if (auto* fx = self->TeleportOut.get()) fx->PlayTeleportOut();
        if (auto* root = self->CharacterRoot.get()) root->SetActive(true);
        self->JoysticksSetActive(true);
        self->isTeleporting = false;
        if (callback) callback();
        co_return;
    }
    // For another scene the pose travels through the static map and is picked up by
    // OnSceneLoaderClose there. The callback is not called on this path.
    cacheBySceneType[targetScene] = {position, rotation};
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadScene(targetScene, 0, ActionAfterLoadSceneType::None);
}

}  // namespace Project::App
