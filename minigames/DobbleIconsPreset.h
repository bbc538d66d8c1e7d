#pragma once
// The dobble symbol pictures, indexed by symbol id.
#include <vector>

#include "core/AssetRef.h"
#include "core/presets/PresetAsset.h"

namespace Project::App {

class DobbleIconsPreset : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;

    std::vector<SpriteRef> Icons;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Icons", &DobbleIconsPreset::Icons);
    }
};

}  // namespace Project::App
