#pragma once
// The bonus assets under "Presets/Bonuses".
#include <memory>
#include <string>
#include <vector>

#include "core/AssetRef.h"
#include "core/presets/PresetAsset.h"

namespace Project::App {

class BonusPreset : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;

    int DefaultValue = 0;
    int Price = 0;
    int BuyCount = 0;
    SpriteRef Icon;
    std::string DeskKey;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("DefaultValue", &BonusPreset::DefaultValue);
        v.Member("Price", &BonusPreset::Price);
        v.Member("BuyCount", &BonusPreset::BuyCount);
        v.Member("Icon", &BonusPreset::Icon);
        v.Member("DeskKey", &BonusPreset::DeskKey);
    }
};

// The four bonus assets; prices and counts of sales come from ShopPreset.
class BonusPresets {
public:
    std::shared_ptr<BonusPreset> Hints, ExtraTime, ExtraMove, StargleeHelp;
    std::vector<std::shared_ptr<BonusPreset>> All;  // hints, extra time, extra moves

    // Runs once.
    void Load();

private:
    bool isLoaded = false;
};

}  // namespace Project::App
