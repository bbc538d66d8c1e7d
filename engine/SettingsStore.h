#pragma once
// The key-value store of saved state: ints, floats and strings in SQLite
// under the app's data folder. Values are read and written in memory; a flush
// writes the changes in one transaction, so a crash leaves the store as it was
// before or after a flush, never in between.
#include <string>

namespace Engine {

class SettingsStore {
public:
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes pending changes; false (and logged) when the write failed.
    static bool Save();

    // Opens the store file (default: settings.db in the data folder).
    static void Open(const std::string& file = "");
    // Flushes and closes; the next use opens the data folder's store again.
    static void Close();
    static std::string FilePath();
};

}  // namespace Engine
