/*
 * Hides the old picture, waits for the frame to finish drawing, then takes a blurred screenshot
 * and shows it in the image. Showing is therefore never immediate: the picture appears after the
 * end of the frame.
 */
#include "core/BlurredBackground.h"

#include "core/RTManager.h"
#include "engine/GameObject.h"

namespace Project::App {

void BlurredBackground::OnEnable() {
    if (autoActivate) ShowBackground();
}

void BlurredBackground::ShowBackground() { StartCoroutine(Capture(this)); }

void BlurredBackground::HideBackground() {
    if (image) image->gameObject()->SetActive(false);
}

void BlurredBackground::DiscardBackground() {
    HideBackground();
    if (image) image->gameObject()->SetParent(gameObject(), false);
}

Engine::Routine BlurredBackground::Capture(Engine::Ref<BlurredBackground> self) {
    if (self) self->HideBackground();
    // The screen is drawn in full, without the old picture, by the end of the frame.
    co_await Engine::WaitForEndOfFrame();
    // The object may have been destroyed during the wait, so the reference is tested again before
    // use.
    if (!self) co_return;
    self->background = RTManager::Instance()->MakeBlurredScreenShot();
    if (self->image) {
        self->image->texture = self->background;
        self->image->gameObject()->SetActive(true);
    }
}

}  // namespace Project::App
