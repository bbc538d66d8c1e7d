/*
 * Eases the opacity of an image and a canvas group back and forth between two limits, both steered
 * by one shared direction flag.
 */
#include "core/widgets/BlinkColor.h"

#include <algorithm>

#include "engine/Time.h"

namespace Project::App {

float BlinkColor::Step(float alpha, float k) {
    alpha += k * ((rising ? alphaEnd : alphaStart) - alpha);
    // Easing only approaches its limit, so the direction turns within 0.02 of it.
    if (alpha >= alphaEnd - 0.02f)
        rising = false;
    else if (alpha <= alphaStart + 0.02f)
        rising = true;
    return alpha;
}

void BlinkColor::Update() {
    const float k = std::clamp(BlinkPerSec * 6.0f * Engine::Time::deltaTime(), 0.0f, 1.0f);
    if (Engine::Image* img = image.get()) img->color.a = Step(img->color.a, k);
    if (Engine::CanvasGroup* group = canvasGroup.get()) group->alpha = Step(group->alpha, k);
}

}  // namespace Project::App
