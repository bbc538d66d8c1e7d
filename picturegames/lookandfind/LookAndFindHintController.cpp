/*
 * Blinks a marker between two colours and swells it while its object is on. Enabling starts a
 * coroutine and disabling stops it; both pass through StopPing, so a pulse starts from the rest
 * scale. Awake or SetScale sets that scale, and a running pulse reads it again on each step.
 */
#include "picturegames/lookandfind/LookAndFindHintController.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Project::App {

void LookAndFindHintController::Awake() {
    if (!icon) icon = GetComponent<Engine::Image>();
    if (!RectTransform) RectTransform = GetComponent<Engine::RectTransform>();
    defaultScale = transform().localScale().x;
}

void LookAndFindHintController::OnEnable() { Ping(); }
void LookAndFindHintController::OnDisable() { StopPing(); }

// Even cycles run from b to a and odd ones from a to b, so the colour does not jump where two
// cycles meet.
Engine::Color LookAndFindHintController::PulseColor(Engine::Color a, Engine::Color b, int cycle, float k) {
    const Engine::Color from = cycle % 2 == 0 ? b : a, to = cycle % 2 == 0 ? a : b;
    return Engine::Color::Lerp(from, to, std::clamp(k, 0.0f, 1.0f));
}

// A triangle wave between the rest scale and twice it. At rest scale 1, cycle 0 with k 0.5 gives
// 1.5, cycle 1 with k 0 gives 2, and cycle 1 with k 0.5 gives 1.5 again.
float LookAndFindHintController::PulseScale(float defaultScale, int cycle, float k) {
    const float m = defaultScale;
    // A zero scale would make fmod return NaN.
    if (m <= 0) return defaultScale;
    const float x = static_cast<float>(cycle) + k;
    return defaultScale + (m - std::abs(std::fmod(x, 2 * m) - m));
}

void LookAndFindHintController::Ping() {
    StopPing();
    if (gameObject()->activeInHierarchy()) pulse_ = StartCoroutine(Pulse(Engine::Ref<LookAndFindHintController>(this), 1.0f));
}

void LookAndFindHintController::StopPing() {
    StopCoroutine(pulse_);
    pulse_ = {};
    transform().set_localScale({defaultScale, defaultScale, defaultScale});
}

void LookAndFindHintController::SetScale(float scale) {
    defaultScale = scale;
    transform().set_localScale({scale, scale, scale});
}

Engine::Routine LookAndFindHintController::Pulse(Engine::Ref<LookAndFindHintController> self, float period) {
    for (int cycle = 0; self; ++cycle) {
        for (float k = 0; self; k += Engine::Time::deltaTime() / period) {
            if (auto* image = self->icon.get()) image->color = PulseColor(self->HintColor, self->HintColor2, cycle, k);
            const float s = PulseScale(self->defaultScale, cycle, std::min(k, 1.0f));
            self->transform().set_localScale({s, s, s});
            if (k >= 1) break;
            co_await Engine::WaitForNextFrame();
        }
    }
}

}  // namespace Project::App
