#pragma once
// Remote settings: boolean and other values by key, delivered once fetched.
// The local service reads "remote_settings.json" in the app's data folder
// (an object of keys to values) and delivers it in a later frame.
#include <map>
#include <string>

#include "engine/Event.h"

namespace Engine {

class RemoteSettings {
public:
    // Raised on the main thread each time settings arrive.
    static Event<>& OnSettingsReceived();
    static bool HasKey(const std::string& key);
    static bool GetBool(const std::string& key, bool defaultValue = false);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool IsReceived();
    // Starts a fetch; the answer arrives in a later frame.
    static void Fetch();
    // Delivers these settings at once (tests).
    static void Deliver(const std::map<std::string, std::string>& values);
    static void Reset();
};

}  // namespace Engine
