/*
 * Animates values over time from one registry of live tweens, which Tweens::Update steps. Advance
 * turns frame time into elapsed time, ApplyAt turns that into a loop index and eased progress, and
 * the virtual Apply writes the result. Finish handles the end and its callbacks; MarkDead flags a
 * tween dead, and Update drops it from the registry afterwards. A Sequence takes its children out
 * of the registry and drives them through SeekTo instead. The factories near the end wrap object
 * properties in getters and setters, and the getter runs when the tween first starts, not when it
 * is made.
 */
#include "engine/tween/Tween.h"
#include "engine/window/FrameModules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
// Built on first use, so the order of static initialisation does not matter. It shares ownership:
// a tween nobody else holds lives on until it leaves this list.
std::vector<TweenPtr>& Active() {
    static std::vector<TweenPtr> active;
    return active;
}
constexpr float kForever = std::numeric_limits<float>::infinity();

// A callback that throws must not take the frame down with it.
void Call(const Tween::Callback& cb) {
    // Calling an empty std::function would throw, so unset callbacks stop here and callers need no
    // check.
    if (!cb) return;
    try {
        cb();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}
}  // namespace

// t is not clamped, because Tweener extrapolates for incremental loops: from 0 to 10, loop index 2
// starts at t = 2, which gives 20.
Vector3 LerpValue(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Vector2 LerpValue(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
float LerpValue(const float& a, const float& b, float t) { return a + (b - a) * t; }
Color LerpValue(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Tween* Tween::SetEase(Ease e) {
    ease_ = e;
    // Eased prefers a curve over the named ease, so an earlier curve has to go or this call would
    // have no effect.
    curve_.reset();
    return this;
}
Tween* Tween::SetEase(const AnimationCurve& c) {
    curve_ = c;
    return this;
}
Tween* Tween::SetDelay(float s) {
    delay_ = std::max(0.0f, s);
    return this;
}
Tween* Tween::SetLoops(int loops, LoopType type) {
    // Zero loops becomes one and any negative count becomes -1, so the rest of the code can test
    // loops_ < 0 for endless and otherwise rely on at least 1.
    loops_ = loops == 0 ? 1 : loops < 0 ? -1 : loops;
    loopType_ = type;
    return this;
}
Tween* Tween::SetUpdate(bool independent) {
    independent_ = independent;
    return this;
}
Tween* Tween::SetTarget(Object* t) {
    target_ = t;
    // Kept apart from target_ because the reference alone cannot tell "never had a target" from
    // "the target is gone"; Advance ends the tween in the second case only.
    hasTarget_ = t != nullptr;
    return this;
}
Tween* Tween::SetId(const std::string& id) {
    id_ = id;
    return this;
}
Tween* Tween::SetAutoKill(bool a) {
    autoKill_ = a;
    return this;
}
// There is one slot per event: setting a callback again replaces the former one.
Tween* Tween::OnStart(Callback cb) { onStart_ = std::move(cb); return this; }
Tween* Tween::OnUpdate(Callback cb) { onUpdate_ = std::move(cb); return this; }
Tween* Tween::OnStepComplete(Callback cb) { onStepComplete_ = std::move(cb); return this; }
Tween* Tween::OnComplete(Callback cb) { onComplete_ = std::move(cb); return this; }
Tween* Tween::OnKill(Callback cb) { onKill_ = std::move(cb); return this; }

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return duration_;
    // Infinity makes the end test in Advance false for any finite elapsed time. The delay is not
    // part of the duration.
    return loops_ < 0 ? kForever : duration_ * static_cast<float>(loops_);
}
float Tween::Elapsed(bool includeLoops) const {
    if (includeLoops || duration_ <= 0) return elapsed_;
    // Time within the current loop: 2.5 s into loops of 1 s gives 0.5. An exact multiple gives 0,
    // also at the very end.
    return std::fmod(elapsed_, duration_);
}
int Tween::CompletedLoops() const { return complete_ ? std::max(loops_, lastLoop_ + 1) : lastLoop_; }

float Tween::Eased(float t) const {
    if (curve_) {
        if (t <= 0) return curve_->Evaluate(0);
        return curve_->Evaluate(t);
    }
    return EaseEvaluate(ease_, t);
}

// Shows the tween at e seconds after its delay. With a duration of 2, e = 5 gives loop 2 and frac
// 0.5; a yoyo in loop 1 at frac 0.25 plays at 0.75. A zero duration stays in loop 0 at its end.
void Tween::ApplyAt(float e) {
    int loop = 0;
    float frac = 1;
    if (duration_ > 0) {
        loop = static_cast<int>(std::floor(e / duration_));
        frac = (e - loop * duration_) / duration_;
    }
    // A long frame can cross several loops. Each gets its end value and its step callback in turn,
    // so none is skipped.
    while (lastLoop_ < loop) {
        // Finish the loop that just ended before the next begins.
        bool backward = loopType_ == LoopType::Yoyo && (lastLoop_ % 2 == 1);
        Apply(backward ? 0.0f : 1.0f, loopType_ == LoopType::Incremental ? lastLoop_ : 0);
        ++lastLoop_;
        Call(onStepComplete_);
        // The callback may have killed the tween; no value may be written after that.
        if (!active_) return;
        if (loopType_ == LoopType::Restart) OnRestart();
    }
    bool backward = loopType_ == LoopType::Yoyo && (loop % 2 == 1);
    float p = backward ? 1 - frac : frac;
    // Both ends bypass the easing, so a curve that does not run exactly from 0 to 1 still starts
    // and lands on the exact values.
    Apply(p <= 0 ? 0.0f : p >= 1 ? 1.0f : Eased(p), loopType_ == LoopType::Incremental ? loop : 0);
}

// Plays out the remaining loop ends, then lands on the last one. A yoyo of 2 loops has last = 1,
// which is odd, so it ends on its start value; with 3 loops it ends on the end value. An endless
// tween finishes the loop it is in.
void Tween::Finish(bool callComplete) {
    int last = loops_ < 0 ? lastLoop_ : loops_ - 1;
    while (lastLoop_ < last) {
        bool backward = loopType_ == LoopType::Yoyo && (lastLoop_ % 2 == 1);
        Apply(backward ? 0.0f : 1.0f, loopType_ == LoopType::Incremental ? lastLoop_ : 0);
        ++lastLoop_;
        Call(onStepComplete_);
        if (!active_) return;
        if (loopType_ == LoopType::Restart) OnRestart();
    }
    bool backward = loopType_ == LoopType::Yoyo && (last % 2 == 1);
    // Lands exactly on the end (or, for a yoyo back, the start).
    Apply(backward ? 0.0f : 1.0f, loopType_ == LoopType::Incremental ? last : 0);
    elapsed_ = loops_ < 0 ? elapsed_ : Duration(true);
    // Set before the callbacks run, so a callback that calls Complete returns at once instead of
    // finishing again.
    complete_ = true;
    Call(onUpdate_);
    Call(onStepComplete_);
    if (callComplete) Call(onComplete_);
    // Children of a sequence stay alive, since the timeline may be rewound and play them again.
    if (autoKill_ && !inSequence_) MarkDead();
}

// The flag drops before the callback, so OnKill runs once even if it calls Kill itself. The
// registry is left alone here, because Update may be walking a copy of it.
void Tween::MarkDead() {
    if (!active_) return;
    active_ = false;
    playing_ = false;
    Call(onKill_);
}

void Tween::Advance(float dt) {
    if (!active_ || !playing_ || complete_) return;
    if (hasTarget_ && !target_) {
        MarkDead();
        return;
    }
    if (delayElapsed_ < delay_) {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay_) return;
        // Carries over the part of the frame beyond the delay: with a delay of 0.5, 0.48 waited
        // and a frame of 0.05, the tween starts 0.03 s in.
        dt = delayElapsed_ - delay_;
    }
    if (!started_) {
        started_ = true;
        // Start values are taken now, before OnStart, so changes made to the object during the
        // delay count.
        Begin();
        Call(onStart_);
        if (!active_) return;
    }
    elapsed_ += dt;
    // Finish also sends the update callback, so this path returns before the one below. A zero
    // duration ends here on the first step.
    if (loops_ >= 0 && elapsed_ >= Duration(true)) {
        Finish(true);
        return;
    }
    ApplyAt(elapsed_);
    if (active_) Call(onUpdate_);
}

// Absolute counterpart of Advance for sequences: t includes the delay, and the playing flag and
// delay counter are not used. Going back before the end clears complete_, so the tween can finish
// again later.
void Tween::SeekTo(float t) {
    if (hasTarget_ && !target_) return;
    t -= delay_;
    if (t < 0) {
        // Back inside the delay, a tween that already ran shows its start; one that never ran
        // leaves the object untouched.
        if (started_) ApplyAt(0);
        complete_ = false;
        return;
    }
    if (!started_) {
        started_ = true;
        Begin();
        Call(onStart_);
    }
    // An endless tween has no total, so one loop stands in for it.
    float total = loops_ < 0 ? duration_ : Duration(true);
    if (t >= total) {
        // The sequence keeps seeking past the end on later frames; without this test the callbacks
        // would repeat.
        if (!complete_) Finish(true);
        return;
    }
    // ApplyAt only counts loops upwards, so going back must lower the counter first. With 1 s
    // loops, from 2.5 to 1.2 sets it to 1, and passing 2 again reports that step again.
    if (t < elapsed_) lastLoop_ = duration_ > 0 ? static_cast<int>(std::floor(t / duration_)) : 0;
    complete_ = false;
    elapsed_ = t;
    ApplyAt(t);
    Call(onUpdate_);
}

void Tween::Complete() {
    if (!active_ || complete_) return;
    if (!started_) {
        started_ = true;
        Begin();
        Call(onStart_);
    }
    Finish(true);
    // A tween that is not killed on completion stays registered, so it is paused until Restart.
    if (!autoKill_) playing_ = false;
}

void Tween::Kill(bool complete) {
    if (!active_) return;
    if (complete) {
        Complete();
        // Does nothing if Complete already ended the tween; needed when auto-kill is off.
        MarkDead();
        return;
    }
    MarkDead();
}

// Replays from the delay on. started_ stays set, so the first recorded start values are used again
// and OnStart is not repeated. A dead tween cannot be revived.
void Tween::Restart() {
    if (!active_) return;
    if (started_) {
        // Cleared before ApplyAt so that it sees loop 0 and writes the start value.
        lastLoop_ = 0;
        ApplyAt(0);
    }
    elapsed_ = 0;
    delayElapsed_ = 0;
    lastLoop_ = 0;
    complete_ = false;
    playing_ = true;
    OnRestart();
}

void Sequence::Adopt(const TweenPtr& t) {
    if (!t) return;
    // The flag is needed besides the removal: Update may be walking a copy of the list that still
    // holds this tween.
    t->inSequence_ = true;
    auto& a = Active();
    a.erase(std::remove(a.begin(), a.end(), t), a.end());
}

Sequence* Sequence::Insert(float at, const TweenPtr& t) {
    if (!t) return this;
    Adopt(t);
    // Endless loops inside a sequence would never let it end; they play once.
    if (t->loops_ < 0) t->loops_ = 1;
    items_.push_back({at, t, nullptr});
    // Measured once, at insertion: at 1 with delay 0.5 and two loops of 2 s, the sequence lasts at
    // least 5.5 s. Set delay and loops on the child beforehand, as later changes do not extend it.
    duration_ = std::max(duration_, at + t->delay_ + t->Duration(true));
    return this;
}

Sequence* Sequence::Append(const TweenPtr& t) {
    // Remembered for Join. After appending 1 s and then 2 s, lastStart_ is 1, so a joined tween
    // runs beside the second.
    lastStart_ = duration_;
    return Insert(lastStart_, t);
}

Sequence* Sequence::Join(const TweenPtr& t) { return Insert(lastStart_, t); }

Sequence* Sequence::AppendInterval(float seconds) {
    duration_ += std::max(0.0f, seconds);
    // A Join after a gap therefore starts behind the gap, not beside the tween before it.
    lastStart_ = duration_;
    return this;
}

Sequence* Sequence::AppendCallback(Callback cb) { return InsertCallback(duration_, std::move(cb)); }

Sequence* Sequence::InsertCallback(float at, Callback cb) {
    items_.push_back({at, nullptr, std::move(cb)});
    duration_ = std::max(duration_, at);
    return this;
}

// Turns progress into timeline seconds and seeks the children in insertion order, so for a shared
// property the later item wins. Callbacks fire only while moving forward, and once until OnRestart
// clears them.
void Sequence::Apply(float p, int) {
    // At the end the duration is used as it is, so rounding cannot leave the last child just short
    // of finishing.
    float time = p >= 1 ? duration_ : p * duration_;
    bool forward = time >= position_;
    for (auto& it : items_) {
        if (it.callback) {
            if (forward && !it.fired && time >= it.start) {
                it.fired = true;
                Call(it.callback);
                if (!IsActive()) return;
            }
            continue;
        }
        float local = time - it.start;
        // Items not reached yet keep still, unless they ran before (going back).
        if (local < 0 && !it.tween->started_) continue;
        it.tween->SeekTo(std::max(0.0f, local));
    }
    position_ = time;
}

// If one tween goes A to B and the next B to C, the second is put back to B first and then the
// first to A.
void Sequence::OnRestart() {
    // Back to the start values, latest items first so that earlier ones win.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        it->fired = false;
        if (it->tween && it->tween->started_) {
            it->tween->complete_ = false;
            it->tween->lastLoop_ = 0;
            it->tween->elapsed_ = 0;
            it->tween->ApplyAt(0);
        }
    }
    position_ = 0;
}

void Tweens::Register(const TweenPtr& t) {
    EnsureFrameModules();
    Active().push_back(t);
}

std::shared_ptr<Sequence> Tweens::NewSequence() {
    auto s = std::make_shared<Sequence>();
    // The default ease would bend the whole timeline; linear keeps children at their real speed.
    s->SetEase(Ease::Linear);
    Register(s);
    return s;
}

namespace {
template <class T>
TweenPtr Make(Object* target, std::function<T()> g, std::function<void(T)> s, T end, float d) {
    auto t = std::make_shared<Tweener<T>>(std::move(g), std::move(s), end, d,
                                          [](const T& a, const T& b, float p) { return LerpValue(a, b, p); });
    // A null target leaves the tween without one, so the death check in Advance does not apply.
    t->SetTarget(target);
    Tweens::Register(t);
    return t;
}

// Turns at constant speed along the shorter arc. With dot 0.5 (60 degrees) and t 0.5, both weights
// are about 0.577.
Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one avoids the long way round.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    // Near-equal rotations make sin(th) almost zero, so a normalised straight blend replaces the
    // division.
    if (dot > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
        return {r.x / n, r.y / n, r.z / n, r.w / n};
    }
    float th = std::acos(dot), s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}
}  // namespace

TweenPtr Tweens::Move(Transform& t, Vector3 end, float d) {
    GameObject* go = t.gameObject();
    if (auto* rt = go->GetComponent<RectTransform>()) {
        Ref<RectTransform> r(rt);
        return Make<Vector3>(go, [r] { return r ? r->position() : Vector3{}; },
                             [r](Vector3 v) { if (r) r->set_position(v); }, end, d);
    }
    // A raw pointer, so the tween leans on its target: Advance and SeekTo test the game object
    // before calling the setter.
    Transform* tp = &t;
    return Make<Vector3>(go, [tp] { return tp->position(); }, [tp](Vector3 v) { tp->set_position(v); }, end, d);
}

TweenPtr Tweens::LocalMove(Transform& t, Vector3 end, float d) {
    GameObject* go = t.gameObject();
    if (auto* rt = go->GetComponent<RectTransform>()) {
        Ref<RectTransform> r(rt);
        return Make<Vector3>(go, [r] { return r ? r->localPosition() : Vector3{}; },
                             [r](Vector3 v) { if (r) r->set_localPosition(v); }, end, d);
    }
    Transform* tp = &t;
    return Make<Vector3>(go, [tp] { return tp->localPosition(); }, [tp](Vector3 v) { tp->set_localPosition(v); }, end, d);
}

TweenPtr Tweens::MoveX(Transform& t, float x, float d) {
    // y and z are read now, not at the start, and the tween writes all three axes. Moving y
    // meanwhile is overwritten.
    Vector3 p = t.gameObject()->GetComponent<RectTransform>() ? t.gameObject()->GetComponent<RectTransform>()->position()
                                                               : t.position();
    auto tw = Move(t, {x, p.y, p.z}, d);
    return tw;
}
TweenPtr Tweens::MoveY(Transform& t, float y, float d) {
    Vector3 p = t.gameObject()->GetComponent<RectTransform>() ? t.gameObject()->GetComponent<RectTransform>()->position()
                                                               : t.position();
    return Move(t, {p.x, y, p.z}, d);
}
// Unlike MoveX, each write rereads the position and changes x alone, so it can run together with
// LocalMoveY.
TweenPtr Tweens::LocalMoveX(Transform& t, float x, float d) {
    Transform* tp = &t;
    return Make<float>(t.gameObject(), [tp] { return tp->localPosition().x; },
                       [tp](float v) { Vector3 p = tp->localPosition(); p.x = v; tp->set_localPosition(p); }, x, d);
}
TweenPtr Tweens::LocalMoveY(Transform& t, float y, float d) {
    Transform* tp = &t;
    return Make<float>(t.gameObject(), [tp] { return tp->localPosition().y; },
                       [tp](float v) { Vector3 p = tp->localPosition(); p.y = v; tp->set_localPosition(p); }, y, d);
}

TweenPtr Tweens::AnchorPos(RectTransform& rt, Vector2 end, float d) {
    RectTransform* r = &rt;
    return Make<Vector2>(rt.gameObject(), [r] { return r->anchoredPosition; }, [r](Vector2 v) { r->anchoredPosition = v; },
                         end, d);
}

TweenPtr Tweens::Scale(Transform& t, Vector3 end, float d) {
    Transform* tp = &t;
    return Make<Vector3>(t.gameObject(), [tp] { return tp->localScale(); }, [tp](Vector3 v) { tp->set_localScale(v); }, end, d);
}

// Blends the three angles as plain numbers: from 0 to 350 passes 175 rather than turning back 10
// degrees.
TweenPtr Tweens::LocalRotate(Transform& t, Vector3 end, float d) {
    Transform* tp = &t;
    return Make<Vector3>(t.gameObject(), [tp] { return tp->localEulerAngles(); },
                         [tp](Vector3 v) { tp->set_localEulerAngles(v); }, end, d);
}

TweenPtr Tweens::Rotate(Transform& t, Vector3 end, float d) {
    // Without a parent, world and local rotation agree, so the angles are blended; under a parent,
    // the shorter arc is taken.
    if (!t.parent()) return LocalRotate(t, end, d);
    Transform* tp = &t;
    auto from = std::make_shared<Quaternion>();
    Quaternion to = Quaternion::Euler(end);
    // The getter runs in Begin and stores the start rotation as a side effect; the shared pointer
    // lets the setter read it. The tweened value itself is just progress from 0 to 1.
    auto tw = Make<float>(t.gameObject(), [tp, from] { *from = tp->rotation(); return 0.0f; },
                          [tp, from, to](float p) { tp->set_rotation(p >= 1 ? to : Slerp(*from, to, p)); }, 1.0f, d);
    return tw;
}

TweenPtr Tweens::Color(Graphic& g, Engine::Color end, float d) {
    Graphic* gp = &g;
    // The target is the graphic, not its game object, so Kill and IsTweening need that same
    // pointer.
    return Make<Engine::Color>(&g, [gp] { return gp->color; }, [gp](Engine::Color c) { gp->color = c; }, end, d);
}

TweenPtr Tweens::Fade(Graphic& g, float alpha, float d) {
    Graphic* gp = &g;
    return Make<float>(&g, [gp] { return gp->color.a; }, [gp](float a) { gp->color.a = a; }, alpha, d);
}

TweenPtr Tweens::Fade(CanvasGroup& g, float alpha, float d) {
    CanvasGroup* gp = &g;
    return Make<float>(&g, [gp] { return gp->alpha; }, [gp](float a) { gp->alpha = a; }, alpha, d);
}

TweenPtr Tweens::Color(const std::shared_ptr<Material>& m, const std::string& prop, Engine::Color end, float d) {
    // Callers that chain settings have to check for this null.
    if (!m) return nullptr;
    // Materials are shared assets, not scene objects: the tween keeps it alive.
    std::shared_ptr<Material> mp = m;
    return Make<Engine::Color>(nullptr, [mp, prop] { return mp->GetColor(prop); },
                               [mp, prop](Engine::Color c) { mp->SetColor(prop, c); }, end, d);
}

TweenPtr Tweens::Value(float from, float to, float d, std::function<void(float)> setter) {
    // No target is set, so the tween is reached by id, by KillAll or through the returned pointer.
    auto t = Make<float>(nullptr, [from] { return from; }, std::move(setter), to, d);
    return t;
}

TweenPtr Tweens::Value(Vector3 from, Vector3 to, float d, std::function<void(Vector3)> setter) {
    return Make<Vector3>(nullptr, [from] { return from; }, std::move(setter), to, d);
}

TweenPtr Tweens::DelayedCall(float delay, Tween::Callback cb, bool independent) {
    // With no duration it finishes in the step in which the delay runs out, and OnComplete makes
    // the call. Even a delay of 0 waits for an Update.
    auto t = Make<float>(nullptr, [] { return 0.0f; }, [](float) {}, 1.0f, 0.0f);
    t->SetDelay(delay)->SetUpdate(independent)->OnComplete(std::move(cb));
    return t;
}

int Tweens::Kill(Object* target, bool complete) {
    int n = 0;
    // Walks a copy, as callbacks may register or adopt tweens and so change the list. Children of
    // sequences are not in it and are not found.
    for (auto& t : std::vector<TweenPtr>(Active()))
        if (t->IsActive() && t->hasTarget() && t->target() == target) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

int Tweens::Kill(const std::string& id, bool complete) {
    int n = 0;
    for (auto& t : std::vector<TweenPtr>(Active()))
        if (t->IsActive() && t->id() == id) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

int Tweens::KillAll(bool complete) {
    int n = 0;
    for (auto& t : std::vector<TweenPtr>(Active()))
        if (t->IsActive()) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

bool Tweens::IsTweening(Object* target) {
    for (auto& t : Active())
        if (t->IsActive() && t->hasTarget() && t->target() == target) return true;
    return false;
}

int Tweens::PlayingCount() {
    int n = 0;
    for (auto& t : Active())
        if (t->IsPlaying()) ++n;
    return n;
}

void Tweens::Update() {
    float game = Time::deltaTime(), real = Time::unscaledDeltaTime();
    // Tweens made by callbacks start next frame; killed ones are dropped after.
    for (auto& t : std::vector<TweenPtr>(Active())) {
        if (t->inSequence_) continue;
        t->Advance(t->isIndependentUpdate() ? real : game);
    }
    auto& a = Active();
    a.erase(std::remove_if(a.begin(), a.end(), [](const TweenPtr& t) { return !t->IsActive(); }), a.end());
}

// Drops the tweens without running their OnKill callbacks.
void Tweens::Reset() { Active().clear(); }

}  // namespace Engine
