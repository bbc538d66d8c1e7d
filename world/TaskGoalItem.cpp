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
    if (auto* mark = notificator.get()) mark->SetActive(!Goal->IsViewed && !Goal->IsComplete());
    UpdateStates();
    Goal->IsViewed = true;
}

void TaskGoalItem::UpdateStates() {
    if (!Goal) return;
    if (!Goal->IsComplete())
        SetTrigger("InProgress");
    else
        SetTrigger(Goal->IsGetReward ? "Done" : "Ready");
}

void TaskGoalItem::GetReward() {
    if (!Goal) return;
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
    Engine::Ref<TaskGoalItem> self(this);
    popup->Show([self](bool success) {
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
    GameObject* progress = Box("InProgress", &root, {0, 0}, {600, 92}, Color::White())->gameObject();
    GameObject* ready = Box("Ready", &root, {0, 0}, {600, 92}, Color(1.0f, 0.87f, 0.5f, 1.0f))->gameObject();
    GameObject* done = Box("Done", &root, {0, 0}, {600, 92}, Color(0.76f, 0.93f, 0.74f, 1.0f))->gameObject();
    states->states = {{"InProgress", progress}, {"Ready", ready}, {"Done", done}, {"SwitchToDone", done}};
    LocalizedLabel("ReadyLabel", ready, {240, 0}, {110, 60}, "task_goal_ready", 24);
    LocalizedLabel("DoneLabel", done, {240, 0}, {110, 60}, "task_goal_done", 24, kGreen);

    item->deskText = Label("Desk", &root, {-105, 12}, {350, 56}, "", 22);
    item->deskText->alignment = Engine::TextAnchor::MiddleLeft;
    item->progressText = Label("Progress", &root, {-105, -30}, {350, 26}, "0 / 1", 20, kButton);
    item->progressText->alignment = Engine::TextAnchor::MiddleLeft;

    Engine::Image* reward = Box("Reward", &root, {130, 0}, {100, 48}, kButton);
    item->rewardText = Label("RewardText", reward->gameObject(), {-14, 0}, {60, 48}, "0", 26, Color::White());
    Label("Star", reward->gameObject(), {28, 0}, {36, 48}, "\u2605", 26, Color(1.0f, 0.8f, 0.3f, 1.0f));

    Engine::Ref<TaskGoalItem> self(item);
    item->playButton = MakeButton("BtnPlay", progress, {240, 0}, {110, 60}, kGreen, "task_btn_play", [self] {
        if (auto* i = self.get()) i->Play();
    });

    Engine::Image* mark = Box("Notificator", &root, {-292, 38}, {26, 26}, Color(0.95f, 0.3f, 0.4f, 1.0f));
    Label("Mark", mark->gameObject(), {0, 0}, {26, 26}, "!", 20, Color::White());
    item->notificator = mark->gameObject();
    mark->gameObject()->SetActive(false);
    ready->SetActive(false);
    done->SetActive(false);
}

}  // namespace Project::App
