/*
 * Offers one item for coins and reports the purchase to whoever is waiting for it. Callers
 * subscribe to OnPurchaseSuccess or OnSuccess, and Show fills in the item and its price. A paid
 * purchase raises both events and then closes the popup, which drops the subscriptions, so they
 * last for one showing and must be added again for the next.
 */
#include "world/PopupUnlockMethodView.h"

#include "core/menus/MenuUi.h"
#include "core/popups/PopupTemplateParts.h"
#include "world/PopupAddCurrencyView.h"
#include "world/WorldUi.h"

namespace Project::App {

void PopupUnlockMethodView::Show(int value, bool canShowAds, std::shared_ptr<Engine::Sprite> preview,
                                 std::optional<Engine::Color> previewColor) {
    price = value;
    if (previewImg) {
        // Without a sprite the image is hidden rather than left showing the previous item.
        previewImg->gameObject()->SetActive(preview != nullptr);
        previewImg->sprite = preview;
        previewImg->color = previewColor.value_or(Engine::Color::White());
    }
    if (priceText) priceText->text = std::to_string(price);
    // A price of 0 hides the buy button; 150 shows it with "150" on it.
    if (buyRoot) buyRoot->SetActive(price > 0);
    if (adsRoot) adsRoot->SetActive(canShowAds);
    // Resets an earlier forced purchase. A caller that wants one must call RequiredBuy(true) after
    // Show, or from OnShown, which is raised last.
    RequiredBuy(false);
    gameObject()->SetActive(true);
    OnShown.Invoke();
}

void PopupUnlockMethodView::RequiredBuy(bool value) {
    if (closeButton) closeButton->SetActive(!value);
    if (tutorialHand) tutorialHand->SetActive(value);
}

void PopupUnlockMethodView::OnBtnBuy() {
    Engine::Ref<PopupUnlockMethodView> self(this);
    PopupAddCurrencyView::Spend(
        price,
        [self] {
            auto* p = self.get();
            if (!p) return;
            // Both events come before Close(), because Close() clears their listeners.
            p->OnPurchaseSuccess.Invoke();
            p->OnSuccess.Invoke();
            p->Close();
        },
        [self] {
            // Starts the purchase over, with the price read afresh.
            if (auto* p = self.get()) p->OnBtnBuy();
        });
}

void PopupUnlockMethodView::Close() {
    gameObject()->SetActive(false);
    OnPurchaseSuccess.Clear();
    OnSuccess.Clear();
}

void PopupUnlockMethodView::BuildTemplate(Engine::GameObject& root) {
    using namespace MenuUi;
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = PopupParts::MakePanel(&root, {560, 520}, kPanel);
    auto* view = root.AddComponent<PopupUnlockMethodView>();
    LocalizedLabel("Title", panel, {0, 210}, {500, 60}, "popup_unlock_title", 38);
    view->previewImg = Box("Preview", panel, {0, 60}, {200, 200}, Engine::Color::White());
    Engine::Button* buy = MakeButton("BuyRoot", panel, {0, -120}, {300, 90}, kGreen, "");
    view->buyRoot = buy->gameObject();
    ShowIcon(Box("CoinIcon", buy->gameObject(), {-60, 0}, {48, 48}, kAccent), "Coin")->raycastTarget = false;
    view->priceText = Label("Price", buy->gameObject(), {30, 0}, {140, 70}, "0", 38, Engine::Color::White());
    WorldUi::OnTap(buy, view, &PopupUnlockMethodView::OnBtnBuy);
    Engine::Button* ads = MakeButton("AdsRoot", panel, {0, -215}, {300, 70}, kButton, "popup_btn_watch");
    view->adsRoot = ads->gameObject();
    WorldUi::OnTap(ads, view, &PopupUnlockMethodView::OnBtnWatchAd);
    view->closeButton = WorldUi::MakeCloseButton(panel, {245, 225}, view, &PopupUnlockMethodView::Close)->gameObject();
    Engine::Image* hand = Box("TutorialHand", panel, {110, -160}, {70, 70}, Engine::Color(1.0f, 0.85f, 0.7f, 1.0f));
    // The hand overlaps the buy button, so it must let the tap through.
    hand->raycastTarget = false;
    view->tutorialHand = hand->gameObject();
    hand->gameObject()->SetActive(false);
    root.SetActive(false);
}

}  // namespace Project::App
