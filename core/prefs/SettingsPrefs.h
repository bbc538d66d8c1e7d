#pragma once
// Player settings: sensitivities, volumes, notifications ("Settings").
#include <map>
#include <string>

#include "core/prefs/BasePrefs.h"

namespace Project::App {

class SettingsPrefs : public Prefs<SettingsPrefs> {
public:
    PREFS_DESTRUCTOR(SettingsPrefs);
    int SensitivityPainting = 0;
    int Sensitivity = 0;
    int Volume = 0;
    int MusicVolume = 0;
    bool IsNotification = false;
    // Notification channel id -> id of the last notification scheduled on it.
    std::map<std::string, int> AndroidNotificationIdByName;

    std::string PREFS_KEY() const override { return "Settings"; }
    // Takes the defaults from the default-settings preset, then the stored values.
    void Load() override;

    // Sets or adds the entry; does not save.
    void AndroidAddId(const std::string& channelId, int notificationId);
    // -1 when the channel has none.
    int AndroidGetIDByName(const std::string& channelId) const;

    template <class V>
    static void JsonMembers(V& v) {
        BasePrefs::JsonMembers(v);
        v.Member("SensitivityPainting", &SettingsPrefs::SensitivityPainting);
        v.Member("Sensitivity", &SettingsPrefs::Sensitivity);
        v.Member("Volume", &SettingsPrefs::Volume);
        v.Member("MusicVolume", &SettingsPrefs::MusicVolume);
        v.Member("IsNotification", &SettingsPrefs::IsNotification);
        v.Member("AndroidNotificationIdByName", &SettingsPrefs::AndroidNotificationIdByName);
    }

protected:
    void ResetToDefaults() override;

private:
    // False when there is no preset to take them from.
    bool ApplyPresetDefaults();
};

}  // namespace Project::App
