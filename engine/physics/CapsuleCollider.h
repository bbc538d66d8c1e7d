#pragma once
// Capsule colliders: ray casts, the walking body's contacts (Rigidbody::Step)
// and, on a Bullet body, a capsule shape.
#include "engine/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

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


}  // namespace Engine
