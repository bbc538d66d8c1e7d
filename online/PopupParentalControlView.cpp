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
    success_ = std::move(success);
    NewCode();
    gameObject()->SetActive(true);
}

void PopupParentalControlView::NewCode() {
    code_.clear();
    entered_ = 0;
    std::string shown;
    for (int i = 0; i < CodeLength; ++i) {
        code_.push_back(Engine::Random::Range(1, 10));
        shown += (i ? "  " : "") + std::to_string(code_.back());
    }
    if (CodeText) CodeText->text = shown;
}

void PopupParentalControlView::OnBtnDigit(int digit) {
    if (code_.empty()) return;
    if (code_[entered_] != digit) {
        NewCode();
        return;
    }
    if (++entered_ < code_.size()) return;
    auto success = std::move(success_);
    success_ = nullptr;
    Close();
    if (success) success();
}

void PopupParentalControlView::Close() {
    success_ = nullptr;
    code_.clear();
    gameObject()->SetActive(false);
}

void PopupParentalControlView::BuildTemplate(Engine::GameObject& root) {
    using namespace MenuUi;
    PopupParts::MakeDimmedRoot(root);
    Engine::GameObject* panel = Box("Panel", &root, {0, 0}, {640, 560}, kPanel)->gameObject();
    auto* view = root.AddComponent<PopupParentalControlView>();
    LocalizedLabel("Title", panel, {0, 225}, {580, 60}, "menu_parental_gate", 30);
    view->CodeText = Label("Code", panel, {0, 160}, {580, 60}, "", 44);
    Engine::Ref<PopupParentalControlView> self(view);
    for (int d = 1; d <= 9; ++d) {
        const float x = static_cast<float>((d - 1) % 3 - 1) * 130.0f;
        const float y = 60.0f - static_cast<float>((d - 1) / 3) * 100.0f;
        const std::string label = std::to_string(d);
        MakeButton("Digit", panel, {x, y}, {110, 80}, kButton, label, [self, d] {
            if (auto* v = self.get()) v->OnBtnDigit(d);
        });
    }
    MakeButton("BtnClose", panel, {270, 240}, {60, 60}, kAccent, "X", [self] {
        if (auto* v = self.get()) v->Close();
    });
    root.SetActive(false);
}

}  // namespace Project::App
