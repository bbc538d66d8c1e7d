#pragma once
// The confirmation popup: texts by localization key, Yes and No actions.
#include <functional>
#include <string>

#include "core/popups/LumoraPopupView.h"
#include "engine/ui/Graphic.h"

namespace Project::App {

class PopupYesNoView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupYesNoView";

    Engine::Ref<Engine::Text> Title;
    Engine::Ref<Engine::Text> Description;

    // A non-empty key shows its translation (the key itself when missing).
    void Show(std::function<void()> onYes, std::function<void()> onNo, const std::string& title_key = "",
              const std::string& description_key = "");
    void OnBtnYes();
    void OnBtnNo();
    void Close() override;

    static void BuildTemplate(Engine::GameObject& root);

private:
    std::function<void()> onYes;
    std::function<void()> onNo;
};

}  // namespace Project::App
