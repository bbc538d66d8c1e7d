/*
 * Builds the parts the mini-game screens share: canvas, top bar, result and choice panels, and
 * popups. MakeScreen comes first, since MakeTopBar hangs its parts on the canvas it returns and
 * fills in the view's fields. The result panels and the strength choice start hidden, and the game
 * shows them when their turn comes. RegisterPopupTemplates has to run before MakePopups, which
 * creates popups from those templates by path.
 */
#include "minigames/MiniGameUi.h"

#include "core/SoundButton.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupManager.h"
#include "engine/Resources.h"
#include "minigames/BonusesWalletController.h"
#include "minigames/MiniGamePopups.h"
#include "minigames/PopupBonusToContinueView.h"
#include "minigames/PopupBonusYouNeedView.h"
#include "world/PopupAddBonusesView.h"
#include "world/PopupAddCurrencyView.h"
#include "world/PopupGetRewardsView.h"

namespace Project::App::MiniGameUi {

using namespace MenuUi;

Screen MakeScreen(const std::string& sceneName) {
    Screen s;
    s.canvas = MakeCanvas((sceneName + "Canvas").c_str(), 10);
    MakeBackdrop(s.canvas);
    s.root = FullNode(sceneName.c_str(), s.canvas);
    return s;
}

// The back button gets no tap handler here; it is left in the screen for the caller to wire.
void MakeTopBar(Screen& s, const std::string& titleKey, UIGameView* view) {
    s.back = MakeButton("BtnBack", s.canvas, {-560, 300}, {110, 80}, kButton, "");
    Label("Arrow", s.back->gameObject(), {0, 0}, {110, 80}, "<", 46, Engine::Color::White())->raycastTarget = false;
    s.back->gameObject()->AddComponent<SoundButton>();
    Engine::Image* plate = Box("TitlePlate", s.canvas, {0, 312}, {420, 70}, kPanel);
    ApplySkin(plate, "Panel");
    LocalizedLabel("Title", plate->gameObject(), {0, 0}, {400, 64}, titleKey, 36)->Text()->alignment =
        Engine::TextAnchor::MiddleCenter;
    Engine::GameObject* bar = Node("StatusBarRoot", s.canvas, {-330, 312}, {200, 64});
    ApplySkin(Box("Back", bar, {0, 0}, {200, 64}, kPanel), "Panel");
    view->TimerText = LocalizedLabel("Timer", bar, {0, 0}, {190, 60}, "{0}", 34);
    // Hidden until the game needs the timer; the view gets the bar itself, so it can show it
    // later.
    bar->SetActive(false);
    view->StatusBarRoot = bar;
    view->BonusesWallet = BonusesWalletController::Build(s.canvas);
}

Engine::GameObject* MakeResultPanel(const char* name, Engine::GameObject* parent, const std::string& titleKey,
                                    bool isWin, ResultButton left, ResultButton right,
                                    std::vector<Engine::Ref<Engine::GameObject>>& itemsForHide) {
    Engine::Image* panel = Box(name, parent, {0, -20}, {640, 440}, kPanel);
    ApplySkin(panel, "Panel");
    LocalizedLabel("Title", panel->gameObject(), {0, 150}, {580, 80}, titleKey, 48);
    ShowIcon(Box("Picture", panel->gameObject(), {0, 20}, {150, 150}, Engine::Color::White()),
             isWin ? "Star" : "Heart")
        ->raycastTarget = false;
    // The list is replaced, not extended: it ends up with this panel's two buttons, so a win and a
    // lose panel need a list each.
    itemsForHide.clear();
    for (auto* b : {&left, &right}) {
        // Left is the green button at -140, right the plain one at 140. At 240 wide they leave a
        // gap of 280 - 240 = 40 between them.
        const bool first = b == &left;
        Engine::Button* button = MakeButton(b->name, panel->gameObject(), {first ? -140.0f : 140.0f, -150},
                                            {240, 84}, first ? kGreen : kButton, b->key, b->onTap);
        button->gameObject()->AddComponent<SoundButton>();
        itemsForHide.push_back(button->gameObject());
    }
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}

// The label sits low, at -65, to leave the upper part free for pictures. It ignores raycasts so
// that a tap on the text reaches the button, and it takes its ink from the skin to stay readable.
Engine::Button* MakeChoiceButton(const char* name, Engine::GameObject* parent, Engine::Vector2 pos,
                                 const std::string& skin, const std::string& labelKey) {
    Engine::Button* b = MakeButton(name, parent, pos, {250, 240}, kButton, "");
    SkinButton(b, skin);
    LocalizedLabel("Label", b->gameObject(), {0, -65}, {240, 60}, labelKey, 34, ButtonInk(skin))->Text()->raycastTarget =
        false;
    b->gameObject()->AddComponent<SoundButton>();
    return b;
}

// Left active, unlike the strength choice built on it, which hides itself at the end.
Engine::GameObject* MakeChoicePanel(const char* name, Engine::GameObject* parent, const std::string& questionKey) {
    Engine::GameObject* panel = Node(name, parent, {0, -30}, {1000, 520});
    LocalizedLabel("Choose", panel, {0, 200}, {900, 70}, questionKey, 40);
    return panel;
}

Engine::GameObject* MakeStrengthChoice(const char* name, Engine::GameObject* parent, const std::string& questionKey,
                                       std::function<void()> easy, std::function<void()> medium,
                                       std::function<void()> hard) {
    Engine::GameObject* panel = MakeChoicePanel(name, parent, questionKey);
    struct Choice {
        const char* name;
        const char* key;
        const char* skin;
        const char* icon;
        // A reference to the function's own parameter, so the handler can be moved into the button
        // below without a copy. Each one is moved from once.
        std::function<void()>& onTap;
    };
    Choice choices[] = {{"BtnEasy", "lbl_difficulty_easy", "Green", "Star", easy},
                        {"BtnMedium", "lbl_difficulty_medium", "Yellow", "Star Blue", medium},
                        {"BtnHard", "lbl_difficulty_hard", "Pink", "Star Pink", hard}};
    for (int i = 0; i < 3; ++i) {
        // Gives x = -300, 0 and 300; buttons 250 wide then stand 50 apart and span 850 of the
        // panel's 1000.
        Engine::Button* b = MakeChoiceButton(choices[i].name, panel, {-300.0f + 300.0f * i, 20}, choices[i].skin,
                                             choices[i].key);
        // The icon covers 40 ± 50, so -10 to 90, and the label -65 ± 30, so -95 to -35; they don't
        // overlap.
        ShowIcon(Box("Icon", b->gameObject(), {0, 40}, {100, 100}, Engine::Color::White()), choices[i].icon)
            ->raycastTarget = false;
        b->onClick.Add(std::move(choices[i].onTap));
    }
    panel->SetActive(false);
    return panel;
}

void MakePopups() {
    Engine::GameObject* popups = MakeCanvas("PopupCanvas", 50);
    // The manager is put on the canvas before the popups are created under it. The bonus panel
    // looks up its shop among the registered popups, and that shop is one of those created here.
    popups->AddComponent<LumoraPopupManager>();
    for (const char* path :
         {PopupDefaultView::TemplatePath, PopupAddBonusesView::TemplatePath, PopupAddCurrencyView::TemplatePath,
          PopupGetRewardsView::TemplatePath, PopupBonusToContinueView::TemplatePath,
          PopupBonusYouNeedView::TemplatePath, PopupAntiTappingView::TemplatePath,
          PopupMiniGameExitView::TemplatePath, PopupPauseView::TemplatePath})
        Engine::Resources::Instantiate(path, popups);
}

// Covers five of the nine paths MakePopups uses. Path and builder come from the same class, so a
// renamed path stays in step.
void RegisterPopupTemplates() {
    Engine::Resources::RegisterPrefab(PopupBonusToContinueView::TemplatePath, PopupBonusToContinueView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupBonusYouNeedView::TemplatePath, PopupBonusYouNeedView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupAntiTappingView::TemplatePath, PopupAntiTappingView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupMiniGameExitView::TemplatePath, PopupMiniGameExitView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupPauseView::TemplatePath, PopupPauseView::BuildTemplate);
}

}  // namespace Project::App::MiniGameUi
