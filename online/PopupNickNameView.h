#pragma once
// The nickname popup: the player types a nickname and it is stored on the
// backend; its callback says whether that happened.
#include <functional>
#include <string>
#include <vector>

#include "core/popups/LumoraPopupView.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

namespace Project::App {

class PopupNickNameView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupNickNameView";

    Engine::Ref<Engine::InputField> NickInput;
    Engine::Ref<Engine::Button> btnNo;
    // The live verdict: acceptable or not, and long enough or too short.
    Engine::Ref<Engine::GameObject> vldMainYes, vldMainNo, vldCountYes, vldCountNo;
    // Forbidden substrings, lower case (the room's chat filters with the same list).
    std::vector<std::string> ForbiddenWords;
    static constexpr int MinNickLength = 5;

    // Fills the input, shows No only when asked and opens. The callback runs
    // once: true after the nickname was stored, false when closed otherwise.
    void Show(const std::string& curNick, bool isBtnNoActive, std::function<void(bool)> callback);
    // Stores the typed nickname on the backend; a forbidden or blank one is not sent.
    void OnBtnOk();
    // The input's change handler: updates the indicators.
    void OnInputChange();
    bool HasForbiddenWords(const std::string& name) const;
    void SetAllowChange(bool state);
    void Close() override;

    static void BuildTemplate(Engine::GameObject& root);

private:
    void Answer(bool stored);
    std::function<void(bool)> callback_;
    bool sending_ = false;
};

}  // namespace Project::App
