#include "backend/NetworkConfig.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Log.h"

namespace Project::Core {

std::string NetworkConfig::DefaultPath() { return Engine::Application::resourcesPath() + "/Config/network.json"; }

NetworkConfig NetworkConfig::LoadFile(const std::string& path, std::string* error) {
    NetworkConfig c;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return c;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!doc.is_object()) {
        if (error) *error = path + " is not a JSON object";
        return c;
    }
    if (auto it = doc.find("timeService"); it != doc.end() && it->is_string()) c.timeService = it->get<std::string>();
    if (auto it = doc.find("probeUrls"); it != doc.end() && it->is_array())
        for (auto& u : *it)
            if (u.is_string()) c.probeUrls.push_back(u.get<std::string>());
    return c;
}

NetworkConfig NetworkConfig::Load() {
    std::string error;
    NetworkConfig c = LoadFile(DefaultPath(), &error);
    if (!error.empty()) Engine::Log::Warning("Network settings: " + error);
    return c;
}

}  // namespace Project::Core
