#pragma once
// Plain web services outside the backend, as settings in
// resources/Config/network.json:
//   "timeService": the time service's address with "{0}" where the host
//                  number goes (the page "/time.php" is added to it);
//   "probeUrls":   the public pages the connectivity probe fetches.
// The environment variables LUMORA_TIME_SERVICE and LUMORA_PROBE_URLS (pages
// separated by blanks) override them.
#include <string>
#include <vector>

namespace Project::Core {

struct NetworkConfig {
    std::string timeService;
    std::vector<std::string> probeUrls;

    // The packed file with the environment's overrides; a missing or
    // malformed file is logged and gives empty values.
    static NetworkConfig Load();
    void ApplyEnvironment();
    static NetworkConfig LoadFile(const std::string& path, std::string* error = nullptr);
    static std::string DefaultPath();
};

}  // namespace Project::Core
