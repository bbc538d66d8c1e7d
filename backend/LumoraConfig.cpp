/*
 * Turns a JSON settings file and two environment variables into the values the web client copies
 * at creation. Load works in a fixed order, file first and environment last, so a variable that is
 * set and not empty wins over the file.
 */
#include "backend/LumoraConfig.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace Project::Core {

std::optional<LumoraConfig> LumoraConfig::LoadFile(const std::string& path, std::string* error) {
    auto text = Engine::Files::ReadSettingsText(path);
    if (!text) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    // The last argument turns exceptions off: broken JSON gives a discarded value, which is not an
    // object and so leaves by the same exit as a wrong top-level type.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        if (error) *error = path + " is not a JSON object";
        return std::nullopt;
    }
    LumoraConfig c;
    auto read = [&](const char* key, std::string& out) {
        auto it = doc.find(key);
        if (it == doc.end() || !it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    if (!read("url", c.url) || !read("application", c.application) || !read("authSecret", c.authSecret)) {
        if (error) *error = path + " lacks url, application or authSecret";
        return std::nullopt;
    }
    while (!c.url.empty() && c.url.back() == '/') c.url.pop_back();
    return c;
}

std::string LumoraConfig::DefaultPath() { return Engine::Application::resourcesPath() + "/Config/backend.json"; }

void LumoraConfig::ApplyEnvironment() {
    if (const char* u = std::getenv("LUMORA_BACKEND_URL"); u && *u) {
        url = u;
        while (!url.empty() && url.back() == '/') url.pop_back();
    }
    if (const char* s = std::getenv("LUMORA_AUTH_SECRET"); s && *s) authSecret = s;
}

LumoraConfig LumoraConfig::Load() {
    std::string error;
    auto loaded = LoadFile(DefaultPath(), &error);
    // After a failed read all three texts start empty; the environment can fill url and
    // authSecret, while application stays empty.
    LumoraConfig c;
    if (loaded) c = *loaded;
    else Engine::Log::Error("Backend settings: " + error);
    c.ApplyEnvironment();
    return c;
}

}  // namespace Project::Core
