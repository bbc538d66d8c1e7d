/*
 * Holds two assets whose fields are described for JSON by their JsonMembers: a list of hue
 * settings looked up by index, and the rewards of a start pack. GetHue packs an item into one
 * vector and falls back to defaultHue when the index has no item. The packing order is shared by
 * targetHue, its setter and NoHue, so a change to one must reach the others.
 */
#pragma once
// The drained look of the colour-restoration objects, per task
// ("Presets/Events/HuePreset"): hue shift, saturation, brightness and
// contrast as the room shader's "_Hue" reads them (0.5 keeps a value).
#include <string>
#include <vector>

#include "backend/Json.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "world/RewardData.h"

namespace Project::App {

struct hueItem {
    std::string editorName;
    // These defaults equal NoHue, so an item left unset changes nothing.
    float hue = 0, saturation = 0.5f, brightness = 0.5f, contrast = 0.5f;

    Engine::Vector4 targetHue() const { return {hue, saturation, brightness, contrast}; }
    // The inverse of targetHue: x is hue, y saturation, z brightness, w contrast.
    void set_targetHue(Engine::Vector4 v) { hue = v.x, saturation = v.y, brightness = v.z, contrast = v.w; }

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("editorName", &hueItem::editorName);
        v.Member("hue", &hueItem::hue);
        v.Member("saturation", &hueItem::saturation);
        v.Member("brightness", &hueItem::brightness);
        v.Member("contrast", &hueItem::contrast);
    }
};

class HuePreset : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;
    static constexpr const char* Path = "Presets/Events/HuePreset";
    // "_Hue" that changes nothing.
    static constexpr Engine::Vector4 NoHue{0, 0.5f, 0.5f, 0.5f};

    std::vector<hueItem> hueItems;
    Engine::Vector4 defaultHue = NoHue;

    // With three items, index 2 gives the last one, while 3 and -1 give defaultHue; an empty list
    // gives it for any index.
    Engine::Vector4 GetHue(int index) const {
        if (index >= 0 && index < static_cast<int>(hueItems.size())) return hueItems[static_cast<size_t>(index)].targetHue();
        return defaultHue;
    }

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("hueItems", &HuePreset::hueItems);
        v.Member("defaultHue", &HuePreset::defaultHue);
    }
};

// The start pack of the colour-restoration event
// ("Presets/Events/ColorRestorationEventConfig").
class ColorRestorationEventConfig : public Engine::Asset {
public:
    static constexpr bool JsonAsset = true;
    static constexpr const char* Path = "Presets/Events/ColorRestorationEventConfig";

    std::vector<RewardData> BonusStartRewards;
    int CurrencySoftStartReward = 0;

    template <class V>
    static void JsonMembers(V& v) {
        // The quoted names are the JSON keys, so renaming one means renaming it in the data too.
        v.Member("BonusStartRewards", &ColorRestorationEventConfig::BonusStartRewards);
        v.Member("CurrencySoftStartReward", &ColorRestorationEventConfig::CurrencySoftStartReward);
    }
};

}  // namespace Project::App
