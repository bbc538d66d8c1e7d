/*
 * Builds an endless tween sequence when enabled and kills it when disabled, so each enabling
 * begins a new round.
 */
#include "core/widgets/TutorialSwipeHand.h"

namespace Project::App {

void TutorialSwipeHand::OnEnable() {
    if (sequence_) sequence_->Kill();
    auto seq = Engine::Tweens::NewSequence();
    // The callback holds a reference it can test, not a bare pointer, and does nothing once the
    // object is gone.
    Engine::Ref<TutorialSwipeHand> self(this);
    // Each round starts from the start place, fully shown.
    seq->AppendCallback([self] {
        if (!self) return;
        if (auto* root = self->_root.get()) root->transform().set_localPosition({0, 0, 0});
        if (auto* group = self->group_.get()) group->alpha = 1;
    });
    if (Engine::GameObject* root = _root.get())
        seq->Append(Engine::Tweens::LocalMove(root->transform(), _shiftEndPosition, _moveDuration));
    else
        seq->AppendInterval(_moveDuration);
    if (Engine::CanvasGroup* group = group_.get())
        seq->Append(Engine::Tweens::Fade(*group, 0, _fadeDuration));
    else
        seq->AppendInterval(_fadeDuration);
    seq->AppendInterval(_interval);
    seq->SetLoops(-1);
    seq->SetTarget(this);
    sequence_ = seq;
}

void TutorialSwipeHand::OnDisable() {
    if (sequence_) sequence_->Kill();
    sequence_.reset();
}

}  // namespace Project::App
