/*
 * Keeps string pairs as one JSON object in a file. No copy stays in memory between calls: a lookup
 * loads and parses the file, and a change loads the entries, edits the map and writes the whole
 * map back. ReadAll reports problems to the log and returns an empty map, while WriteAll reports
 * failure through its result.
 */
#include "engine/ProtectedStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace Engine {
namespace {

using Entries = std::map<std::string, std::string>;

// Octal: read and write for the owner, nothing for group and others.
constexpr mode_t kPrivate = 0600;

// The stored entries; empty when there is no file. A file that is not ours,
// not a plain file or not readable is never trusted (and never printed).
Entries ReadAll() {
    Entries out;
    const std::string path = ProtectedStore::FilePath();
    // O_NOFOLLOW makes the open fail if the last part of the path is a symbolic link; O_CLOEXEC
    // closes the descriptor in programs started by exec.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // No file yet is the normal state before the first write, so it is not logged.
        if (errno != ENOENT) Log::Warning("Protected store: cannot read " + path + ": " + std::strerror(errno));
        return out;
    }
    struct stat st {};
    // Asks about the open descriptor and not the path, so the answers describe the very file that
    // is read below, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        Log::Warning("Protected store: " + path + " is not a private file of this user; ignored");
        ::close(fd);
        return out;
    }
    // Someone widened the mode: close it again before anything else reads it.
    if ((st.st_mode & 077) != 0 && ::fchmod(fd, kPrivate) == 0)
        Log::Warning("Protected store: " + path + " was readable by others; made private again");
    std::string text;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before any data came, so it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // With exceptions turned off, bad text yields a discarded value; that is not an object, so it
    // ends in the warning below, as does an empty file.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        Log::Warning("Protected store: " + path + " is damaged; starting empty");
        return out;
    }
    // Values that are not strings are left out: {"a":"x","b":5} loads only a.
    for (auto& [key, value] : doc.items())
        if (value.is_string()) out[key] = value.get<std::string>();
    return out;
}

bool WriteAll(const Entries& entries) {
    const std::string path = ProtectedStore::FilePath();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string text = nlohmann::json(entries).dump();
    std::string error;
    if (!Files::WriteAllBytes(path, std::vector<uint8_t>(text.begin(), text.end()), &error, kPrivate)) {
        // The error names the path and the system's reason, never a value.
        Log::Error("Protected store: " + error);
        return false;
    }
    return true;
}

}  // namespace

std::string ProtectedStore::FilePath() { return Application::persistentDataPath() + "/credentials.json"; }

bool ProtectedStore::SetString(const std::string& key, const std::string& value) {
    Entries entries = ReadAll();
    entries[key] = value;
    return WriteAll(entries);
}

std::optional<std::string> ProtectedStore::GetString(const std::string& key) {
    Entries entries = ReadAll();
    auto it = entries.find(key);
    // Tells a missing key apart from one stored with an empty value.
    if (it == entries.end()) return std::nullopt;
    return it->second;
}

bool ProtectedStore::HasKey(const std::string& key) { return GetString(key).has_value(); }

bool ProtectedStore::DeleteKey(const std::string& key) {
    Entries entries = ReadAll();
    // Nothing was stored under the key, so this succeeds without rewriting the file.
    if (entries.erase(key) == 0) return true;
    return WriteAll(entries);
}

}  // namespace Engine
