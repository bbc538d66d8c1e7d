/*
 * Shows a popup that offers one bonus kind with its texts, price button and answer callback.
 * BuildTemplate lays it out and leaves it hidden; Show sets the texts for the requested kind and
 * only then activates the object.
 */
#include "minigames/PopupBonusYouNeedView.h"

#include "core/menus/MenuUi.h"
#include "world/WorldUi.h"

namespace Project::App {

bool PopupBonusYouNeedView::Show(ImprovementType type, std::function<void(bool)> answer) {
    // Comes before any text is set: on false both keys keep their last values and the object is
    // not activated here.
    if (!Prepare(type, std::move(answer))) return false;
    const std::string kind = KindKey(type);
    if (title) title->SetLocalizationKey("popup_bonus_you_need_title_" + kind);
    if (description) description->SetLocalizationKey("popup_bonus_you_need_description_" + kind);
    gameObject()->SetActive(true);
    return true;
}

void PopupBonusYouNeedView::BuildTemplate(Engine::GameObject& root) {
    using namespace MenuUi;
    auto* view = root.AddComponent<PopupBonusYouNeedView>();
    Engine::GameObject* panel = view->BuildCommon(root, {640, 520});
    view->description = LocalizedLabel("Description", panel, {0, -80}, {560, 70}, "", 28);
    Engine::Button* price = MakeButton("BtnPurchase", panel, {0, -180}, {300, 88}, kGreen, "");
    ShowIcon(Box("CoinIcon", price->gameObject(), {-60, 0}, {48, 48}, kAccent), "Coin")->raycastTarget = false;
    view->purchasePriceText = Label("Price", price->gameObject(), {30, 0}, {120, 70}, "0", 38, Engine::Color::White());
    // The handler belongs to the base class, so the view is cast to that type to match it.
    WorldUi::OnTap(price, static_cast<BonusOfferPopupView*>(view), &BonusOfferPopupView::OnBtnPurchase);
    root.SetActive(false);
}

}  // namespace Project::App
