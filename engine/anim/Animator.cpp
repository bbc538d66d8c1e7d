/*
 * Runs a state machine of animation clips and poses the objects below its own. A controller is
 * read from JSON and gives the states, transitions and starting parameter values. Each update
 * advances the state times, finishes a running fade or looks for a transition to start, then
 * samples one or two clips and writes the blended pose. Clips are bound to objects on first use,
 * and the bindings are kept until Rebind. Parameters of every type are stored as floats, which
 * setters, conditions and float tracks share.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/FramePose.h"

namespace Engine {

using nlohmann::json;

namespace {

// Names must match exactly, case included; on false `out` is left as it was.
bool ParseParamType(const std::string& s, AnimatorParameterType& out) {
    static const std::pair<const char*, AnimatorParameterType> kTypes[] = {
        {"Float", AnimatorParameterType::Float}, {"Int", AnimatorParameterType::Int},
        {"Bool", AnimatorParameterType::Bool}, {"Trigger", AnimatorParameterType::Trigger}};
    for (auto& [n, t] : kTypes)
        if (s == n) {
            out = t;
            return true;
        }
    return false;
}

bool ParseMode(const std::string& s, AnimatorConditionMode& out) {
    static const std::pair<const char*, AnimatorConditionMode> kModes[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
    for (auto& [n, m] : kModes)
        if (s == n) {
            out = m;
            return true;
        }
    return false;
}


}  // namespace

int AnimatorController::StateIndex(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// States are read before the default state and the transitions, since both are resolved from names
// to indices through StateIndex. Missing required keys and values of the wrong type make the JSON
// library throw, and the catch below turns that into the same null result and error text as the
// explicit checks.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& j, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AnimatorController> {
        if (error) *error = why;
        return nullptr;
    };
    try {
        if (!j.is_object()) return fail("an animator controller is a JSON object");
        auto c = std::make_shared<AnimatorController>();
        for (auto& p : j.value("parameters", json::array())) {
            AnimatorParameter ap;
            ap.name = p.at("name").get<std::string>();
            if (!ParseParamType(p.value("type", std::string("Float")), ap.type))
                return fail("parameter " + ap.name + " has an unknown type");
            // A missing default counts as 0, and a boolean true becomes 1, to fit the float store.
            const json& d = p.contains("default") ? p["default"] : json(0);
            ap.defaultValue = d.is_boolean() ? (d.get<bool>() ? 1.0f : 0.0f) : d.get<float>();
            c->parameters.push_back(ap);
        }
        for (auto& s : j.value("states", json::array())) {
            AnimatorState st;
            st.name = s.at("name").get<std::string>();
            st.clip = s.value("clip", std::string());
            st.speed = s.value("speed", 1.0f);
            st.loop = s.value("loop", false);
            c->states.push_back(st);
        }
        if (c->states.empty()) return fail("an animator controller needs at least one state");
        if (j.contains("defaultState")) {
            c->defaultState = c->StateIndex(j["defaultState"].get<std::string>());
            if (c->defaultState < 0) return fail("the default state is not one of the states");
        }
        for (auto& t : j.value("transitions", json::array())) {
            AnimatorTransition tr;
            std::string from = t.value("from", std::string("Any")), to = t.at("to").get<std::string>();
            // -1 stands for any state, and Update tests for it by sign. A state that is itself
            // named "Any" therefore cannot be picked as a source.
            tr.from = from == "Any" ? -1 : c->StateIndex(from);
            tr.to = c->StateIndex(to);
            if ((from != "Any" && tr.from < 0) || tr.to < 0)
                return fail("a transition names a missing state: " + from + " -> " + to);
            // The presence of the key decides, not its value: without it the transition ignores
            // exitTime and needs at least one condition to fire.
            tr.hasExitTime = t.contains("exitTime");
            tr.exitTime = t.value("exitTime", 1.0f);
            tr.duration = std::max(0.0f, t.value("duration", 0.0f));
            for (auto& cj : t.value("conditions", json::array())) {
                AnimatorCondition cond;
                cond.parameter = cj.at("parameter").get<std::string>();
                if (!ParseMode(cj.value("mode", std::string("If")), cond.mode))
                    return fail("a condition on " + cond.parameter + " has an unknown mode");
                cond.threshold = cj.value("threshold", 0.0f);
                tr.conditions.push_back(cond);
            }
            c->transitions.push_back(tr);
        }
        return c;
    } catch (const std::exception& e) {
        return fail(std::string("malformed animator controller: ") + e.what());
    }
}

std::shared_ptr<AnimatorController> AnimatorController::FromText(const std::string& text, std::string* error) {
    // With exceptions turned off, bad text yields a discarded value instead of a throw.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not JSON";
        return nullptr;
    }
    return FromJson(j, error);
}

// Starts over with the new controller: old parameter values and any running fade are dropped, and
// the default state begins at time 0. A null controller leaves no current state, so Update does
// nothing.
void Animator::set_runtimeAnimatorController(std::shared_ptr<AnimatorController> c) {
    controller_ = std::move(c);
    values_.clear();
    if (controller_) {
        for (auto& p : controller_->parameters) values_[p.name] = p.defaultValue;
        current_ = controller_->defaultState;
    } else {
        current_ = -1;
    }
    next_ = -1;
    currentTime_ = nextTime_ = fade_ = 0;
    Rebind();
}

// Call this after changing `clips` or the objects below this one, since found and missing targets
// alike are remembered. Both containers must be emptied together, because the clip bindings hold
// indices into bindings_.
void Animator::Rebind() {
    bindings_.clear();
    clipBindings_.clear();
    bound_ = false;
}

void Animator::Awake() {
    // A state already chosen, for example by Play, is kept.
    if (controller_ && current_ < 0) current_ = controller_->defaultState;
}

void Animator::Update() { Update(Time::deltaTime() * speed); }

void Animator::WarnOnce(const std::string& name) const {
    if (warned_.insert(name).second)
        Log::Warning("Animator on " + (gameObject() ? gameObject()->name() : std::string("?")) +
                     ": no parameter named " + name);
}

// The pointer leads into the parameter store, so writing through it changes the parameter. Unknown
// names are never added. The checks that run at each update pass false for logMissing and treat a
// missing parameter quietly.
float* Animator::Param(const std::string& name, bool logMissing) const {
    auto it = values_.find(name);
    if (it == values_.end()) {
        if (logMissing) WarnOnce(name);
        return nullptr;
    }
    return &it->second;
}

void Animator::SetFloat(const std::string& name, float v) {
    if (float* p = Param(name, true)) *p = v;
}
void Animator::SetInteger(const std::string& name, int v) {
    if (float* p = Param(name, true)) *p = static_cast<float>(v);
}
void Animator::SetBool(const std::string& name, bool v) {
    if (float* p = Param(name, true)) *p = v ? 1.0f : 0.0f;
}
// The trigger stays set until a transition that has a condition on it starts, or until
// ResetTrigger.
void Animator::SetTrigger(const std::string& name) { SetBool(name, true); }
void Animator::ResetTrigger(const std::string& name) { SetBool(name, false); }
float Animator::GetFloat(const std::string& name) const {
    float* p = Param(name, true);
    return p ? *p : 0.0f;
}
int Animator::GetInteger(const std::string& name) const { return static_cast<int>(std::lround(GetFloat(name))); }
bool Animator::GetBool(const std::string& name) const { return GetFloat(name) != 0.0f; }
bool Animator::HasParameter(const std::string& name) const { return values_.count(name) > 0; }

// Resolves the state's clip to objects once and keeps the result under the clip's name, so states
// that share a clip share a binding. Null means there is nothing to play: no such state, no clip
// name or no such clip.
const Animator::ClipBinding* Animator::BindingFor(int state) {
    if (!controller_ || state < 0 || state >= static_cast<int>(controller_->states.size()) || !gameObject())
        return nullptr;
    const std::string& clipName = controller_->states[static_cast<size_t>(state)].clip;
    if (clipName.empty()) return nullptr;
    if (auto it = clipBindings_.find(clipName); it != clipBindings_.end()) return it->second.clip ? &it->second : nullptr;
    ClipBinding cb;
    auto ci = clips.find(clipName);
    if (ci == clips.end() || !ci->second) {
        Log::Warning("Animator on " + gameObject()->name() + ": no clip named " + clipName);
        // The empty binding is stored too, so the lookup and the warning are not repeated at every
        // update.
        clipBindings_[clipName] = cb;
        return nullptr;
    }
    cb.clip = ci->second;
    Transform& root = gameObject()->transform();
    // targets gets one entry per track, in track order, because ApplyPose pairs them by index. -1
    // marks tracks that move no object: float tracks and paths that were not found.
    for (auto& track : cb.clip->tracks) {
        if (track.property == CurveProperty::Float) {
            cb.targets.push_back(-1);
            continue;
        }
        Transform* t = track.path.empty() ? &root : root.Find(track.path);
        if (!t) {
            cb.targets.push_back(-1);
            continue;
        }
        int found = -1;
        // One slot serves each pair of object and property across all clips. If two clips both
        // rotate the same object, both refer to the same slot, which is how ApplyPose knows which
        // values to blend.
        for (size_t b = 0; b < bindings_.size(); ++b)
            if (bindings_[b].target.get() == t->gameObject() && bindings_[b].property == track.property) {
                found = static_cast<int>(b);
                break;
            }
        if (found < 0) {
            bindings_.push_back({Ref<GameObject>(t->gameObject()), track.property});
            found = static_cast<int>(bindings_.size()) - 1;
        }
        cb.targets.push_back(found);
    }
    auto& stored = clipBindings_[clipName] = std::move(cb);
    return &stored;
}

float Animator::StateLength(int state) {
    const ClipBinding* b = BindingFor(state);
    return b && b->clip ? b->clip->length : 0.0f;
}

// All conditions must hold, and an empty list holds. A condition on an unknown parameter fails, so
// its transition cannot fire.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (auto& c : t.conditions) {
        float* p = Param(c.parameter, false);
        if (!p) return false;
        float v = *p;
        switch (c.mode) {
            case AnimatorConditionMode::If: if (v == 0) return false; break;
            case AnimatorConditionMode::IfNot: if (v != 0) return false; break;
            case AnimatorConditionMode::Greater: if (!(v > c.threshold)) return false; break;
            case AnimatorConditionMode::Less: if (!(v < c.threshold)) return false; break;
            case AnimatorConditionMode::Equals: if (v != c.threshold) return false; break;
            case AnimatorConditionMode::NotEqual: if (v == c.threshold) return false; break;
        }
    }
    return true;
}

// Resets only parameters of type Trigger; a Bool used in the same transition keeps its value.
// Without this a trigger would go on firing transitions.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (auto& c : t.conditions) {
        for (auto& p : controller_->parameters)
            if (p.name == c.parameter && p.type == AnimatorParameterType::Trigger) values_[p.name] = 0;
    }
}

void Animator::StartTransition(const AnimatorTransition& t) {
    ConsumeTriggers(t);
    // No fade: the new state takes over at time 0 at once. Otherwise current_ stays the old state
    // until Update ends the fade.
    if (t.duration <= 0) {
        current_ = t.to;
        currentTime_ = 0;
        next_ = -1;
        return;
    }
    next_ = t.to;
    nextTime_ = 0;
    fade_ = 0;
    fadeDuration_ = t.duration;
}

void Animator::Update(float deltaTime) {
    if (!controller_ || current_ < 0 || !gameObject()) return;
    auto& states = controller_->states;
    // State times are not wrapped here; they grow past the clip's length and are folded only for
    // sampling.
    currentTime_ += deltaTime * states[static_cast<size_t>(current_)].speed;
    if (next_ >= 0) {
        nextTime_ += deltaTime * states[static_cast<size_t>(next_)].speed;
        // The fade runs on the update's delta alone, whatever the states' speeds. With a duration
        // of 0.25 and steps of 0.1 it ends on the third update, and the new state carries on from
        // the time it has reached, so its motion does not jump.
        fade_ += deltaTime;
        if (fade_ >= fadeDuration_) {
            current_ = next_;
            currentTime_ = nextTime_;
            next_ = -1;
        }
    }
    // No transition starts while a fade runs, but the update that ends one may start the next.
    if (next_ < 0) {
        // Transitions from any state first, then the current state's, in order.
        float len = StateLength(current_);
        // Counts loops as well: 5 s into a 2 s clip gives 2.5, so an exit time of 0.9 stays passed
        // after the first 1.8 s. A state without a clip length counts as finished, at 1.
        float normalized = len > 0 ? currentTime_ / len : 1.0f;
        bool fired = false;
        for (int pass = 0; pass < 2 && !fired; ++pass) {
            for (auto& t : controller_->transitions) {
                if ((pass == 0) != (t.from < 0)) continue;
                if (pass == 1 && t.from != current_) continue;
                // Without a condition, a transition from any state into the current one would keep
                // restarting it.
                if (pass == 0 && t.to == current_ && t.conditions.empty()) continue;
                if (t.hasExitTime && normalized < t.exitTime) continue;
                if (!t.hasExitTime && t.conditions.empty()) continue;
                if (!ConditionsHold(t)) continue;
                StartTransition(t);
                fired = true;
                // At most one transition starts per update; the first match in the controller's
                // order wins.
                break;
            }
        }
    }
    ApplyPose();
    // A still pose (a clip of no length, a stopped animator) does not count as moving.
    const bool moving = deltaTime != 0 && (next_ >= 0 || StateLength(current_) > 0);
    // Clips with nothing but float tracks bind no objects, so they are not noted as movement.
    if (moving && !bindings_.empty() && gameObject()->activeInHierarchy()) FramePose::NoteMoved(Time::frameCount());
}

// Samples the current clip and, during a fade, the next one into separate arrays with one entry
// per slot, then blends them and writes the result to the objects and parameters.
void Animator::ApplyPose() {
    const ClipBinding* a = BindingFor(current_);
    // This call may add a binding while `a` still points at an earlier one, so clipBindings_ must
    // keep its elements in place when it grows.
    const ClipBinding* b = next_ >= 0 ? BindingFor(next_) : nullptr;
    // Weight of the next state: 0.05 s into a 0.2 s fade gives 0.25.
    float w = next_ >= 0 && fadeDuration_ > 0 ? std::clamp(fade_ / fadeDuration_, 0.0f, 1.0f) : 0.0f;
    auto& states = controller_->states;
    auto timeIn = [&](const ClipBinding* cb, int state, float time) {
        // Either the state or the clip can ask for looping.
        bool loop = states[static_cast<size_t>(state)].loop || cb->clip->loop;
        float len = cb->clip->length;
        if (len <= 0) return 0.0f;
        if (loop) {
            float m = std::fmod(time, len);
            return m < 0 ? m + len : m;
        }
        return std::clamp(time, 0.0f, len);
    };
    // Taken only after both BindingFor calls, as each may add slots; a size read earlier could be
    // too small for the target indices.
    size_t n = bindings_.size();
    std::vector<Vector4> va(n), vb(n);
    std::vector<char> ha(n, 0), hb(n, 0);
    std::map<std::string, std::pair<float, float>> floats;  // name -> (from a, from b)
    std::map<std::string, int> floatHas;
    // `bit` tells the two sides apart: 1 for the current state, 2 for the next. If two tracks of a
    // clip share a target, the later one wins.
    auto gather = [&](const ClipBinding* cb, int state, float time, std::vector<Vector4>& v, std::vector<char>& h,
                      int bit) {
        if (!cb) return;
        float t = timeIn(cb, state, time);
        for (size_t i = 0; i < cb->clip->tracks.size(); ++i) {
            auto& track = cb->clip->tracks[i];
            if (track.property == CurveProperty::Float) {
                float val = track.Evaluate(t).x;
                if (bit == 1) floats[track.floatName].first = val;
                else floats[track.floatName].second = val;
                floatHas[track.floatName] |= bit;
                continue;
            }
            int target = cb->targets[i];
            if (target < 0) continue;
            v[static_cast<size_t>(target)] = track.Evaluate(t);
            h[static_cast<size_t>(target)] = 1;
        }
    };
    gather(a, current_, currentTime_, va, ha, 1);
    if (b) gather(b, next_, nextTime_, vb, hb, 2);
    for (size_t i = 0; i < n; ++i) {
        if (!ha[i] && !hb[i]) continue;
        GameObject* go = bindings_[i].target.get();
        if (!go) continue;
        bool rot = bindings_[i].property == CurveProperty::Rotation;
        // A slot that only one clip drives takes that clip's value in full, not weighted by the
        // fade.
        Vector4 v = ha[i] && hb[i] ? MixKeyValues(va[i], vb[i], w, rot) : (ha[i] ? va[i] : vb[i]);
        ApplyKeyValue(go->transform(), bindings_[i].property, v);
    }
    // A clip drives a float parameter of the same name; during a fade the two blend.
    for (auto& [name, has] : floatHas) {
        // The parameter is overwritten at each update while the clip plays, replacing what
        // SetFloat put there. Transitions were checked before this point, so they see the new
        // value at the next update. Fading from 2 to 4 at weight 0.25 writes 2.5.
        float* p = Param(name, false);
        if (!p) continue;
        auto [fa, fb] = floats[name];
        *p = has == 3 ? fa + (fb - fa) * w : (has == 1 ? fa : fb);
    }
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    AnimatorStateInfo info;
    if (!controller_ || current_ < 0) return info;
    info.name = controller_->states[static_cast<size_t>(current_)].name;
    // StateLength may have to bind the clip first, which changes the cached bindings, hence the
    // cast.
    auto* self = const_cast<Animator*>(this);
    info.length = self->StateLength(current_);
    // Not wrapped for loops: the whole part counts finished rounds, the fraction is the place in
    // the current one.
    info.normalizedTime = info.length > 0 ? currentTime_ / info.length : 0;
    return info;
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo() const {
    AnimatorStateInfo info;
    // Outside a fade there is no next state, and the info keeps its default values.
    if (!controller_ || next_ < 0) return info;
    info.name = controller_->states[static_cast<size_t>(next_)].name;
    auto* self = const_cast<Animator*>(this);
    info.length = self->StateLength(next_);
    info.normalizedTime = info.length > 0 ? nextTime_ / info.length : 0;
    return info;
}

// Switches at once and drops a running fade. Parameters and triggers are left alone, and the
// objects take the new pose at the next update.
void Animator::Play(const std::string& stateName, float normalizedTime) {
    if (!controller_) return;
    int s = controller_->StateIndex(stateName);
    if (s < 0) {
        WarnOnce("state " + stateName);
        return;
    }
    current_ = s;
    next_ = -1;
    // Half of a 2 s clip starts at 1 s; a state without a clip length starts at 0.
    currentTime_ = normalizedTime * StateLength(s);
}

}  // namespace Engine
