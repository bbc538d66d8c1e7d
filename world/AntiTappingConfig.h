#pragma once
// How the wrong-tap guard reacts ("Presets/MiniGames/AntiTappingConfig").
#include "core/presets/PresetAsset.h"

namespace Project::App {

class AntiTappingConfig : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;
    static constexpr const char* Path = "Presets/MiniGames/AntiTappingConfig";

    int MistakeCount = 3;        // wrong taps ...
    float MistakeForTime = 2;    // ... within these seconds ...
    int PopupShowTime = 5;       // ... show the warning this long

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("MistakeCount", &AntiTappingConfig::MistakeCount);
        v.Member("MistakeForTime", &AntiTappingConfig::MistakeForTime);
        v.Member("PopupShowTime", &AntiTappingConfig::PopupShowTime);
    }
};

}  // namespace Project::App
