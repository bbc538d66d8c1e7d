#pragma once
// What the two bonus offers of a running game share: the shop item of one
// bonus kind, its picture and price, a purchase for soft coins (or the
// short-of-coins popup with the purchase as its retry), and one answer per
// opening.
#include <functional>
#include <string>

#include "core/LocalizationText.h"
#include "core/popups/LumoraPopupView.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "world/ShopPreset.h"

namespace Project::App {

class BonusOfferPopupView : public LumoraPopupView {
public:
    Engine::Ref<LocalizationText> title;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Text> purchasePriceText;
    ImprovementType improvementType = ImprovementType::HINT;
    BonusItem bonusItem;
    std::function<void(bool)> callback;

    // Uses one owned bonus of the kind and answers yes.
    void OnBtnUse();
    // Pays the price and answers yes; short of coins, the top-up popup retries it.
    void OnBtnPurchase();
    // The close button and the back key answer no.
    void Close() override { CloseWithResult(false); }

    // The kind's name as the keys carry it: "hint", "extra_time", "extra_move".
    static std::string KindKey(ImprovementType type);

protected:
    // Finds the shop item and remembers the answer; false (logged) without an item.
    bool Prepare(ImprovementType type, std::function<void(bool)> answer);
    void CloseWithResult(bool result);
    // The panel every offer shows: the picture, the title, a price button.
    Engine::GameObject* BuildCommon(Engine::GameObject& root, Engine::Vector2 panelSize);
};

}  // namespace Project::App
