/*
 * Builds one goal row and drives it. Build lays out the widgets and wires Play, Init binds a goal
 * to them and writes its texts, and UpdateStates turns the goal's progress into a trigger for the
 * state cards. Play and GetReward act on the bound goal, which is shared, so the flags set here
 * show wherever else it is held.
 */
#include "world/TaskGoalItem.h"

#include "core/AppData.h"
#include "core/SceneLoader.h"
#include "core/popups/PopupManager.h"
#include "core/menus/MenuUi.h"
#include "core/Localization.h"
#include "engine/ui/RectTransform.h"
#include "world/PopupNeedMoreEnergyView.h"

namespace Project::App {

using Engine::Color;
using Engine::GameObject;

void TaskGoalItem::Init(std::shared_ptr<TaskGoalState> goal) {
    Goal = std::move(goal);
    if (!Goal) return;
    auto preset = Goal->GetPreset();
    if (auto* t = deskText.get()) t->text = preset ? preset->LocalizedDesk() : "";
    if (auto* t = progressText.get())
        t->text = Localization::Format("{0} / {1}", {std::to_string(Goal->Count), std::to_string(Goal->MaxCount())});
    if (auto* t = rewardText.get()) t->text = std::to_string(Goal->Reward);
    // The mark must be set before IsViewed turns true below, otherwise a new goal would never show
    // it.
    if (auto* mark = notificator.get()) mark->SetActive(!Goal->IsViewed && !Goal->IsComplete());
    UpdateStates();
    Goal->IsViewed = true;
}

// A complete goal is "Ready" until its reward is taken, then "Done". The texts are not touched
// here; only Init writes them.
void TaskGoalItem::UpdateStates() {
    if (!Goal) return;
    if (!Goal->IsComplete())
        SetTrigger("InProgress");
    else
        SetTrigger(Goal->IsGetReward ? "Done" : "Ready");
}

void TaskGoalItem::GetReward() {
    if (!Goal) return;
    // The flag is set before the event, so listeners already see the reward as taken.
    Goal->IsGetReward = true;
    SetTrigger("SwitchToDone");
    OnGetReward.Invoke();
}

void TaskGoalItem::Play() {
    if (!Goal) return;
    if (AppData::Instance()->Energy() > 0) {
        SceneLoader::Instance()->TaskGoalQuickPlay(Goal);
        return;
    }
    auto* popup = PopupManager::Instance()->GetRegisteredPopup<PopupNeedMoreEnergyView>();
    if (!popup) return;
    // The popup may answer after this row is gone, so the callback holds a Ref and checks it
    // instead of capturing this.
    Engine::Ref<TaskGoalItem> self(this);
    popup->Show([self](bool success) {
        // Play runs again from the top and so checks the energy once more before it loads the
        // game.
        if (auto* item = self.get(); item && success) item->Play();
    });
}

void TaskGoalItem::Build(GameObject& root) {
    using namespace MenuUi;
    Engine::EnsureRectTransform(&root)->sizeDelta = {600, 92};
    auto* item = root.AddComponent<TaskGoalItem>();
    auto* states = root.AddComponent<TriggerStates>();
    item->animator = states;

    // The row's card, one per state: white while in progress, golden when ready, green when done.
    // (Each on the skin's outlined card, tinted.)
    auto card = [&root](const char* name, Color tint) {
        Engine::Image* image = Box(name, &root, {0, 0}, {600, 92}, tint);
        // The tint is set again after the skin, so the card ends up in its state's colour.
        if (ApplySkin(image, "Card")) image->color = tint;
        return image->gameObject();
    };
    GameObject* progress = card("InProgress", Color::White());
    GameObject* ready = card("Ready", Color(1.0f, 0.87f, 0.5f, 1.0f));
    GameObject* done = card("Done", Color(0.76f, 0.93f, 0.74f, 1.0f));
    // "SwitchToDone" shows the same card as "Done"; it is a separate trigger for the moment the
    // reward is taken.
    states->states = {{"InProgress", progress}, {"Ready", ready}, {"Done", done}, {"SwitchToDone", done}};
    LocalizedLabel("ReadyLabel", ready, {240, 0}, {110, 60}, "task_goal_ready", 24);
    LocalizedLabel("DoneLabel", done, {240, 0}, {110, 60}, "task_goal_done", 24, Color(0.12f, 0.42f, 0.2f, 1.0f));

    item->deskText = Label("Desk", &root, {-105, 14}, {350, 52}, "", 22);
    item->deskText->alignment = Engine::TextAnchor::MiddleLeft;
    item->progressText = Label("Progress", &root, {-105, -33}, {350, 24}, "0 / 1", 20, Color(0.42f, 0.22f, 0.62f, 1.0f));
    item->progressText->alignment = Engine::TextAnchor::MiddleLeft;

    // The stars the goal brings, on a pale pill.
    Engine::Image* reward = Box("Reward", &root, {130, 0}, {100, 48}, Color::White());
    ApplySkin(reward, "Button White");
    // The pill only displays the reward, so it must not catch pointer input.
    reward->raycastTarget = false;
    item->rewardText = Label("RewardText", reward->gameObject(), {-14, 0}, {60, 48}, "0", 26, kSkinInk);
    ShowIcon(Box("Star", reward->gameObject(), {28, 0}, {36, 36}, Color(1.0f, 0.8f, 0.3f, 1.0f)), "Star")->raycastTarget =
        false;

    Engine::Ref<TaskGoalItem> self(item);
    // The button is a child of the in-progress card, so it disappears with that card once the goal
    // is complete.
    item->playButton = MakeButton("BtnPlay", progress, {240, 0}, {120, 60}, kGreen, "task_btn_play", [self] {
        if (auto* i = self.get()) i->Play();
    });
    // "Play" runs longer in Russian: it shrinks further rather than break.
    if (auto* label = item->playButton->gameObject()->GetComponentInChildren<Engine::Text>()) label->bestFitMinSize = 16;

    Engine::Image* mark = Box("Notificator", &root, {-292, 38}, {26, 26}, Color(0.8f, 0.15f, 0.3f, 1.0f));
    Label("Mark", mark->gameObject(), {0, 0}, {26, 26}, "!", 20, Color::White());
    item->notificator = mark->gameObject();
    // A fresh row starts with the in-progress card alone and no mark, until Init sets the real
    // state.
    mark->gameObject()->SetActive(false);
    ready->SetActive(false);
    done->SetActive(false);
}

}  // namespace Project::App
