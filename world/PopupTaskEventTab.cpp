/*
 * Fills one event's task page and carries its task from open goals to applied. Show draws the
 * picture, price and goal rows, then GetRewards starts a delayed coroutine that credits finished
 * goals row by row. A row's OnGetReward leads back to UpdateCurrency, which swaps the waiting
 * panel for the Apply button once IsReady holds; Apply then marks the task and raises OnApply. The
 * task is looked up through Prefs() whenever it is needed, so the tab itself stores no pointer to
 * it.
 */
#include "world/PopupTaskEventTab.h"

#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/SoundController.h"
#include "engine/Log.h"

namespace Project::App {

// Null once PrefsData is gone or when the event has no entry. The map keeps ownership, so callers
// use the pointer at once and do not store it.
TaskPrefs* PopupTaskEventTab::Prefs() const {
    if (!PrefsData::IsAlive()) return nullptr;
    auto& all = PrefsData::Instance()->Tasks();
    auto it = all.find(eventType);
    return it == all.end() ? nullptr : it->second.get();
}

std::shared_ptr<TaskState> PopupTaskEventTab::CurrentTask() const {
    TaskPrefs* prefs = Prefs();
    return prefs ? prefs->CurrentTask() : nullptr;
}

TaskConfig* PopupTaskEventTab::Config() const {
    TaskPrefs* prefs = Prefs();
    return prefs ? prefs->Config() : nullptr;
}

int PopupTaskEventTab::CurrencyHard() const { return AppData::Instance()->GetCurrencyHard(eventType); }

bool PopupTaskEventTab::IsValid() const {
    auto task = CurrentTask();
    return task && !task->IsUnlockContent;
}

// With a complete task priced 3 and a CurrencyHard() of 2 this is still false; it turns true at 3.
bool PopupTaskEventTab::IsReady() const {
    auto task = CurrentTask();
    return task && task->IsComplete() && CurrencyHard() >= task->Price;
}

void PopupTaskEventTab::SetActive(bool value) {
    if (auto* t = toggle.get()) {
        t->SetIsOn(value);
        t->SetInitialValue(value);
    }
    if (value)
        Show();
    else
        Hide();
}

void PopupTaskEventTab::Show() {
    auto task = CurrentTask();
    if (!task || task->IsUnlockContent) return;
    gameObject()->SetActive(true);
    if (auto* root = currencyHardRoot.get()) root->SetActive(true);

    if (auto* image = preview.get()) {
        TaskConfig* config = Config();
        // Prefs() needs no null check: CurrentTask() gave a task above, which it can do only
        // through existing prefs.
        const int index = Prefs()->CurrentTaskId;
        shownPreview = config && index < static_cast<int>(config->TaskPreviews.size())
                           ? config->TaskPreviews[static_cast<size_t>(index)]
                           : SpriteRef();
        // Without a picture the frame stays a plain card rather than showing an older task's.
        image->sprite = shownPreview.GetAsset();
        if (!image->sprite)
            Engine::Log::Warning("PopupTaskEventTab: no preview for task " + std::to_string(index) + " of " +
                                 Utils::EnumToString(eventType));
    }

    UpdateCurrency();
    const std::string price = std::to_string(task->Price);
    if (auto* t = RequiredText.get()) t->text = price;
    if (auto* t = PriceText.get()) t->text = price;

    TaskGoalItem* templ = goalItemTemplate.get();
    if (templ) templ->gameObject()->SetActive(false);
    if (auto* root = GoalsRoot.get()) root->SetActive(true);
    for (size_t i = 0; i < task->Goals.size(); ++i) {
        // Rows are reused between tasks. After a task of 2 goals, one of 3 refills rows 0 and 1
        // and clones one more; a following task of 1 goal refills row 0 and the last loop hides
        // the other two.
        if (i >= items.size()) {
            if (!templ) break;
            Engine::GameObject* row = Engine::GameObject::Instantiate(templ->gameObject(), templ->gameObject()->parent());
            row->SetActive(true);
            auto* item = row->GetComponent<TaskGoalItem>();
            Engine::Ref<PopupTaskEventTab> self(this);
            // Subscribed where the row is created, not where it is refilled, so reusing a row does
            // not stack up handlers.
            item->OnGetReward.Add([self] {
                if (auto* tab = self.get()) tab->UpdateCurrency();
            });
            items.emplace_back(item);
        }
        if (auto* item = items[i].get()) {
            item->gameObject()->SetActive(true);
            item->Init(task->Goals[i]);
        }
    }
    // Rows left over from a longer task belong to no goal now.
    for (size_t i = task->Goals.size(); i < items.size(); ++i)
        if (auto* item = items[i].get()) item->gameObject()->SetActive(false);
    // Comes after the rows are filled and the spare ones hidden, because Credit goes by each row's
    // active state and Goal.
    GetRewards();
}

void PopupTaskEventTab::Hide() { gameObject()->SetActive(false); }

void PopupTaskEventTab::UpdateCurrency() {
    const bool ready = IsReady();
    if (auto* root = ApplyInProgressRoot.get()) root->SetActive(!ready);
    if (auto* root = ApplyReadyRoot.get()) root->SetActive(ready);
    if (auto* t = currencyHardText.get()) t->text = std::to_string(CurrencyHard());
    AppData::Instance()->OnCurrencyHardChange.Invoke();
}

void PopupTaskEventTab::GetRewards() {
    // A run still waiting from an earlier call is stopped first, so two runs do not credit the
    // same rows side by side.
    StopCoroutine(crediting);
    crediting = StartCoroutine(Credit(Engine::Ref<PopupTaskEventTab>(this), CreditDelay));
}

Engine::Routine PopupTaskEventTab::Credit(Engine::Ref<PopupTaskEventTab> self, float delay) {
    co_await Engine::WaitForSeconds(delay);
    for (size_t i = 0;; ++i) {
        // The tab may be destroyed during a wait, so it is resolved again on each round. Three
        // creditable goals are paid about 0.5, 0.75 and 1.0 seconds after the start; skipped rows
        // add no wait.
        PopupTaskEventTab* tab = self.get();
        if (!tab || i >= tab->items.size()) co_return;
        TaskGoalItem* item = tab->items[i].get();
        if (!item || !item->gameObject()->activeSelf() || !item->Goal) continue;
        if (!item->Goal->IsComplete() || item->Goal->IsGetReward) continue;
        item->GetReward();
        if (SoundController::IsAlive()) SoundController::Instance()->PlayRandomClip();
        co_await Engine::WaitForSeconds(CreditInterval);
    }
}

void PopupTaskEventTab::Apply() {
    auto task = CurrentTask();
    // The button shows only when the task is ready; a stray call pays nothing.
    if (!task || task->IsUnlockContent || !IsReady()) return;
    // This makes IsValid() false, so PopupTaskView passes over the event until its current task is
    // another one. Saving is left to OnDisable.
    task->IsUnlockContent = true;
    UpdateCurrency();
    OnApply.Invoke();
}

void PopupTaskEventTab::OnDisable() {
    if (PrefsData::IsAlive())
        if (TaskPrefs* prefs = Prefs()) prefs->Save();
    // The counter hangs on the popup's panel, not on this page, so hiding the page would leave it
    // visible.
    if (auto* root = currencyHardRoot.get()) root->SetActive(false);
}

}  // namespace Project::App
