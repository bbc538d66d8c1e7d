#pragma once
// One Bullet world per scene, made when the scene's first simulated rigid body
// appears and stepped at the fixed rate (FrameStage::FixedUpdate). Bodies and
// colliders stay the engine's components; this keeps their Bullet twins in
// step: before a step it hands over what the game changed (teleports, velocity,
// kinematic flag, layer, scale, forces, joints), after it writes the simulated
// poses and velocities back. Layers are Bullet's collision filter groups.
#include <memory>

#include "engine/Math.h"

namespace Engine {

class Collider;
class Rigidbody;
class ConfigurableJoint;
class Scene;

class PhysicsWorld {
public:
    static Vector3 gravity();
    static void set_gravity(Vector3 g);

    // Which layers collide (all by default), as the layer matrix.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Steps every scene's world by one fixed step now (the frame loop calls it; tests and benchmarks may).
    static void StepAll(float dt);
    // Whether the scene has a world (made on demand by its first simulated body).
    static bool HasWorld(const Scene* scene);
    // Bodies simulated in all worlds.
    static int BodyCount();

    // Hooks of the components.
    static void BodyChanged(Rigidbody* body, bool enabled);
    static void ColliderChanged(Collider* collider, bool enabled);
    static void JointChanged(ConfigurableJoint* joint, bool enabled);
};

}  // namespace Engine
