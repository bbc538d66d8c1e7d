#pragma once
// The parental gate: a grown-up taps the shown digits in order before a
// protected screen opens. With parental control off it lets through at once.
#include <functional>
#include <string>
#include <vector>

#include "core/popups/LumoraPopupView.h"
#include "engine/ui/Graphic.h"

namespace Project::App {

class PopupParentalControlView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupParentalControlView";
    static constexpr int CodeLength = 3;

    Engine::Ref<Engine::Text> CodeText;

    void Show(std::function<void()> success);
    // A digit button (1..9).
    void OnBtnDigit(int digit);
    void Close() override;
    const std::vector<int>& Code() const { return code_; }

    static void BuildTemplate(Engine::GameObject& root);

private:
    void NewCode();
    std::function<void()> success_;
    std::vector<int> code_;
    size_t entered_ = 0;
};

}  // namespace Project::App
