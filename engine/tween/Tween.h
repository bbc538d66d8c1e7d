#pragma once
// Tweens: values animated over time with easing, delay, loops, sequences and
// callbacks. Driven once per frame after the late per-frame hooks, by game
// time or (SetUpdate(true)) real time. A tween whose target is destroyed dies
// quietly with it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Easing.h"

namespace Engine {

class Transform;
class GameObject;
class Graphic;
class CanvasGroup;
class RectTransform;
class Material;

enum class LoopType { Restart, Yoyo, Incremental };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;
    virtual ~Tween() = default;

    Tween* SetEase(Ease e);
    Tween* SetEase(const AnimationCurve& curve);
    Tween* SetDelay(float seconds);
    // loops: -1 forever.
    Tween* SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: real time, unaffected by the time scale and pauses.
    Tween* SetUpdate(bool independentUpdate);
    Tween* SetTarget(Object* target);
    Tween* SetId(const std::string& id);
    Tween* SetAutoKill(bool autoKill);
    Tween* OnStart(Callback cb);
    Tween* OnUpdate(Callback cb);
    Tween* OnStepComplete(Callback cb);
    Tween* OnComplete(Callback cb);
    Tween* OnKill(Callback cb);

    // Stops it; with complete, it first jumps to the end and calls back.
    void Kill(bool complete = false);
    // Jumps to the end (of the last loop) and calls back.
    void Complete();
    void Pause() { playing_ = false; }
    void Play() { playing_ = true; }
    void TogglePause() { playing_ = !playing_; }
    void Restart();

    bool IsActive() const { return active_; }
    bool IsPlaying() const { return active_ && playing_; }
    bool IsComplete() const { return complete_; }
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    const std::string& id() const { return id_; }
    Object* target() const { return target_.get(); }
    bool hasTarget() const { return hasTarget_; }
    bool isIndependentUpdate() const { return independent_; }

    // Advances by dt seconds (the manager calls it).
    void Advance(float dt);
    // Puts a tween inside a sequence at its own time t (its delay included).
    void SeekTo(float t);

protected:
    Tween() = default;
    // Start values are taken when the tween first runs (after its delay).
    virtual void Begin() {}
    // Applies eased progress p (0..1) of one loop; exact at 0 and 1. `loop` is
    // the loop's index, for incremental loops.
    virtual void Apply(float p, int loop) = 0;
    virtual void OnRestart() {}
    float duration_ = 0;
    bool inSequence_ = false;
    friend class Sequence;
    friend class Tweens;

private:
    float Eased(float t) const;
    void ApplyAt(float elapsed);
    void Finish(bool callComplete);
    void MarkDead();

    std::optional<AnimationCurve> curve_;
    Ease ease_ = Ease::OutQuad;
    float delay_ = 0, delayElapsed_ = 0, elapsed_ = 0;
    int loops_ = 1;
    int lastLoop_ = 0;
    LoopType loopType_ = LoopType::Restart;
    bool independent_ = false, autoKill_ = true;
    bool started_ = false, playing_ = true, active_ = true, complete_ = false;
    Ref<Object> target_;
    bool hasTarget_ = false;
    std::string id_;
    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
};

using TweenPtr = std::shared_ptr<Tween>;

// A tween of one value through a getter and a setter.
template <class T>
class Tweener : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    using Lerper = std::function<T(const T&, const T&, float)>;
    Tweener(Getter g, Setter s, T end, float duration, Lerper lerp)
        : get_(std::move(g)), set_(std::move(s)), lerp_(std::move(lerp)), end_(end) {
        duration_ = duration;
    }
    // Starts from this value instead of the current one.
    Tween* From(T start) {
        from_ = start;
        return this;
    }
    const T& endValue() const { return end_; }

protected:
    void Begin() override { start_ = from_ ? *from_ : get_(); }
    void Apply(float p, int loop) override {
        T a = start_, b = end_;
        if (loop > 0) {
            // Incremental loops: each one goes on from where the last ended.
            a = lerp_(start_, end_, static_cast<float>(loop));
            b = lerp_(start_, end_, static_cast<float>(loop + 1));
        }
        if (p == 0) set_(a);
        else if (p == 1) set_(b);
        else set_(lerp_(a, b, p));
    }

private:
    Getter get_;
    Setter set_;
    Lerper lerp_;
    T end_, start_{};
    std::optional<T> from_;
};

// Tweens and callbacks on one timeline.
class Sequence : public Tween {
public:
    Sequence() = default;
    Sequence* Append(const TweenPtr& t);
    Sequence* Join(const TweenPtr& t);  // starts with the last appended one
    Sequence* Insert(float at, const TweenPtr& t);
    Sequence* AppendInterval(float seconds);
    Sequence* AppendCallback(Callback cb);
    Sequence* InsertCallback(float at, Callback cb);

protected:
    void Begin() override {}
    void Apply(float p, int loop) override;
    void OnRestart() override;

private:
    struct Item {
        float start;
        TweenPtr tween;
        Callback callback;
        bool fired = false;
    };
    void Adopt(const TweenPtr& t);
    std::vector<Item> items_;
    float lastStart_ = 0;
    float position_ = 0;  // where the last Apply left the timeline
};

// Factories for the common tweens. Durations in seconds; the object tweened is the target.
class Tweens {
public:
    static TweenPtr Move(Transform& t, Vector3 end, float duration);
    static TweenPtr LocalMove(Transform& t, Vector3 end, float duration);
    static TweenPtr MoveX(Transform& t, float x, float duration);
    static TweenPtr MoveY(Transform& t, float y, float duration);
    static TweenPtr LocalMoveX(Transform& t, float x, float duration);
    static TweenPtr LocalMoveY(Transform& t, float y, float duration);
    static TweenPtr AnchorPos(RectTransform& rt, Vector2 end, float duration);
    static TweenPtr Scale(Transform& t, Vector3 end, float duration);
    static TweenPtr Scale(Transform& t, float end, float duration) { return Scale(t, Vector3{end, end, end}, duration); }
    static TweenPtr Rotate(Transform& t, Vector3 eulerEnd, float duration);
    static TweenPtr LocalRotate(Transform& t, Vector3 eulerEnd, float duration);
    static TweenPtr Color(Graphic& g, Engine::Color end, float duration);
    static TweenPtr Fade(Graphic& g, float alpha, float duration);
    static TweenPtr Fade(CanvasGroup& g, float alpha, float duration);
    static TweenPtr Color(const std::shared_ptr<Material>& m, const std::string& property, Engine::Color end, float duration);
    static TweenPtr Value(float from, float to, float duration, std::function<void(float)> setter);
    static TweenPtr Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> setter);
    static TweenPtr DelayedCall(float delay, Tween::Callback cb, bool independentUpdate = false);
    static std::shared_ptr<Sequence> NewSequence();

    template <class T>
    static TweenPtr To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration);

    // Kills every tween on the target; returns how many.
    static int Kill(Object* target, bool complete = false);
    static int Kill(const std::string& id, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(Object* target);
    static int PlayingCount();

    // The frame's tween stage.
    static void Update();
    static void Reset();

    static void Register(const TweenPtr& t);
};

Vector3 LerpValue(const Vector3& a, const Vector3& b, float t);
Vector2 LerpValue(const Vector2& a, const Vector2& b, float t);
float LerpValue(const float& a, const float& b, float t);
Color LerpValue(const Color& a, const Color& b, float t);

template <class T>
TweenPtr Tweens::To(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    auto t = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), end, duration,
                                          [](const T& a, const T& b, float p) { return LerpValue(a, b, p); });
    Register(t);
    return t;
}

}  // namespace Engine
