/*
 * Offers one bonus to a player who has failed, to be used if she owns it or bought if she doesn't.
 * Show lets the base class prepare the offer and take the answer callback, then picks the use or
 * the purchase button by the owned count. While the popup is enabled it follows the soft currency,
 * so the balance stays right during a purchase.
 */
#include "minigames/PopupBonusToContinueView.h"

#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/menus/MenuUi.h"
#include "world/WorldUi.h"

namespace Project::App {

// Returns false, with nothing shown, when Prepare turns the offer down. The answer is moved into
// Prepare, so it can't be used here afterwards.
bool PopupBonusToContinueView::Show(ImprovementType type, std::function<void(bool)> answer) {
    if (!Prepare(type, std::move(answer))) return false;
    if (title) title->SetLocalizationKey("popup_fail_title_" + KindKey(type));
    const int owned = PrefsData::Instance()->Bonuses().GetCount(type);
    if (useRoot) useRoot->SetActive(owned > 0);
    if (purchaseRoot) purchaseRoot->SetActive(owned <= 0);
    // With 3 owned it shows 3 beside the use button; with none it shows bonusItem.Count beside the
    // price.
    if (countText) countText->text = std::to_string(owned > 0 ? owned : bonusItem.Count);
    // Written here because the subscription reports later changes, not the present balance.
    UpdateBalance();
    gameObject()->SetActive(true);
    return true;
}

void PopupBonusToContinueView::UpdateBalance() {
    if (currencySoft && AppData::IsAlive()) currencySoft->text = std::to_string(AppData::Instance()->CurrencySoft());
}

void PopupBonusToContinueView::OnEnable() {
    // The base class is enabled first and disabled last, so its part is in place for as long as
    // the subscription exists.
    BonusOfferPopupView::OnEnable();
    Engine::Ref<PopupBonusToContinueView> self(this);
    subscription_ = AppData::Instance()->OnCurrencySoftChange.Add([self] {
        if (auto* p = self.get()) p->UpdateBalance();
    });
}

void PopupBonusToContinueView::OnDisable() {
    if (AppData::IsAlive()) AppData::Instance()->OnCurrencySoftChange.Remove(subscription_);
    subscription_ = 0;
    BonusOfferPopupView::OnDisable();
}

void PopupBonusToContinueView::BuildTemplate(Engine::GameObject& root) {
    using namespace MenuUi;
    auto* view = root.AddComponent<PopupBonusToContinueView>();
    Engine::GameObject* panel = view->BuildCommon(root, {640, 500});
    Engine::GameObject* wallet = Node("Wallet", panel, {0, -80}, {200, 56});
    ShowIcon(Box("CoinIcon", wallet, {-50, 0}, {44, 44}, kAccent), "Coin")->raycastTarget = false;
    view->currencySoft = Label("CurrencySoft", wallet, {30, 0}, {110, 50}, "0", 30);
    view->countText = Label("Count", panel, {160, 10}, {60, 50}, "1", 38);
    view->countText->alignment = Engine::TextAnchor::MiddleLeft;
    Label("Times", panel, {112, 10}, {30, 50}, "x", 32);

    // Shares its place with PurchaseRoot below; Show activates one and hides the other.
    Engine::GameObject* use = Node("UseRoot", panel, {0, -160}, {600, 100});
    // The cast gives the target the same class as the handler, which belongs to the base popup.
    WorldUi::OnTap(MakeButton("BtnUse", use, {0, 0}, {300, 88}, kGreen, "popup_btn_use"), static_cast<BonusOfferPopupView*>(view),
                   &BonusOfferPopupView::OnBtnUse);
    view->useRoot = use;
    Engine::GameObject* buy = Node("PurchaseRoot", panel, {0, -160}, {600, 100});
    Engine::Button* price = MakeButton("BtnPurchase", buy, {0, 0}, {300, 88}, kGreen, "");
    ShowIcon(Box("CoinIcon", price->gameObject(), {-60, 0}, {48, 48}, kAccent), "Coin")->raycastTarget = false;
    // The price starts as a placeholder and is kept in the view, so the real one can be written
    // for the offer.
    view->purchasePriceText = Label("Price", price->gameObject(), {30, 0}, {120, 70}, "0", 38, Engine::Color::White());
    WorldUi::OnTap(price, static_cast<BonusOfferPopupView*>(view), &BonusOfferPopupView::OnBtnPurchase);
    view->purchaseRoot = buy;
    root.SetActive(false);
}

}  // namespace Project::App
