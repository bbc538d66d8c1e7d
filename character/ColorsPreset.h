#pragma once
// A colour palette of one makeup or hair part ("Presets/Palette").
#include <vector>

#include "core/BlockableData.h"
#include "core/presets/PresetAsset.h"
#include "engine/Math.h"

namespace Project::App {

enum class PartType { Lip = 0, Brow = 1, Eye = 2, EyeShadow = 3, Blush = 4, Skin = 5, Hair = 6, Nail = 7 };
LUMORA_ENUM_NAMES(PartType, Lip, Brow, Eye, EyeShadow, Blush, Skin, Hair, Nail)

class ColorsPreset : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;

    class ColorData : public BlockableDataWithDemo {
    public:
        Engine::Color Color = Engine::Color::White();

        template <class V>
        static void JsonMembers(V& v) {
            BlockableDataWithDemo::JsonMembers(v);
            v.Member("Color", &ColorData::Color);
        }
    };

    PartType Type = PartType::Lip;
    std::vector<ColorData> Colors;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Type", &ColorsPreset::Type);
        v.Member("Colors", &ColorsPreset::Colors);
    }
};

}  // namespace Project::App
