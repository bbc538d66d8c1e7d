#include "world/PopupNeedMoreEnergyView.h"

#include "engine/GameObject.h"

namespace Project::App {

void PopupNeedMoreEnergyView::Show(std::function<void(bool)> onClose) {
    onClose_ = std::move(onClose);
    gameObject()->SetActive(true);
}

void PopupNeedMoreEnergyView::Close(bool success) {
    gameObject()->SetActive(false);
    auto callback = std::move(onClose_);
    onClose_ = nullptr;
    if (callback) callback(success);
}

}  // namespace Project::App
