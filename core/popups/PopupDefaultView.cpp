/*
 * Shows a yes/no message and hands the answer to the callback stored by Show. Both answers end in
 * Close, which forgets the callback and hides the popup.
 */
#include "core/popups/PopupDefaultView.h"

#include "core/popups/PopupTemplateParts.h"

namespace Project::App {

void PopupDefaultView::Show(const std::string& title, const std::string& description, bool isBtnNoActive,
                            std::function<void(bool)> cb) {
    if (!title.empty() && titleText) titleText->text = title;
    if (!description.empty() && descriptionText) descriptionText->text = description;
    // Replaces a callback still waiting from an earlier Show, without calling it.
    callback = std::move(cb);
    if (btnNo) btnNo->gameObject()->SetActive(isBtnNoActive);
    gameObject()->SetActive(true);
}

void PopupDefaultView::OnBtnYes() {
    if (callback) {
        // Runs a copy, since the callback may itself call Close, which clears the member during
        // the call.
        auto cb = callback;
        cb(true);
    }
    Close();
}

void PopupDefaultView::OnBtnNo() {
    if (callback) {
        auto cb = callback;
        cb(false);
    }
    Close();
}

void PopupDefaultView::Close() {
    callback = nullptr;
    gameObject()->SetActive(false);
}

void PopupDefaultView::BuildTemplate(Engine::GameObject& root) {
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = PopupParts::MakePanel(&root, {640, 400}, Engine::Color(1.0f, 0.93f, 0.98f, 1.0f));
    // The view has to exist before the buttons, which are wired to it.
    auto* view = root.AddComponent<PopupDefaultView>();
    view->titleText = PopupParts::MakeText("Title", panel, {0, 130}, {580, 60}, "Message", 36);
    view->descriptionText = PopupParts::MakeText("Description", panel, {0, 30}, {580, 140}, "", 26);
    view->btnNo = PopupParts::MakeYesNoButtons(panel, view);
    // Stays hidden until Show activates it.
    root.SetActive(false);
}

}  // namespace Project::App
