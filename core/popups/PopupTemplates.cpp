/*
 * Ties the TemplatePath of four generic popups to the BuildTemplate that makes each one.
 */
#include "core/popups/PopupTemplates.h"

#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupDisconnectView.h"
#include "core/popups/PopupPendingView.h"
#include "core/popups/PopupYesNoView.h"
#include "engine/Resources.h"

namespace Project::App {

void RegisterPopupTemplates() {
    // Path and builder must come from the same class: nothing but this call pairs them, and a new
    // generic popup needs its own line.
    Engine::Resources::RegisterPrefab(PopupDefaultView::TemplatePath, PopupDefaultView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupYesNoView::TemplatePath, PopupYesNoView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupDisconnectView::TemplatePath, PopupDisconnectView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupPendingView::TemplatePath, PopupPendingView::BuildTemplate);
}

}  // namespace Project::App
