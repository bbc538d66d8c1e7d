#pragma once
// The shop: a bonus tab with the bonus rows and an improvements tab.
#include <string>
#include <vector>

#include "core/popups/LumoraPopupView.h"
#include "core/widgets/ToggleButton.h"
#include "engine/GameObject.h"
#include "world/ShopUIBonusItem.h"

namespace Project::App {

class PopupShopView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupShopView";

    Engine::Ref<Engine::GameObject> BonusesRoot;
    Engine::Ref<ToggleButton> BonusesToggle;
    Engine::Ref<Engine::GameObject> BonusesContent;
    Engine::Ref<Engine::GameObject> ImprovementsRoot;
    Engine::Ref<ToggleButton> ImprovementsToggle;
    Engine::Ref<Engine::GameObject> ImprovementsContent;
    std::string BonusItem = ShopUIBonusItem::TemplatePath;  // the row template
    std::vector<Engine::Ref<ShopUIBonusItem>> UIBonusItems;

    // Shows the popup and refreshes the owned counts of the rows built so far.
    void Show();
    void OnBtnBonuses();
    void OnBtnImprovements();
    void Close() override;

    static void BuildTemplate(Engine::GameObject& root);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
    int softSubscription_ = 0, hardSubscription_ = 0;
};

}  // namespace Project::App
