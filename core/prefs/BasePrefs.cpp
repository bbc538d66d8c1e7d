#include "core/prefs/BasePrefs.h"

#include <exception>

#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace Project::App {

using Engine::Log;
using Engine::SettingsStore;

namespace {

// Every unreadable text is kept: each may be the only copy of some progress.
void KeepAside(const std::string& key, const std::string& text) {
    const std::string newest = BasePrefs::BackupKey(key);
    if (SettingsStore::HasKey(newest) && SettingsStore::GetString(newest) == text) return;
    const std::string oldest = BasePrefs::BackupKey(key, BasePrefs::MaxBackups - 1);
    if (SettingsStore::HasKey(oldest)) Log::Warning(key + " Load(): dropping the oldest unreadable copy " + oldest);
    for (int age = BasePrefs::MaxBackups - 1; age > 0; --age) {
        const std::string younger = BasePrefs::BackupKey(key, age - 1);
        if (SettingsStore::HasKey(younger)) SettingsStore::SetString(BasePrefs::BackupKey(key, age), SettingsStore::GetString(younger));
    }
    SettingsStore::SetString(newest, text);
    Log::Warning(key + " Load(): the unreadable text is kept as " + newest);
}

}  // namespace

// Concrete classes have written their change already (PREFS_DESTRUCTOR); a
// mark still here could only call into a half-destroyed object.
BasePrefs::~BasePrefs() { SettingsStore::ForgetChanged(this); }

void BasePrefs::WriteChangeBeforeGoing() {
    if (isLoaded) SettingsStore::WriteChanged(this);
}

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
        KeepAside(key, text);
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
