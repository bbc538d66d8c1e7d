/*
 * Gives capsules their world shape, bounds and ray test, and moves bodies while pushing them out
 * of what their capsules overlap. Rigidbody::Update passes the frame time to Step, which advances
 * the transform in short steps and after each one asks PushOut how far to back off. PushOut
 * reduces a pair of colliders to two nearest points, found by the closest-point helpers, and
 * compares their distance with the radii. WorldSegment reads the transform anew on each call, so
 * it must be called again after a move.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Matrix4x4.h"

namespace Engine {

namespace {

Vector3 Axis(int d) { return d == 0 ? Vector3{1, 0, 0} : (d == 2 ? Vector3{0, 0, 1} : Vector3{0, 1, 0}); }

float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = ab.SqrMagnitude();
    // t is the projection of p onto the line, clamped to the ends: with a at x = 0, b at x = 4 and
    // p at x = 5, 20 / 16 becomes 1 and b is returned. A segment of no length would divide by
    // zero, so it yields a.
    float t = len2 > 1e-12f ? std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

// Closest points between segments p1q1 and p2q2.
void ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    if (a <= 1e-12f && e <= 1e-12f) {
        c1 = p1, c2 = p2;
        return;
    }
    if (a <= 1e-12f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= 1e-12f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2), denom = a * e - b * b;
            // denom is near zero for parallel segments, where many pairs are equally near; s = 0
            // picks one and t follows from it.
            s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t is clamped, the s found for the unclamped t is no longer the nearest, so it
            // is solved again for that end of the second segment.
            if (t < 0) t = 0, s = std::clamp(-c / a, 0.0f, 1.0f);
            else if (t > 1) t = 1, s = std::clamp((b - c) / a, 0.0f, 1.0f);
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    // The dots with the two edges tell which region p lies in. Corners and edges are ruled out
    // first, so the last lines may assume p projects into the face.
    if (d1 <= 0 && d2 <= 0) return a;
    Vector3 bp = p - b;
    float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    // vc, vb and va are the unnormalised weights of c, b and a. One at or below zero puts the
    // projection of p on or beyond the opposite edge, and a ratio of dots then places the point
    // along that edge.
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Ray against a sphere; the nearest t >= 0 of entry.
bool RaySphere(const Ray& r, Vector3 c, float radius, float& t) {
    Vector3 oc = r.origin - c;
    float a = Vector3::Dot(r.direction, r.direction), b = 2 * Vector3::Dot(oc, r.direction);
    float cc = Vector3::Dot(oc, oc) - radius * radius, disc = b * b - 4 * a * cc;
    if (disc < 0 || a <= 0) return false;
    float t0 = (-b - std::sqrt(disc)) / (2 * a);
    // A negative entry covers both a sphere behind the ray and an origin inside it; neither counts
    // as a hit.
    if (t0 < 0) return false;
    t = t0;
    return true;
}

// Deepest contact of a capsule (segment a-b, radius r) with one collider: the
// push that takes the capsule out, or zero.
Vector3 PushOut(Vector3 a, Vector3 b, float r, const Collider& other) {
    const float kSkin = 1e-4f;
    Matrix4x4 w = LocalToWorldMatrix(other.transform());
    Vector3 best{};
    float bestDepth = 0;
    auto consider = [&](Vector3 onCapsuleAxis, Vector3 onOther, bool inside) {
        Vector3 d = onCapsuleAxis - onOther;
        float dist = d.Magnitude();
        // Outside, the overlap is what the radius covers beyond the gap: r = 0.5 and dist = 0.3
        // give 0.2. With the axis point inside, the capsule must first travel back to the surface
        // and then a full radius more, 0.5 + 0.3 = 0.8.
        float depth = inside ? r + dist : r - dist;
        if (depth <= bestDepth) return;
        Vector3 n = dist > 1e-6f ? d / dist : Vector3::Up();
        // From inside, d points from the face back into the box, so it is turned round to lead
        // out.
        if (inside) n = n * -1.0f;
        bestDepth = depth;
        best = n * (depth + kSkin);
    };
    if (auto* s = dynamic_cast<const SphereCollider*>(&other)) {
        Vector3 c = w.MultiplyPoint3x4(s->center);
        float rr = s->radius * MaxAbs(other.transform().lossyScale());
        Vector3 p = ClosestOnSegment(a, b, c);
        Vector3 d = p - c;
        float dist = d.Magnitude(), depth = r + rr - dist;
        if (depth > 0) best = (dist > 1e-6f ? d / dist : Vector3::Up()) * (depth + kSkin);
        return best;
    }
    if (auto* cap = dynamic_cast<const CapsuleCollider*>(&other)) {
        Vector3 a2, b2, c1, c2;
        float r2;
        cap->WorldSegment(a2, b2, r2);
        ClosestSegmentSegment(a, b, a2, b2, c1, c2);
        Vector3 d = c1 - c2;
        float dist = d.Magnitude(), depth = r + r2 - dist;
        if (depth > 0) best = (dist > 1e-6f ? d / dist : Vector3::Up()) * (depth + kSkin);
        return best;
    }
    if (auto* box = dynamic_cast<const BoxCollider*>(&other)) {
        // Clamping finds the nearest point only where the box is axis aligned, so samples go into
        // its local space and the result comes back to world space, where the radius is measured.
        Matrix4x4 inv = w.Inverse();
        Vector3 half = box->size * 0.5f, mn = box->center - half, mx = box->center + half;
        // Along the capsule's axis, the point nearest the box (sampled, then the nearest kept).
        const int kSamples = 9;
        for (int i = 0; i < kSamples; ++i) {
            Vector3 p = Vector3::Lerp(a, b, static_cast<float>(i) / (kSamples - 1));
            Vector3 lp = inv.MultiplyPoint3x4(p);
            Vector3 q{std::clamp(lp.x, mn.x, mx.x), std::clamp(lp.y, mn.y, mx.y), std::clamp(lp.z, mn.z, mx.z)};
            bool inside = q == lp;
            if (inside) {
                // Out through the nearest face.
                float dx0 = lp.x - mn.x, dx1 = mx.x - lp.x, dy0 = lp.y - mn.y, dy1 = mx.y - lp.y, dz0 = lp.z - mn.z,
                      dz1 = mx.z - lp.z;
                float m = std::min({dx0, dx1, dy0, dy1, dz0, dz1});
                if (m == dx0) q.x = mn.x;
                else if (m == dx1) q.x = mx.x;
                else if (m == dy0) q.y = mn.y;
                else if (m == dy1) q.y = mx.y;
                else if (m == dz0) q.z = mn.z;
                else q.z = mx.z;
            }
            consider(p, w.MultiplyPoint3x4(q), inside);
        }
        return best;
    }
    if (auto* mc = dynamic_cast<const MeshCollider*>(&other)) {
        if (!mc->sharedMesh) return best;
        const Mesh& m = *mc->sharedMesh;
        Bounds cb(a, {});
        cb.Encapsulate(b);
        cb.extents += Vector3{r, r, r};
        std::vector<Vector3> wv(m.vertices.size());
        for (size_t i = 0; i < wv.size(); ++i) wv[i] = w.MultiplyPoint3x4(m.vertices[i]);
        for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
            int ia = m.triangles[i], ib = m.triangles[i + 1], ic = m.triangles[i + 2];
            if (ia < 0 || ib < 0 || ic < 0 || ia >= static_cast<int>(wv.size()) || ib >= static_cast<int>(wv.size()) ||
                ic >= static_cast<int>(wv.size()))
                continue;
            Vector3 ta = wv[static_cast<size_t>(ia)], tb = wv[static_cast<size_t>(ib)], tc = wv[static_cast<size_t>(ic)];
            Bounds tbb(ta, {});
            tbb.Encapsulate(tb);
            tbb.Encapsulate(tc);
            // Two boxes are apart once their centres differ on one axis by more than the sum of
            // their half sizes.
            Vector3 d = cb.center - tbb.center, e = cb.extents + tbb.extents;
            if (std::fabs(d.x) > e.x || std::fabs(d.y) > e.y || std::fabs(d.z) > e.z) continue;
            // Refine the axis point nearest the triangle a couple of times.
            Vector3 p = ClosestOnSegment(a, b, (ta + tb + tc) / 3.0f);
            Vector3 q = ClosestOnTriangle(p, ta, tb, tc);
            // Each round projects from the triangle to the axis and back, so the gap can only
            // shrink or stay the same.
            for (int k = 0; k < 3; ++k) {
                p = ClosestOnSegment(a, b, q);
                q = ClosestOnTriangle(p, ta, tb, tc);
            }
            consider(p, q, false);
        }
        return best;
    }
    return best;
}

}  // namespace

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const {
    Matrix4x4 w = LocalToWorldMatrix(transform());
    Vector3 s = transform().lossyScale();
    float axisScale = std::fabs(direction == 0 ? s.x : (direction == 2 ? s.z : s.y));
    float radialScale = direction == 0 ? std::max(std::fabs(s.y), std::fabs(s.z))
                                       : (direction == 2 ? std::max(std::fabs(s.x), std::fabs(s.y))
                                                         : std::max(std::fabs(s.x), std::fabs(s.z)));
    worldRadius = radius * radialScale;
    // height includes both caps, so the radius comes off half of it: height 2 and radius 0.5 at
    // scale 1 leave 0.5 on each side of the centre. A capsule shorter than its caps is held at
    // zero and acts as a sphere.
    float halfWorld = std::max(0.0f, height * 0.5f * axisScale - worldRadius);
    Vector3 c = w.MultiplyPoint3x4(center);
    Vector3 axis = w.MultiplyVector(Axis(direction)).Normalized();
    a = c - axis * halfWorld;
    b = c + axis * halfWorld;
}

Bounds CapsuleCollider::bounds() const {
    Vector3 a, b;
    float r;
    WorldSegment(a, b, r);
    Bounds out(a, {});
    out.Encapsulate(b);
    out.extents += Vector3{r, r, r};
    return out;
}

bool CapsuleCollider::RaycastLocal(const Ray& r, float& t, Vector3& n, int&, Vector2&) const {
    Vector3 axis = Axis(direction);
    float half = std::max(0.0f, height * 0.5f - radius);
    Vector3 a = center - axis * half, b = center + axis * half;
    bool hit = false;
    float best = 0;
    // The side: the ray against the infinite cylinder, kept between the caps.
    Vector3 ab = b - a, ao = r.origin - a;
    float abab = Vector3::Dot(ab, ab);
    if (abab > 1e-12f) {
        // Removing the part along the axis turns the side test into a ray against a circle. A ray
        // parallel to the axis leaves qa near zero, and then only the caps can be hit.
        Vector3 dPerp = r.direction - ab * (Vector3::Dot(r.direction, ab) / abab);
        Vector3 oPerp = ao - ab * (Vector3::Dot(ao, ab) / abab);
        float qa = Vector3::Dot(dPerp, dPerp), qb = 2 * Vector3::Dot(dPerp, oPerp),
              qc = Vector3::Dot(oPerp, oPerp) - radius * radius;
        float disc = qb * qb - 4 * qa * qc;
        if (qa > 1e-12f && disc >= 0) {
            float t0 = (-qb - std::sqrt(disc)) / (2 * qa);
            if (t0 >= 0) {
                Vector3 p = r.origin + r.direction * t0;
                float k = Vector3::Dot(p - a, ab) / abab;
                if (k >= 0 && k <= 1) {
                    hit = true;
                    best = t0;
                }
            }
        }
    }
    for (Vector3 c : {a, b}) {
        float tc;
        // Whole spheres stand in for the caps. For a ray from outside, their buried halves lie
        // behind the side, so the smaller distance is the real surface.
        if (RaySphere(r, c, radius, tc) && (!hit || tc < best)) {
            hit = true;
            best = tc;
        }
    }
    if (!hit) return false;
    t = best;
    Vector3 p = r.origin + r.direction * t;
    // The direction from the nearest axis point serves the side and both caps alike.
    n = (p - ClosestOnSegment(a, b, p)).Normalized();
    return true;
}

Vector3 Rigidbody::position() const { return transform().position(); }
void Rigidbody::MovePosition(Vector3 p) { transform().set_position(p); }

// Kinematic bodies still move by their velocity (the physics world follows the transform).
void Rigidbody::Update() {
    if (!simulated_ || isKinematic) Step(Time::deltaTime());
}

void Rigidbody::Step(float dt) {
    if (dt <= 0 || !gameObject()) return;
    // Velocity changes before it is used, so gravity already acts in this step: from rest, dt =
    // 0.1 gives a speed of -0.981 and a move of -0.0981.
    if (useGravity && !isKinematic) velocity += Vector3{0, -9.81f, 0} * dt;
    Vector3 move = velocity * dt;
    if (freezePositionY) move.y = 0;
    if (move.SqrMagnitude() < 1e-14f) return;
    // Every capsule of the body and of its children holds it back (a rig can
    // keep both its walker and the view behind her clear of walls).
    std::vector<CapsuleCollider*> capsules;
    if (detectCollisions)
        for (CapsuleCollider* c : gameObject()->GetComponentsInChildren<CapsuleCollider>())
            if (c->enabled() && !c->isTrigger) capsules.push_back(c);
    if (capsules.empty()) {
        transform().set_position(transform().position() + move);
        return;
    }
    Vector3 a, b;
    float r = 1e30f;
    for (CapsuleCollider* capsule : capsules) {
        float cr;
        capsule->WorldSegment(a, b, cr);
        r = std::min(r, cr);
    }
    // Short steps, so a quick move cannot pass through a thin wall.
    int steps = std::clamp(static_cast<int>(std::ceil(move.Magnitude() / std::max(1e-3f, r * 0.5f))), 1, 64);
    // Steps aim at half the smallest capsule radius, within the limit of 64: a move of 1 with
    // radius 0.5 takes 1 / 0.25 = 4 steps of 0.25.
    Vector3 stepMove = move / static_cast<float>(steps);
    for (int s = 0; s < steps; ++s) {
        transform().set_position(transform().position() + stepMove);
        // One push can press the body into a second wall, as in a corner, so contacts are measured
        // again, up to three times per step.
        for (int iter = 0; iter < 3; ++iter) {
            Vector3 push{};
            for (CapsuleCollider* capsule : capsules) {
                capsule->WorldSegment(a, b, r);
                for (Collider* c : Collider::AllEnabled()) {
                    if (c->isTrigger || !c->gameObject()) continue;
                    // The body's own child capsules drop out here too; otherwise they would push
                    // against themselves.
                    if (c->gameObject()->GetComponentInParent<Rigidbody>()) continue;  // only static colliders stop it
                    Vector3 p = PushOut(a, b, r, *c);
                    // Pushes are not summed, as two colliders forming one flat wall would then
                    // push twice as far.
                    if (p.SqrMagnitude() > push.SqrMagnitude()) push = p;
                }
            }
            // Cleared before the size test, so a purely vertical push ends the loop.
            if (freezePositionY) push.y = 0;
            if (push.SqrMagnitude() < 1e-14f) break;
            transform().set_position(transform().position() + push);
        }
    }
}

}  // namespace Engine
