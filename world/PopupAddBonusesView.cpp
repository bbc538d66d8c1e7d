/*
 * Offers bonus items for sale and shows the soft currency at hand. BuildTemplate makes the hidden
 * tree; the first Show fills its grid with rows from the shop presets, and later calls only choose
 * which rows are visible. While the popup is enabled it listens for currency changes and refreshes
 * the wallet and the rows.
 */
#include "world/PopupAddBonusesView.h"

#include "core/AppData.h"
#include "core/PresetsData.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupTemplateParts.h"
#include "engine/ui/LayoutGroup.h"
#include "world/BonusRows.h"
#include "world/PopupAddCurrencyView.h"
#include "world/WorldUi.h"

namespace Project::App {

// Each flag decides a row's visibility anew on every call, and the four match-3 boosts share one:
// Show(true, false, false, false) leaves the hint row visible and hides the other six types.
void PopupAddBonusesView::Show(bool isActiveHint, bool isActiveExtraTime, bool isActiveExtraMove,
                               bool isActiveMatch3Bosts) {
    if (!isInit) {
        isInit = true;
        auto& shop = PresetsData::Instance()->Shop;
        if (shop) {
            // The row callbacks hold a Ref and test it, so a purchase reported after the popup is
            // gone does nothing.
            Engine::Ref<PopupAddBonusesView> self(this);
            for (ShopUIBonusItem* row : BonusRows::Build(UIBonusItems, shop->BonusItems, BonusItem, BonusesContent.get())) {
                UIBonusItemByType[row->Type()] = row;
                row->OnBuyAfterBuyCurrency.Add([self] {
                    if (auto* p = self.get()) p->Close();
                });
            }
        }
    }
    ShowRow(ImprovementType::HINT, isActiveHint);
    ShowRow(ImprovementType::EXTRA_TIME, isActiveExtraTime);
    ShowRow(ImprovementType::EXTRA_MOVE, isActiveExtraMove);
    for (auto type : {ImprovementType::MATCH3_BOOST_LOLLIPOP, ImprovementType::MATCH3_BOOST_BOMB,
                      ImprovementType::MATCH3_BOOST_SWITCH, ImprovementType::MATCH3_BOOST_COLOR_BOMB})
        ShowRow(type, isActiveMatch3Bosts);
    gameObject()->SetActive(true);
    // Brings in currency changes made while the popup was hidden, when it had no subscription.
    Refresh();
}

// A type the shop doesn't sell has no entry and is skipped, so callers may ask for any type.
void PopupAddBonusesView::ShowRow(ImprovementType type, bool show) {
    auto it = UIBonusItemByType.find(type);
    if (it == UIBonusItemByType.end() || !it->second) return;
    if (show) it->second->Show();
    else it->second->Hide();
}

void PopupAddBonusesView::Refresh() {
    if (CurrencySoft) CurrencySoft->text = std::to_string(AppData::Instance()->CurrencySoft());
    BonusRows::UpdateAll(UIBonusItems);
}

void PopupAddBonusesView::ShowAddCurrencyPopup() {
    if (auto* popup = PopupManager::Instance()->GetRegisteredPopup<PopupAddCurrencyView>()) popup->Show();
}

void PopupAddBonusesView::Close() { gameObject()->SetActive(false); }

void PopupAddBonusesView::OnEnable() {
    LumoraPopupView::OnEnable();
    Engine::Ref<PopupAddBonusesView> self(this);
    subscription_ = AppData::Instance()->OnCurrencySoftChange.Add([self] {
        if (auto* p = self.get()) p->Refresh();
    });
}

// AppData may be gone first at shutdown, hence the check. The base class is called last here and
// first in OnEnable, so the subscription lives inside the base's enabled time.
void PopupAddBonusesView::OnDisable() {
    if (AppData::IsAlive()) AppData::Instance()->OnCurrencySoftChange.Remove(subscription_);
    LumoraPopupView::OnDisable();
}

void PopupAddBonusesView::BuildTemplate(Engine::GameObject& root) {
    using namespace MenuUi;
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = PopupParts::MakePanel(&root, {1200, 660}, kPanel);
    // Added before the children, because the buttons below bind their taps to it.
    auto* view = root.AddComponent<PopupAddBonusesView>();
    LocalizedLabel("Title", panel, {0, 290}, {600, 60}, "popup_bonuses_title", 40);
    Engine::GameObject* wallet = Node("Wallet", panel, {0, 220}, {300, 64});
    ShowIcon(Box("CoinIcon", wallet, {-60, 0}, {48, 48}, kAccent), "Coin");
    view->CurrencySoft = Label("CurrencySoft", wallet, {20, 0}, {120, 60}, "0", 34);
    Engine::Button* more = MakeButton("BtnAddCurrency", wallet, {120, 0}, {56, 56}, kGreen, "");
    Label("Plus", more->gameObject(), {0, 0}, {56, 56}, "+", 36, Engine::Color::White());
    WorldUi::OnTap(more, view, &PopupAddBonusesView::ShowAddCurrencyPopup);

    Engine::GameObject* content = Node("BonusesContent", panel, {0, -60}, {1140, 480});
    // Two columns take 2 x 560 + 16 = 1136 of the 1140 width. The seven types Show handles need
    // four rows, 4 x 110 + 3 x 12 = 476 of the 480 height, so an eighth still fits but a fifth row
    // doesn't.
    auto* grid = content->AddComponent<Engine::GridLayoutGroup>();
    grid->cellSize = {560, 110};
    grid->spacing = {16, 12};
    grid->constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->childAlignment = Engine::TextAnchor::UpperCenter;
    view->BonusesContent = content;

    WorldUi::MakeCloseButton(panel, {565, 295}, view, &PopupAddBonusesView::Close);
    root.SetActive(false);
}

}  // namespace Project::App
