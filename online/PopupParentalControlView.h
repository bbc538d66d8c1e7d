#pragma once
// The parental gate in front of what leads out of the game: the code is
// spelled out in words in the player's language and typed on a digit pad.
// The last digits typed count, so a slip needs no clearing. With parental
// control off the guarded action runs at once.
#include <functional>
#include <string>

#include "core/popups/LumoraPopupView.h"
#include "engine/ui/Graphic.h"

namespace Project::App {

class PopupParentalControlView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupParentalControlView";
    static constexpr int CodeLength = 3;

    Engine::Ref<Engine::Text> NumbersText;
    // Decimal digits; the template draws a new one for each gate it makes.
    std::string Password;

    void Show(std::function<void()> success);
    // A pad button, 0 to 9.
    void OnBtnNumber(int number);
    void Close() override;
    const std::string& PressedNumbers() const { return pressedNumbers; }
    // "text_number{0}" of each digit, joined by ", ".
    static std::string SpellOut(const std::string& digits);

    static void BuildTemplate(Engine::GameObject& root);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string pressedNumbers;
    std::function<void()> onSuccess;
};

}  // namespace Project::App
