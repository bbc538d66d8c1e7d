/*
 * Runs the broker script through /bin/bash on a probed port and polls until a TCP connect
 * succeeds, trying a new port if the process exits first. The admin password travels in the
 * environment, the folder and port as arguments, and stderr goes to a log file that Log() reads
 * back. Stop signals and reaps the process, and the destructor calls it before deleting the
 * folder. RoomServices starts the broker first because the backend's command line needs its port.
 */
#pragma once
// Starts the multiplayer rooms' broker (scripts/broker.sh: Debian's mosquitto
// with a configuration of our own) on a free loopback port in a temporary
// folder, and the local backend beside it as its matchmaker. Both stop with
// the object; the broker can also be stopped or killed mid-test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/BackendProcess.h"

namespace TestSupport {

// A port nothing listens on just now.
inline int FreeLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one, which getsockname then reads back. If either call
    // fails, the result stays 0.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

// Makes a full TCP connection and closes it at once; the constructor polls this to learn when the
// broker is ready.
inline bool Accepts(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

class BrokerProcess {
public:
    BrokerProcess() {
        dir_ = std::filesystem::temp_directory_path() /
               ("lumora-broker-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        password_ = "test-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand());
        ::setenv("LUMORA_BROKER_ADMIN_PASSWORD", password_.c_str(), 1);
        // Nothing reserves the probed port once FreeLoopbackPort closes its socket, so a broker
        // that exits early is tried again on a newly probed one, three attempts at most.
        for (int attempt = 0; attempt < 3 && pid_ <= 0; ++attempt) {
            port_ = FreeLoopbackPort();
#ifdef LUMORA_BROKER_SCRIPT
            std::string script = LUMORA_BROKER_SCRIPT;
#else
            std::string script = std::string(LUMORA_TEST_DATA_DIR) + "/../../scripts/broker.sh";
#endif
            std::vector<std::string> args = {"/bin/bash", script, (dir_ / "broker").string(), std::to_string(port_)};
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            // posix_spawn finds the end of the arguments by this null. The other entries point
            // into the strings of args, which must stay unchanged until the spawn.
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            std::filesystem::create_directories(dir_);
            logPath_ = (dir_ / "broker.log").string();
            // O_TRUNC empties the log at each attempt, so Log() shows the last attempt alone.
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            pid_t pid = -1;
            // Passing environ is what hands the script the password set above. posix_spawn returns
            // an error number, not -1, hence the test against 0.
            if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
            posix_spawn_file_actions_destroy(&actions);
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (pid > 0 && !Accepts(port_) && std::chrono::steady_clock::now() < until) {
                int st = 0;
                // With WNOHANG this gives 0 while the child lives and its pid once it has exited.
                // That also reaps it, so the pid is dropped and the outer loop can go on.
                if (::waitpid(pid, &st, WNOHANG) == pid) {
                    pid = -1;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            pid_ = pid;
        }
    }
    ~BrokerProcess() {
        Stop(SIGTERM);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // SIGTERM: a broker that shuts down; SIGKILL: one that dies.
    void Stop(int sig = SIGTERM) {
        // Makes a second Stop a no-op and keeps kill away from -1, which would signal every
        // process this user may signal.
        if (pid_ <= 0) return;
        ::kill(pid_, sig);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    bool running() const { return pid_ > 0; }
    int port() const { return port_; }
    // Reads the file afresh at each call, also after Stop, until the destructor removes the
    // folder. A file that cannot be opened gives an empty string.
    std::string Log() const {
        std::ifstream in(logPath_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    // Numbers the objects of this process: two in one test share the pid, but their folders end in
    // -0 and -1.
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path dir_;
    std::string password_;
    std::string logPath_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// The broker and the backend that deals out its seats.
struct RoomServices {
    // Built by its initializer before the constructor body runs, so port() can be used there.
    // Members are destroyed in reverse order, the backend before the broker.
    std::unique_ptr<BrokerProcess> broker = std::make_unique<BrokerProcess>();
    std::unique_ptr<BackendProcess> backend;
    explicit RoomServices(const std::string& secret) {
        BackendProcess::Options o;
        o.secret = secret;
        o.extraArgs = {"--broker", "127.0.0.1:" + std::to_string(broker->port())};
        backend = std::make_unique<BackendProcess>(o);
    }
    bool running() const { return broker->running() && backend->running(); }
};

}  // namespace TestSupport
