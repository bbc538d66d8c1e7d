/*
 * Builds the task popup and decides which event's tab it opens on. BuildTemplate makes the tab
 * buttons first and then the pages, since each page keeps its toggle, and leaves the whole tree
 * hidden. Show picks a tab among those with a valid task, and later clicks on the strip go through
 * ShowEvent. The popup ends in one of two ways: a tab's OnApply hides it quietly, while Close also
 * raises OnBtnCloseClicked.
 */
#include "world/PopupTaskView.h"

#include "core/SoundButton.h"

#include "core/menus/MenuUi.h"
#include "core/popups/PopupTemplateParts.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Project::App {

using Engine::Color;
using Engine::GameObject;

// Walks the tabs once, so they must be in place by now; a tab added later would not hide the popup
// on Apply. The handler hides the object directly because Close() would also raise
// OnBtnCloseClicked.
void PopupTaskView::OnCreate() {
    Engine::Ref<PopupTaskView> self(this);
    for (auto& tab : tabs)
        if (auto* t = tab.get())
            t->OnApply.Add([self] {
                if (auto* view = self.get()) view->gameObject()->SetActive(false);
            });
}

void PopupTaskView::Show(GameEventType eventType) {
    // The tab to open: the event's when it has a task to show, else the first that has one.
    PopupTaskEventTab* target = nullptr;
    PopupTaskEventTab* firstValid = nullptr;
    int valid = 0;
    for (auto& ref : tabs) {
        PopupTaskEventTab* tab = ref.get();
        if (!tab || !tab->IsValid()) continue;
        ++valid;
        // Asked for YselleHouse with both tasks valid, target becomes the second tab while
        // firstValid stays on the first. If the Yselle task is already applied, its tab is skipped
        // above, target stays null and the first tab opens instead.
        if (!firstValid) firstValid = tab;
        if (eventType != GameEventType::None && tab->eventType == eventType) target = tab;
    }
    if (!target) target = firstValid;
    // Leaves before anything is activated, so callers cannot take it for granted that the popup is
    // up after Show.
    if (!target) {
        Engine::Log::Warning("PopupTaskView: no event has a task to show");
        return;
    }
    gameObject()->SetActive(true);
    for (auto& ref : tabs)
        if (PopupTaskEventTab* tab = ref.get()) tab->SetActive(tab == target);
    // With a single valid tab there is nothing to switch to, so the strip is hidden; it takes two
    // to show it.
    if (auto* strip = tabPanel.get()) strip->SetActive(valid > 1);
}

// The old page is hidden before the new one is shown, as both pages and both currency counters
// occupy the same places. Clicking the tab that is already open does not hide it but runs its Show
// again, which refreshes the rows and restarts the crediting delay.
void PopupTaskView::ShowEvent(PopupTaskEventTab* tab) {
    for (auto& ref : tabs)
        if (PopupTaskEventTab* t = ref.get(); t && t->toggle) t->toggle->SetIsOn(t == tab);
    for (auto& ref : tabs)
        if (PopupTaskEventTab* t = ref.get(); t && t != tab) t->Hide();
    if (tab) tab->Show();
}

void PopupTaskView::Close() {
    // Hidden before the event is raised, so listeners that open something else find this popup
    // already off.
    gameObject()->SetActive(false);
    OnBtnCloseClicked.Invoke();
}

namespace {

using namespace MenuUi;

const Color kStar{1.0f, 0.72f, 0.2f, 1.0f};
const Color kPale{0.93f, 0.87f, 0.97f, 1.0f};

// The picture of an event's currency.
const char* EventIcon(GameEventType eventType) {
    // Every type other than YselleHouse, None included, gets the blue star.
    return eventType == GameEventType::YselleHouse ? "Star Pink" : "Star Blue";
}

// A number with the event's currency, on a pale pill.
Engine::Text* StarChip(const char* name, GameObject* parent, Engine::Vector2 pos, GameEventType eventType) {
    Engine::Image* chip = Box(name, parent, pos, {150, 56}, Color::White());
    ApplySkin(chip, "Button White");
    // Neither the pill nor its star takes taps, so a chip does not block what lies beneath it. The
    // returned label is what the tab later writes its numbers to; "0" stands there until then.
    chip->raycastTarget = false;
    Engine::Image* icon = Box("Star", chip->gameObject(), {-45, 0}, {44, 44}, kStar);
    ShowIcon(icon, EventIcon(eventType))->raycastTarget = false;
    return Label("Value", chip->gameObject(), {20, 0}, {90, 56}, "0", 30, kSkinInk);
}

ToggleButton* MakeTabButton(const char* name, GameObject* strip, float x, const char* key) {
    GameObject* go = Node(name, strip, {x, 0}, {280, 56});
    const TabFaces faces = MakeTabFaces(go, {280, 56}, key, 26);
    auto* hit = go->AddComponent<Engine::Image>();
    // Fully transparent: it draws nothing but gives the button a hit area over the whole 280 by 56
    // node, whichever face is showing.
    hit->color = Color(0, 0, 0, 0);
    go->AddComponent<Engine::Button>();
    go->AddComponent<SoundButton>();
    auto* toggle = go->AddComponent<ToggleButton>();
    toggle->isOnState = faces.on;
    toggle->isOffState = faces.off;
    // Starts on the off face; Show and ShowEvent set the real state.
    faces.on->SetActive(false);
    return toggle;
}

PopupTaskEventTab* MakeTab(const char* name, GameObject* panel, GameEventType eventType, ToggleButton* toggle) {
    GameObject* page = FullNode(name, panel);
    auto* tab = page->AddComponent<PopupTaskEventTab>();
    tab->eventType = eventType;
    tab->toggle = toggle;

    // The task's picture in a white frame.
    Box("PreviewFrame", page, {-300, 0}, {340, 340}, Color::White());
    // Shares the frame's centre and is 24 smaller each way, which leaves a white border of 12 on
    // each side.
    tab->preview = Box("Preview", page, {-300, 0}, {316, 316}, kPale);
    tab->preview->preserveAspect = true;

    GameObject* goals = Node("GoalsRoot", page, {190, -3}, {600, 386});
    auto* layout = goals->AddComponent<Engine::VerticalLayoutGroup>();
    layout->spacing = 6;
    layout->childAlignment = Engine::TextAnchor::UpperCenter;
    // The row is built inside the layout group because PopupTaskEventTab clones it under the same
    // parent, and so the copies are stacked by the layout too.
    GameObject* row = GameObject::Build("TaskGoalItem", TaskGoalItem::Build, goals);
    tab->goalItemTemplate = row->GetComponent<TaskGoalItem>();
    tab->GoalsRoot = goals;

    // Until the goals are done and credited: what is still needed.
    GameObject* waiting = Box("ApplyInProgressRoot", page, {190, -245}, {600, 84}, kPale)->gameObject();
    LocalizedLabel("Hint", waiting, {-90, 0}, {400, 70}, "task_apply_in_progress", 24);
    tab->RequiredText = StarChip("Required", waiting, {210, 0}, eventType);
    tab->ApplyInProgressRoot = waiting;

    // Then the button that pays for the task.
    GameObject* readyRoot = Node("ApplyReadyRoot", page, {190, -245}, {600, 84});
    Engine::Ref<PopupTaskEventTab> self(tab);
    MakeButton("BtnApply", readyRoot, {-80, 0}, {300, 84}, kGreen, "task_btn_apply", [self] {
        if (auto* t = self.get()) t->Apply();
    });
    tab->PriceText = StarChip("Price", readyRoot, {165, 0}, eventType);
    tab->ApplyReadyRoot = readyRoot;
    // This root and the waiting panel lie on the same spot, so just one may be active;
    // UpdateCurrency swaps them from here on.
    readyRoot->SetActive(false);

    // The event's currency, up in the corner while the tab is open.
    GameObject* counter = Node("CurrencyHard", panel, {-420, 295}, {150, 56});
    tab->currencyHardText = StarChip("Chip", counter, {0, 0}, eventType);
    tab->currencyHardRoot = counter;
    // Being a child of the panel, the counter does not follow the page's active state. The tab's
    // Show turns it on and its OnDisable turns it off.
    counter->SetActive(false);
    page->SetActive(false);
    return tab;
}

}  // namespace

void PopupTaskView::BuildTemplate(GameObject& root) {
    PopupParts::MakeDimmedRoot(root);
    GameObject* panel = Box("Panel", &root, {0, 0}, {1060, 680}, kPanel)->gameObject();
    auto* view = root.AddComponent<PopupTaskView>();
    LocalizedLabel("Header", panel, {0, 295}, {500, 60}, "task_popup_title", 38);

    GameObject* strip = Node("TabPanel", panel, {0, 235}, {600, 56});
    ToggleButton* colors = MakeTabButton("TabColorRestoration", strip, -150, "task_tab_color_restoration");
    ToggleButton* yselle = MakeTabButton("TabYselleHouse", strip, 150, "task_tab_yselle_house");
    view->tabPanel = strip;

    PopupTaskEventTab* first = MakeTab("ColorRestoration", panel, GameEventType::ColorRestoration, colors);
    PopupTaskEventTab* second = MakeTab("YselleHouse", panel, GameEventType::YselleHouse, yselle);
    // The order matters: Show(None) opens the first valid entry, so colour restoration wins when
    // both events have a task.
    view->tabs = {first, second};

    Engine::Ref<PopupTaskView> self(view);
    for (auto [toggle, tab] : {std::pair{colors, first}, std::pair{yselle, second}}) {
        Engine::Ref<PopupTaskEventTab> page(tab);
        // Both references are captured by value, since the loop variables are gone by the time a
        // click arrives.
        toggle->gameObject()->GetComponent<Engine::Button>()->onClick.Add([self, page] {
            if (auto* v = self.get()) v->ShowEvent(page.get());
        });
    }
    Engine::Button* close = MakeButton("BtnClose", panel, {490, 300}, {64, 64}, Color(0.95f, 0.45f, 0.55f, 1.0f), "",
                                       [self] {
                                           if (auto* v = self.get()) v->Close();
                                       });
    // The drawn cross is the fallback for when the skin could not be applied.
    if (!SkinCloseButton(close)) Label("X", close->gameObject(), {0, 0}, {64, 64}, "\u2716", 30, Color::White());
    root.SetActive(false);
}

void RegisterTaskPopupTemplates() {
    Engine::Resources::RegisterPrefab(PopupTaskView::TemplatePath, PopupTaskView::BuildTemplate);
}

}  // namespace Project::App
