#pragma once
// Bonus items and their prices ("Presets/Shop/ShopPreset").
#include <map>
#include <string>
#include <vector>

#include "core/AssetRef.h"
#include "core/presets/PresetAsset.h"
#include "world/ImprovementType.h"

namespace Project::App {

struct BonusItem {
    ImprovementType Type = ImprovementType::HINT;
    SpriteRef Sprite;
    std::string TitleKey;  // localization key of its name
    int Price = 1;         // soft coins
    int Count = 1;         // bonuses per purchase

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Type", &BonusItem::Type);
        v.Member("Sprite", &BonusItem::Sprite);
        v.Member("TitleKey", &BonusItem::TitleKey);
        v.Member("Price", &BonusItem::Price);
        v.Member("Count", &BonusItem::Count);
    }
};

// A coin picture for an amount.
struct CurrencySoftImages {
    SpriteRef Sprite;
    int Count = 0;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Sprite", &CurrencySoftImages::Sprite);
        v.Member("Count", &CurrencySoftImages::Count);
    }
};

class ShopPreset : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;

    std::vector<App::CurrencySoftImages> CurrencySoftImages;
    std::vector<BonusItem> BonusItems;      // the bonus catalogue
    std::vector<BonusItem> BonusShopItems;  // rows of the shop popup's bonus tab

    // Built once on first use from BonusItems; the first item of each kind wins.
    const std::map<ImprovementType, BonusItem>& BonusByType() {
        if (!bonusByTypeBuilt) {
            for (auto& item : BonusItems) bonusByType.emplace(item.Type, item);
            bonusByTypeBuilt = true;
        }
        return bonusByType;
    }

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("CurrencySoftImages", &ShopPreset::CurrencySoftImages);
        v.Member("BonusItems", &ShopPreset::BonusItems);
        v.Member("BonusShopItems", &ShopPreset::BonusShopItems);
    }

private:
    std::map<ImprovementType, BonusItem> bonusByType;
    bool bonusByTypeBuilt = false;
};

}  // namespace Project::App
