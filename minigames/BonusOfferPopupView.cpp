/*
 * Carries one bonus offer from Prepare to its answer. Prepare stores the shop item and the
 * callback, the use and purchase buttons take the bonus or the price, and each way out ends in
 * CloseWithResult, which hides the popup and hands over the result.
 */
#include "minigames/BonusOfferPopupView.h"

#include <cctype>

#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupTemplateParts.h"
#include "engine/Log.h"
#include "world/PopupAddCurrencyView.h"
#include "world/WorldUi.h"

namespace Project::App {

std::string BonusOfferPopupView::KindKey(ImprovementType type) {
    // tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
    std::string name = Utils::EnumToString(type);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

bool BonusOfferPopupView::Prepare(ImprovementType type, std::function<void(bool)> answer) {
    auto& shop = PresetsData::Instance()->Shop;
    const BonusItem* item = nullptr;
    if (shop) {
        auto it = shop->BonusByType().find(type);
        if (it != shop->BonusByType().end()) item = &it->second;
    }
    // Returns before anything is stored, so the earlier item and callback stay as they were.
    if (!item) {
        Engine::Log::Error("Bonus " + Utils::EnumToString(type) + " not found");
        return false;
    }
    bonusItem = *item;
    improvementType = type;
    callback = std::move(answer);
    if (icon) MenuUi::ShowPicture(icon.get(), bonusItem.Sprite.GetAsset());
    if (purchasePriceText) purchasePriceText->text = std::to_string(bonusItem.Price);
    return true;
}

void BonusOfferPopupView::OnBtnUse() {
    // Counted down before the answer, so the callback already sees the lower number.
    PrefsData::Instance()->Bonuses().AddCount(improvementType, -1);
    CloseWithResult(true);
}

void BonusOfferPopupView::OnBtnPurchase() {
    Engine::Ref<BonusOfferPopupView> self(this);
    PopupAddCurrencyView::Spend(
        bonusItem.Price,
        [self] {
            if (auto* p = self.get()) p->CloseWithResult(true);
        },
        [self] {
            // The retry can come after the offer was closed or destroyed; without these checks the
            // price could be paid for an offer that is no longer open.
            if (auto* p = self.get(); p && p->IsShow) p->OnBtnPurchase();
        });
}

void BonusOfferPopupView::CloseWithResult(bool result) {
    gameObject()->SetActive(false);
    // Answered once per opening: a second close finds no callback.
    auto answer = std::move(callback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. This
    // happens before the call, so an answer that prepares the popup again keeps its new callback.
    callback = nullptr;
    if (answer) answer(result);
}

// Returns the panel so that the caller can add its own parts; purchasePriceText is not set here.
Engine::GameObject* BonusOfferPopupView::BuildCommon(Engine::GameObject& root, Engine::Vector2 size) {
    using namespace MenuUi;
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = PopupParts::MakePanel(&root, size, kPanel);
    title = LocalizedLabel("Title", panel, {0, size.y / 2 - 60}, {size.x - 120, 70}, "", 38);
    icon = Box("Icon", panel, {0, 40}, {150, 150}, Engine::Color::White());
    icon->raycastTarget = false;
    WorldUi::MakeCloseButton(panel, {size.x / 2 - 30, size.y / 2 - 30}, this, &BonusOfferPopupView::Close);
    return panel;
}

}  // namespace Project::App
