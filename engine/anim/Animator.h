#pragma once
// Animators: a controller of states (clips), parameters and transitions with
// conditions, exit times and cross-fades; updated each frame or by hand.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/anim/AnimationClip.h"

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state
    float duration = 0;  // cross-fade, seconds
};

struct AnimatorState {
    std::string name;
    std::string clip;  // clip name; "" for an empty state
    float speed = 1;
    bool loop = false;  // also when the clip itself loops
};

// The data of an animator, shared by every animator that uses it. Read from
// JSON (see engine/model/TEMPLATES.md for the form).
class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int StateIndex(const std::string& name) const;
    // Null (with the reason in error) when the JSON is not a controller.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, std::string* error = nullptr);
    static std::shared_ptr<AnimatorController> FromText(const std::string& text, std::string* error = nullptr);
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;
    float length = 0;
    bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> runtimeAnimatorController() const { return controller_; }
    void set_runtimeAnimatorController(std::shared_ptr<AnimatorController> c);
    // Clips the states name, by name (a model's animations).
    std::map<std::string, std::shared_ptr<AnimationClip>> clips;
    float speed = 1;

    void SetFloat(const std::string& name, float v);
    void SetInteger(const std::string& name, int v);
    void SetBool(const std::string& name, bool v);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Advances by deltaTime and poses the objects (also while disabled).
    void Update(float deltaTime);
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    AnimatorStateInfo GetNextAnimatorStateInfo() const;
    bool IsInTransition() const { return next_ >= 0; }
    // Jumps to a state by name at a normalised time.
    void Play(const std::string& stateName, float normalizedTime = 0);
    void Rebind();

protected:
    void Awake() override;
    void Update() override;

private:
    struct Binding {
        Ref<GameObject> target;
        CurveProperty property;
    };
    struct ClipBinding {
        std::shared_ptr<AnimationClip> clip;
        std::vector<int> targets;  // per track: index into bindings_, or -1
    };
    const ClipBinding* BindingFor(int state);
    float StateLength(int state);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    void StartTransition(const AnimatorTransition& t);
    void ApplyPose();
    float* Param(const std::string& name, bool logMissing) const;
    void WarnOnce(const std::string& name) const;

    std::shared_ptr<AnimatorController> controller_;
    mutable std::map<std::string, float> values_;
    mutable std::set<std::string> warned_;
    int current_ = -1, next_ = -1;
    float currentTime_ = 0, nextTime_ = 0;  // seconds into each state
    float fade_ = 0, fadeDuration_ = 0;
    std::vector<Binding> bindings_;
    std::map<std::string, ClipBinding> clipBindings_;
    bool bound_ = false;
};

}  // namespace Engine
