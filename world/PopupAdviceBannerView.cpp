/*
 * Opens a popup with one advice banner, picked either at random or by scene. Both ways leave an
 * open popup alone, collect the banners on first use, switch off the other banners and fill the
 * chosen one before the popup itself is activated. If no banner qualifies, the popup stays closed.
 * The template builds the banners as inactive panels under one root with a shared close button.
 */
#include "world/PopupAdviceBannerView.h"

#include "core/menus/MenuUi.h"
#include "core/popups/PopupTemplateParts.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "world/WorldUi.h"

namespace Project::App {

// The true argument includes inactive children, which is needed because the template leaves its
// banners switched off. The flag keeps a second call from adding the same banners twice.
void PopupAdviceBannerView::Init() {
    if (collected_) return;
    collected_ = true;
    for (AdviceBannerItem* b : gameObject()->GetComponentsInChildren<AdviceBannerItem>(true)) banners.push_back(b);
}

void PopupAdviceBannerView::ShowOnly(AdviceBannerItem* banner) {
    // A banner left from an earlier advice would stand over the new one.
    for (auto& b : banners)
        if (b && b.get() != banner) b->gameObject()->SetActive(false);
}

void PopupAdviceBannerView::Show() {
    if (IsShow) return;
    Init();
    std::vector<AdviceBannerItem*> ready;
    for (auto& b : banners)
        if (b && !b->actions.empty() && b->CanShow()) ready.push_back(b.get());
    if (ready.empty()) return;
    // The list is not empty here, so the range holds at least one index; three ready banners give
    // 0, 1 or 2.
    AdviceBannerItem* banner = ready[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(ready.size())))];
    ShowOnly(banner);
    banner->ShowRandom();
    gameObject()->SetActive(true);
}

void PopupAdviceBannerView::Show(SceneType sceneType) {
    if (IsShow) return;
    Init();
    // Takes the first match in collection order and stops, so with two matching banners the
    // earlier one wins.
    for (auto& b : banners)
        if (b && b->CanShow(sceneType)) {
            ShowOnly(b.get());
            b->Show(sceneType);
            gameObject()->SetActive(true);
            return;
        }
}

// Hides the popup root but leaves the chosen banner switched on below it, which is why both Show
// methods go through ShowOnly.
void PopupAdviceBannerView::Close() { gameObject()->SetActive(false); }

namespace {

// Banner must derive from AdviceBannerItem. The cast to that base gives the tap handler the same
// object type as the Play method pointer, also when the banner is an EventReminderItem.
template <class Banner>
Banner* MakeBanner(Engine::GameObject& root, const char* name, Engine::Color accent, std::vector<ActionData> actions) {
    using namespace MenuUi;
    Engine::GameObject* panel = PopupParts::MakePanel(&root, {640, 340}, kPanel);
    panel->set_name(name);
    auto* banner = panel->AddComponent<Banner>();
    banner->actions = std::move(actions);
    Box("Stripe", panel, {0, 140}, {640, 60}, accent)->raycastTarget = false;
    LocalizedLabel("Title", panel, {0, 140}, {600, 56}, "popup_advice_title", 32, Engine::Color::White());
    banner->desc = Label("Desc", panel, {0, 30}, {560, 140}, "", 30);
    WorldUi::OnTap(MakeButton("BtnPlay", panel, {0, -110}, {260, 80}, kGreen, "popup_btn_go"),
                   static_cast<AdviceBannerItem*>(banner), &AdviceBannerItem::Play);
    // Starts hidden, so that opening the popup reveals just the banner that a Show method has
    // activated.
    panel->SetActive(false);
    return banner;
}

}  // namespace

void PopupAdviceBannerView::BuildTemplate(Engine::GameObject& root) {
    PopupParts::MakeDimmedRoot(root);
    auto* view = root.AddComponent<PopupAdviceBannerView>();
    using S = SceneType;
    using A = ActionAfterLoadSceneType;
    MakeBanner<AdviceBannerItem>(root, "GamesBanner", MenuUi::kButton,
                                 {{S::MinigameMatch3, A::None, "advice_match3"},
                                  {S::MinigameMemo, A::None, "advice_memo"},
                                  {S::MinigameGomoku, A::None, "advice_gomoku"},
                                  {S::MinigameDobble, A::None, "advice_dobble"},
                                  {S::MinigamePuzzle, A::None, "advice_puzzle"}});
    MakeBanner<AdviceBannerItem>(root, "WardrobeBanner", Engine::Color(0.95f, 0.5f, 0.75f, 1.0f),
                                 {{S::Wardrobe, A::None, "advice_wardrobe"}});
    MakeBanner<AdviceBannerItem>(root, "ComputerBanner", Engine::Color(0.45f, 0.7f, 0.95f, 1.0f),
                                 {{S::Computer, A::OpenCinema, "advice_cinema"}, {S::Computer, A::OpenNews, "advice_news"}});
    // Uses the derived type, yet is collected by Init with the others because the search is for
    // AdviceBannerItem.
    MakeBanner<EventReminderItem>(root, "EventReminder", MenuUi::kAccent, {{S::None, A::None, "advice_event_reminder"}});
    // The close button sits on the dim, above the banner's corner.
    WorldUi::MakeCloseButton(&root, {300, 150}, view, &PopupAdviceBannerView::Close);
    root.SetActive(false);
}

}  // namespace Project::App
