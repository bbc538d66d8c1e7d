/*
 * Starts programs in the background without a shell and remembers their process ids until they
 * have been collected. Spawn finds the program and adds its id to a list; ReapFinished removes
 * those that have ended, and WaitAll repeats that until the list is empty or time runs out. One
 * mutex guards the list.
 */
#include "engine/platform/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/Log.h"

extern char** environ;

namespace Engine {
namespace {

std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::vector<pid_t>& Children() {
    static std::vector<pid_t> c;
    return c;
}

bool Executable(const std::string& path) { return !path.empty() && ::access(path.c_str(), X_OK) == 0; }

}  // namespace

std::string Process::FindProgram(const std::string& name) {
    if (name.empty()) return "";
    // A name with a slash is taken as a path, and PATH is not searched.
    if (name.find('/') != std::string::npos) return Executable(name) ? name : "";
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // For "/a:/b" the pieces are "/a" (start 0) and "/b" (start 3); start then becomes 6, past the
    // size of 5, and the loop ends. Empty pieces are skipped.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + name;
            if (Executable(candidate)) return candidate;
        }
        start = end + 1;
    }
    return "";
}

bool Process::Spawn(const std::string& program, const std::vector<std::string>& args) {
    std::string path = FindProgram(program);
    if (path.empty()) return false;
    // The pointers lead into path and args, which must stay unchanged until posix_spawn returns.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets empty input and discarded output, so it neither reads the game's terminal nor
    // writes into it.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error code itself, so rc is used here rather than errno.
    if (rc != 0) {
        Log::Warning("Cannot start " + path + ": " + std::strerror(rc));
        return false;
    }
    std::lock_guard<std::mutex> lock(Mutex());
    Children().push_back(pid);
    return true;
}

bool Process::ReapFinished() {
    std::lock_guard<std::mutex> lock(Mutex());
    auto& c = Children();
    for (auto it = c.begin(); it != c.end();) {
        int status = 0;
        pid_t r = ::waitpid(*it, &status, WNOHANG);
        // Zero means still running. ECHILD means there is no such child left to wait for; keeping
        // that id would stop the list from ever becoming empty.
        if (r == *it || (r < 0 && errno == ECHILD)) it = c.erase(it);
        else ++it;
    }
    return c.empty();
}

bool Process::WaitAll(double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Checks before looking at the clock, so a timeout of 0 still succeeds when everything has
    // ended. On a timeout the children run on and stay in the list.
    while (!ReapFinished()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace Engine
