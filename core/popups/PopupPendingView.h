#pragma once
// The waiting popup, shown around backend requests. Only Hide() takes it
// down: its Close does nothing, so the back key cannot dismiss it.
#include <functional>

#include "core/popups/LumoraPopupView.h"

namespace Project::App {

class PopupPendingView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupPendingView";

    // Run after each Hide(); it stays stored. Not the base's close event.
    std::function<void()> OnClose;

    void Show();
    void Hide();
    void Close() override {}

    static void BuildTemplate(Engine::GameObject& root);
};

}  // namespace Project::App
