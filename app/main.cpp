// The game's executable: parses the command line and runs the frame loop.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "app/GameSetup.h"
#include "core/SceneLoader.h"
#include "core/SceneType.h"
#include "engine/Scene.h"
#include "engine/Application.h"
#include "engine/DataFolderLock.h"
#include "engine/FramePacing.h"
#include "engine/platform/DeepLinks.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/render/Gpu.h"
#include "engine/ui/FrameRecord.h"
#include "engine/window/Window.h"

namespace {

// Printed to standard output with the run ending in 0; complaints about a bad command line go to
// standard error instead and end it with 2.
void PrintHelp() {
    std::puts(
        "Usage: lumora [options]\n"
        "  --headless         run without a window\n"
        "  --seconds S        stop after S seconds of game time\n"
        "  --frames N         stop after N frames\n"
        "  --data-dir DIR     keep saved data in DIR (default: $XDG_DATA_HOME/lumora)\n"
        "  --scene TYPE       once the menu is up, load that scene type (Menu, RoomBase, Computer, ...)\n"
        "  --screenshot FILE  save the last frame of the run as PNG\n"
        "  --frame-record FILE  write what each frame shows (panels, texts, buttons) as JSON lines\n"
        "  --deep-link URL    open the game at a link (lumora://Open?News); a running game takes it over\n"
        "  --help             show this text");
}

// What the command line asked for. A negative seconds or frames means no limit, and an empty
// string means the option was not given. ParseNumber refuses negative input, so the command line
// cannot produce the "no limit" value by accident.
struct Options {
    bool headless = false;
    double seconds = -1;
    long frames = -1;
    std::string dataDir;
    std::string scene;
    std::string screenshot;
    std::string frameRecord;
    std::string deepLink;
};

// A stop from the desktop or a service manager (SIGTERM), Ctrl+C (SIGINT) or
// a closed terminal (SIGHUP) ends the frame loop, which then saves and quits
// as the game's own quit does.
volatile std::sig_atomic_t stopSignal = 0;

// Only stores the number: a handler may interrupt the program at nearly any point, where saving or
// logging could deadlock or corrupt data. The frame loop tests the value and does the real work
// afterwards.
void OnStopSignal(int signal) { stopSignal = signal; }

// Has to run before the window is opened, because SDL looks at the environment when it starts up.
void CatchStopSignals() {
    // SDL would turn these into a quit event that only a window reads.
    ::setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    // The empty braces zero the flags too, so the handler stays installed after the first signal
    // and a second one does not kill the process in the middle of saving.
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

// Takes the text only if strtod used all of it and the result is not negative: "2.5" passes, "10s"
// fails because end stops at the "s", and "-1" fails the range test. NaN fails that test as well,
// since comparing it yields false.
bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Hands out the argument after the option and moves i onto it, so the loop's own ++i then
        // steps past the value. Call it once per option; a second call would swallow the next
        // argument.
        auto need = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "lumora: %s needs a value\n", what);
                std::exit(2);
            }
            return argv[++i];
        };
        double number = 0;
        if (a == "--help" || a == "-h") {
            PrintHelp();
            return 0;
        } else if (a == "--headless") {
            opt.headless = true;
        } else if (a == "--seconds") {
            if (!ParseNumber(need("--seconds"), number)) {
                std::fprintf(stderr, "lumora: --seconds needs a number of seconds\n");
                return 2;
            }
            opt.seconds = number;
        } else if (a == "--frames") {
            if (!ParseNumber(need("--frames"), number)) {
                std::fprintf(stderr, "lumora: --frames needs a number of frames\n");
                return 2;
            }
            // The cast drops a fraction, so 2.9 asks for 2 frames.
            opt.frames = static_cast<long>(number);
        } else if (a == "--scene") {
            opt.scene = need("--scene");
            Project::App::SceneType type;
            // Checked while parsing, so a mistyped name ends the run before the data folder is
            // locked or a window opens. This is also why the second parse in the frame loop can
            // ignore its result.
            if (!Project::Utils::TryParseEnum(opt.scene, type) || type == Project::App::SceneType::None) {
                std::fprintf(stderr, "lumora: unknown scene type %s\n", opt.scene.c_str());
                return 2;
            }
        } else if (a == "--data-dir") {
            opt.dataDir = need("--data-dir");
        } else if (a == "--frame-record") {
            opt.frameRecord = need("--frame-record");
        } else if (a == "--deep-link") {
            opt.deepLink = need("--deep-link");
        } else if (a == "--screenshot") {
            opt.screenshot = need("--screenshot");
        } else {
            std::fprintf(stderr, "lumora: unknown option %s (see --help)\n", a.c_str());
            return 2;
        }
    }

    // Comes before the lock below, which is taken on whatever folder the path names at that
    // moment.
    if (!opt.dataDir.empty()) Engine::Application::SetPersistentDataPath(opt.dataDir);
    if (!opt.deepLink.empty()) {
        // When a running game takes the link, this process is done and leaves with 0, without ever
        // asking for the data folder. Otherwise the link becomes this game's own launch link.
        if (Engine::DeepLinks::HandToRunningGame(opt.deepLink)) return 0;
        Engine::DeepLinks::SetLaunchURL(opt.deepLink);
    }
    // Before anything reads or writes saved data.
    std::string lockProblem;
    if (!Engine::DataFolderLock::Acquire(Engine::Application::persistentDataPath(), lockProblem)) {
        // Each failure has its own exit code: 2 for the command line, 4 for the data folder, 3 for
        // drawing and 1 for the frame record.
        std::fprintf(stderr, "lumora: %s; close that game first, or start this one with another --data-dir\n",
                     lockProblem.c_str());
        return 4;
    }
    CatchStopSignals();
    // Without a reachable display the window falls back to headless and says so.
    Engine::Application::SetHeadless(true);
    if (!opt.headless) Engine::Window::Open("Lumora", 1280, 720);
    // The window's context, or an off-screen one: without any, nothing can be drawn.
    if (!Engine::Gpu::Ensure()) {
        std::fprintf(stderr, "lumora: cannot draw, no OpenGL 3.3 or OpenGL ES 3.0 context: %s\n",
                     Engine::Gpu::lastError().c_str());
        return 3;
    }
    Engine::Log::Info("Data folder: " + Engine::Application::persistentDataPath());

    // Clears and refills the scene registry and the start-up hooks, so it must come before the
    // runtime starts; a hook added earlier would be lost.
    Project::App::RegisterGame();
    if (!opt.frameRecord.empty() && !Engine::FrameRecord::Start(opt.frameRecord)) return 1;
    Engine::Runtime::Start();

    using clock = std::chrono::steady_clock;
    // About 60 frames a second: 1/60 s is 16,666.7 microseconds, rounded up.
    const auto frameTime = std::chrono::microseconds(16667);
    long frame = 0;
    // The planned start of the next frame. It is kept on the steady clock, which does not jump
    // when the system time is changed.
    auto next = clock::now();
    // Starts out true when no scene was asked for, which switches off the block in the loop that
    // loads one.
    bool sceneAsked = opt.scene.empty();
    while (!Engine::Application::quitRequested() && !stopSignal) {
        // Tested before the step, so --frames 3 runs frames 0, 1 and 2 and stops here at 3, while
        // --frames 0 runs none.
        if (opt.frames >= 0 && frame >= opt.frames) break;
        if (opt.seconds >= 0 && Engine::Time::timeAsDouble() >= opt.seconds) break;
        Engine::Runtime::Step();
        auto* active = Engine::SceneManager::GetActiveScene();
        // Waits until the menu is the active scene and then asks just once; without the flag, the
        // load would be requested again on each frame the menu stays active.
        if (!sceneAsked && active && active->buildIndex() == Project::App::MenuSceneIndex) {
            sceneAsked = true;
            Project::App::SceneType type;
            Project::Utils::TryParseEnum(opt.scene, type);
            auto* loader = Project::App::SceneLoader::Instance();
            // Added before LoadScene, so the close is logged even if the loader finishes quickly.
            loader->OnClose.Add([loader] { Engine::Log::Info("Loader closed at" + loader->ProgressText()); });
            loader->LoadScene(type, 0, Project::App::ActionAfterLoadSceneType::None);
        }
        ++frame;
        next = Engine::NextFrameStart(next, clock::now(), frameTime);
        std::this_thread::sleep_until(next);
    }
    if (stopSignal) Engine::Log::Info("Stopping on signal " + std::to_string(stopSignal) + ": saving and quitting");
    Engine::Log::Info("Run ended after " + std::to_string(frame) + " frames");
    // Taken while the window and its last frame still exist.
    if (!opt.screenshot.empty()) Engine::Window::SaveScreenshot(opt.screenshot);
    // The order matters: settings are saved after Quit, so changes made while quitting are still
    // written, and closed only after Shutdown. The window goes last, which keeps its graphics
    // context alive while the runtime shuts down.
    Engine::Runtime::Quit();
    Engine::SettingsStore::Save();
    Engine::Runtime::Shutdown();
    Engine::SettingsStore::Close();
    Engine::Window::Close();
    return 0;
}
