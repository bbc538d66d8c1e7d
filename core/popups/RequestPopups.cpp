/*
 * Shows and hides the request popups, looking each one up in the current registry at the time of
 * the call.
 */
#include "core/popups/RequestPopups.h"

#include "backend/WWWUtils.h"
#include "core/popups/PopupDisconnectView.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupPendingView.h"

namespace Project::App::RequestPopups {

namespace {
template <class T>
T* Registered() {
    // Existing is used because Instance would create an empty registry just to find nothing in it.
    auto* manager = PopupManager::Existing();
    return manager ? manager->GetRegisteredPopup<T>() : nullptr;
}
}  // namespace

void ShowPending() {
    if (auto* p = Registered<PopupPendingView>()) p->Show();
}

void HidePending() {
    auto* manager = PopupManager::Existing();
    if (!manager) return;
    // Hide runs the popup's OnClose even when it is already hidden, so the check keeps a stray
    // HidePending from firing it.
    if (auto* p = manager->GetRegisteredPopup<PopupPendingView>(); p && p->IsShow) p->Hide();
}

void ShowDisconnect(std::function<void()> onClose) {
    if (auto* p = Registered<PopupDisconnectView>()) p->Show("", "", std::move(onClose));
}

void InstallDownloadHooks() {
    Utils::WWWUtils::ShowDisconnectPopup = [](const std::string& title, const std::string& description) {
        // The lookup happens at each failure, so the hook outlives a change of registry.
        if (auto* p = Registered<PopupDisconnectView>()) p->Show(title, description, nullptr);
    };
}

}  // namespace Project::App::RequestPopups
