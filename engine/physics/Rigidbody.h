#pragma once
// Rigid bodies. A body whose own object carries a box, sphere, capsule or
// convex mesh collider lives in its scene's Bullet world (PhysicsWorld) and is
// stepped at the fixed rate: gravity, contacts, forces, joints. A body without
// such a collider on its own object (the room's walker, whose capsules sit on
// its children) is moved by its velocity each frame and slides along static
// colliders (Step), as it always was.
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

class Rigidbody : public Component {
public:
    // Written back after every physics step; a change by the game is handed to the body.
    Vector3 velocity;
    Vector3 angularVelocity;
    float mass = 1;
    float drag = 0;            // linear damping per second
    float angularDrag = 0.05f;
    bool isKinematic = true;   // kinematic bodies follow their transform and push dynamic ones
    bool useGravity = false;
    // Whether moves stop at static colliders (colliders on objects without a rigid body).
    bool detectCollisions = true;
    // Moves and pushes out of colliders keep the height (a walker stays on her floor).
    bool freezePositionY = false;
    // Continuous collision for fast small bodies (a sweep between steps).
    bool continuousDetection = true;

    Vector3 position() const;
    void MovePosition(Vector3 p);
    // Applied at the next physics step (Force and Acceleration over that step).
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void Sleep();
    bool IsSleeping() const;
    // True while the body is simulated by the physics world.
    bool IsSimulated() const { return simulated_; }

    // The walker's move: by velocity x dt, then out of any static collider it went into.
    void Step(float deltaTime);

    // Internal to PhysicsWorld.
    Vector3 pendingForce_, pendingImpulse_;
    bool simulated_ = false, sleepRequested_ = false, sleeping_ = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace Engine
