#pragma once
// Rotations as the rig and the camera glide reckon them: Euler angles in the
// engine's order (z, then x, then y), each brought into 0..360.
#include <cmath>

#include "engine/Math.h"

namespace Project::App::WorldMath {

inline float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

inline Engine::Vector3 EulerOf(Engine::Quaternion q) {
    q = q.Normalized();
    const float r12 = 2 * (q.y * q.z - q.w * q.x);
    const float s = std::fmax(-1.0f, std::fmin(1.0f, -r12));
    float x = std::asin(s), y, z;
    if (std::fabs(s) < 0.9999f) {
        y = std::atan2(2 * (q.x * q.z + q.w * q.y), 1 - 2 * (q.x * q.x + q.y * q.y));
        z = std::atan2(2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z));
    } else {
        y = std::atan2(-2 * (q.x * q.z - q.w * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
        z = 0;
    }
    constexpr float k = 180.0f / 3.14159265358979f;
    return {Wrap360(x * k), Wrap360(y * k), Wrap360(z * k)};
}

}  // namespace Project::App::WorldMath
