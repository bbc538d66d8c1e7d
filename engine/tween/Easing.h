#pragma once
// Easing: the usual named curves, and key-framed curves evaluated over 0..1.
#include <vector>

namespace Engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// Eased progress for t in 0..1; exactly 0 at 0 and 1 at 1.
float EaseEvaluate(Ease ease, float t);

struct Keyframe {
    float time = 0, value = 0;
    float inTangent = 0, outTangent = 0;
    Keyframe() = default;
    Keyframe(float t, float v, float in = 0, float out = 0) : time(t), value(v), inTangent(in), outTangent(out) {}
};

// Cubic Hermite segments between key frames; clamped outside the first and last.
class AnimationCurve {
public:
    std::vector<Keyframe> keys;
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> k) : keys(k) { Sort(); }

    float Evaluate(float time) const;
    int AddKey(float time, float value);
    int length() const { return static_cast<int>(keys.size()); }

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);

private:
    void Sort();
};

}  // namespace Engine
