#pragma once
// Where the backend is and how requests to it are signed: settings read from
// resources/Config/backend.json, which the local backend tool reads too.
// LUMORA_BACKEND_URL and LUMORA_AUTH_SECRET override the file.
#include <optional>
#include <string>

namespace Project::Core {

struct LumoraConfig {
    std::string url;          // base URL, no trailing "/"
    std::string application;  // the app's package identifier
    std::string authSecret;   // signing salt; never logged

    // The file alone; nullopt (and `error` set) when it is missing or not
    // an object with the three texts.
    static std::optional<LumoraConfig> LoadFile(const std::string& path, std::string* error = nullptr);
    // The packed file with the environment's overrides applied.
    static LumoraConfig Load();
    static std::string DefaultPath();
    void ApplyEnvironment();
};

}  // namespace Project::Core
