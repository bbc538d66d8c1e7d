#pragma once
// One day's tile of the daily-rewards popup.
#include <functional>
#include <vector>

#include "core/prefs/DailyRewardsPrefs.h"
#include "core/presets/DailyRewardsPreset.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "minigames/BonusMoveController.h"
#include "world/ShopPreset.h"

namespace Project::App {

class DailyRewardsItem : public Engine::Component {
public:
    DailyRewardsPreset preset;
    Engine::Ref<Engine::Text> title;
    Engine::Ref<BonusMoveController> bonusIcon;
    std::vector<Engine::Ref<Engine::Image>> currencyIcons;
    std::vector<Engine::Ref<Engine::Text>> currencyCount;  // parallel to currencyIcons
    Engine::Ref<Engine::GameObject> BottomClaimRoot, BottomDoneRoot, BottomTransparentRoot;
    Engine::Ref<Engine::Text> bonusTitle;
    // Told the flying copy of the bonus icon, or null for coins.
    std::function<void(BonusMoveController*)> onClaim;

    static ShopPreset* Shop();
    static DailyRewardsPrefs& Prefs();

    // Every amount a tile shows and pays is twice its preset's.
    int CurrencyAmount() const { return 2 * preset.CurrencyCount; }
    int BonusAmount() const { return 2 * preset.BonusCount; }
    bool IsCoins() const { return preset.CurrencyCount > 0; }

    void Init(std::function<void(BonusMoveController*)> onClaim);
    // The claim button: pays the tile of the day on offer, else nothing.
    void Claim();
};

}  // namespace Project::App
