/*
 * Declares a popup that shows a coin balance and bonus rows, holding the rows both as a list and
 * as a map keyed by ImprovementType.
 */
#pragma once
// The bonus shop the mini-games open from their bonus panel.
#include <map>
#include <string>
#include <vector>

#include "core/popups/LumoraPopupView.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "world/ShopUIBonusItem.h"

namespace Project::App {

class PopupAddBonusesView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupAddBonusesView";

    Engine::Ref<Engine::Text> CurrencySoft;
    Engine::Ref<Engine::GameObject> BonusesContent;
    std::string BonusItem = ShopUIBonusItem::TemplatePath;  // the row template
    std::vector<Engine::Ref<ShopUIBonusItem>> UIBonusItems;
    // Has room for one row per ImprovementType, since a map keeps a single value for a key; the
    // list beside it has no such limit.
    std::map<ImprovementType, Engine::Ref<ShopUIBonusItem>> UIBonusItemByType;
    bool isInit = false;

    void Show(bool isActiveHint, bool isActiveExtraTime, bool isActiveExtraMove, bool isActiveMatch3Bosts);
    void ShowAddCurrencyPopup();
    void Close() override;

    static void BuildTemplate(Engine::GameObject& root);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
    void ShowRow(ImprovementType type, bool show);
    // Starts at 0, meaning no subscription id has been stored yet.
    int subscription_ = 0;
};

}  // namespace Project::App
