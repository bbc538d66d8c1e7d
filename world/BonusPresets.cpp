/*
 * Fetches the four bonus assets once and keeps them in shared pointers; later calls to Load return
 * at once.
 */
#include "world/BonusPresets.h"

namespace Project::App {

void BonusPresets::Load() {
    if (isLoaded) return;
    isLoaded = true;
    Hints = PresetAssets::Require<BonusPreset>("Presets/Bonuses/Hints");
    ExtraTime = PresetAssets::Require<BonusPreset>("Presets/Bonuses/ExtraTime");
    ExtraMove = PresetAssets::Require<BonusPreset>("Presets/Bonuses/ExtraMove");
    StargleeHelp = PresetAssets::Require<BonusPreset>("Presets/Bonuses/StargleeHelp");
    // StargleeHelp is loaded but stays out of this list.
    All = {Hints, ExtraTime, ExtraMove};
}

}  // namespace Project::App
