#pragma once
// Colliders: ray casts against box, sphere and triangle mesh in their object's
// space; in a scene with a physics world they are also Bullet shapes (PhysicsWorld).
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/render/Geometry.h"
#include "engine/render/Mesh.h"

namespace Engine {

class Collider;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    int triangleIndex = -1;
    Vector2 textureCoord;
    Transform* transform() const;
    GameObject* gameObject() const;
};

class Collider : public Component {
public:
    bool isTrigger = false;
    // Ray against this collider alone (world space); true with the nearest hit within maxDistance.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    virtual Bounds bounds() const;

    static std::vector<Collider*> AllEnabled();

protected:
    // The ray in the object's local space (direction not normalised: local
    // distances scale back to world ones through it).
    virtual bool RaycastLocal(const Ray& localRay, float& t, Vector3& localNormal, int& tri, Vector2& uv) const = 0;
    void OnEnable() override;
    void OnDisable() override;
};

class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size{1, 1, 1};

protected:
    // Fits the renderer's mesh when one is present, as a fresh box does.
    void Awake() override;
    bool RaycastLocal(const Ray& r, float& t, Vector3& n, int& tri, Vector2& uv) const override;
};

class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

protected:
    bool RaycastLocal(const Ray& r, float& t, Vector3& n, int& tri, Vector2& uv) const override;
};

class MeshCollider : public Collider {
public:
    std::shared_ptr<Mesh> sharedMesh;
    // A convex hull of the mesh's points: the shape a rigid body can carry.
    bool convex = false;

protected:
    void Awake() override;
    bool RaycastLocal(const Ray& r, float& t, Vector3& n, int& tri, Vector2& uv) const override;
};

struct LayerMask {
    int value = 0;
    LayerMask() = default;
    LayerMask(int v) : value(v) {}
    operator int() const { return value; }

    // Layers 0..31; the first ones are named as usual ("Default", "UI"...), games name the rest.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, const std::string& name);
    static int GetMask(std::initializer_list<std::string> names);
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr int AllLayers = -1;
    static bool queriesHitTriggers;

    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = 1e30f, int layerMask = DefaultRaycastLayers) {
        RaycastHit h;
        return Raycast(ray, h, maxDistance, layerMask);
    }
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = 1e30f,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
};

}  // namespace Engine
