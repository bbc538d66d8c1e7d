#pragma once
// Protected storage for credentials (sign-in tokens and the like): a small
// file in the app's data folder that only the user can read (mode 0600),
// replaced whole on every change, so a crash leaves it as it was or as it
// became. Values never go to the settings store or the log, and no log line
// of this store holds one.
#include <optional>
#include <string>

namespace Engine {

class ProtectedStore {
public:
    // Written to the disk before it returns; false (and logged) when it failed.
    static bool SetString(const std::string& key, const std::string& value);
    static std::optional<std::string> GetString(const std::string& key);
    static bool HasKey(const std::string& key);
    // True when the key is gone afterwards.
    static bool DeleteKey(const std::string& key);
    // "credentials.json" in the data folder.
    static std::string FilePath();
};

}  // namespace Engine
