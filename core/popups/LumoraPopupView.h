#pragma once
// Base of the game's popups, with the app variant they belong to.
#include "core/popups/PopupType.h"
#include "core/popups/PopupView.h"

namespace Project::App {

class LumoraPopupView : public PopupView {
public:
    PopupType Type = PopupType::Universal;
};

}  // namespace Project::App
