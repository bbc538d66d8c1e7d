#pragma once
// A small CPU particle system: emission by rate and bursts, lifetime, speed,
// size and colour over life, gravity, shapes (a mesh renderer's surface
// among them); drawn as camera-facing quads by ParticleSystemRenderer.
#include <memory>
#include <random>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Renderer.h"

namespace Engine {

class Camera;

struct ParticleBurst {
    float time = 0;
    int count = 1;
};

enum class ParticleSystemShapeType { Sphere, Hemisphere, Cone, Box, Point, MeshRenderer };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

struct Particle {
    Vector3 position;  // world space
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    Color startColor = Color::White();
    float remainingLifetime() const { return lifetime - age; }
};

class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5;
        bool loop = true;
        float startDelay = 0;
        float startLifetime = 5;
        float startSpeed = 5;
        float startSize = 1;
        Color startColor = Color::White();
        float gravityModifier = 0;
        bool playOnAwake = true;
        int maxParticles = 1000;
        float simulationSpeed = 1;
    } main;
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;
        std::vector<ParticleBurst> bursts;
    } emission;
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float radius = 1;
        float angle = 25;  // cone, degrees
        Vector3 boxSize{1, 1, 1};
        Ref<MeshRenderer> meshRenderer;  // for the MeshRenderer shape
    } shape;
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Color start = Color::White();
        Color end = Color::White();
    } colorOverLifetime;
    struct SizeOverLifetimeModule {
        bool enabled = false;
        float start = 1;
        float end = 1;
    } sizeOverLifetime;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Advances by a time step (what each frame does with the frame time).
    void Simulate(float deltaTime);

    // Playing: started and not stopped (a finished non-looping system stops
    // once its last particle dies).
    bool isPlaying() const { return state_ == State::Playing; }
    bool isEmitting() const;
    bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
    bool isPaused() const { return state_ == State::Paused; }
    bool IsAlive() const { return isPlaying() || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }

    // Colour and size of a particle now.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void SetSeed(uint32_t seed) { rng_.seed(seed); }

protected:
    void Start() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };
    void ForEachInTree(bool withChildren, void (*fn)(ParticleSystem&));
    void Spawn(int count);
    void SpawnOne();

    State state_ = State::Stopped;
    bool emitting_ = false;
    bool controlled_ = false;  // Play or Stop was called (before the first frame, it wins over playOnAwake)
    float time_ = 0;            // since Play
    float emitAccumulator_ = 0;
    size_t nextBurst_ = 0;
    int burstCycle_ = 0;
    std::vector<Particle> particles_;
    std::mt19937 rng_{12345u};
    float Rand01();
};

// Draws its system's particles as quads facing the camera in one mesh.
class ParticleSystemRenderer : public Renderer {
public:
    // Quads for this camera (the main camera when null), in the object's space.
    void BuildBillboards(const Camera* camera, Mesh& out) const;
    Bounds bounds() const override;
    const Mesh* meshForDrawing() const override;
    // Soft round dots, unlit and see-through, tinted by each particle's colour.
    static std::shared_ptr<Material> DefaultMaterial();

protected:
    void Awake() override;

private:
    mutable std::shared_ptr<Mesh> mesh_;
};

}  // namespace Engine
