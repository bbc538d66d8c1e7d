#pragma once
// Bonus items and their prices ("Presets/Shop/ShopPreset"), win rewards by
// difficulty ("Presets/RewardForWin") and the bonus assets under "Presets/Bonuses".
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/AssetRef.h"
#include "core/presets/PresetAsset.h"
#include "world/ImprovementType.h"
#include "world/MiniGameDifficulty.h"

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

class RewardForWinPreset : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;

    struct RewardData {
        MiniGameDifficulty Difficulty = MiniGameDifficulty::Easy;
        int Reward = 0;  // soft coins

        template <class V>
        static void JsonMembers(V& v) {
            v.Member("Difficulty", &RewardData::Difficulty);
            v.Member("Reward", &RewardData::Reward);
        }
    };

    std::vector<RewardData> rewards;

    // Keeps the first record of each difficulty.
    void Init() {
        rewardByDifficulty.clear();
        for (auto& r : rewards) rewardByDifficulty.emplace(r.Difficulty, r);
    }
    // 0 when no record has the difficulty.
    int GetReward(MiniGameDifficulty difficulty) const {
        auto it = rewardByDifficulty.find(difficulty);
        return it == rewardByDifficulty.end() ? 0 : it->second.Reward;
    }

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("rewards", &RewardForWinPreset::rewards);
    }

private:
    std::map<MiniGameDifficulty, RewardData> rewardByDifficulty;
};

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

// A number of bonuses of one kind.
struct RewardData {
    ImprovementType Type = ImprovementType::HINT;
    int Count = 0;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Type", &RewardData::Type);
        v.Member("Count", &RewardData::Count);
    }
};

}  // namespace Project::App
