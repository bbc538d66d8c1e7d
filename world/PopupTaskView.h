#pragma once
#include "core/popups/LumoraPopupView.h"
#include "world/GameEventType.h"

namespace Project::App {

class PopupTaskView : public LumoraPopupView {
public:
    void Show(GameEventType) { gameObject()->SetActive(true); }
    void Close() override { gameObject()->SetActive(false); }
};

}  // namespace Project::App
