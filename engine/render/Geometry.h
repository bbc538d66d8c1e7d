/*
 * Answers where a ray goes and whether it meets a box. Bounds stores centre and half size, and its
 * tests derive the corners from them, so changes go through SetMinMax back to that form.
 */
#pragma once
// Rays and axis-aligned boxes, shared by rendering and physics.
#include <limits>

#include "engine/Math.h"

namespace Engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};  // unit length
    Ray() = default;
    // Normalising makes distances along the ray come out in world units; code that writes
    // direction directly must keep it at unit length.
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.Normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Bounds {
    Vector3 center;
    Vector3 extents;
    Bounds() = default;
    // Takes the full size: 2 along an axis is stored as an extent of 1.
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 mn, Vector3 mx) {
        center = (mn + mx) * 0.5f;
        extents = (mx - mn) * 0.5f;
    }
    // Only grows the box; a point already inside leaves the corners where they are.
    void Encapsulate(Vector3 p) {
        Vector3 mn = min(), mx = max();
        SetMinMax({std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)},
                  {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)});
    }
    bool Contains(Vector3 p) const {
        Vector3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    // Slab test; distance along the ray to the entry point (0 when inside).
    bool IntersectRay(const Ray& r, float& distance) const {
        // Starting at 0 leaves out hits behind the origin and gives 0 for an origin inside.
        float tmin = 0, tmax = std::numeric_limits<float>::max();
        const float o[3] = {r.origin.x, r.origin.y, r.origin.z}, d[3] = {r.direction.x, r.direction.y, r.direction.z};
        Vector3 mn = min(), mx = max();
        const float lo[3] = {mn.x, mn.y, mn.z}, hi[3] = {mx.x, mx.y, mx.z};
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to this pair of faces never crosses them, so it misses unless it
            // starts between them; this also avoids dividing by zero.
            if (std::fabs(d[i]) < 1e-12f) {
                if (o[i] < lo[i] || o[i] > hi[i]) return false;
                continue;
            }
            // From z = -5 along +z, a box from -1 to 1 is entered at 4 and left at 6, so distance
            // becomes 4.
            float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
            if (t1 > t2) std::swap(t1, t2);
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
        distance = tmin;
        return true;
    }
};

}  // namespace Engine
