#pragma once
// A colour palette of one makeup or hair part ("Presets/Palette").
#include <vector>

#include "core/BlockableData.h"
#include "core/presets/PresetAsset.h"
#include "engine/Math.h"

namespace Project::App {

enum class PartType { Lip = 0, Brow = 1, Eye = 2, EyeShadow = 3, Blush = 4, Skin = 5, Hair = 6, Nail = 7 };
LUMORA_ENUM_NAMES(PartType, Lip, Brow, Eye, EyeShadow, Blush, Skin, Hair, Nail)

// Colours of looks and palettes count as equal when the squared distance of
// their RGBA components is below 1e-10.
inline bool SameColor(const Engine::Color& a, const Engine::Color& b) {
    const double dr = double(a.r) - b.r, dg = double(a.g) - b.g, db = double(a.b) - b.b, da = double(a.a) - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10;
}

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

    // The likes of the first palette colour equal to this one; 0 when none is.
    int GetLikesCount(const Engine::Color& color) const {
        for (auto& c : Colors)
            if (SameColor(c.Color, color)) return c.Likes();
        return 0;
    }

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("Type", &ColorsPreset::Type);
        v.Member("Colors", &ColorsPreset::Colors);
    }
};

}  // namespace Project::App
