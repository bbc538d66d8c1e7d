/*
 * Shows the rewards of a game or goal and credits the coins when the popup closes. Show fills the
 * rows, marks the reward as pending and hides the content for a delay. Claim and other closes meet
 * in Close, which pays through Grant, hides the popup and then runs the opener's callback. The
 * pending flag ties the steps together, so a repeated Close pays nothing more.
 */
#include "world/PopupGetRewardsView.h"

#include "core/AppData.h"
#include "core/SceneLoader.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupTemplateParts.h"
#include "engine/ui/LayoutGroup.h"
#include "world/WorldUi.h"

namespace Project::App {

// The amount is stored even when it is 0, since Grant reads the stored values and not the visible
// rows.
void PopupGetRewardsView::RewardData::Reward(int value) {
    reward = value;
    if (root) root->SetActive(value > 0);
    if (value > 0 && text) text->text = std::to_string(value);
}

void PopupGetRewardsView::Show(int soft, int hard, GameEventType eventType) {
    if (soft == 0 && hard == 0) {
        Close();
        return;
    }
    // Both event rows are cleared first because at most one is filled below. An amount left from
    // an earlier show would otherwise still count in Grant.
    currencyHard.Reward(0);
    currencyHard2.Reward(0);
    gameObject()->SetActive(true);
    currencySoft.Reward(soft);
    if (eventType == GameEventType::YselleHouse) currencyHard2.Reward(hard);
    else if (eventType == GameEventType::ColorRestoration) currencyHard.Reward(hard);
    pending_ = true;
    // Stops an earlier delay, which could otherwise reveal the new content too soon.
    StopAllCoroutines();
    StartCoroutine(ContentRoutine(this, ContentDelay));
}

// The Ref is checked again after the wait, since the popup may be gone by then. The claim button
// is part of the hidden content, so it cannot be tapped during the delay.
Engine::Routine PopupGetRewardsView::ContentRoutine(Engine::Ref<PopupGetRewardsView> self, float delay) {
    if (self && self->root) self->root->SetActive(false);
    co_await Engine::WaitForSeconds(delay);
    if (self && self->root) self->root->SetActive(true);
}

void PopupGetRewardsView::Claim() { Close(); }

void PopupGetRewardsView::Grant() {
    if (!pending_) return;
    // Cleared before the balance changes, so a Close triggered by that change finds nothing left
    // to pay.
    pending_ = false;
    AppData* app = AppData::Instance();
    app->CurrencySoft(app->CurrencySoft() + currencySoft.Reward());
    // The event currency is the sum of the credited goals; a goal's reward
    // sends the player back to where the game was opened from.
    if (currencyHard.Reward() > 0 || currencyHard2.Reward() > 0) {
        if (app->RoomMode == RoomModeType::LookAndFind) app->RoomMode = RoomModeType::Default;
        SceneLoader* loader = SceneLoader::Instance();
        // With no previous scene recorded, the player stays in the current one.
        if (loader->OldSceneType != SceneType::None)
            loader->LoadScene(loader->OldSceneType, 0, ActionAfterLoadSceneType::None);
    }
}

void PopupGetRewardsView::Close() {
    Grant();
    gameObject()->SetActive(false);
    // Taken out and cleared before the call, so the callback may set a new one and show the popup
    // again without losing it.
    auto callback = std::move(OnRewardsClosed);
    OnRewardsClosed = nullptr;
    if (callback) callback();
}

void PopupGetRewardsView::BuildTemplate(Engine::GameObject& rootObject) {
    using namespace MenuUi;
    PopupParts::MakeDimmedRoot(rootObject);
    Engine::GameObject* panel = PopupParts::MakePanel(&rootObject, {620, 460}, kPanel);
    auto* view = rootObject.AddComponent<PopupGetRewardsView>();
    LocalizedLabel("Title", panel, {0, 170}, {560, 70}, "popup_rewards_title", 42);
    Engine::GameObject* content = Node("Root", panel, {0, -20}, {600, 380});
    view->root = content;
    // The rows stack: a reward the goal does not bring leaves no gap.
    Engine::GameObject* rows = Node("Rows", content, {0, 20}, {400, 230});
    auto* stack = rows->AddComponent<Engine::VerticalLayoutGroup>();
    stack->spacing = 10;
    stack->childAlignment = Engine::TextAnchor::MiddleCenter;
    // Takes the row data by reference, so the nodes made here are stored in the view's own fields.
    auto row = [rows](const char* name, float y, Engine::Color color, const char* icon, RewardData& data) {
        Engine::GameObject* r = Node(name, rows, {0, y}, {400, 70});
        ShowIcon(Box("Icon", r, {-70, 0}, {64, 64}, color), icon)->raycastTarget = false;
        data.root = r;
        data.text = Label("Text", r, {100, 0}, {160, 64}, "0", 40);
        data.text->alignment = Engine::TextAnchor::MiddleLeft;
    };
    // The y values step by 80, which equals the row height of 70 plus the stack's spacing of 10.
    row("CurrencySoft", 90, kAccent, "Coin", view->currencySoft);
    row("CurrencyHard", 10, Engine::Color(0.45f, 0.8f, 1.0f, 1.0f), "Star Blue", view->currencyHard);
    row("CurrencyHard2", -70, Engine::Color(0.95f, 0.5f, 0.75f, 1.0f), "Star Pink", view->currencyHard2);
    WorldUi::OnTap(MakeButton("BtnClaim", content, {0, -150}, {260, 84}, kGreen, "popup_btn_claim"), view,
                   &PopupGetRewardsView::Claim);
    rootObject.SetActive(false);
}

}  // namespace Project::App
