#pragma once
// What a player sees around a request she started: the waiting popup while it
// runs, the connection popup when it fails. Each step does nothing when the
// scene has no such popup.
#include <functional>
#include <string>

namespace Project::App::RequestPopups {

void ShowPending();
void HidePending();
// The connection popup with its own texts; `onClose` runs when it is closed.
void ShowDisconnect(std::function<void()> onClose = nullptr);
// The download service's failure popups go through the popup registry.
void InstallDownloadHooks();

}  // namespace Project::App::RequestPopups
