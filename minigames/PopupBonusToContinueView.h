#pragma once
// Before a lost game ends: use an owned extra time (extra moves), or buy one,
// and play on.
#include "minigames/BonusOfferPopupView.h"

namespace Project::App {

class PopupBonusToContinueView : public BonusOfferPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupBonusToContinueView";

    Engine::Ref<Engine::GameObject> useRoot, purchaseRoot;
    Engine::Ref<Engine::Text> currencySoft, countText;

    // Opens for the kind; the answer is true when the player plays on. A kind
    // without a shop item logs an error, stays closed and never answers.
    bool Show(ImprovementType type, std::function<void(bool)> callback);

    static void BuildTemplate(Engine::GameObject& root);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateBalance();
    int subscription_ = 0;
};

}  // namespace Project::App
