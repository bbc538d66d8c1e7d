#pragma once
// The out-of-energy popup. Openers pass a callback that learns whether the
// player got energy there.
#include <functional>

#include "core/popups/LumoraPopupView.h"

namespace Project::App {

class PopupNeedMoreEnergyView : public LumoraPopupView {
public:
    // Keeps the callback and shows the popup.
    void Show(std::function<void(bool)> onClose);
    // Hides the popup, then calls the callback once with the outcome.
    void Close(bool success);
    void Close() override { Close(false); }

private:
    std::function<void(bool)> onClose_;  // apart from the base's OnClose event
};

}  // namespace Project::App
