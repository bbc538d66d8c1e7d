/*
 * Asks the player a question and runs one of two stored actions. Show sets the texts and stores
 * the actions; a button takes its action out, runs it and then closes the popup.
 */
#include "core/popups/PopupYesNoView.h"

#include "core/Localization.h"
#include "core/popups/PopupTemplateParts.h"
#include "engine/ui/Selectable.h"

namespace Project::App {

void PopupYesNoView::Show(std::function<void()> yes, std::function<void()> no, const std::string& title_key,
                          const std::string& description_key) {
    // An empty key leaves the text as it is, be it the template's or that of an earlier Show.
    if (!title_key.empty() && Title) Title->text = Localization::Instance()->GetValueByKey(title_key, title_key);
    if (!description_key.empty() && Description)
        Description->text = Localization::Instance()->GetValueByKey(description_key, description_key);
    gameObject()->SetActive(true);
    onYes = std::move(yes);
    onNo = std::move(no);
}

void PopupYesNoView::OnBtnYes() {
    auto action = std::move(onYes);
    // A moved-from std::function has no specified content, so it is cleared by hand. A second
    // press then finds nothing to run and only closes.
    onYes = nullptr;
    if (action) action();
    Close();
}

void PopupYesNoView::OnBtnNo() {
    auto action = std::move(onNo);
    onNo = nullptr;
    if (action) action();
    Close();
}

// Closing without a button runs neither action; both stay stored until the next Show replaces
// them.
void PopupYesNoView::Close() { gameObject()->SetActive(false); }

void PopupYesNoView::BuildTemplate(Engine::GameObject& root) {
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = PopupParts::MakePanel(&root, {640, 400}, Engine::Color(0.93f, 0.96f, 1.0f, 1.0f));
    auto* view = root.AddComponent<PopupYesNoView>();
    view->Title = PopupParts::MakeText("Title", panel, {0, 130}, {580, 60}, "Are you sure?", 36);
    view->Description = PopupParts::MakeText("Description", panel, {0, 30}, {580, 140}, "", 26);
    PopupParts::MakeYesNoButtons(panel, view);
    root.SetActive(false);
}

}  // namespace Project::App
