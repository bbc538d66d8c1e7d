/*
 * Turns changes of the enabled flag into Awake, OnEnable and OnDisable calls, and passes
 * coroutines to Runtime with this component as their owner. awoken_ and enabledCalled_ are shared
 * with GameObject's activation code, so a hook run by one path is not repeated by the other.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace Engine {

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const {
    static const std::string empty;
    return gameObject_ ? gameObject_->name() : empty;
}

std::string Component::ToString() const { return name() + " (" + DemangledName(typeid(*this)) + ")"; }

void Component::set_enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // On an inactive object only the flag is stored; ActivateHierarchy reads it later and runs
    // what is due.
    if (!gameObject_ || IsDestroyRequested() || !gameObject_->activeInHierarchy()) return;
    if (value) {
        if (!awoken_) {
            awoken_ = true;
            Runtime::CallAwake(this);
        }
        // Awake may have disabled this component or switched its object off, hence the second
        // check.
        if (enabled_ && !enabledCalled_ && gameObject_->activeInHierarchy()) {
            enabledCalled_ = true;
            Runtime::CallOnEnable(this);
            if (!started_) Runtime::QueueStart(this);
        }
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        Runtime::CallOnDisable(this);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && !IsDestroyRequested() && gameObject_->activeInHierarchy();
}

Coroutine Component::StartCoroutine(Routine routine) { return Runtime::StartRoutine(this, std::move(routine)); }
void Component::StopCoroutine(const Coroutine& routine) { Runtime::StopRoutine(routine); }
void Component::StopAllCoroutines() { Runtime::StopRoutinesOf(this); }

}  // namespace Engine
