#pragma once
// The connection-error popup. Most callers pass empty texts so the authored ones show.
#include <functional>
#include <string>

#include "core/popups/LumoraPopupView.h"
#include "engine/ui/Graphic.h"

namespace Project::App {

class PopupDisconnectView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupDisconnectView";

    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Text> descrText;

    void Show(const std::string& title, const std::string& descr, std::function<void()> onClose = nullptr);
    // Runs the stored action once, then hides.
    void Close() override;

    static void BuildTemplate(Engine::GameObject& root);

private:
    std::function<void()> onClose;
};

}  // namespace Project::App
