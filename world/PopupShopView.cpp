/*
 * Runs a shop popup with a bonus tab and an improvements tab. Tapping the bonus tab hands the
 * preset items to BonusRows to build the rows, and changes of either currency refresh those rows
 * while the popup is enabled. The tab handlers switch two panels that occupy the same place, so
 * showing one must hide the other. The template wires the tabs and the close button to these
 * handlers and leaves the popup hidden.
 */
#include "world/PopupShopView.h"

#include "core/SoundButton.h"

#include "core/AppData.h"
#include "core/PresetsData.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupTemplateParts.h"
#include "engine/ui/LayoutGroup.h"
#include "world/BonusRows.h"
#include "world/WorldUi.h"

namespace Project::App {

void PopupShopView::Show() {
    gameObject()->SetActive(true);
    Refresh();
}

// Runs on opening and after a change of the soft or hard currency, so the rows follow the balance
// without the popup being reopened.
void PopupShopView::Refresh() { BonusRows::UpdateAll(UIBonusItems); }

// Rows are requested here and not in Show. Without a shop preset the build is skipped, but the tab
// still switches.
void PopupShopView::OnBtnBonuses() {
    auto& shop = PresetsData::Instance()->Shop;
    if (shop) BonusRows::Build(UIBonusItems, shop->BonusShopItems, BonusItem, BonusesContent.get());
    if (BonusesRoot) BonusesRoot->SetActive(true);
    // The two panels share their place in this layout.
    if (ImprovementsRoot) ImprovementsRoot->SetActive(false);
    if (BonusesToggle) BonusesToggle->Toggle();
}

// Mirrors the bonus handler without a build step, as this panel's content comes from the template.
void PopupShopView::OnBtnImprovements() {
    if (BonusesRoot) BonusesRoot->SetActive(false);
    if (ImprovementsRoot) ImprovementsRoot->SetActive(true);
    if (ImprovementsToggle) ImprovementsToggle->Toggle();
}

void PopupShopView::Close() { gameObject()->SetActive(false); }

void PopupShopView::OnEnable() {
    LumoraPopupView::OnEnable();
    Engine::Ref<PopupShopView> self(this);
    // One handler serves both events, but each Add returns its own id, and OnDisable needs both to
    // unsubscribe.
    auto refresh = [self] {
        if (auto* p = self.get()) p->Refresh();
    };
    softSubscription_ = AppData::Instance()->OnCurrencySoftChange.Add(refresh);
    hardSubscription_ = AppData::Instance()->OnCurrencyHardChange.Add(refresh);
}

void PopupShopView::OnDisable() {
    // Skipped when AppData is already gone, as can happen at shutdown; the base class is still
    // told.
    if (AppData::IsAlive()) {
        AppData::Instance()->OnCurrencySoftChange.Remove(softSubscription_);
        AppData::Instance()->OnCurrencyHardChange.Remove(hardSubscription_);
    }
    LumoraPopupView::OnDisable();
}

namespace {

// A tab: its label on a lighter face when off, a stronger one when on.
ToggleButton* MakeTab(const char* name, Engine::GameObject* parent, Engine::Vector2 pos, const std::string& key,
                      PopupShopView* view, void (PopupShopView::*handler)()) {
    using namespace MenuUi;
    Engine::GameObject* tab = Node(name, parent, pos, {260, 70});
    const TabFaces faces = MakeTabFaces(tab, {260, 70}, key, 28);
    // Fully transparent: it draws nothing itself but gives the button an area to tap across the
    // whole tab.
    tab->AddComponent<Engine::Image>()->color = Engine::Color(1, 1, 1, 0);
    auto* button = tab->AddComponent<Engine::Button>();
    tab->AddComponent<SoundButton>();
    WorldUi::OnTap(button, view, handler);
    auto* toggle = tab->AddComponent<ToggleButton>();
    toggle->isOnState = faces.on;
    toggle->isOffState = faces.off;
    // Both tabs are children of the same Tabs node, so with this flag on they share one group.
    toggle->parentAsToggleGroup = true;
    return toggle;
}

}  // namespace

void PopupShopView::BuildTemplate(Engine::GameObject& root) {
    using namespace MenuUi;
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = PopupParts::MakePanel(&root, {1200, 660}, kPanel);
    auto* view = root.AddComponent<PopupShopView>();
    LocalizedLabel("Title", panel, {0, 290}, {600, 60}, "popup_shop_title", 40);
    Engine::GameObject* tabs = Node("Tabs", panel, {0, 220}, {560, 70});
    // Tabs 260 wide at -140 and 140 leave a gap of 20 between them and fit the 560 of their
    // parent.
    view->BonusesToggle = MakeTab("BonusesToggle", tabs, {-140, 0}, "popup_shop_tab_bonuses", view,
                                  &PopupShopView::OnBtnBonuses);
    view->ImprovementsToggle = MakeTab("ImprovementsToggle", tabs, {140, 0}, "popup_shop_tab_improvements", view,
                                       &PopupShopView::OnBtnImprovements);

    Engine::GameObject* bonuses = Node("BonusesRoot", panel, {0, -60}, {1160, 480});
    view->BonusesRoot = bonuses;
    Engine::GameObject* content = Node("BonusesContent", bonuses, {0, 0}, {1140, 480});
    auto* grid = content->AddComponent<Engine::GridLayoutGroup>();
    // Two columns take 2 * 560 + 16 = 1136 of the 1140 available. Four rows take 4 * 110 + 3 * 12
    // = 476 of 480, so eight items fit and more would run past the panel.
    grid->cellSize = {560, 110};
    grid->spacing = {16, 12};
    grid->constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->childAlignment = Engine::TextAnchor::UpperCenter;
    view->BonusesContent = content;

    Engine::GameObject* improvements = Node("ImprovementsRoot", panel, {0, -60}, {1160, 480});
    view->ImprovementsRoot = improvements;
    view->ImprovementsContent = Node("ImprovementsContent", improvements, {0, 0}, {1140, 480});
    LocalizedLabel("Soon", view->ImprovementsContent.get(), {0, 0}, {800, 120}, "popup_shop_improvements_soon", 30);
    // Hidden to begin with because it lies exactly over the bonus panel, which stays on.
    improvements->SetActive(false);

    WorldUi::MakeCloseButton(panel, {565, 295}, view, &PopupShopView::Close);
    root.SetActive(false);
}

}  // namespace Project::App
