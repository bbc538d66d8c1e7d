#pragma once
// Key-framed animation: clips of transform tracks (position, rotation, scale)
// and float tracks that drive animator parameters, sampled at a time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Resources.h"

namespace Engine {

class Transform;

enum class CurveInterpolation { Linear, Step };
enum class CurveProperty { Position, Rotation, Scale, Float };

struct AnimationTrack {
    // Path of names from the animated root ("" is the root itself).
    std::string path;
    CurveProperty property = CurveProperty::Position;
    std::string floatName;  // for Float tracks: the parameter they drive
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    std::vector<float> times;    // ascending
    std::vector<Vector4> values;  // xyz, a quaternion xyzw, or x alone
    // The value at a time; before the first key the first, after the last the last.
    Vector4 Evaluate(float time) const;
};

// Between two key values: spherical for rotations, straight for the rest.
Vector4 MixKeyValues(const Vector4& a, const Vector4& b, float t, bool rotation);

// Puts a key value into the transform's property.
void ApplyKeyValue(Transform& t, CurveProperty property, const Vector4& v);

class AnimationClip : public Asset {
public:
    std::vector<AnimationTrack> tracks;
    float length = 0;  // seconds; the last key time unless set
    bool loop = false;

    void RecalculateLength();
    // Puts the objects under root into the clip's pose at that time (clamped
    // to the clip; wrapped when it loops).
    void SampleAnimation(Transform& root, float time) const;
    // The clip's float tracks at that time.
    void SampleFloats(float time, const std::function<void(const std::string&, float)>& out) const;
    float WrapTime(float time) const;
};

}  // namespace Engine
