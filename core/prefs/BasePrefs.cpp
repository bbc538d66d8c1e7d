#include "core/prefs/BasePrefs.h"

#include <exception>

#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace Project::App {

using Engine::Log;
using Engine::SettingsStore;

BasePrefs::~BasePrefs() { SettingsStore::ForgetChanged(this); }

void BasePrefs::Load() {
    isLoaded = true;
    const std::string key = PREFS_KEY();
    if (!SettingsStore::HasKey(key)) return;
    const std::string text = SettingsStore::GetString(key);
    try {
        ReadDocument(text);
    } catch (const std::exception& e) {
        Log::Error(key + " Load(): " + e.what());
        // The unreadable text is the player's only copy: put it aside before
        // the defaults take its place, and start from a clean object rather
        // than from whatever was read before the failure.
        SettingsStore::SetString(BackupKey(key), text);
        ResetToDefaults();
        Save();
    }
}

void BasePrefs::Save() {
    if (!isLoaded) return;
    // The text is made when the store writes, from the object as it is then.
    SettingsStore::MarkChanged(PREFS_KEY(), this, [this](std::string& text) {
        try {
            text = WriteDocument();
            return true;
        } catch (const std::exception& e) {
            // Keep the last good document rather than writing half of one.
            Log::Error(PREFS_KEY() + " Save(): " + e.what());
            return false;
        }
    });
}

}  // namespace Project::App
