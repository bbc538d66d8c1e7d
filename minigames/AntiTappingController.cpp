/*
 * Keeps the times of recent wrong taps and shows the popup when their number reaches the
 * configured count.
 */
#include "minigames/AntiTappingController.h"

#include "core/popups/PopupManager.h"
#include "engine/Time.h"
#include "minigames/MiniGamePopups.h"

namespace Project::App {

AntiTappingController::AntiTappingController() {
    if (PopupManager::IsAlive()) popup = PopupManager::Instance()->GetRegisteredPopup<PopupAntiTappingView>();
    config = PresetAssets::Require<AntiTappingConfig>(AntiTappingConfig::Path);
    if (!config) config = std::make_shared<AntiTappingConfig>();
}

void AntiTappingController::Mistake() {
    const float now = Engine::Time::time();
    // Goes backwards so that an erase does not move entries still to be checked.
    for (size_t i = mistakesTime.size(); i-- > 0;)
        if (now > mistakesTime[i] + config->MistakeForTime) mistakesTime.erase(mistakesTime.begin() + static_cast<long>(i));
    mistakesTime.push_back(now);
    // The present tap is already included: with a count of 3, the third one locks.
    if (static_cast<int>(mistakesTime.size()) != config->MistakeCount) return;
    mistakesTime.clear();
    if (auto* p = popup.get()) p->Show(static_cast<float>(config->PopupShowTime));
}

}  // namespace Project::App
