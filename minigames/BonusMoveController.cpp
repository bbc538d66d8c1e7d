/*
 * Runs one tween from 0 to 1 that sets both position and turn.
 */
#include "minigames/BonusMoveController.h"

#include "engine/GameObject.h"

namespace Project::App {

void BonusMoveController::Move(Engine::Vector3 position, float time, bool autoDestroy) {
    // Ends the earlier flight, or two tweens would write the same position.
    if (tween_) tween_->Kill();
    const Engine::Vector3 from = transform().position();
    Engine::Ref<BonusMoveController> self(this);
    tween_ = Engine::Tweens::Value(0.0f, 1.0f, time, [self, from, position](float p) {
        auto* c = self.get();
        if (!c) return;
        // At p = 0.5 the icon is halfway and turned by 180 degrees.
        c->transform().set_position(from + (position - from) * p);
        c->transform().set_localEulerAngles({0, 0, 360.0f * p});
    });
    tween_->SetTarget(this);
    tween_->OnComplete([self, autoDestroy] {
        auto* c = self.get();
        if (!c) return;
        // Cleared on arrival, so IsMoving turns false even when the icon stays.
        c->tween_.reset();
        if (autoDestroy) Engine::GameObject::Destroy(c->gameObject());
    });
}

void BonusMoveController::OnDestroy() {
    if (tween_) tween_->Kill();
    tween_.reset();
}

}  // namespace Project::App
