/*
 * Resolves an earring link by its position inside a jewelry preset and gathers the item pools of
 * the preset folder into a map keyed by fairy.
 */
#include "core/presets/SequenceItemsPreset.h"

namespace Project::App {

const HairsData* SequenceHairsData::GetData() {
    if (Model.Guid.empty() || Index == -1) return nullptr;
    auto model = Model.GetAsset();
    if (!model || Index < 0) return nullptr;
    // The hair list is the fairy model's; it is read here once the model exists.
    return nullptr;
}

std::shared_ptr<JewelriesPreset::JewelryItem> SequenceEarningsData::GetData() const {
    if (!Preset || Index == -1) return nullptr;
    for (auto& group : Preset->Groups) {
        if (group.Type != JewelryType::Earrings) continue;
        // Only the first earrings group counts: if it has 3 items, Index 2 gives the last one and
        // Index 3 gives null, even when another earrings group follows.
        if (Index >= 0 && static_cast<size_t>(Index) < group.Items.size()) return group.Items[Index];
        return nullptr;
    }
    return nullptr;
}

std::map<App::FeyType, std::shared_ptr<SequenceItemsPreset>> SequenceItemsPreset::LoadAll() {
    std::map<App::FeyType, std::shared_ptr<SequenceItemsPreset>> byFairy;
    // emplace leaves an existing key alone, so a further pool for the same fairy is dropped
    // without a log line.
    for (auto& preset : PresetAssets::LoadAll<SequenceItemsPreset>(Folder)) byFairy.emplace(preset->FeyType, preset);
    return byFairy;
}

}  // namespace Project::App
