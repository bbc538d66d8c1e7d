#pragma once
// One wardrobe clothes set of a fairy; its product id is also its item id.
#include <string>
#include <vector>

#include "core/AssetRef.h"
#include "core/BlockableData.h"
#include "core/presets/PresetAsset.h"

namespace Project::App {

class ClothesSetPreset : public BlockablePreset {
public:
    static constexpr bool JsonAsset = true;

    const std::string& ProductId() const { return productId; }
    bool IsDefault() const { return isDefault; }
    const SpriteRef& Preview() const { return preview; }
    const std::vector<PrefabRef>& Prefabs() const { return prefabs; }

    template <class V>
    static void JsonMembers(V& v) {
        BlockablePreset::JsonMembers(v);
        v.Member("productId", &ClothesSetPreset::productId);
        v.Member("isDefault", &ClothesSetPreset::isDefault);
        v.Member("preview", &ClothesSetPreset::preview);
        v.Member("prefabs", &ClothesSetPreset::prefabs);
    }

protected:
    std::string GetItemIDIternal() const override { return productId; }

private:
    std::string productId;
    bool isDefault = false;
    SpriteRef preview;               // the picture in the wardrobe list
    std::vector<PrefabRef> prefabs;  // the clothing parts put on the model
};

}  // namespace Project::App
