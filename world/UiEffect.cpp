/*
 * Animates its own UI element with one tween that enlarges it while its alpha drops; replaying or
 * disabling kills the running tween.
 */
#include "world/UiEffect.h"

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Project::App {

void UiEffect::Play() {
    ++playCount_;
    if (tween_) tween_->Kill();
    auto* graphic = GetComponent<Engine::Graphic>();
    Engine::Ref<UiEffect> self(this);
    tween_ = Engine::Tweens::Value(0.0f, 1.0f, duration, [self](float p) {
        UiEffect* e = self.get();
        if (!e) return;
        // Scale goes from 1 to 1.6; halfway, p = 0.5 gives scale 1.3 and alpha 0.5.
        const float s = 1.0f + 0.6f * p;
        e->transform().set_localScale({s, s, 1});
        if (auto* g = e->GetComponent<Engine::Graphic>()) g->color.a = 1.0f - p;
    });
    tween_->SetTarget(this);
    if (graphic) graphic->color.a = 1;
}

void UiEffect::OnDisable() {
    if (tween_) tween_->Kill();
    tween_.reset();
}

}  // namespace Project::App
