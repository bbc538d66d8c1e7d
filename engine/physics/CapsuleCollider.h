#pragma once
// Capsule colliders (ray casts and the rigid body's contacts) and a kinematic
// rigid body that moves its object by a velocity and slides along static colliders.
#include "engine/Component.h"
#include "engine/physics/Collider.h"

namespace Engine {

class CapsuleCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2;
    int direction = 1;  // axis: 0 x, 1 y, 2 z

    // The world segment between the centres of the two caps, and the world radius.
    void WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const;
    Bounds bounds() const override;

protected:
    bool RaycastLocal(const Ray& r, float& t, Vector3& n, int& tri, Vector2& uv) const override;
};

class Rigidbody : public Component {
public:
    Vector3 velocity;
    bool isKinematic = true;
    bool useGravity = false;
    // Whether moves stop at static colliders (colliders on objects without a rigid body).
    bool detectCollisions = true;
    // Moves and pushes out of colliders keep the height (a walker stays on her floor).
    bool freezePositionY = false;

    Vector3 position() const;
    void MovePosition(Vector3 p);
    // Moves by velocity x dt, then out of any static collider it went into.
    void Step(float deltaTime);

protected:
    void Update() override;
};

}  // namespace Engine
