// The game as a process: a stop signal saves and quits, headless and in a
// window; a second game on the same data folder refuses to start.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"

// Each test starts the real game binary as a child process on a fresh data folder and judges it
// from outside, by its exit status, the text in its log and the login count in its SQLite file.
// The tests poll that count until it reaches 1 before they send a signal or start another game.
// Without LUMORA_APP_EXE the helpers are left out and both tests skip.
extern char** environ;

namespace {

#ifdef LUMORA_APP_EXE

// A run of the game with its output in a file.
class GameProcess {
public:
    GameProcess(const std::string& dataDir, const std::vector<std::string>& options, const std::string& log,
                const char* videoDriver = nullptr)
        : log_(log) {
        std::vector<std::string> args = {LUMORA_APP_EXE, "--data-dir", dataDir};
        args.insert(args.end(), options.begin(), options.end());
        // argv holds pointers into the strings of args, so args must be complete before this and
        // unchanged until the spawn. The same holds for env and envp below. Both arrays need the
        // closing null.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        // An inherited SDL_VIDEODRIVER is dropped, so the child sees either the driver passed in
        // or none, whatever the shell running the tests has set.
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("SDL_VIDEODRIVER=", 0) != 0) env.emplace_back(*e);
        if (videoDriver) env.push_back(std::string("SDL_VIDEODRIVER=") + videoDriver);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The order matters: descriptor 1 is opened on the log first, then copied to 2, so stdout
        // and stderr end up in the same file.
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // posix_spawn reports failure by its return value. A pid_ of -1 then marks that there is
        // no child, which the tests check and the destructor respects.
        if (posix_spawn(&pid_, LUMORA_APP_EXE, &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    // A test that stops early at an ASSERT still leaves no game behind. After a successful Wait
    // pid_ is -1, so a number the system may have given to another process is not killed.
    ~GameProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }
    // The file is read afresh on each call, so the result is what the game has written so far, and
    // empty while there is no log.
    std::string Output() const {
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Waits until the output holds `text`, or the time is up.
    bool WaitFor(const std::string& text, double seconds) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            // The whole log is searched each time, so a text that reached the file in two pieces
            // is still found on a later pass.
            if (Output().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // The exit status once it ended, or -1 if it is still running after `seconds`.
    int Wait(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            // With WNOHANG the call returns 0 while the child runs, so the loop can keep to its
            // time limit.
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                // Death by a signal is mapped as shells do it: SIGTERM, number 15, gives 143,
                // which cannot be mistaken for a clean exit of 0.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    std::string log_;
};

// The number of logins the saved Counter document holds, read behind the game's back.
int StoredLogins(const std::string& dataDir) {
    // Stays -1 when the file, the table, the row or the field is not there yet, so callers can
    // poll from the moment the game starts.
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    int logins = -1;
    const std::string file = dataDir + "/settings.db";
    // Read-only and without the create flag, so polling early does not put an empty database where
    // the game is about to make its own.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT sval FROM settings WHERE key='Counter';", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        // Copied because SQLite's text pointer is only valid until the statement is finalized.
        const std::string doc = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const size_t at = doc.find("\"LoginCount\":");
        // The searched key is 13 characters long with its quotes and colon. In {"LoginCount":1} it
        // is found at 1, so atoi starts at 14 and reads 1.
        if (at != std::string::npos) logins = std::atoi(doc.c_str() + at + 13);
    }
    // Also reached after a failure: finalizing a null statement does nothing, and a handle from a
    // failed open still has to be closed.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return logins;
}

#endif

TEST(StopAndLockTest, AStopSignalSavesAndQuitsHeadlessAndInAWindow) {
#ifdef LUMORA_APP_EXE
    struct Case {
        int signal;
        bool window;
    };
    const Case cases[] = {{SIGTERM, false}, {SIGINT, false}, {SIGHUP, false}, {SIGTERM, true}, {SIGHUP, true}};
#if defined(__SANITIZE_ADDRESS__)
    // The game's exit code is what this checks; the GL driver it unloads at
    // exit leaves blocks the leak checker can no longer name.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.window ? " in a window" : " headless"));
        // A new folder for each case, so every game starts from no logins and the count of 1 below
        // is its own.
        TestSupport::TempDir dir;
        const std::string data = dir.path() + "/data";
        std::vector<std::string> options;
        if (!c.window) options.push_back("--headless");
        GameProcess game(data, options, dir.path() + "/log.txt", c.window ? "offscreen" : nullptr);
        // Must stop the test here: kill with a pid of -1 would signal every process the user is
        // allowed to signal.
        ASSERT_GT(game.pid(), 0);
        // Running the frame loop once the first login is on disk.
        ASSERT_TRUE(game.WaitFor("Data folder", 30)) << game.Output();
        // 600 rounds of 50 ms give the game at least 30 seconds.
        for (int i = 0; i < 600 && StoredLogins(data) < 1; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(StoredLogins(data), 1) << game.Output();
        ::kill(game.pid(), c.signal);
        // An unhandled SIGTERM would give 143 and a game that ignores it -1, so 0 means it ended
        // by itself.
        EXPECT_EQ(game.Wait(10), 0) << "still running, or killed by it:\n" << game.Output();
        const std::string out = game.Output();
        // Ties the clean exit to the signal sent, for example "Stopping on signal 15" for SIGTERM.
        EXPECT_NE(out.find("Stopping on signal " + std::to_string(c.signal)), std::string::npos) << out;
        EXPECT_NE(out.find("Run ended after"), std::string::npos) << out;
    }
#else
    GTEST_SKIP() << "built without the game";
#endif
}

TEST(StopAndLockTest, ASecondGameOnTheSameDataFolderRefusesAndWritesNothing) {
#ifdef LUMORA_APP_EXE
    TestSupport::TempDir dir;
    const std::string data = dir.path() + "/data";
    GameProcess first(data, {"--headless"}, dir.path() + "/first.txt");
    ASSERT_GT(first.pid(), 0);
    // The second game starts only after the first has stored its login, so there is no race over
    // which of them came first.
    for (int i = 0; i < 600 && StoredLogins(data) < 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(StoredLogins(data), 1) << first.Output();

    GameProcess second(data, {"--headless", "--frames", "30"}, dir.path() + "/second.txt");
    EXPECT_EQ(second.Wait(20), 4);
    EXPECT_NE(second.Output().find("the game is already running with the data folder " + data), std::string::npos)
        << second.Output();
    // The search is case-sensitive and includes the colon, so the refusal's own "data folder" does
    // not match.
    EXPECT_EQ(second.Output().find("Data folder:"), std::string::npos) << "it went no further";

    ::kill(first.pid(), SIGTERM);
    // The count is read again after the first game has quit, so its final save is included too.
    ASSERT_EQ(first.Wait(10), 0) << first.Output();
    EXPECT_EQ(StoredLogins(data), 1) << "the second game counted no login of its own";

    // Once the first game is gone the folder is free again.
    GameProcess third(data, {"--headless", "--frames", "30"}, dir.path() + "/third.txt");
    EXPECT_EQ(third.Wait(30), 0) << third.Output();
    // One login from the first game plus one from the third, which also shows that the first one's
    // data was kept.
    EXPECT_EQ(StoredLogins(data), 2);
#else
    GTEST_SKIP() << "built without the game";
#endif
}

}  // namespace
