#pragma once
// The player's saved settings that sound and notifications use. The saved
// settings object answers through this once it is in the game; until then the
// stand-in reads and writes the "Settings" document of the settings store
// directly, with the same member names.
#include <memory>
#include <string>

namespace Project::App {

class ISettingsAccess {
public:
    virtual ~ISettingsAccess() = default;
    virtual int Volume() = 0;       // 0..100
    virtual int MusicVolume() = 0;  // 0..100
    virtual bool IsNotification() = 0;
    // Sets or adds the entry; does not save.
    virtual void AndroidAddId(const std::string& channelId, int notificationId) = 0;
    // -1 when the channel has none.
    virtual int AndroidGetIDByName(const std::string& channelId) = 0;
    virtual void Save() = 0;
};

// The "Settings" document in the settings store.
class StoredSettingsAccess : public ISettingsAccess {
public:
    static constexpr const char* PREFS_KEY = "Settings";
    // Used when the document lacks a member.
    static constexpr int DefaultVolume = 100;
    static constexpr int DefaultMusicVolume = 100;
    static constexpr bool DefaultIsNotification = true;

    int Volume() override;
    int MusicVolume() override;
    bool IsNotification() override;
    void AndroidAddId(const std::string& channelId, int notificationId) override;
    int AndroidGetIDByName(const std::string& channelId) override;
    void Save() override;
};

class SettingsAccess {
public:
    static ISettingsAccess& Current();
    // Null goes back to the stored document.
    static void Set(std::shared_ptr<ISettingsAccess> access);
};

}  // namespace Project::App
