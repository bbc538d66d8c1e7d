/*
 * Builds a catalogue from the packed presets and holds looks up against it. FromPresets fills the
 * maps through AddJewels and AddMakeup; ReadOutsideLook parses JSON into a look and hands it to
 * Sanitize, which goes through jewels, makeup and the two indices in turn. Sanitize edits the look
 * in place and leaves the catalogue alone, so one catalogue can serve many looks. An empty
 * catalogue refuses every jewel and makeup entry.
 */
#include "character/LookCatalogue.h"

#include <exception>

#include "backend/Json.h"
#include "core/PresetsData.h"
#include "core/presets/PresetAsset.h"
#include "engine/Log.h"

namespace Project::App {

// A jewel without a GUID is skipped. emplace keeps the first entry of a GUID, so a duplicate in a
// later group or preset is ignored.
void LookCatalogue::AddJewels(const JewelriesPreset& preset) {
    for (const auto& group : preset.Groups)
        for (const auto& item : group.Items)
            if (item && !item->Item.Guid.empty()) Jewels.emplace(item->Item.Guid, Jewel{group.Type, item});
}

void LookCatalogue::AddMakeup(std::shared_ptr<MakeupPreset> preset) {
    if (preset) Makeup.emplace(preset->Type, std::move(preset));
}

LookCatalogue LookCatalogue::FromPresets() {
    LookCatalogue catalogue;
    for (const char* folder : {"Presets/Jewelries", "Presets/Jewelries_Bracelet", "Presets/Jewelries_Necklace",
                               "Presets/Jewelries_Ring"})
        for (auto& preset : PresetAssets::LoadAll<JewelriesPreset>(folder))
            if (preset) catalogue.AddJewels(*preset);
    for (auto& preset : PresetAssets::LoadAll<MakeupPreset>("Presets/Makeup")) catalogue.AddMakeup(preset);
    // The first preset that loaded sets the count; without one it stays -1.
    for (auto& preset : PresetAssets::LoadAll<ManicurePreset>("Presets/Manicure"))
        if (preset) {
            catalogue.NailMeshesCount = static_cast<int>(preset->Meshes.size());
            break;
        }
    return catalogue;
}

int LookCatalogue::Sanitize(CharacterAppearanceData& look, const std::string& source) const {
    int replaced = 0;
    auto refuse = [&](const std::string& what) {
        ++replaced;
        Engine::Log::Warning(source + ": " + what + " is not offered; the default is worn instead");
    };

    // erase already returns the next entry, so only the else branch advances. A known GUID under
    // the wrong jewel type is refused too.
    for (auto it = look.JewelryItems.begin(); it != look.JewelryItems.end();) {
        auto known = Jewels.find(it->second.Item.Guid);
        if (known == Jewels.end() || known->second.Type != it->first) {
            refuse("the jewel " + it->second.Item.Guid + " on " + Utils::EnumToString(it->first));
            it = look.JewelryItems.erase(it);
        } else {
            it->second = *known->second.Item;
            ++it;
        }
    }

    // With a known texture the look keeps its own colour; a refused texture resets colour and
    // texture together.
    for (auto it = look.MakeupByType.begin(); it != look.MakeupByType.end();) {
        auto preset = Makeup.find(it->first);
        const MakeupTextureData* texture =
            preset == Makeup.end() ? nullptr : preset->second->FindTexture(it->second.TextureData.Texture.Guid);
        if (texture) {
            it->second.TextureData = *texture;
            ++it;
            continue;
        }
        refuse("the makeup texture " + it->second.TextureData.Texture.Guid + " for " + Utils::EnumToString(it->first));
        if (preset == Makeup.end() || preset->second->Textures.empty()) {
            it = look.MakeupByType.erase(it);
        } else {
            it->second.Color = preset->second->DefaultColor;
            it->second.TextureData = preset->second->Textures.front();
            ++it;
        }
    }

    // With a count of 5, index 4 passes while 5 and -1 become 0; with a count of -1, index 5
    // passes.
    auto checkIndex = [&](int& index, int count, const char* what) {
        if (index >= 0 && (count < 0 || index < count)) return;
        refuse(std::string(what) + " " + std::to_string(index));
        index = 0;
    };
    checkIndex(look.HairsIndex, HairsCount, "the hair style");
    checkIndex(look.NailsMeshId, NailMeshesCount, "the nail shape");
    return replaced;
}

CharacterAppearanceData ReadOutsideLook(const std::string& json, const LookCatalogue& catalogue,
                                        const std::string& source) {
    CharacterAppearanceData look;
    try {
        Utils::JSON::PopulateObject(json, look);
    } catch (const std::exception& e) {
        // A failure midway can leave the look half filled, so a fresh one is returned.
        Engine::Log::Warning(source + ": the look cannot be read (" + e.what() + "); the default look is worn");
        return CharacterAppearanceData();
    }
    catalogue.Sanitize(look, source);
    return look;
}

}  // namespace Project::App
