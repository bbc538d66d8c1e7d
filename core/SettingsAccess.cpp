/*
 * Reads and writes the player's settings as one JSON document in the settings store, and decides
 * which settings object callers get. Each getter parses the document afresh, so no parsed copy is
 * held here that could go stale. A write parses it, changes one entry and puts the whole document
 * back; Save is a separate step.
 */
#include "core/SettingsAccess.h"

#include <nlohmann/json.hpp>

#include "engine/Runtime.h"
#include "engine/SettingsStore.h"

namespace Project::App {
namespace {

// Parsing is told not to throw: broken text gives a discarded value, which is not an object, so
// callers get an empty object they can search.
nlohmann::json ReadDocument() {
    auto j = nlohmann::json::parse(Engine::SettingsStore::GetString(StoredSettingsAccess::PREFS_KEY, "{}"), nullptr,
                                   false);
    return j.is_object() ? j : nlohmann::json::object();
}

// A member of another type counts as missing: 80.5 or the text "80" gives the fallback.
int IntMember(const nlohmann::json& j, const char* name, int fallback) {
    auto it = j.find(name);
    return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

std::shared_ptr<ISettingsAccess>& Installed() {
    static std::shared_ptr<ISettingsAccess> access;
    return access;
}

}  // namespace

int StoredSettingsAccess::Volume() { return IntMember(ReadDocument(), "Volume", DefaultVolume); }

int StoredSettingsAccess::MusicVolume() { return IntMember(ReadDocument(), "MusicVolume", DefaultMusicVolume); }

bool StoredSettingsAccess::IsNotification() {
    auto j = ReadDocument();
    auto it = j.find("IsNotification");
    return it != j.end() && it->is_boolean() ? it->get<bool>() : DefaultIsNotification;
}

void StoredSettingsAccess::AndroidAddId(const std::string& channelId, int notificationId) {
    auto j = ReadDocument();
    auto& map = j["AndroidNotificationIdByName"];
    // The index above adds a null entry when the key is missing. Turning that, or a value of
    // another type, into an object keeps the next line from throwing on, say, a number.
    if (!map.is_object()) map = nlohmann::json::object();
    map[channelId] = notificationId;
    Engine::SettingsStore::SetString(PREFS_KEY, j.dump());
}

int StoredSettingsAccess::AndroidGetIDByName(const std::string& channelId) {
    auto j = ReadDocument();
    auto it = j.find("AndroidNotificationIdByName");
    if (it == j.end() || !it->is_object()) return -1;
    return IntMember(*it, channelId.c_str(), -1);
}

void StoredSettingsAccess::Save() { Engine::SettingsStore::Save(); }

ISettingsAccess& SettingsAccess::Current() {
    static StoredSettingsAccess stored;
    auto& installed = Installed();
    // Set drops this class's hold on the former object, so do not keep the returned reference
    // across a Set.
    return installed ? *installed : static_cast<ISettingsAccess&>(stored);
}

void SettingsAccess::Set(std::shared_ptr<ISettingsAccess> access) { Installed() = std::move(access); }

}  // namespace Project::App
