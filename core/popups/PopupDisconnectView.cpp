/*
 * Shows a connection error and runs an optional action when it is closed. Unlike a popup that
 * drops its callback on Close, this one treats closing as the answer, so the OK button and code
 * calling Close take the same path.
 */
#include "core/popups/PopupDisconnectView.h"

#include "core/LocalizationText.h"
#include "core/popups/PopupTemplateParts.h"
#include "engine/ui/Selectable.h"

namespace Project::App {

void PopupDisconnectView::Show(const std::string& title, const std::string& descr, std::function<void()> action) {
    if (!title.empty() && titleText) titleText->text = title;
    if (!descr.empty() && descrText) descrText->text = descr;
    onClose = std::move(action);
    gameObject()->SetActive(true);
}

void PopupDisconnectView::Close() {
    if (onClose) {
        // Emptied before the call, so a Close made from inside the action finds nothing and can't
        // run it twice. The explicit nullptr is needed because a moved-from std::function has an
        // unspecified state.
        auto action = std::move(onClose);
        onClose = nullptr;
        action();
    }
    gameObject()->SetActive(false);
}

void PopupDisconnectView::BuildTemplate(Engine::GameObject& root) {
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = PopupParts::MakePanel(&root, {640, 400}, Engine::Color(1.0f, 0.95f, 0.9f, 1.0f));
    auto* view = root.AddComponent<PopupDisconnectView>();
    // The authored texts are keys, shown in the current language.
    view->titleText = PopupParts::MakeText("Title", panel, {0, 130}, {580, 60}, "alert_internet_error_title", 36);
    view->titleText->gameObject()->AddComponent<LocalizationText>();
    view->descrText = PopupParts::MakeText("Description", panel, {0, 30}, {580, 140}, "alert_internet_error_body", 26);
    view->descrText->gameObject()->AddComponent<LocalizationText>();
    Engine::Button* ok =
        PopupParts::MakeButton("BtnClose", panel, {0, -120}, {240, 80}, Engine::Color(0.35f, 0.55f, 0.85f, 1.0f), "OK");
    // The listener holds a Ref and checks it, so a tap does nothing once the view is gone.
    Engine::Ref<PopupDisconnectView> self(view);
    ok->onClick.Add([self] {
        if (auto* v = self.get()) v->Close();
    });
    root.SetActive(false);
}

}  // namespace Project::App
