/*
 * Runs the backend as a child process with a temporary folder of its own. The constructor spawns
 * it and waits for the line that names its port; a failed start throws nothing, so callers check
 * running() before they use Url(). Stop ends the child and keeps its exit status, and the
 * destructor also removes the folder, log included. UseBackend passes the address on through the
 * environment.
 */
#pragma once
// Starts the local backend (lumora-backend) on a free loopback port with a
// fresh database, and stops it again. Its log goes to a file the test can read.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace TestSupport {

class BackendProcess {
public:
    struct Options {
        std::string secret;  // LUMORA_AUTH_SECRET for the child; empty: not set
        std::vector<std::string> extraArgs;
        // A database named here is not tied to this object's folder, so a later process can open
        // it again.
        std::string dbPath;  // empty: a fresh database of its own
        std::string exe = LUMORA_BACKEND_EXE;  // another build of it, for comparisons
    };

    explicit BackendProcess(const Options& options) {
        // The process id keeps test programs running side by side apart, and the counter keeps
        // several backends in one program apart.
        dir_ = std::filesystem::temp_directory_path() /
               ("lumora-backend-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(dir_);
        logPath_ = (dir_ / "backend.log").string();

        const std::string db = options.dbPath.empty() ? (dir_ / "backend.db").string() : options.dbPath;
        // Port 0 lets the system choose a free port, which is why it has to be read back from the
        // output.
        std::vector<std::string> args = {options.exe, "--port", "0", "--db", db};
        args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
        std::vector<char*> argv;
        // These pointers lead into the strings of `args`, which must stay unchanged until the
        // spawn.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        std::vector<std::string> env;
        // The child inherits everything but the secret, so a value set in the shell cannot slip
        // into a test.
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("LUMORA_AUTH_SECRET=", 0) != 0) env.emplace_back(*e);
        if (!options.secret.empty()) env.push_back("LUMORA_AUTH_SECRET=" + options.secret);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // Only stderr goes to the log; stdout is the pipe read below.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // posix_spawn does not search PATH, so `exe` must be a path. It returns its error, and the
        // id is reset because a failed call leaves it undefined.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);

        // The first line says where it listens.
        std::string line;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pid_ > 0 && line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd p{out[0], POLLIN, 0};
            // The short poll lets the loop check its ten second deadline even when the child stays
            // silent.
            if (::poll(&p, 1, 100) <= 0) continue;
            char buf[256];
            ssize_t n = ::read(out[0], buf, sizeof buf);
            // Zero means the output was closed before a whole line came, and the port stays 0.
            if (n <= 0) break;
            line.append(buf, static_cast<size_t>(n));
        }
        ::close(out[0]);
        // The last colon is the one before the port: a line ending in ":40123" gives 40123, as
        // atoi stops at the line break.
        auto colon = line.rfind(':');
        if (colon != std::string::npos) port_ = std::atoi(line.c_str() + colon + 1);
    }

    ~BackendProcess() {
        Stop();
        // The error_code form reports a failed removal without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Exit status, or -1 when it did not exit normally.
    int Stop() {
        // A second call, such as the destructor's after a test's own Stop, returns the stored
        // status.
        if (pid_ <= 0) return status_;
        ::kill(pid_, SIGTERM);
        int st = 0;
        ::waitpid(pid_, &st, 0);
        // Forgetting the id keeps a later call from signalling a process that has since been given
        // the same number.
        pid_ = -1;
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return status_;
    }

    bool running() const { return pid_ > 0 && port_ > 0; }
    int port() const { return port_; }
    std::string Url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::string Log() const {
        // Read anew at each call, and only while this object lives, since its folder goes with it.
        std::ifstream in(logPath_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path dir_;
    std::string logPath_;
    pid_t pid_ = -1;
    int port_ = 0;
    int status_ = -1;
};

// Points the game's backend client at a local backend for as long as it lives.
class UseBackend {
public:
    explicit UseBackend(const BackendProcess& backend) { ::setenv("LUMORA_BACKEND_URL", backend.Url().c_str(), 1); }
    ~UseBackend() { ::unsetenv("LUMORA_BACKEND_URL"); }
    // A copy's destructor would clear the variable while the first object still needs it.
    UseBackend(const UseBackend&) = delete;
    UseBackend& operator=(const UseBackend&) = delete;
};

}  // namespace TestSupport
