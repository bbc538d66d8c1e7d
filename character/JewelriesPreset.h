#pragma once
// A jewellery catalogue ("Presets/Jewelries", "Presets/Jewelries_Bracelet",
// "Presets/Jewelries_Necklace", "Presets/Jewelries_Ring").
#include <memory>
#include <string>
#include <vector>

#include "core/AssetRef.h"
#include "core/BlockableData.h"
#include "core/presets/PresetAsset.h"
#include "engine/Math.h"

namespace Project::App {

// Earrings and barrettes are hair jewellery.
enum class JewelryType { Earrings = 0, Necklace = 1, Barrettes = 2, NailDecor = 3, Rings = 4, Bracelet = 5 };
LUMORA_ENUM_NAMES(JewelryType, Earrings, Necklace, Barrettes, NailDecor, Rings, Bracelet)

class JewelriesPreset : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;

    class JewelryItem : public BlockableDataWithDemo {
    public:
        SpriteRef Preview;
        PrefabRef Item;  // the jewel
        Engine::Vector3 SpawnLocalPosition{};
        Engine::Vector3 SpawnLocalRotation{};  // Euler degrees

        template <class V>
        static void JsonMembers(V& v) {
            BlockableDataWithDemo::JsonMembers(v);
            v.Member("Preview", &JewelryItem::Preview);
            v.Member("Item", &JewelryItem::Item);
            v.Member("SpawnLocalPosition", &JewelryItem::SpawnLocalPosition);
            v.Member("SpawnLocalRotation", &JewelryItem::SpawnLocalRotation);
        }

    protected:
        // A jewel is known by its template's asset id.
        std::string GetItemIDIternal() const override { return Item.Guid; }
    };

    class JewelryGroup {
    public:
        JewelryType Type = JewelryType::Earrings;
        SpriteRef Preview;
        // Shared: the same item object is listed in PresetsData::AllJewelryItems.
        std::vector<std::shared_ptr<JewelryItem>> Items;

        // The items the salon offers (IsDemo set).
        int ItemsCount() const {
            int n = 0;
            for (auto& item : Items)
                if (item && item->IsDemo) ++n;
            return n;
        }

        template <class V>
        static void JsonMembers(V& v) {
            v.Member("Type", &JewelryGroup::Type);
            v.Member("Preview", &JewelryGroup::Preview);
            v.Member("Items", &JewelryGroup::Items);
        }
    };

    std::vector<JewelryGroup> Groups;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Groups", &JewelriesPreset::Groups);
    }
};

}  // namespace Project::App
