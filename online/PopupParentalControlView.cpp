/*
 * Holds back an action until the player types the code shown in words. Show keeps the action,
 * OnEnable writes out the code, and OnBtnNumber compares the latest digits with it, then runs the
 * action and closes. Hiding the open popup drops a waiting action through OnDisable.
 */
#include "online/PopupParentalControlView.h"

#include "core/AppData.h"
#include "core/Localization.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupTemplateParts.h"
#include "engine/Random.h"

namespace Project::App {

void PopupParentalControlView::Show(std::function<void()> success) {
    if (!AppData::Instance()->IsParentalControl) {
        Close();
        if (success) success();
        return;
    }
    gameObject()->SetActive(true);
    onSuccess = std::move(success);
}

std::string PopupParentalControlView::SpellOut(const std::string& digits) {
    std::string words;
    for (char c : digits) {
        const std::string key = "text_number" + std::string(1, c);
        if (!words.empty()) words += ", ";
        words += Localization::Instance()->GetValueByKey(key, key);
    }
    return words;
}

void PopupParentalControlView::OnEnable() {
    LumoraPopupView::OnEnable();
    if (NumbersText) NumbersText->text = SpellOut(Password);
}

void PopupParentalControlView::OnDisable() {
    LumoraPopupView::OnDisable();
    // A later success must never run an action given before this one.
    onSuccess = nullptr;
}

void PopupParentalControlView::OnBtnNumber(int number) {
    pressedNumbers += std::to_string(number);
    // Keeps a sliding window as long as the code. With the code 417, typing 4, 4, 1, 7 gives 4,
    // 44, 441, then 4417 cut to 417, which matches.
    if (pressedNumbers.size() > Password.size()) pressedNumbers.erase(0, pressedNumbers.size() - Password.size());
    if (Password.empty() || pressedNumbers != Password) return;
    // Moved to a local first, so the action stays alive while it runs even if it closes the popup,
    // which clears onSuccess.
    auto success = std::move(onSuccess);
    onSuccess = nullptr;
    if (success) success();
    Close();
}

void PopupParentalControlView::Close() { gameObject()->SetActive(false); }

void PopupParentalControlView::BuildTemplate(Engine::GameObject& root) {
    using namespace MenuUi;
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = Box("Panel", &root, {0, 0}, {640, 560}, kPanel)->gameObject();
    ApplySkin(panel->GetComponent<Engine::Image>(), "Panel");
    auto* view = root.AddComponent<PopupParentalControlView>();
    // The upper bound 10 must be exclusive: '0' + 10 is ':', which no pad button can type.
    for (int i = 0; i < CodeLength; ++i) view->Password += static_cast<char>('0' + Engine::Random::Range(0, 10));
    auto* title = LocalizedLabel("Title", panel, {-30, 245}, {480, 50}, "menu_parental_gate", 28);
    if (auto* text = title->GetComponent<Engine::Text>()) {
        text->bestFit = true;
        text->bestFitMinSize = 18;
    }
    view->NumbersText = Label("Numbers", panel, {0, 185}, {580, 60}, "", 36);
    view->NumbersText->bestFit = true;
    view->NumbersText->bestFitMinSize = 22;
    Engine::Ref<PopupParentalControlView> self(view);
    // A phone pad: 1 2 3 / 4 5 6 / 7 8 9 / 0.
    for (int d = 0; d <= 9; ++d) {
        // Slots count from the top left, three to a row. Digit 5 has slot 4, so x = 0 and y = 5;
        // digit 0 takes slot 10, the middle of the fourth row, at x = 0 and y = -175.
        const int slot = d == 0 ? 10 : d - 1;
        const float x = static_cast<float>(slot % 3 - 1) * 130.0f;
        const float y = 95.0f - static_cast<float>(slot / 3) * 90.0f;
        const std::string label = std::to_string(d);
        MakeButton(("Number" + label).c_str(), panel, {x, y}, {110, 76}, kButton, label, [self, d] {
            if (auto* v = self.get()) v->OnBtnNumber(d);
        });
    }
    MakeButton("BtnClose", panel, {270, 250}, {60, 60}, kAccent, "X", [self] {
        if (auto* v = self.get()) v->Close();
    });
    root.SetActive(false);
}

}  // namespace Project::App
