/*
 * Keeps the list of enabled colliders and answers ray queries against it. Physics::Raycast goes
 * through RaycastAll, which filters by trigger and layer, to Collider::Raycast, which takes the
 * ray into local space, lets the shape's RaycastLocal find t and a normal, and brings the result
 * back. The shapes here thus test rays without dealing with the transform. Layer names sit in a
 * shared table of 32 slots that LayerMask reads and changes.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Registry.h"
#include "engine/render/Renderer.h"

namespace Engine {

namespace {
// Built on first use, so a collider enabled during static initialisation still finds a ready
// registry.
ComponentRegistry<Collider>& Colliders() {
    static ComponentRegistry<Collider> r;
    return r;
}

std::array<std::string, 32>& LayerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

// A subclass that overrides this or OnDisable must call it as well, or queries miss the collider
// or go on holding a disabled one.
void Collider::OnEnable() {
    Colliders().Add(this);
    PhysicsWorld::ColliderChanged(this, true);
}
void Collider::OnDisable() {
    Colliders().Remove(this);
    PhysicsWorld::ColliderChanged(this, false);
}
// Returned by value: a snapshot of pointers the caller does not own, so colliders enabled or
// disabled during a walk do not disturb the loop.
std::vector<Collider*> Collider::AllEnabled() { return Colliders().Items(); }

Bounds Collider::bounds() const {
    if (auto* r = GetComponent<MeshRenderer>()) return r->bounds();
    return Bounds(transform().position(), {});
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!gameObject()) return false;
    Matrix4x4 world = LocalToWorldMatrix(transform());
    Matrix4x4 inv = world.Inverse();
    Ray local;
    local.origin = inv.MultiplyPoint3x4(ray.origin);
    // The length is left as it comes out: under a scale of 2, a surface 10 away is 5 away locally,
    // but the direction has length 0.5, so t is still 10.
    local.direction = inv.MultiplyVector(ray.direction);  // t stays a world distance
    float t = 0;
    Vector3 n;
    int tri = -1;
    Vector2 uv;
    if (!RaycastLocal(local, t, n, tri, uv)) return false;
    if (t < 0 || t > maxDistance) return false;
    // hit is written only from here on, so a miss leaves the caller's value as it was.
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    // Normals transform by the inverse transpose.
    Vector3 wn{inv.m[0][0] * n.x + inv.m[1][0] * n.y + inv.m[2][0] * n.z,
               inv.m[0][1] * n.x + inv.m[1][1] * n.y + inv.m[2][1] * n.z,
               inv.m[0][2] * n.x + inv.m[1][2] * n.y + inv.m[2][2] * n.z};
    hit.normal = wn.Normalized();
    hit.collider = const_cast<Collider*>(this);
    hit.triangleIndex = tri;
    hit.textureCoord = uv;
    return true;
}

void BoxCollider::Awake() {
    // Fits the box to the mesh only while size and center hold exactly these values, so other
    // settings are kept; a box given them on purpose is fitted too.
    if (auto* f = GetComponent<MeshFilter>(); f && f->sharedMesh && size == Vector3{1, 1, 1} && center == Vector3{}) {
        center = f->sharedMesh->bounds().center;
        size = f->sharedMesh->bounds().size();
    }
}

bool BoxCollider::RaycastLocal(const Ray& r, float& t, Vector3& n, int&, Vector2&) const {
    Vector3 mn = center - size * 0.5f, mx = center + size * 0.5f;
    const float o[3] = {r.origin.x, r.origin.y, r.origin.z}, d[3] = {r.direction.x, r.direction.y, r.direction.z};
    const float lo[3] = {mn.x, mn.y, mn.z}, hi[3] = {mx.x, mx.y, mx.z};
    float tmin = -1e30f, tmax = 1e30f;
    int axis = -1;
    float sign = 0;
    // Each axis narrows the span of t in which the ray is between both faces. From (-3, 0, 0)
    // along x to a unit box at the origin, x gives 2.5 to 3.5 while y and z are parallel and
    // inside, so t is 2.5 with normal (-1, 0, 0).
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        float s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // A ray that starts inside the box does not hit it, as with solid colliders.
    if (tmin < 0 || axis < 0) return false;
    t = tmin;
    n = {axis == 0 ? sign : 0, axis == 1 ? sign : 0, axis == 2 ? sign : 0};
    return true;
}

bool SphereCollider::RaycastLocal(const Ray& r, float& t, Vector3& n, int&, Vector2&) const {
    // The sphere sits in local space; a non-uniform scale makes it an ellipsoid, which the local test handles.
    Vector3 oc = r.origin - center;
    float a = Vector3::Dot(r.direction, r.direction);
    float b = 2 * Vector3::Dot(oc, r.direction);
    float c = Vector3::Dot(oc, oc) - radius * radius;
    float disc = b * b - 4 * a * c;
    if (disc < 0 || a <= 0) return false;
    float s = std::sqrt(disc);
    float t0 = (-b - s) / (2 * a);
    if (t0 < 0) return false;  // starts inside or behind
    t = t0;
    n = (r.origin + r.direction * t - center).Normalized();
    return true;
}

void MeshCollider::Awake() {
    if (!sharedMesh)
        if (auto* f = GetComponent<MeshFilter>()) sharedMesh = f->sharedMesh;
}

bool MeshCollider::RaycastLocal(const Ray& r, float& t, Vector3& n, int& tri, Vector2& uv) const {
    if (!sharedMesh) return false;
    const Mesh& m = *sharedMesh;
    float dist;
    // Bounds that were never computed (all zero) cannot rule anything out.
    if (!(m.bounds().extents == Vector3{}) && !m.bounds().Contains(r.origin)) {
        Ray unit(r.origin, r.direction);
        if (!m.bounds().IntersectRay(unit, dist)) return false;
    }
    bool found = false;
    float best = 1e30f;
    // Möller-Trumbore against every triangle, both sides.
    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        int ia = m.triangles[i], ib = m.triangles[i + 1], ic = m.triangles[i + 2];
        if (ia < 0 || ib < 0 || ic < 0 || ia >= m.vertexCount() || ib >= m.vertexCount() || ic >= m.vertexCount()) continue;
        Vector3 a = m.vertices[ia], e1 = m.vertices[ib] - a, e2 = m.vertices[ic] - a;
        Vector3 p = Vector3::Cross(r.direction, e2);
        float det = Vector3::Dot(e1, p);
        // Near zero, the ray runs along the triangle's plane or the triangle has no area, and the
        // division below would blow up.
        if (std::fabs(det) < 1e-12f) continue;
        float inv = 1 / det;
        Vector3 s = r.origin - a;
        float u = Vector3::Dot(s, p) * inv;
        if (u < 0 || u > 1) continue;
        Vector3 q = Vector3::Cross(s, e1);
        float v = Vector3::Dot(r.direction, q) * inv;
        if (v < 0 || u + v > 1) continue;
        float tt = Vector3::Dot(e2, q) * inv;
        // Keeps the nearest hit; on a tie the earlier triangle stays.
        if (tt < 0 || tt >= best) continue;
        best = tt;
        found = true;
        tri = static_cast<int>(i / 3);
        // Follows the winding of the triangle, so a hit from behind reports the same normal as one
        // from the front.
        n = Vector3::Cross(e1, e2).Normalized();
        // The weights 1 - u - v, u and v blend the three corners. Without one uv per vertex, the
        // coordinate stays as passed in.
        if (m.uv.size() == m.vertices.size())
            uv = m.uv[ia] * (1 - u - v) + m.uv[ib] * u + m.uv[ic] * v;
    }
    if (found) t = best;
    return found;
}

int LayerMask::NameToLayer(const std::string& name) {
    auto& n = LayerNames();
    // The lowest slot wins when two share a name. The empty check keeps an empty name from
    // matching a slot that was never named.
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && n[i] == name) return i;
    return -1;
}
std::string LayerMask::LayerToName(int layer) { return layer >= 0 && layer < 32 ? LayerNames()[layer] : ""; }
void LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) LayerNames()[layer] = name;
}
int LayerMask::GetMask(std::initializer_list<std::string> names) {
    int mask = 0;
    for (auto& s : names) {
        int l = NameToLayer(s);
        // With the starting names, Default and Water give 1 | 16 = 17; an unknown name adds
        // nothing.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

bool Physics::queriesHitTriggers = true;

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    bool triggers = q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    for (Collider* c : Collider::AllEnabled()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->isTrigger && !triggers) continue;
        int layer = c->gameObject()->layer;
        // The & 31 keeps the shift in range, so layer 33 is tested as layer 1.
        if (!(layerMask & (1 << (layer & 31)))) continue;
        RaycastHit h;
        if (c->Raycast(ray, h, maxDistance)) hits.push_back(h);
    }
    // A stable sort keeps hits at equal distance in registry order.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // Gathers and sorts all hits just to take the first, so it costs as much as RaycastAll.
    auto hits = RaycastAll(ray, maxDistance, layerMask, q);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

}  // namespace Engine
