/*
 * Builds and combines the matrices that carry points from an object's space to the view and on to
 * clip space. Elements are addressed row first, with translation in the last column, and in a
 * product the right-hand matrix acts first. The projections give clip depth from -1 at the near
 * plane to 1 at the far one, and Perspective leaves the divide by w to whoever uses the result.
 */
#pragma once
// 4x4 matrices for transforms and projections (column vectors: p' = M * p).
#include <cmath>

#include "engine/Math.h"

namespace Engine {

struct Matrix4x4 {
    // A new matrix is the identity, so the builders below set only the elements that differ.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Zero() {
        Matrix4x4 r;
        for (auto& row : r.m)
            for (float& v : row) v = 0;
        return r;
    }
    float operator()(int r, int c) const { return m[r][c]; }
    float& operator()(int r, int c) { return m[r][c]; }

    Matrix4x4 operator*(const Matrix4x4& o) const {
        // The loop adds into r, so it has to start from zero rather than the default identity.
        Matrix4x4 r = Zero();
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                for (int k = 0; k < 4; ++k) r.m[i][j] += m[i][k] * o.m[k][j];
        return r;
    }
    Vector4 operator*(Vector4 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3] * v.w,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3] * v.w,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3] * v.w,
                m[3][0] * v.x + m[3][1] * v.y + m[3][2] * v.z + m[3][3] * v.w};
    }
    Vector3 MultiplyPoint(Vector3 p) const {
        Vector4 r = *this * Vector4{p.x, p.y, p.z, 1};
        // Divides only after a projection has changed w. A point with w of 0 has no finite image
        // and comes back undivided.
        if (r.w != 0 && r.w != 1) return {r.x / r.w, r.y / r.w, r.z / r.w};
        return {r.x, r.y, r.z};
    }
    // Affine only: skips the projective divide.
    Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    // For directions: leaves out the translation column. Under uneven scale a surface normal put
    // through this no longer stands square to its surface.
    Vector3 MultiplyVector(Vector3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }

    static Matrix4x4 Translate(Vector3 t) {
        Matrix4x4 r;
        r.m[0][3] = t.x;
        r.m[1][3] = t.y;
        r.m[2][3] = t.z;
        return r;
    }
    static Matrix4x4 Scale(Vector3 s) {
        Matrix4x4 r;
        r.m[0][0] = s.x;
        r.m[1][1] = s.y;
        r.m[2][2] = s.z;
        return r;
    }
    // Expects a unit quaternion; another length would add scaling. A quarter turn about z has z =
    // w = 0.7071, which gives m[0][0] = 0 and m[1][0] = 1, so the x axis lands on y.
    static Matrix4x4 Rotate(Quaternion q) {
        Matrix4x4 r;
        float x = q.x, y = q.y, z = q.z, w = q.w;
        r.m[0][0] = 1 - 2 * (y * y + z * z);
        r.m[0][1] = 2 * (x * y - z * w);
        r.m[0][2] = 2 * (x * z + y * w);
        r.m[1][0] = 2 * (x * y + z * w);
        r.m[1][1] = 1 - 2 * (x * x + z * z);
        r.m[1][2] = 2 * (y * z - x * w);
        r.m[2][0] = 2 * (x * z - y * w);
        r.m[2][1] = 2 * (y * z + x * w);
        r.m[2][2] = 1 - 2 * (x * x + y * y);
        return r;
    }
    // Scales first, then rotates, then moves: with t.x = 5, no rotation and a scale of 2, x = 1
    // becomes 2 and then 7.
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s) { return Translate(t) * Rotate(q) * Scale(s); }

    // Right-handed view space looking down -z, as the projections below expect.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
        Matrix4x4 r = Zero();
        // Scale that puts the edge of the vertical field of view at 1; 90 degrees gives 1.
        float f = 1.0f / std::tan(fovDegrees * Deg2Rad * 0.5f);
        r.m[0][0] = f / aspect;
        r.m[1][1] = f;
        // With near 1 and far 3 this row is -2 and -3: z = -1 gives -1 over w = 1, and z = -3
        // gives 3 over w = 3, so depth runs from -1 to 1.
        r.m[2][2] = (zFar + zNear) / (zNear - zFar);
        r.m[2][3] = 2 * zFar * zNear / (zNear - zFar);
        // Puts -z into w, the distance in front of the camera, so the later divide shrinks far
        // things.
        r.m[3][2] = -1;
        return r;
    }
    // Maps the box linearly to -1..1 and keeps w at 1. For left 0 and right 800, x = 800 gives 2 -
    // 1 = 1. Opposite sides must differ, or the divisions fail.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
        Matrix4x4 r;
        r.m[0][0] = 2 / (right - left);
        r.m[1][1] = 2 / (top - bottom);
        r.m[2][2] = -2 / (zFar - zNear);
        r.m[0][3] = -(right + left) / (right - left);
        r.m[1][3] = -(top + bottom) / (top - bottom);
        r.m[2][3] = -(zFar + zNear) / (zFar - zNear);
        return r;
    }

    Matrix4x4 Inverse() const {
        // Gauss-Jordan; transforms here are well conditioned.
        Matrix4x4 a = *this, inv;
        // Each row step is done on both matrices, so when a has become the identity, inv holds the
        // inverse.
        for (int c = 0; c < 4; ++c) {
            int pivot = c;
            for (int r = c + 1; r < 4; ++r)
                if (std::fabs(a.m[r][c]) > std::fabs(a.m[pivot][c])) pivot = r;
            // No usable pivot means the matrix is singular, for example with a scale of 0 on one
            // axis. Callers get all zeros, not an error.
            if (std::fabs(a.m[pivot][c]) < 1e-12f) return Zero();
            if (pivot != c)
                for (int k = 0; k < 4; ++k) {
                    std::swap(a.m[c][k], a.m[pivot][k]);
                    std::swap(inv.m[c][k], inv.m[pivot][k]);
                }
            float d = 1.0f / a.m[c][c];
            for (int k = 0; k < 4; ++k) {
                a.m[c][k] *= d;
                inv.m[c][k] *= d;
            }
            for (int r = 0; r < 4; ++r)
                if (r != c) {
                    // Taken out before the loop, which overwrites this very element when k reaches
                    // c.
                    float f = a.m[r][c];
                    if (f == 0) continue;
                    for (int k = 0; k < 4; ++k) {
                        a.m[r][k] -= f * a.m[c][k];
                        inv.m[r][k] -= f * inv.m[c][k];
                    }
                }
        }
        return inv;
    }
};

// World matrix of a transform, from its chain of parents.
class Transform;
Matrix4x4 LocalToWorldMatrix(const Transform& t);

}  // namespace Engine
