#pragma once
// What a look may name: the jewels, makeup textures and part counts a fairy
// can wear. A look that came from outside (a peer's creation data, a contest
// entry, the cloud copy) is checked against it before anyone wears it.
#include <map>
#include <memory>
#include <string>

#include "character/CharacterAppearanceData.h"

namespace Project::App {

class LookCatalogue {
public:
    struct Jewel {
        JewelryType Type = JewelryType::Earrings;
        std::shared_ptr<JewelriesPreset::JewelryItem> Item;
    };
    // By the GUID of the jewel's object template.
    std::map<std::string, Jewel> Jewels;
    std::map<PartType, std::shared_ptr<MakeupPreset>> Makeup;
    // -1 where the count is not known here (no model at hand): then only
    // negative indices are refused.
    int HairsCount = -1;
    int NailMeshesCount = -1;

    void AddJewels(const JewelriesPreset& preset);
    void AddMakeup(std::shared_ptr<MakeupPreset> preset);

    // The jewellery catalogues of the preset store and the makeup and nail
    // presets packed under "Presets/Makeup" and "Presets/Manicure".
    static LookCatalogue FromPresets();

    // Replaces every part of the look that the catalogue does not offer with
    // that part's default (no jewel; the part preset's default colour and
    // first texture, or no makeup entry without a preset; index 0), logging
    // each under `source`. Known jewels and textures are taken from the
    // presets, so nothing of theirs but the choice comes from outside.
    // Returns the number of parts replaced.
    int Sanitize(CharacterAppearanceData& look, const std::string& source) const;
};

// A look's saved-state JSON from outside, checked; text that cannot be read
// gives the default look (logged).
CharacterAppearanceData ReadOutsideLook(const std::string& json, const LookCatalogue& catalogue,
                                        const std::string& source);

}  // namespace Project::App
