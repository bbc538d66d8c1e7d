/*
 * Puts up one of a banner's actions, picked at random or by target scene, and loads that scene on
 * Play. Showing stores the choice in currentAction, which Play reads, so a show has to come first.
 * The reminder subclass instead checks for open goals and opens the task popup.
 */
#include "world/AdviceBannerItem.h"

#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/SceneLoader.h"
#include "core/popups/PopupManager.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "world/PopupTaskView.h"
#include "world/TaskPrefs.h"
#include "world/TaskState.h"
#include "world/WorldUi.h"

namespace Project::App {

void AdviceBannerItem::Play() {
    Close();
    SceneLoader::Instance()->LoadScene(currentAction.Scene, 0, currentAction.ActionAfterLoadScene);
}

void AdviceBannerItem::ShowRandom() {
    if (!CanShow() || actions.empty()) return;
    // Needs Range to leave out its upper bound: three actions must give index 0, 1 or 2.
    currentAction = actions[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(actions.size())))];
    Show();
}

void AdviceBannerItem::Show() {
    if (desc) desc->text = WorldUi::Text(currentAction.LocalizationKey, "");
    gameObject()->SetActive(true);
}

bool AdviceBannerItem::CanShow(SceneType scene) const {
    for (auto& a : actions)
        if (a.Scene == scene) return true;
    return false;
}

void AdviceBannerItem::Show(SceneType scene) {
    if (!CanShow()) return;
    for (auto& a : actions)
        if (a.Scene == scene) {
            // The first match wins; with no match the banner stays as it was.
            currentAction = a;
            Show();
            return;
        }
}

void AdviceBannerItem::Close() {
    gameObject()->SetActive(false);
    // Show reactivates just the banner, so the parent must be switched on elsewhere.
    if (Engine::GameObject* parent = gameObject()->parent()) parent->SetActive(false);
}

bool EventReminderItem::CanShow() {
    if (AppData::Instance()->Energy() <= 0) return false;
    for (auto& [type, prefs] : PrefsData::Instance()->Tasks()) {
        auto task = prefs ? prefs->CurrentTask() : nullptr;
        if (!task) continue;
        for (auto& goal : task->Goals)
            if (goal && !goal->IsComplete()) return true;
    }
    return false;
}

void EventReminderItem::Play() {
    Close();
    // Energy or goals may have changed since the banner appeared; it is closed either way.
    if (!CanShow()) return;
    auto* popup = PopupManager::Instance()->GetRegisteredPopup<PopupTaskView>();
    if (popup && !popup->IsShow) popup->Show(GameEventType::None);
}

}  // namespace Project::App
