/*
 * Runs one row of the bonus shop: Fill stores an item and shows it, and the later calls all work
 * from that stored item. Buying adds the bonuses to the saved counts in PrefsData and takes the
 * price from the soft coins in AppData, or opens the currency popup when there are too few.
 * BuildTemplate creates the widgets and wires the two buttons to Hint and Buy.
 */
#include "world/ShopUIBonusItem.h"

#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupManager.h"
#include "world/PopupAddCurrencyView.h"
#include "world/WorldUi.h"

namespace Project::App {

// PrefsData must exist before a count is read or added, as it is used here without a test.
BonusesPrefs& ShopUIBonusItem::Bonuses() { return PrefsData::Instance()->Bonuses(); }

// Returns false and leaves both keys untouched for kinds without a hint, which Fill uses to hide
// the hint button.
bool ShopUIBonusItem::HintKeys(ImprovementType type, std::string& titleKey, std::string& descKey) {
    switch (type) {
        case ImprovementType::HINT:
            titleKey = "lbl_bonus_hint_title", descKey = "lbl_bonus_hint_desc";
            return true;
        case ImprovementType::EXTRA_TIME:
            titleKey = "lbl_bonus_time_title", descKey = "lbl_bonus_time_desc";
            return true;
        case ImprovementType::EXTRA_MOVE:
            titleKey = "lbl_bonus_moves_title", descKey = "lbl_bonus_moves_desc";
            return true;
        default: return false;
    }
}

void ShopUIBonusItem::Fill(const BonusItem& value) {
    // Stored first because UpdateItem, called below, reads the type from it, as do later
    // purchases.
    item = value;
    if (Image) MenuUi::ShowPicture(Image.get(), item.Sprite.GetAsset());
    if (Title) Title->text = WorldUi::Text(item.TitleKey, item.TitleKey);
    if (Price) Price->text = std::to_string(item.Price);
    UpdateItem();
    if (HintRoot) {
        std::string titleKey, descKey;
        const bool found = HintKeys(item.Type, titleKey, descKey);
        if (found) {
            HintTitle = WorldUi::Text(titleKey, "");
            HintDesc = WorldUi::Text(descKey, "");
        }
        // For a kind without a hint the old texts stay in place, but the hidden button keeps them
        // from being shown.
        HintRoot->SetActive(found);
    }
}

// Kept apart from Fill so that the owned count can be refreshed alone; it is read anew from the
// saved bonuses on each call.
void ShopUIBonusItem::UpdateItem() {
    if (YouHave)
        YouHave->text = Localization::Format(WorldUi::Text("lbl_bonus_you_have", "lbl_bonus_you_have"),
                                             {std::to_string(GetBonusByType(item.Type))});
}

void ShopUIBonusItem::Hint() {
    if (auto* popup = PopupManager::Instance()->GetRegisteredPopup<PopupDefaultView>())
        popup->Show(HintTitle, HintDesc, false, nullptr);
}

// Gives item.Count bonuses of the row's kind; a kind not listed adds nothing. The four match-3
// boosts are stored by index, 0 for the lollipop up to 3 for the colour bomb, so these numbers
// must stay in step with the saved counts.
void ShopUIBonusItem::AddBonuses() {
    switch (item.Type) {
        case ImprovementType::HINT: AddHint(item.Count); break;
        case ImprovementType::EXTRA_TIME: AddExtraTime(item.Count); break;
        case ImprovementType::EXTRA_MOVE: AddExtraMove(item.Count); break;
        case ImprovementType::STARGLEE_HELP: AddStargleeHelp(item.Count); break;
        case ImprovementType::MATCH3_BOOST_LOLLIPOP: AddMatch3BoostByType(0, item.Count); break;
        case ImprovementType::MATCH3_BOOST_BOMB: AddMatch3BoostByType(1, item.Count); break;
        case ImprovementType::MATCH3_BOOST_SWITCH: AddMatch3BoostByType(2, item.Count); break;
        case ImprovementType::MATCH3_BOOST_COLOR_BOMB: AddMatch3BoostByType(3, item.Count); break;
    }
}

void ShopUIBonusItem::Buy() {
    AppData* app = AppData::Instance();
    // An exact balance is enough: 30 coins buy an item priced 30 and leave 0.
    if (app->CurrencySoft() >= item.Price) {
        // The bonuses first: the coin change refreshes the open rows.
        AddBonuses();
        app->CurrencySoft(app->CurrencySoft() - item.Price);
        return;
    }
    Engine::Ref<ShopUIBonusItem> self(this);
    // The popup is given the full price, not the shortfall. Its callback runs Buy again, which
    // checks the balance afresh, so nothing is added or charged unless the coins now suffice.
    PopupAddCurrencyView::ShowFor(item.Price, [self] {
        auto* row = self.get();
        if (!row) return;
        row->Buy();
        // Read again because Buy changes the coins and so refreshes rows, and this one may be gone
        // afterwards.
        if ((row = self.get())) row->OnBuyAfterBuyCurrency.Invoke();
    });
}

void ShopUIBonusItem::Show() { gameObject()->SetActive(true); }
void ShopUIBonusItem::Hide() { gameObject()->SetActive(false); }

int ShopUIBonusItem::GetBonusByType(ImprovementType type) { return Bonuses().GetCount(type); }
void ShopUIBonusItem::AddHint(int count) { Bonuses().AddCount(ImprovementType::HINT, count); }
void ShopUIBonusItem::AddExtraTime(int count) { Bonuses().AddCount(ImprovementType::EXTRA_TIME, count); }
void ShopUIBonusItem::AddExtraMove(int count) { Bonuses().AddCount(ImprovementType::EXTRA_MOVE, count); }
void ShopUIBonusItem::AddStargleeHelp(int count) { Bonuses().AddCount(ImprovementType::STARGLEE_HELP, count); }
void ShopUIBonusItem::AddMatch3BoostByType(int boosterType, int count) { Bonuses().AddM3Count(boosterType, count); }

// Lays the parts out side by side on a card 560 wide, with x offsets from its middle: the picture
// covers -265 to -185, the texts -175 to 45, the hint button 57 to 113 and the buy button 135 to
// 265. A wider part needs its neighbours moved.
void ShopUIBonusItem::BuildTemplate(Engine::GameObject& root) {
    using namespace MenuUi;
    auto* rt = Engine::EnsureRectTransform(&root);
    rt->sizeDelta = {560, 110};
    auto* card = root.AddComponent<Engine::Image>();
    card->color = Engine::Color(1.0f, 1.0f, 1.0f, 0.9f);
    ApplySkin(card, "Card");
    auto* row = root.AddComponent<ShopUIBonusItem>();
    row->Image = Box("Image", &root, {-225, 0}, {80, 80}, Engine::Color(0.75f, 0.62f, 0.95f, 1.0f));
    row->Title = Label("Title", &root, {-65, 20}, {220, 44}, "", 26);
    row->Title->alignment = Engine::TextAnchor::MiddleLeft;
    // Long names (Russian above all) shrink to one line rather than break mid-word.
    row->Title->bestFit = true;
    row->Title->bestFitMinSize = 16;
    row->YouHave = Label("YouHave", &root, {-65, -22}, {220, 36}, "", 21);
    row->YouHave->alignment = Engine::TextAnchor::MiddleLeft;
    Engine::Button* hint = MakeButton("HintRoot", &root, {85, 0}, {56, 56}, Engine::Color(0.45f, 0.7f, 0.95f, 1.0f), "");
    Label("Q", hint->gameObject(), {0, 0}, {56, 56}, "?", 32, Engine::Color::White());
    row->HintRoot = hint->gameObject();
    WorldUi::OnTap(hint, row, &ShopUIBonusItem::Hint);
    Engine::Button* buy = MakeButton("BtnBuy", &root, {200, 0}, {130, 70}, kGreen, "");
    // The icon lies on top of the button, so it is taken out of raycasts and the tap lands on the
    // button itself.
    ShowIcon(Box("CoinIcon", buy->gameObject(), {-36, 0}, {36, 36}, kAccent), "Coin")->raycastTarget = false;
    row->Price = Label("Price", buy->gameObject(), {18, 0}, {76, 60}, "0", 28, Engine::Color::White());
    WorldUi::OnTap(buy, row, &ShopUIBonusItem::Buy);
}

}  // namespace Project::App
