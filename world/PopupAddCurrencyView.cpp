/*
 * Guards coin spending: Spend either takes the price and runs the action, or opens this popup with
 * the price as target and a retry. While enabled, the popup listens to coin changes, and
 * UpdateCurrency compares the balance with the target. Reaching it closes the popup and runs the
 * retry. The target and the retry form one pending state, which is set before Show and cleared
 * together.
 */
#include "world/PopupAddCurrencyView.h"

#include "core/AppData.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupTemplateParts.h"
#include "world/WorldUi.h"

namespace Project::App {

void PopupAddCurrencyView::SetTarget(int value, std::function<void()> onTargetAchieved) {
    target = value;
    OnTargetAchieved = std::move(onTargetAchieved);
}

void PopupAddCurrencyView::Show() {
    gameObject()->SetActive(true);
    UpdateCurrency();
}

// With a target of 15, a balance of 14 just updates the text, while 15 closes the popup and
// retries.
void PopupAddCurrencyView::UpdateCurrency() {
    const int coins = AppData::Instance()->CurrencySoft();
    if (target != -1 && coins >= target) {
        // Moved out first because Close clears OnTargetAchieved. Running it after Close also lets
        // a retry that falls short again open the popup with a fresh target, which a later Close
        // would wipe.
        auto retry = std::move(OnTargetAchieved);
        OnTargetAchieved = nullptr;
        target = -1;
        Close();
        if (retry) retry();
    }
    // Reads the balance again instead of using coins, as the retry may have spent some.
    if (CurrencySoft) CurrencySoft->text = std::to_string(AppData::Instance()->CurrencySoft());
}

void PopupAddCurrencyView::Close() {
    target = -1;
    OnTargetAchieved = nullptr;
    gameObject()->SetActive(false);
}

void PopupAddCurrencyView::OnEnable() {
    LumoraPopupView::OnEnable();
    Engine::Ref<PopupAddCurrencyView> self(this);
    subscription_ = AppData::Instance()->OnCurrencySoftChange.Add([self] {
        if (auto* p = self.get()) p->UpdateCurrency();
    });
}

void PopupAddCurrencyView::OnDisable() {
    // AppData can be gone before this view at shutdown, hence the check.
    if (AppData::IsAlive()) AppData::Instance()->OnCurrencySoftChange.Remove(subscription_);
    subscription_ = 0;
    LumoraPopupView::OnDisable();
}

bool PopupAddCurrencyView::Spend(int price, const std::function<void()>& action, const std::function<void()>& retry) {
    AppData* app = AppData::Instance();
    if (app->CurrencySoft() >= price) {
        // The price leaves the balance before the action runs, so the action sees what remains: 20
        // coins at a price of 15 leave 5.
        app->CurrencySoft(app->CurrencySoft() - price);
        if (action) action();
        return true;
    }
    ShowFor(price, retry);
    return false;
}

void PopupAddCurrencyView::ShowFor(int value, std::function<void()> retry) {
    if (!PopupManager::IsAlive()) return;
    auto* popup = PopupManager::Instance()->GetRegisteredPopup<PopupAddCurrencyView>();
    if (!popup) return;
    // The target must be in place before Show, which tests it at once.
    popup->SetTarget(value, std::move(retry));
    popup->Show();
}

void PopupAddCurrencyView::BuildTemplate(Engine::GameObject& root) {
    using namespace MenuUi;
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = PopupParts::MakePanel(&root, {600, 420}, kPanel);
    auto* view = root.AddComponent<PopupAddCurrencyView>();
    LocalizedLabel("Title", panel, {0, 150}, {540, 60}, "popup_add_currency_title", 38);
    LocalizedLabel("Description", panel, {0, 70}, {540, 90}, "popup_add_currency_desc", 26);
    ShowIcon(Box("CoinIcon", panel, {-60, -20}, {56, 56}, kAccent), "Coin");
    view->CurrencySoft = Label("CurrencySoft", panel, {100, -20}, {160, 60}, "0", 40);
    view->CurrencySoft->alignment = Engine::TextAnchor::MiddleLeft;
    WorldUi::OnTap(MakeButton("BtnClose", panel, {0, -140}, {240, 80}, kButton, "popup_btn_ok"), view,
                   &PopupAddCurrencyView::Close);
    root.SetActive(false);
}

}  // namespace Project::App
