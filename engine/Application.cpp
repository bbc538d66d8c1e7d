/*
 * Keeps the application's global state in one static object and finds its folders. Paths are
 * worked out on first use from the environment, unless a setter supplied them before. The first
 * read of the data path also creates the folder and narrows its permissions. The run flags are
 * plain values set and read by others; the state starts headless.
 */
#include "engine/Application.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Log.h"

namespace Engine {
namespace {
struct AppState {
    std::string dataPath;
    bool dataPathCreated = false;
    std::string resourcesPath;
    std::string version = "1.0.0";
    bool playing = false, quitting = false, headless = true, quitRequested = false;
};
// Built on first call, so it can be used during other static initialisation.
AppState& S() {
    static AppState s;
    return s;
}
// The data folder holds the device id and sign-in credentials: only its
// owner may look inside. Files that were made readable by others (by an older
// version, a copy, a umask) are narrowed again at every start.
void MakeDataFolderPrivate(const std::string& dir) {
    struct stat st {};
    // A shared folder (sticky, like /tmp) is never ours to close.
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & S_ISVTX))
        return;
    // The mask 077 picks the group and other bits: 0755 leaves 055, so the folder becomes 0700.
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0)
        Log::Warning("Cannot make the data folder " + dir + " private");
    for (const char* name : {"settings.db", "settings.db-wal", "settings.db-shm", "credentials.json"}) {
        const std::string path = dir + "/" + name;
        // lstat looks at the link itself, so a symbolic link is not a regular file here and its
        // target keeps its mode.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
            ::chmod(path.c_str(), 0600);
    }
}

}  // namespace

// The first variable that is set and not empty wins. With only HOME=/home/u the result is
// /home/u/.local/share/lumora; with none, a folder under the working directory.
std::string Application::DefaultDataPath() {
    if (const char* env = std::getenv("LUMORA_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/lumora";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/lumora";
    return "./lumora-data";
}

const std::string& Application::persistentDataPath() {
    auto& s = S();
    if (s.dataPath.empty()) s.dataPath = DefaultDataPath();
    if (!s.dataPathCreated) {
        std::error_code ec;
        std::filesystem::create_directories(s.dataPath, ec);
        if (ec) Log::Error("Cannot create the data folder " + s.dataPath + ": " + ec.message());
        else MakeDataFolderPrivate(s.dataPath);
        // Set after a failure too: the error is logged once and creation is not tried again until
        // a new path is set.
        s.dataPathCreated = true;
    }
    return s.dataPath;
}

void Application::SetPersistentDataPath(const std::string& path) {
    S().dataPath = path;
    // Makes the next read create and narrow the new folder.
    S().dataPathCreated = false;
}

const std::string& Application::resourcesPath() {
    auto& s = S();
    if (s.resourcesPath.empty()) {
        const char* env = std::getenv("LUMORA_RESOURCES");
        // The fallback is a path fixed at build time.
        s.resourcesPath = (env && *env) ? env : LUMORA_RESOURCES_DIR;
    }
    return s.resourcesPath;
}

void Application::SetResourcesPath(const std::string& path) { S().resourcesPath = path; }

const std::string& Application::version() { return S().version; }

std::string Application::systemLanguage() {
    const char* lang = std::getenv("LANG");
    std::string l = lang ? lang : "";
    // de_DE.UTF-8 gives de; an unset or one-letter LANG gives en.
    return l.size() >= 2 ? l.substr(0, 2) : "en";
}

bool Application::isPlaying() { return S().playing; }
bool Application::isQuitting() { return S().quitting; }
bool Application::isHeadless() { return S().headless; }
void Application::SetHeadless(bool headless) { S().headless = headless; }
// Only records the wish; whoever runs the main loop has to poll quitRequested and end it.
void Application::Quit() { S().quitRequested = true; }
bool Application::quitRequested() { return S().quitRequested; }
void Application::SetPlaying(bool p) { S().playing = p; }
void Application::SetQuitting(bool q) { S().quitting = q; }
void Application::ResetQuitRequest() { S().quitRequested = false; }

}  // namespace Engine
