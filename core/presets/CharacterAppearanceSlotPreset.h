#pragma once
// One saved-look slot ("Presets/CharacterAppearanceSlots"); the slots are
// ordered by the number in their asset names ("Slot 3").
#include <string>

#include "core/BlockableData.h"
#include "core/presets/PresetAsset.h"

namespace Project::App {

class CharacterAppearanceSlotPreset : public BlockablePreset {
public:
    static constexpr bool JsonAsset = true;

    template <class V>
    static void JsonMembers(V& v) {
        BlockablePreset::JsonMembers(v);
        v.Member("itemId", &CharacterAppearanceSlotPreset::itemId);
    }

protected:
    std::string GetItemIDIternal() const override { return itemId; }

private:
    std::string itemId;
};

}  // namespace Project::App
