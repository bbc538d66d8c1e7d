#pragma once
// One bonus row of the shop and of the mini-games' bonus shop: picture,
// title, how many the player owns, price, an optional hint and Buy.
#include <string>

#include "core/prefs/BonusesPrefs.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "world/ShopPreset.h"

namespace Project::App {

class ShopUIBonusItem : public Engine::Component {
public:
    static constexpr const char* TemplatePath = "Prefabs/UI/ShopUIBonusItem";

    Engine::Ref<Engine::Image> Image;
    Engine::Ref<Engine::Text> Title, YouHave, Price;
    BonusItem item;
    std::string HintTitle, HintDesc;
    Engine::Ref<Engine::GameObject> HintRoot;
    // Raised after a purchase that first had to wait for coins.
    Engine::Event<> OnBuyAfterBuyCurrency;

    static BonusesPrefs& Bonuses();
    ImprovementType Type() const { return item.Type; }

    void Fill(const BonusItem& item);
    void UpdateItem();
    void Hint();
    // Adds the bonuses, then takes the coins; short of coins, the
    // add-currency popup waits for them.
    void Buy();
    void Show();
    void Hide();

    static int GetBonusByType(ImprovementType type);
    static void AddHint(int count);
    static void AddExtraTime(int count);
    static void AddExtraMove(int count);
    static void AddStargleeHelp(int count);
    static void AddMatch3BoostByType(int boosterType, int count);
    // The hint texts' keys of a type; false for types without a hint.
    static bool HintKeys(ImprovementType type, std::string& titleKey, std::string& descKey);

    static void BuildTemplate(Engine::GameObject& root);

private:
    void AddBonuses();
};

}  // namespace Project::App
