/*
 * Puts a small HUD into a room scene. BuildRoomScene creates the scene root, the wallet whose two
 * counters become buttons, and a popup canvas with its manager and popup templates. RoomHud
 * handles those buttons by asking the popup manager for an already registered popup, and a popup
 * that isn't registered makes the call do nothing. The daily reward takes another path: OnEnable
 * subscribes to the loader's close event, and OnDisable takes that subscription back.
 */
#include "world/RoomHud.h"

#include "core/AppData.h"
#include "core/SceneLoader.h"
#include "core/SoundButton.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupManager.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Selectable.h"
#include "world/AdviceBannerManager.h"
#include "world/PopupAddBonusesView.h"
#include "world/PopupAddCurrencyView.h"
#include "world/PopupAdviceBannerView.h"
#include "world/PopupDailyRewards.h"
#include "world/PopupGetRewardsView.h"
#include "world/PopupNeedMoreEnergyView.h"
#include "world/PopupShopView.h"
#include "world/PopupTaskView.h"
#include "world/PopupUnlockMethodView.h"
#include "world/Wallet.h"
#include "world/WorldUi.h"

namespace Project::App {

// Show runs first, then OnBtnBonuses moves the opened shop to its bonus page.
void RoomHud::OnBtnShop() {
    if (auto* shop = PopupManager::Instance()->GetRegisteredPopup<PopupShopView>()) {
        shop->Show();
        shop->OnBtnBonuses();
    }
}

// The test is for exactly 0, so a tap with 1 energy left opens nothing.
void RoomHud::ShowPopupMoreEnergy() {
    if (AppData::Instance()->Energy() != 0) return;
    if (auto* popup = PopupManager::Instance()->GetRegisteredPopup<PopupNeedMoreEnergyView>()) popup->Show();
}

void RoomHud::ShowStartPopups() {
    if (!PopupDailyRewards::CanShow()) return;
    if (auto* daily = PopupManager::Instance()->GetRegisteredPopup<PopupDailyRewards>()) daily->Show();
}

// With no SceneLoader alive nothing is subscribed, so the start popups aren't shown from here. The
// callback holds a Ref and not the raw this, and looks the HUD up again when it fires, since the
// HUD may be gone by then.
void RoomHud::OnEnable() {
    if (!SceneLoader::IsAlive()) return;
    Engine::Ref<RoomHud> self(this);
    loaderCloseId_ = SceneLoader::Instance()->OnClose.Add([self] {
        if (auto* hud = self.get()) hud->ShowStartPopups();
    });
}

// Counterpart of OnEnable. The loader is checked again because it may be destroyed before the HUD,
// and the id goes back to 0 so that a removed subscription isn't kept.
void RoomHud::OnDisable() {
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->OnClose.Remove(loaderCloseId_);
    loaderCloseId_ = 0;
}

bool IsRoomSceneName(const std::string& name) {
    for (const char* room : {"RoomBase", "RoomQuilla", "RoomLinnet", "RoomHazelle", "RoomMarvie", "RoomYselle"})
        if (name == room) return true;
    return false;
}

void BuildRoomScene(Engine::Scene& scene) {
    using namespace MenuUi;
    Engine::GameObject* room = Engine::GameObject::Create(scene.name());
    room->AddComponent<AdviceBannerManager>();
    Engine::GameObject* canvas = MakeCanvas("RoomCanvas", 10);
    auto* hud = canvas->AddComponent<RoomHud>();
    // The HUD exists before the wallet because the tap handlers below are bound to it. If the
    // template can't be instantiated, the room simply has no wallet buttons.
    Engine::GameObject* walletObject = Engine::Resources::Instantiate(Wallet::TemplatePath, canvas);
    if (auto* wallet = walletObject ? walletObject->GetComponent<Wallet>() : nullptr) {
        // The coin counter and the energy bar are the room's shop and energy buttons.
        Engine::GameObject* coins = wallet->CurrencySoft->gameObject()->parent();
        WorldUi::OnTap(coins->AddComponent<Engine::Button>(), hud, &RoomHud::OnBtnShop);
        coins->AddComponent<SoundButton>();
        WorldUi::OnTap(wallet->energyRoot->AddComponent<Engine::Button>(), hud, &RoomHud::ShowPopupMoreEnergy);
        wallet->energyRoot->AddComponent<SoundButton>();
    }
    // Order 50 puts popups above the room canvas at 10. The manager is added before the templates,
    // so it is there when they are created under it.
    Engine::GameObject* popups = MakeCanvas("PopupCanvas", 50);
    popups->AddComponent<LumoraPopupManager>();
    for (const char* path : {PopupDefaultView::TemplatePath, PopupDailyRewards::TemplatePath, PopupShopView::TemplatePath,
                             PopupAddBonusesView::TemplatePath, PopupGetRewardsView::TemplatePath,
                             PopupUnlockMethodView::TemplatePath, PopupNeedMoreEnergyView::TemplatePath,
                             PopupAdviceBannerView::TemplatePath, PopupTaskView::TemplatePath,
                             PopupAddCurrencyView::TemplatePath})
        Engine::Resources::Instantiate(path, popups);
}

}  // namespace Project::App
