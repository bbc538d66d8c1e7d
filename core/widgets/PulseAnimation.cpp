/*
 * Runs two independent endless tween loops, one for colour and one for scale, around the values
 * read in Awake. Stopping kills both, restores those values and hands control back to the
 * animators.
 */
#include "core/widgets/PulseAnimation.h"

#include "engine/GameObject.h"

namespace Project::App {

void PulseAnimation::Awake() {
    if (image) defaultColor_ = image->color;
    defaultScale_ = transform().localScale();
    targetScale_ = {maxSize, maxSize, maxSize};
}

void PulseAnimation::PlayAnimation() {
    // Must come before the animators are disabled, since it enables them; it also keeps a second
    // call from stacking loops.
    StopAnimation();
    for (auto& a : animators)
        if (a) a->set_enabled(false);
    if (Engine::Image* img = image.get()) {
        auto seq = Engine::Tweens::NewSequence();
        seq->Append(Engine::Tweens::Color(*img, targetColor, colorChangeTime));
        seq->Append(Engine::Tweens::Color(*img, defaultColor_, colorChangeTime));
        seq->SetLoops(-1);
        seq->SetTarget(this);
        colorLoop_ = seq;
    }
    // With the default times, a scale round takes 1 s and a colour round 0.4 s.
    auto seq = Engine::Tweens::NewSequence();
    seq->Append(Engine::Tweens::Scale(transform(), targetScale_, scaleChangeTime));
    seq->Append(Engine::Tweens::Scale(transform(), defaultScale_, scaleChangeTime));
    seq->SetLoops(-1);
    seq->SetTarget(this);
    scaleLoop_ = seq;
}

void PulseAnimation::StopAnimation() {
    for (auto& a : animators)
        if (a) a->set_enabled(true);
    // Killed first, so no loop overwrites the restored values.
    if (colorLoop_) colorLoop_->Kill();
    if (scaleLoop_) scaleLoop_->Kill();
    colorLoop_.reset();
    scaleLoop_.reset();
    if (image) image->color = defaultColor_;
    transform().set_localScale(defaultScale_);
}

bool PulseAnimation::IsPlaying() const {
    return (colorLoop_ && colorLoop_->IsActive()) || (scaleLoop_ && scaleLoop_->IsActive());
}

}  // namespace Project::App
