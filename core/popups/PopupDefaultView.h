#pragma once
// The message popup: a title, a text, Yes and an optional No.
#include <functional>
#include <string>

#include "core/popups/LumoraPopupView.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Project::App {

class PopupDefaultView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupDefaultView";

    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Text> descriptionText;
    Engine::Ref<Engine::Button> btnNo;  // optional

    // Empty texts keep the authored ones; the No button shows only when asked for.
    void Show(const std::string& title, const std::string& description, bool isBtnNoActive,
              std::function<void(bool)> callback);
    void OnBtnYes();
    void OnBtnNo();
    // Hides without an answer: the callback is dropped uncalled.
    void Close() override;

    static void BuildTemplate(Engine::GameObject& root);

private:
    std::function<void(bool)> callback;
};

}  // namespace Project::App
