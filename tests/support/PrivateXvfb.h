#pragma once
// A private Xvfb display for the tests that play in a real window, and the
// graphics libraries kept loaded so that their allocations keep an owner;
// WindowSuite sets them up once per test suite and opens each test's window.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/window/Window.h"

extern char** environ;

namespace TestSupport {

inline std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

// A display server of our own, on a display number it picks itself.
class PrivateXvfb {
public:
    bool Start(const std::string& exe) {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {exe,         "-displayfd", fd,     "-screen", "0", "1920x1080x24",
                                         "-nolisten", "tcp",        "-noreset"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
            pid_ = -1;
            ::close(fds[0]);
            return false;
        }
        // It writes its display number once it accepts clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (::poll(&p, 1, 10000) > 0) {
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty()) return false;
        display_ = ":" + number;
        return true;
    }
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// SDL's X11 video loads Mesa to pick a visual and unloads it on quit, which
// leaves Mesa's own allocations without an owner; kept loaded, they have one.
inline void PinGraphicsLibraries() {
    std::vector<std::string> libs = {"libGL.so.1", "libGLX_mesa.so.0"};
    std::error_code ec;
    for (const auto& dir : std::filesystem::directory_iterator("/usr/lib", ec))
        if (std::filesystem::exists(dir.path() / "dri" / "swrast_dri.so", ec))
            libs.push_back((dir.path() / "dri" / "swrast_dri.so").string());
    for (const auto& lib : libs) ::dlopen(lib.c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

// The display a suite of window tests shares: started in SetUpTestSuite,
// stopped in TearDownTestSuite; each test points SDL at it and opens its window.
class WindowSuite {
public:
    // Empty when the display runs; else why the suite's tests are skipped
    // ("" with no display: Xvfb is installed but did not start).
    const std::string& skip() const { return skip_; }
    bool running() const { return xvfb_ != nullptr; }

    void Start() {
        const std::string exe = FindOnPath("Xvfb");
        if (exe.empty()) {
            skip_ = "Xvfb is not installed";
            return;
        }
        PinGraphicsLibraries();
        xvfb_ = new PrivateXvfb;
        if (!xvfb_->Start(exe)) {
            delete xvfb_;
            xvfb_ = nullptr;
        }
    }
    void Stop() {
        if (xvfb_) xvfb_->Stop();
        delete xvfb_;
        xvfb_ = nullptr;
    }
    // Points SDL at the display, with no sound card and SDL's own software
    // renderer (no driver is loaded and unloaded); call before the engine starts.
    void Use() const {
        if (!xvfb_) return;
        ::setenv("DISPLAY", xvfb_->display().c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
    }
    // Opens the game's window; null when it did not open.
    static SDL_Window* OpenWindow(int width = 1280, int height = 720) {
        if (!Engine::Window::Open("Lumora test", width, height)) return nullptr;
        SDL_Window* window = SDL_GetKeyboardFocus();
        for (Uint32 id = 1; !window && id < 32; ++id) window = SDL_GetWindowFromID(id);
        return window;
    }

private:
    PrivateXvfb* xvfb_ = nullptr;
    std::string skip_;
};

}  // namespace TestSupport
