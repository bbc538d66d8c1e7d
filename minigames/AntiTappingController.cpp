#include "minigames/AntiTappingController.h"

#include <algorithm>

#include "engine/Time.h"

namespace Project::App {

const AntiTappingConfig& AntiTappingController::Config() {
    if (!config) {
        config = PresetAssets::Require<AntiTappingConfig>(AntiTappingConfig::Path);
        if (!config) config = std::make_shared<AntiTappingConfig>();
    }
    return *config;
}

void AntiTappingController::Mistake() {
    const AntiTappingConfig& c = Config();
    const float now = Engine::Time::time();
    times_.erase(std::remove_if(times_.begin(), times_.end(), [&](float t) { return now - t > c.MistakeForTime; }),
                 times_.end());
    times_.push_back(now);
    if (static_cast<int>(times_.size()) != c.MistakeCount) return;
    times_.clear();
    StopAllCoroutines();
    StartCoroutine(ShowWarning(this, static_cast<float>(c.PopupShowTime)));
}

void AntiTappingController::Reset() { times_.clear(); }

Engine::Routine AntiTappingController::ShowWarning(Engine::Ref<AntiTappingController> self, float seconds) {
    if (self && self->warningPopup) self->warningPopup->SetActive(true);
    co_await Engine::WaitForSeconds(seconds);
    if (self && self->warningPopup) self->warningPopup->SetActive(false);
}

}  // namespace Project::App
