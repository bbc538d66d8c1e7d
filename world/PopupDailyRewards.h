#pragma once
// The daily reward: one tile per day of the cycle, today's with a claim
// button. Offered once per calendar day by the room's start popups.
#include <vector>

#include "core/popups/LumoraPopupView.h"
#include "engine/GameObject.h"
#include "world/DailyRewardsItem.h"

namespace Project::App {

class PopupDailyRewards : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupDailyRewards";

    Engine::Ref<Engine::GameObject> BonusMoveTarget;  // where a claimed bonus flies
    std::vector<Engine::Ref<DailyRewardsItem>> items;  // in day order; the cycle's length

    // Not on the very first launch; else once this run's start time reaches the saved next time.
    static bool CanShow();
    // Advances the cycle, saves it, and opens the popup.
    void Show();
    void UpdateItems();
    void OnClaim(BonusMoveController* bonusMoveController);
    // Closing without a claim gives up the day.
    void Close() override;

    // The day tiles of the template (days, coins or bonuses).
    static const std::vector<DailyRewardsPreset>& Days();
    static void BuildTemplate(Engine::GameObject& root);
};

}  // namespace Project::App
