/*
 * Shows and hides the waiting popup by switching its object on and off, and builds its template
 * from the shared popup parts.
 */
#include "core/popups/PopupPendingView.h"

#include "core/popups/PopupTemplateParts.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"

namespace Project::App {

void PopupPendingView::Show() {
    Engine::Log::Info("popupPending Show");
    gameObject()->SetActive(true);
}

void PopupPendingView::Hide() {
    Engine::Log::Info("popupPending Hide");
    gameObject()->SetActive(false);
    if (OnClose) {
        // The call goes through a copy, so a handler may replace or clear OnClose without
        // destroying the function that is running.
        auto action = OnClose;
        action();
    }
}

void PopupPendingView::BuildTemplate(Engine::GameObject& root) {
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = PopupParts::MakePanel(&root, {360, 200}, Engine::Color(0.97f, 0.95f, 1.0f, 1.0f));
    root.AddComponent<PopupPendingView>();
    PopupParts::MakeText("Text", panel, {0, 40}, {320, 60}, "Please wait...", 30);
    // Three dots as the waiting sign.
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject* dot = Engine::GameObject::Create("Dot", panel);
        auto* rt = Engine::EnsureRectTransform(dot);
        // For i = 0, 1, 2 the dots stand at x = -50, 0 and 50, evenly around the middle.
        rt->anchoredPosition = {-50.0f + 50.0f * i, -40};
        rt->sizeDelta = {30, 30};
        dot->AddComponent<Engine::Image>()->color = Engine::Color(0.55f, 0.35f, 0.8f, 1.0f);
    }
    // The template is left inactive; Show is what switches the popup on.
    root.SetActive(false);
}

}  // namespace Project::App
