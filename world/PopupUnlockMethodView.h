#pragma once
// Unlocking a wardrobe or salon item for coins.
#include <memory>
#include <optional>

#include "core/popups/LumoraPopupView.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Project::App {

class PopupUnlockMethodView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupUnlockMethodView";

    static inline Engine::Event<> OnShown;
    Engine::Event<> OnVideoFinish;  // never raised: there are no rewarded videos
    Engine::Event<> OnPurchaseSuccess, OnSuccess;

    Engine::Ref<Engine::GameObject> adsRoot, buyRoot;
    Engine::Ref<Engine::Image> previewImg;
    Engine::Ref<Engine::Text> priceText;
    Engine::Ref<Engine::GameObject> closeButton, tutorialHand;
    int price = 0;

    void Show(int price, bool canShowAds, std::shared_ptr<Engine::Sprite> preview,
              std::optional<Engine::Color> previewColor = std::nullopt);
    // True: the item must be bought (no close button, a pointing hand).
    void RequiredBuy(bool value);
    void OnBtnBuy();
    void OnBtnWatchAd() {}
    // Hides the popup and forgets who waited for the purchase.
    void Close() override;

    static void BuildTemplate(Engine::GameObject& root);
};

}  // namespace Project::App
