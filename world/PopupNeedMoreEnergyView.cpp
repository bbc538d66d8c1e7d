/*
 * Counts down to the next energy refill and sells a full refill for coins. Show starts a coroutine
 * that rewrites the timer every frame and closes the popup with false once the refill time has
 * passed. Buy goes through the shared spending rule and closes with true after filling the energy.
 * Each ending reaches Close(bool), which reports the result to the opener.
 */
#include "world/PopupNeedMoreEnergyView.h"

#include "backend/DateTime.h"
#include "core/AppData.h"
#include "core/Localization.h"
#include "core/PrefsData.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupTemplateParts.h"
#include "world/PopupAddCurrencyView.h"
#include "world/WorldUi.h"

namespace Project::App {

using Utils::DateTime;

void PopupNeedMoreEnergyView::Show(std::function<void(bool)> onClose) {
    OnEnergyClosed = std::move(onClose);
    gameObject()->SetActive(true);
    // Stops the countdown of an earlier Show, so that a single one writes the timer.
    StopAllCoroutines();
    StartCoroutine(Countdown(this));
}

// Splits the seconds without wrapping at a day: 3725 gives 1, 2 and 5, written as "01:02:05".
// Negative input counts as 0.
std::string PopupNeedMoreEnergyView::FormatRemaining(long long seconds) {
    if (seconds < 0) seconds = 0;
    return Localization::Format(TimerFormat, {std::to_string(seconds / 3600), std::to_string(seconds / 60 % 60),
                                              std::to_string(seconds % 60)});
}

Engine::Routine PopupNeedMoreEnergyView::Countdown(Engine::Ref<PopupNeedMoreEnergyView> self) {
    while (self) {
        // Read anew each frame, so a changed recovery time shows at once.
        const DateTime refill = PrefsData::Instance()->Currency().EnergyRecoveryTime;
        const DateTime now = DateTime::UtcNow();
        if (now > refill) {
            self->Close(false);
            co_return;
        }
        // Rounded up, so the timer reaches 00:00:00 as the refill comes.
        const long long left = (refill.Ticks() - now.Ticks() + DateTime::TicksPerSecond - 1) / DateTime::TicksPerSecond;
        if (self->timer) self->timer->text = FormatRemaining(left);
        co_await Engine::WaitForNextFrame();
    }
}

// With too few coins the popup stays open, and the retry calls Buy again, which checks the balance
// afresh.
void PopupNeedMoreEnergyView::Buy() {
    Engine::Ref<PopupNeedMoreEnergyView> self(this);
    PopupAddCurrencyView::Spend(
        price,
        [self] {
            AppData* app = AppData::Instance();
            // The coins are already taken at this point, so the energy is filled even if the popup
            // no longer exists.
            app->Energy(app->MaxEnergy());
            if (auto* p = self.get()) p->Close(true);
        },
        [self] {
            if (auto* p = self.get()) p->Buy();
        });
}

void PopupNeedMoreEnergyView::Close(bool success) {
    gameObject()->SetActive(false);
    // Cleared before it is called, so a callback that opens this popup again keeps its new
    // handler.
    auto callback = std::move(OnEnergyClosed);
    OnEnergyClosed = nullptr;
    if (callback) callback(success);
}

void PopupNeedMoreEnergyView::BuildTemplate(Engine::GameObject& root) {
    using namespace MenuUi;
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = PopupParts::MakePanel(&root, {600, 460}, kPanel);
    auto* view = root.AddComponent<PopupNeedMoreEnergyView>();
    LocalizedLabel("Title", panel, {0, 170}, {540, 60}, "popup_energy_title", 38);
    LocalizedLabel("Description", panel, {0, 100}, {540, 60}, "popup_energy_desc", 26);
    view->timer = Label("Timer", panel, {0, 20}, {400, 80}, "00:00:00", 54);
    Engine::Button* buy = MakeButton("BtnBuy", panel, {0, -100}, {340, 90}, kGreen, "");
    LocalizedLabel("Label", buy->gameObject(), {-40, 0}, {240, 80}, "popup_energy_refill", 28, Engine::Color::White());
    ShowIcon(Box("CoinIcon", buy->gameObject(), {100, 0}, {44, 44}, kAccent), "Coin")->raycastTarget = false;
    // Written from the same constant that Buy charges, so the label and the cost cannot differ.
    Label("Price", buy->gameObject(), {140, 0}, {60, 80}, std::to_string(price), 30, Engine::Color::White());
    WorldUi::OnTap(buy, view, &PopupNeedMoreEnergyView::Buy);
    // Naming the base type selects the Close without arguments from the two overloads; the virtual
    // call then ends in Close(false).
    WorldUi::MakeCloseButton<LumoraPopupView>(panel, {265, 195}, view, &LumoraPopupView::Close);
    root.SetActive(false);
}

}  // namespace Project::App
