/*
 * Sets the scaler's match once at start, from the reference orientation and the screen's
 * proportions.
 */
#include "core/widgets/CanvasScalerController.h"

#include "engine/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

namespace Project::App {

void CanvasScalerController::Start() {
    auto* scaler = GetComponent<Engine::CanvasScaler>();
    if (!scaler) return;
    const float w = static_cast<float>(Engine::Screen::width()), h = static_cast<float>(Engine::Screen::height());
    const Engine::Vector2 ref = scaler->referenceResolution;
    // With a portrait reference, 1080x2400 gives 2.22 and match 0, while 1080x1920 gives 1.78 and
    // match 1. A square reference changes nothing.
    if (ref.x < ref.y)
        scaler->matchWidthOrHeight = (h / w >= 2.0f) ? 0.0f : 1.0f;
    else if (ref.x > ref.y)
        scaler->matchWidthOrHeight = (w / h >= 2.0f) ? 1.0f : 0.0f;
}

}  // namespace Project::App
