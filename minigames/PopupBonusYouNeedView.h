#pragma once
// A bonus offered at the start of a replayed game: take one owned, or buy one.
#include "minigames/BonusOfferPopupView.h"

namespace Project::App {

class PopupBonusYouNeedView : public BonusOfferPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupBonusYouNeedView";

    Engine::Ref<LocalizationText> description;

    // Opens for the kind; false (logged, no answer) without a shop item.
    bool Show(ImprovementType type, std::function<void(bool)> callback);

    static void BuildTemplate(Engine::GameObject& root);
};

}  // namespace Project::App
