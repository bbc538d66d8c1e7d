#include "core/prefs/CurrencyPrefs.h"

#include "core/PresetsData.h"
#include "engine/Log.h"

namespace Project::App {

void CurrencyPrefs::Load() {
    BasePrefs::Load();
    if (Energy != -1 && CurrencyLike != -1) return;
    const DefaultSettingsPreset* preset = PresetsData::IsAlive() ? PresetsData::Instance()->DefaultSettings.get() : nullptr;
    if (!preset) {
        // Filling from nothing would hand the player 0 for good; keep the
        // "never stored" marks so that a start with the preset fills them.
        Engine::Log::Error("Currency Load(): no default settings for the first energy and likes");
        return;
    }
    if (Energy == -1) {
        Energy = preset->MaxEnergy;
        Save();
    }
    if (CurrencyLike == -1) {
        CurrencyLike = preset->MaxLikesCount;
        Save();
    }
}

}  // namespace Project::App
