/*
 * Fills the engine's prefab registry with pairs of a path and a builder, one pair per view class.
 * The builders are handed over as functions rather than called here, so this code itself
 * constructs no template.
 */
#include "world/WorldTemplates.h"

#include "engine/Resources.h"
#include "world/PopupAddBonusesView.h"
#include "world/PopupAddCurrencyView.h"
#include "world/PopupAdviceBannerView.h"
#include "world/PopupDailyRewards.h"
#include "world/PopupGetRewardsView.h"
#include "world/PopupNeedMoreEnergyView.h"
#include "world/PopupShopView.h"
#include "world/PopupUnlockMethodView.h"
#include "world/ShopUIBonusItem.h"
#include "world/Wallet.h"

namespace Project::App {

void RegisterWorldTemplates() {
    using Engine::Resources;
    // Path and builder on a line belong to the same class; mixing two classes could still compile,
    // yet would register one view's objects under another's path. A new template needs its header
    // above and one more line here.
    Resources::RegisterPrefab(PopupGetRewardsView::TemplatePath, PopupGetRewardsView::BuildTemplate);
    Resources::RegisterPrefab(PopupAddCurrencyView::TemplatePath, PopupAddCurrencyView::BuildTemplate);
    Resources::RegisterPrefab(PopupUnlockMethodView::TemplatePath, PopupUnlockMethodView::BuildTemplate);
    Resources::RegisterPrefab(PopupNeedMoreEnergyView::TemplatePath, PopupNeedMoreEnergyView::BuildTemplate);
    Resources::RegisterPrefab(ShopUIBonusItem::TemplatePath, ShopUIBonusItem::BuildTemplate);
    Resources::RegisterPrefab(PopupShopView::TemplatePath, PopupShopView::BuildTemplate);
    Resources::RegisterPrefab(PopupAddBonusesView::TemplatePath, PopupAddBonusesView::BuildTemplate);
    Resources::RegisterPrefab(PopupDailyRewards::TemplatePath, PopupDailyRewards::BuildTemplate);
    Resources::RegisterPrefab(PopupAdviceBannerView::TemplatePath, PopupAdviceBannerView::BuildTemplate);
    Resources::RegisterPrefab(Wallet::TemplatePath, Wallet::BuildTemplate);
}

}  // namespace Project::App
