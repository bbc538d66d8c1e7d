/*
 * Reads a JSON object from the data folder into a flat map of strings and posts it to the main
 * thread, where Deliver replaces the shared state and raises the event. The getters read that
 * state and fall back to the caller's default. Fetch leaves the state alone, so old values stay
 * visible until the posted task runs.
 */
#include "engine/services/RemoteSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Runtime.h"

namespace Engine {
namespace {
struct State {
    Event<> received;
    std::map<std::string, std::string> values;  // booleans as "true"/"false"
    bool isReceived = false;
};
State& S() {
    static State s;
    // Received settings belong to one run of the engine.
    static const bool resetHooked = (Runtime::AddResetHook([] { RemoteSettings::Reset(); }), true);
    (void)resetHooked;
    return s;
}
}  // namespace

Event<>& RemoteSettings::OnSettingsReceived() { return S().received; }
bool RemoteSettings::HasKey(const std::string& key) { return S().values.count(key) > 0; }
bool RemoteSettings::IsReceived() { return S().isReceived; }

bool RemoteSettings::GetBool(const std::string& key, bool defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return defaultValue;
    if (it->second == "true") return true;
    if (it->second == "false") return false;
    // Other text, such as "1" or "True", is not taken as a boolean and gives the default.
    return defaultValue;
}

std::string RemoteSettings::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = S().values.find(key);
    return it == S().values.end() ? defaultValue : it->second;
}

void RemoteSettings::Fetch() {
    std::string file = Application::persistentDataPath() + "/remote_settings.json";
    std::map<std::string, std::string> values;
    std::ifstream in(file);
    if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        // With exceptions turned off, malformed text yields a discarded value, which is not an
        // object and so ends in the warning below.
        auto j = nlohmann::json::parse(ss.str(), nullptr, false);
        if (!j.is_object()) {
            Log::Warning("Remote settings: " + file + " is not a JSON object");
        } else {
            for (auto& [k, v] : j.items()) {
                if (v.is_boolean()) values[k] = v.get<bool>() ? "true" : "false";
                else if (v.is_string()) values[k] = v.get<std::string>();
                else values[k] = v.dump();
            }
        }
    }
    // Posted even when the file is absent or malformed: listeners still hear an answer, with an
    // empty map.
    MainThread::Post([values] { Deliver(values); });
}

void RemoteSettings::Deliver(const std::map<std::string, std::string>& values) {
    // Replaces the whole map, so keys absent from the new set disappear. Both fields are set
    // before the event so that listeners already read the new values.
    S().values = values;
    S().isReceived = true;
    S().received.Invoke();
}

void RemoteSettings::Reset() {
    S().values.clear();
    S().isReceived = false;
    S().received.Clear();
}

}  // namespace Engine
