#pragma once
// The short-of-coins popup: tells the player the coins are short and shows
// the balance; it sells nothing. A pending spend is retried once when the
// balance reaches its target while the popup is open.
#include <functional>

#include "core/popups/LumoraPopupView.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Project::App {

class PopupAddCurrencyView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupAddCurrencyView";

    Engine::Ref<Engine::Text> CurrencySoft;
    int target = -1;  // -1: nothing pending
    std::function<void()> OnTargetAchieved;

    // The pending retry; every opener sets it before Show.
    void SetTarget(int target, std::function<void()> onTargetAchieved);
    void Show();
    // Retries the pending spend once the coins reach the target; writes the balance.
    void UpdateCurrency();
    // Hides the popup and drops the pending retry with it, so that a later
    // show never runs a purchase for a popup that is gone.
    void Close() override;

    // The spending rule: the price is taken when the coins cover it and the
    // action runs; otherwise this popup opens with the price as target and
    // the same spend as its retry. False when the coins were short.
    static bool Spend(int price, const std::function<void()>& action, const std::function<void()>& retry);
    // Opens the registered popup with a pending retry; nothing when it is not registered.
    static void ShowFor(int target, std::function<void()> retry);

    static void BuildTemplate(Engine::GameObject& root);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int subscription_ = 0;
};

}  // namespace Project::App
