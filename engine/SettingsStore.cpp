#include "engine/SettingsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <variant>

#include "engine/Application.h"
#include "engine/Log.h"

namespace Engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct StoreState {
    std::recursive_mutex mutex;
    sqlite3* db = nullptr;
    std::string file;
    bool opened = false;
    std::map<std::string, Value> values;
    std::set<std::string> dirty;
    std::set<std::string> deleted;
    bool deleteAll = false;
};

StoreState& S() {
    static StoreState s;
    return s;
}

bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Error(std::string("Settings store: ") + (err ? err : "error") + " in " + sql);
        sqlite3_free(err);
        return false;
    }
    return true;
}

bool OpenFile(StoreState& s, const std::string& file) {
    if (sqlite3_open(file.c_str(), &s.db) != SQLITE_OK) {
        Log::Error("Settings store: cannot open " + file + ": " + sqlite3_errmsg(s.db));
        sqlite3_close(s.db);
        s.db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(s.db, 2000);
    // The write-ahead log keeps the last committed flush whole if the process dies.
    if (!Exec(s.db, "PRAGMA journal_mode=WAL;") || !Exec(s.db, "PRAGMA synchronous=NORMAL;") ||
        !Exec(s.db, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
                    "ival INTEGER, fval REAL, sval TEXT);")) {
        sqlite3_close(s.db);
        s.db = nullptr;
        return false;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(s.db, "SELECT key, kind, ival, fval, sval FROM settings;", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_close(s.db);
        s.db = nullptr;
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        int kind = sqlite3_column_int(st, 1);
        if (kind == 0) s.values[key] = sqlite3_column_int(st, 2);
        else if (kind == 1) s.values[key] = static_cast<float>(sqlite3_column_double(st, 3));
        else {
            const unsigned char* t = sqlite3_column_text(st, 4);
            int n = sqlite3_column_bytes(st, 4);
            s.values[key] = std::string(t ? reinterpret_cast<const char*>(t) : "", n);
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        Log::Error(std::string("Settings store: cannot read ") + file + ": " + sqlite3_errmsg(s.db));
        s.values.clear();
        sqlite3_close(s.db);
        s.db = nullptr;
        return false;
    }
    return true;
}

void EnsureOpen() {
    auto& s = S();
    if (s.opened) return;
    s.opened = true;
    if (s.file.empty()) s.file = Application::persistentDataPath() + "/settings.db";
    if (OpenFile(s, s.file)) return;
    // An unreadable store is kept aside for inspection; the game starts afresh.
    std::error_code ec;
    auto stamp = std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    std::filesystem::rename(s.file, s.file + ".broken-" + stamp, ec);
    std::filesystem::remove(s.file + "-wal", ec);
    std::filesystem::remove(s.file + "-shm", ec);
    s.values.clear();
    if (!OpenFile(s, s.file)) Log::Error("Settings store: running without a saved store");
}

}  // namespace

void SettingsStore::Open(const std::string& file) {
    Close();
    auto& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.file = file;
    EnsureOpen();
}

void SettingsStore::Close() {
    auto& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (s.opened) Save();
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
    s.opened = false;
    s.file.clear();
    s.values.clear();
    s.dirty.clear();
    s.deleted.clear();
    s.deleteAll = false;
}

std::string SettingsStore::FilePath() {
    auto& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    EnsureOpen();
    return s.file;
}

#define STORE_LOCK                          \
    auto& s = S();                          \
    std::lock_guard<std::recursive_mutex> lock(s.mutex); \
    EnsureOpen()

void SettingsStore::SetInt(const std::string& key, int value) {
    STORE_LOCK;
    s.values[key] = value;
    s.dirty.insert(key);
    s.deleted.erase(key);
}

void SettingsStore::SetFloat(const std::string& key, float value) {
    STORE_LOCK;
    s.values[key] = value;
    s.dirty.insert(key);
    s.deleted.erase(key);
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    STORE_LOCK;
    s.values[key] = value;
    s.dirty.insert(key);
    s.deleted.erase(key);
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) {
    STORE_LOCK;
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    if (auto p = std::get_if<int>(&it->second)) return *p;
    return defaultValue;
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) {
    STORE_LOCK;
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    if (auto p = std::get_if<float>(&it->second)) return *p;
    return defaultValue;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) {
    STORE_LOCK;
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    if (auto p = std::get_if<std::string>(&it->second)) return *p;
    return defaultValue;
}

bool SettingsStore::HasKey(const std::string& key) {
    STORE_LOCK;
    return s.values.count(key) > 0;
}

void SettingsStore::DeleteKey(const std::string& key) {
    STORE_LOCK;
    s.values.erase(key);
    s.dirty.erase(key);
    s.deleted.insert(key);
}

void SettingsStore::DeleteAll() {
    STORE_LOCK;
    s.values.clear();
    s.dirty.clear();
    s.deleted.clear();
    s.deleteAll = true;
}

bool SettingsStore::Save() {
    STORE_LOCK;
    if (!s.db) return false;
    if (s.dirty.empty() && s.deleted.empty() && !s.deleteAll) return true;
    if (!Exec(s.db, "BEGIN IMMEDIATE;")) return false;
    bool ok = true;
    if (s.deleteAll) ok = Exec(s.db, "DELETE FROM settings;");
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* put = nullptr;
    ok = ok && sqlite3_prepare_v2(s.db, "DELETE FROM settings WHERE key=?;", -1, &del, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO settings(key, kind, ival, fval, sval) VALUES(?,?,?,?,?);",
                                  -1, &put, nullptr) == SQLITE_OK;
    for (auto& key : s.deleted) {
        if (!ok) break;
        sqlite3_bind_text(del, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(del) == SQLITE_DONE;
        sqlite3_reset(del);
    }
    for (auto& key : s.dirty) {
        if (!ok) break;
        auto it = s.values.find(key);
        if (it == s.values.end()) continue;
        sqlite3_bind_text(put, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_null(put, 3);
        sqlite3_bind_null(put, 4);
        sqlite3_bind_null(put, 5);
        if (auto p = std::get_if<int>(&it->second)) {
            sqlite3_bind_int(put, 2, 0);
            sqlite3_bind_int(put, 3, *p);
        } else if (auto f = std::get_if<float>(&it->second)) {
            sqlite3_bind_int(put, 2, 1);
            sqlite3_bind_double(put, 4, *f);
        } else {
            auto& str = std::get<std::string>(it->second);
            sqlite3_bind_int(put, 2, 2);
            sqlite3_bind_text(put, 5, str.c_str(), static_cast<int>(str.size()), SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(put) == SQLITE_DONE;
        sqlite3_reset(put);
    }
    sqlite3_finalize(del);
    sqlite3_finalize(put);
    if (!ok) {
        Log::Error(std::string("Settings store: flush failed: ") + sqlite3_errmsg(s.db));
        Exec(s.db, "ROLLBACK;");
        return false;
    }
    if (!Exec(s.db, "COMMIT;")) {
        Exec(s.db, "ROLLBACK;");
        return false;
    }
    s.dirty.clear();
    s.deleted.clear();
    s.deleteAll = false;
    return true;
}

}  // namespace Engine
