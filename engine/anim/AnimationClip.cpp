/*
 * Samples key-framed clips: a time is first wrapped or clamped to the clip, then each track finds
 * the two keys around it and mixes them. Transform tracks are written to objects found by path
 * under a root, while float tracks go to a callback. The mixing and writing helpers stand apart
 * from the clip, so that code blending two clips can use the same rules.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace Engine {

// t is not clamped here; callers keep it within 0 to 1.
Vector4 MixKeyValues(const Vector4& a, const Vector4& b, float t, bool rotation) {
    if (rotation) {
        Quaternion q = Quaternion::SlerpUnclamped({a.x, a.y, a.z, a.w}, {b.x, b.y, b.z, b.w}, t);
        return {q.x, q.y, q.z, q.w};
    }
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

void ApplyKeyValue(Transform& t, CurveProperty property, const Vector4& v) {
    switch (property) {
        case CurveProperty::Position: t.set_localPosition({v.x, v.y, v.z}); break;
        // Normalized because key values need not be unit quaternions.
        case CurveProperty::Rotation: t.set_localRotation(Quaternion{v.x, v.y, v.z, v.w}.Normalized()); break;
        case CurveProperty::Scale: t.set_localScale({v.x, v.y, v.z}); break;
        case CurveProperty::Float: break;
    }
}

Vector4 AnimationTrack::Evaluate(float time) const {
    if (times.empty() || values.empty()) return {};
    size_t n = std::min(times.size(), values.size());
    if (time <= times[0] || n == 1) return values[0];
    if (time >= times[n - 1]) return values[n - 1];
    // The checks above leave a time strictly between the first and last key, so hi lies within 1
    // to n - 1 and lo is valid. With keys at 0, 1 and 2, time 1 gives hi = 2, lo = 1.
    size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.begin() + static_cast<long>(n), time) -
                                    times.begin());
    size_t lo = hi - 1;
    if (interpolation == CurveInterpolation::Step) return values[lo];
    float span = times[hi] - times[lo];
    float t = span > 0 ? (time - times[lo]) / span : 0;
    return MixKeyValues(values[lo], values[hi], t, property == CurveProperty::Rotation);
}

void AnimationClip::RecalculateLength() {
    length = 0;
    for (auto& t : tracks)
        if (!t.times.empty()) length = std::max(length, t.times.back());
}

float AnimationClip::WrapTime(float time) const {
    if (length <= 0) return 0;
    if (loop) {
        // fmod keeps the sign of the time: with length 2, -0.5 stays -0.5 and becomes 1.5. A time
        // of exactly 2 wraps to 0.
        float w = std::fmod(time, length);
        return w < 0 ? w + length : w;
    }
    return std::clamp(time, 0.0f, length);
}

void AnimationClip::SampleAnimation(Transform& root, float time) const {
    float t = WrapTime(time);
    for (auto& track : tracks) {
        if (track.property == CurveProperty::Float) continue;
        Transform* target = track.path.empty() ? &root : root.Find(track.path);
        if (!target) continue;
        ApplyKeyValue(*target, track.property, track.Evaluate(t));
    }
}

void AnimationClip::SampleFloats(float time, const std::function<void(const std::string&, float)>& out) const {
    float t = WrapTime(time);
    for (auto& track : tracks)
        if (track.property == CurveProperty::Float) out(track.floatName, track.Evaluate(t).x);
}

}  // namespace Engine
