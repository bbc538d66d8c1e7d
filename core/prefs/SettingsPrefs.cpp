/*
 * Seeds the player settings from the default-settings preset, then lets the stored document
 * overwrite them; a reset repeats the seeding after the base reset. Notification ids are kept per
 * channel in the same object.
 */
#include "core/prefs/SettingsPrefs.h"

#include "core/PresetsData.h"
#include "engine/Log.h"

namespace Project::App {

bool SettingsPrefs::ApplyPresetDefaults() {
    const DefaultSettingsPreset* preset = PresetsData::IsAlive() ? PresetsData::Instance()->DefaultSettings.get() : nullptr;
    // Without a preset no field is touched, not even SensitivityPainting, whose 50 is fixed here.
    if (!preset) return false;
    SensitivityPainting = 50;
    Sensitivity = preset->Sensitivity;
    Volume = preset->Volume;
    MusicVolume = preset->MusicVolume;
    IsNotification = preset->IsNotification;
    return true;
}

void SettingsPrefs::Load() {
    if (!ApplyPresetDefaults()) Engine::Log::Error("defaultSettings NULLLLLLLL");
    // Runs last so that saved values win: preset Volume 50 and saved 20 give 20.
    BasePrefs::Load();
}

void SettingsPrefs::ResetToDefaults() {
    Prefs::ResetToDefaults();
    ApplyPresetDefaults();
}

void SettingsPrefs::AndroidAddId(const std::string& channelId, int notificationId) {
    AndroidNotificationIdByName[channelId] = notificationId;
}

int SettingsPrefs::AndroidGetIDByName(const std::string& channelId) const {
    auto it = AndroidNotificationIdByName.find(channelId);
    return it == AndroidNotificationIdByName.end() ? -1 : it->second;
}

}  // namespace Project::App
