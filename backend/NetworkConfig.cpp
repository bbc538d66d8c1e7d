/*
 * Builds the network settings in two layers: a JSON file first, then environment variables that
 * override it. A file that can't be read or parsed costs only a warning, and the overrides still
 * apply.
 */
#include "backend/NetworkConfig.h"

#include <cstdlib>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace Project::Core {

std::string NetworkConfig::DefaultPath() { return Engine::Application::resourcesPath() + "/Config/network.json"; }

NetworkConfig NetworkConfig::LoadFile(const std::string& path, std::string* error) {
    NetworkConfig c;
    auto text = Engine::Files::ReadSettingsText(path);
    if (!text) {
        if (error) *error = "cannot read " + path;
        return c;
    }
    // With exceptions off, malformed text yields a discarded value, which is_object() also
    // rejects.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        if (error) *error = path + " is not a JSON object";
        return c;
    }
    // A missing or wrongly typed key is skipped, leaving the member's default.
    if (auto it = doc.find("timeService"); it != doc.end() && it->is_string()) c.timeService = it->get<std::string>();
    if (auto it = doc.find("probeUrls"); it != doc.end() && it->is_array())
        for (auto& u : *it)
            if (u.is_string()) c.probeUrls.push_back(u.get<std::string>());
    return c;
}

void NetworkConfig::ApplyEnvironment() {
    if (const char* t = std::getenv("LUMORA_TIME_SERVICE"); t && *t) timeService = t;
    // Replaces the file's list instead of extending it: "a b" gives two entries, while a
    // blank-only value leaves none. An empty variable counts as unset.
    if (const char* p = std::getenv("LUMORA_PROBE_URLS"); p && *p) {
        probeUrls.clear();
        std::istringstream words(p);
        for (std::string url; words >> url;) probeUrls.push_back(url);
    }
}

NetworkConfig NetworkConfig::Load() {
    std::string error;
    NetworkConfig c = LoadFile(DefaultPath(), &error);
    if (!error.empty()) Engine::Log::Warning("Network settings: " + error);
    c.ApplyEnvironment();
    return c;
}

}  // namespace Project::Core
