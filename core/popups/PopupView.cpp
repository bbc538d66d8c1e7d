#include "core/popups/PopupView.h"

#include "core/popups/PopupManager.h"

namespace Project::App {

void PopupView::Awake() {
    PopupManager::Instance()->RegisterPopup(this);
    OnCreate();
}

void PopupView::OnEnable() {
    // A popup opened from another is drawn above it and takes the taps.
    gameObject()->transform().SetAsLastSibling();
    PopupManager::Instance()->OnShowPopup(this);
    IsShow = true;
}

void PopupView::OnDisable() {
    if (PopupManager* registry = PopupManager::Existing()) registry->OnClosePopup(this);
    OnClose.Invoke();
    IsShow = false;
}

void PopupView::OnReleaseResource() {
    if (PopupManager* registry = PopupManager::Existing()) registry->UnRegisterPopup(this);
}

}  // namespace Project::App
