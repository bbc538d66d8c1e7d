/*
 * Runs three small popups that are built hidden, shown by Show and hidden by deactivating their
 * object. The wrong-tap lock closes itself through a coroutine that counts down once a second,
 * while the exit and pause popups wait for a tap and report through a stored callback. Callbacks
 * run after the popup is hidden, so a callback may show the same popup again.
 */
#include "minigames/MiniGamePopups.h"

#include <algorithm>
#include <cmath>

#include "core/Localization.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupTemplateParts.h"
#include "world/WorldUi.h"

namespace Project::App {

// Rounds down and treats negative time as zero: 65.9 becomes 65 and reads "1 : 05", and -3 reads
// "0 : 00". Minutes are not capped at 59.
std::string FormatMinutesSeconds(float seconds) {
    const int whole = std::max(0, static_cast<int>(std::floor(seconds)));
    return Localization::Format("{0:D1} : {1:D2}", {std::to_string(whole / 60), std::to_string(whole % 60)});
}

void PopupAntiTappingView::Show(float time) {
    remaining_ = time;
    // Active before the countdown starts, because hiding the object ends it.
    gameObject()->SetActive(true);
    // A second Show restarts the count instead of running two side by side.
    StopCoroutine(countdown_);
    countdown_ = StartCoroutine(Countdown(this));
}

// Writes the time, waits a second, then subtracts one. Show(2.5) writes "0 : 02", "0 : 01" and "0
// : 00" and closes after three seconds; a time of zero or less closes without writing.
Engine::Routine PopupAntiTappingView::Countdown(Engine::Ref<PopupAntiTappingView> self) {
    while (self) {
        if (self->remaining_ <= 0) {
            self->Close();
            co_return;
        }
        if (self->timerText) self->timerText->text = FormatMinutesSeconds(self->remaining_);
        co_await Engine::WaitForSeconds(1);
        // The popup can be destroyed during the wait, so the ref is checked before it is used
        // again.
        if (!self) co_return;
        self->remaining_ = std::max(0.0f, self->remaining_ - 1);
    }
}

void PopupAntiTappingView::Close() {
    // Hiding the object ends the countdown with it.
    gameObject()->SetActive(false);
}

void PopupAntiTappingView::BuildTemplate(Engine::GameObject& root) {
    using namespace MenuUi;
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = PopupParts::MakePanel(&root, {600, 380}, kPanel);
    auto* view = root.AddComponent<PopupAntiTappingView>();
    LocalizedLabel("Title", panel, {0, 110}, {540, 70}, "popup_anti_tapping_title", 38);
    LocalizedLabel("Description", panel, {0, 20}, {540, 90}, "popup_anti_tapping_description", 28);
    Engine::Image* clock = Box("TimerBack", panel, {0, -105}, {220, 80}, kAccent);
    ApplySkin(clock, "Button Yellow");
    // The text is a placeholder until the countdown first writes the real time.
    view->timerText = Label("Timer", clock->gameObject(), {0, 0}, {220, 80}, "0 : 05", 40);
    view->timerText->alignment = Engine::TextAnchor::MiddleCenter;
    root.SetActive(false);
}

void PopupMiniGameExitView::Show(std::function<void(bool)> cb) {
    callback = std::move(cb);
    gameObject()->SetActive(true);
}

void PopupMiniGameExitView::OnBtnYes() {
    gameObject()->SetActive(false);
    // Calls a copy: the callback may call Show, which replaces the stored function while it is
    // still running.
    if (auto cb = callback) cb(true);
}

void PopupMiniGameExitView::OnBtnNo() {
    gameObject()->SetActive(false);
    if (auto cb = callback) cb(false);
}

void PopupMiniGameExitView::Close() { gameObject()->SetActive(false); }

void PopupMiniGameExitView::BuildTemplate(Engine::GameObject& root) {
    using namespace MenuUi;
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = PopupParts::MakePanel(&root, {640, 380}, kPanel);
    auto* view = root.AddComponent<PopupMiniGameExitView>();
    LocalizedLabel("Title", panel, {0, 110}, {560, 70}, "popup_minigame_exit_title", 38);
    LocalizedLabel("Description", panel, {0, 20}, {560, 90}, "popup_minigame_exit_description", 28);
    PopupParts::MakeYesNoButtons(panel, view);
    root.SetActive(false);
}

void PopupPauseView::Show(std::function<void()> onClose) {
    this->onClose = std::move(onClose);
    gameObject()->SetActive(true);
}

// The continue button ends up here too, so closing by any route that calls Close runs the
// callback. It is copied for the same reason as in the exit popup.
void PopupPauseView::Close() {
    gameObject()->SetActive(false);
    if (auto cb = onClose) cb();
}

void PopupPauseView::BuildTemplate(Engine::GameObject& root) {
    using namespace MenuUi;
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = PopupParts::MakePanel(&root, {560, 340}, kPanel);
    auto* view = root.AddComponent<PopupPauseView>();
    LocalizedLabel("Title", panel, {0, 90}, {500, 70}, "popup_pause_title", 42);
    WorldUi::OnTap(MakeButton("BtnContinue", panel, {0, -60}, {300, 88}, kGreen, "popup_btn_continue"), view,
                   &PopupPauseView::Close);
    root.SetActive(false);
}

}  // namespace Project::App
