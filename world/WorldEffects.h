#pragma once
// Small components of the room scenes and the world events: particle effects
// with a sound, the tap detector on a collider, a camera pose chosen by the
// screen's aspect, and looping decorative motions; plus data-only markers.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {
class AudioClip;
class AudioSource;
class Camera;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class Text;
}  // namespace Engine

namespace Project::App {

class EffectControllerBase : public Engine::Component {
public:
    Engine::Ref<Engine::ParticleSystem> effect;
    Engine::Ref<Engine::AudioSource> source;

    // The effect plays with its children; the clip once on the source; with
    // autoDestroy the effect's object goes once nothing plays or sounds.
    void PlayEffectWithSound(std::shared_ptr<Engine::AudioClip> clip, bool autoDestroy);
    bool isPlaing() const;
    // Every mesh-renderer shape emits from the renderer.
    void SetMeshRendererShape(Engine::MeshRenderer* renderer);
    // Finds the particle systems under `effect` again (once it is set after creation).
    void Collect();

protected:
    void Awake() override { Collect(); }

private:
    static Engine::Routine DestroyWhenDone(Engine::Ref<EffectControllerBase> self);
    bool Sounding() const;
    std::vector<Engine::Ref<Engine::ParticleSystem>> particleSystems;
    std::vector<Engine::Ref<Engine::ParticleSystem>> meshShapes;  // those whose shape is a mesh renderer
};

class EffectController : public EffectControllerBase {
public:
    std::shared_ptr<Engine::AudioClip> clip;
    void Play(bool autoDestroy) { PlayEffectWithSound(clip, autoDestroy); }
};

class TeleportEffectController : public EffectControllerBase {
public:
    std::shared_ptr<Engine::AudioClip> teleportIn, teleportOut;
    void PlayTeleportIn() { PlayEffectWithSound(teleportIn, false); }
    void PlayTeleportOut() { PlayEffectWithSound(teleportOut, false); }
};

// A press on the object's collider and a release within 0.3 cm raise OnClicked.
class MouseDownToColliderChecker : public Engine::Component {
public:
    Engine::Event<> OnClicked;
    Engine::Vector3 mouseDownPosition;

    // The press and the release as the frame's input hands them over; the
    // release counts when the pointer moved no more than 0.3 cm (inclusive).
    void OnMouseDown(Engine::Vector2 screen);
    void OnMouseUp(Engine::Vector2 screen);

protected:
    void Update() override;

private:
    bool pressed_ = false;
};

// Centimetres between two screen points at the screen's density.
float ScreenDistanceCm(Engine::Vector2 a, Engine::Vector2 b);
// The tap rule of world objects: moved no more than 0.3 cm between press and release.
bool IsTapDistance(Engine::Vector2 press, Engine::Vector2 release);

struct CameraSettings {
    Engine::Vector2 AspectRation{16, 9};
    Engine::Vector3 Position;
    Engine::Vector3 Rotation;  // Euler degrees
    float Fov = 60;
    float Aspect() const { return AspectRation.y != 0 ? AspectRation.x / AspectRation.y : 0; }
};

// Picks the entry whose aspect is nearest the screen's (the larger on a tie).
class SetCameraSettings : public Engine::Component {
public:
    std::vector<CameraSettings> Settings;
    // The entry for a screen of that width / height; null for an empty list.
    static const CameraSettings* Choose(const std::vector<CameraSettings>& settings, float screenAspect);

protected:
    void Start() override;
};

struct SpiralElement {
    Engine::Ref<Engine::GameObject> Object;
    float Speed = 0;  // degrees per second
};

class SpiralController : public Engine::Component {
public:
    std::vector<SpiralElement> Elements;

protected:
    void Update() override;
};

// Back and forth between bounds around where it was shown (a per-frame factor).
class MovePostition : public Engine::Component {
public:
    float speed = 1;
    float distancePositiveX = 0, distanceNegativeX = 0, distancePositiveY = 0, distanceNegativeY = 0;
    float startX = 0, endX = 0, startY = 0, endY = 0;
    bool positive = true;

protected:
    void OnEnable() override;
    void Update() override;
};

class RotateToCamera : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Engine::GameObject> MainCamera;
    float Speed = 10;
    bool isRotating = true;

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Camera* FindCamera();
};

class RotateSelf : public Engine::Component {
public:
    float x_rotate_speed = 0, y_rotate_speed = 0, z_rotate_speed = 0;  // degrees per frame
    static inline bool rotate_obj = true;

protected:
    void Update() override;
};

// Scene data only.
class TransferLODLightmap : public Engine::Component {
public:
    Engine::Ref<Engine::Renderer> source;
    std::vector<Engine::Ref<Engine::Renderer>> TransferTargets;
};
class ChatScrollItem : public Engine::Component {
public:
    Engine::Ref<Engine::Text> Text;
};
class HighlightZonesRoot : public Engine::Component {};
class ZonePoint : public Engine::Component {
public:
    float MaxScale = 1;
};

}  // namespace Project::App
