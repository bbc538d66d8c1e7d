#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include "TestSupport.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "support/FaultyVfs.h"
#include "engine/SettingsStore.h"

using Engine::SettingsStore;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore::Open(dir.path() + "/settings.db"); }
    void TearDown() override { SettingsStore::Close(); }
    void Reopen() { SettingsStore::Open(dir.path() + "/settings.db"); }
    TestSupport::TempDir dir;
};

TEST_F(SettingsStoreTest, KindsKeysAndDefaults) {
    SettingsStore::SetInt("i", 42);
    SettingsStore::SetFloat("f", 0.25f);
    SettingsStore::SetString("s", std::string("with \0 zero and ünïcode", 22));
    EXPECT_EQ(SettingsStore::GetInt("i"), 42);
    EXPECT_EQ(SettingsStore::GetInt("missing", 7), 7);
    EXPECT_EQ(SettingsStore::GetInt("s", -1), -1) << "a value of another kind reads as the default";
    EXPECT_TRUE(SettingsStore::HasKey("f"));
    SettingsStore::DeleteKey("f");
    EXPECT_FALSE(SettingsStore::HasKey("f"));
    ASSERT_TRUE(SettingsStore::Save());
    Reopen();
    EXPECT_EQ(SettingsStore::GetInt("i"), 42);
    EXPECT_EQ(SettingsStore::GetString("s"), std::string("with \0 zero and ünïcode", 22));
    EXPECT_FALSE(SettingsStore::HasKey("f"));
}

TEST_F(SettingsStoreTest, OnlyFlushedChangesReachTheFile) {
    SettingsStore::SetInt("a", 1);
    SettingsStore::Save();
    SettingsStore::SetInt("a", 2);
    // Read the file from a second connection while the change is only in memory.
    pid_t pid = fork();
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_stmt* st = nullptr;
        int value = -1;
        if (sqlite3_open((dir.path() + "/settings.db").c_str(), &db) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT ival FROM settings WHERE key='a';", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            value = sqlite3_column_int(st, 0);
        _exit(value == 1 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    SettingsStore::DeleteAll();
    SettingsStore::Save();
    Reopen();
    EXPECT_FALSE(SettingsStore::HasKey("a"));
}

// What a child that was killed left behind: every value of one whole flush.
struct KillRun {
    int reported = 0;  // the last flush the child said was done
    bool killed = false;
};

// Starts `child` in a forked process, lets it report a random number of
// rounds (0 to 3) through the pipe, waits a random moment more and kills it.
template <class Child>
KillRun RunAndKill(unsigned& seed, Child child) {
    int pipefd[2];
    KillRun run;
    if (pipe(pipefd) != 0) return run;
    pid_t pid = fork();
    if (pid == 0) {
        close(pipefd[0]);
        child(pipefd[1]);
        _exit(0);
    }
    close(pipefd[1]);
    int reports = static_cast<int>(rand_r(&seed) % 4);
    int round = 0;
    for (int i = 0; i < reports && read(pipefd[0], &round, sizeof round) == sizeof round; ++i) run.reported = round;
    usleep(static_cast<useconds_t>(rand_r(&seed) % 3000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    run.killed = WIFSIGNALED(status);
    // Rounds reported before the kill that were not read yet count as flushed too.
    while (read(pipefd[0], &round, sizeof round) == sizeof round) run.reported = round;
    close(pipefd[0]);
    return run;
}

// Forks `child(writeEnd)`, which then exits; the parent reads the pipe's other end.
template <class Child>
pid_t ForkWithPipe(int& readEnd, Child child) {
    int pipefd[2];
    if (pipe(pipefd) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(pipefd[0]);
        child(pipefd[1]);
        _exit(0);
    }
    close(pipefd[1]);
    readEnd = pipefd[0];
    return pid;
}

void Report(int fd, int round) {
    if (write(fd, &round, sizeof round) < 0) _exit(1);
}

// Where the kill tests keep their store: a process kill does not need the
// disk itself (what a commit wrote is in the kernel's hands either way), and
// memory-backed files make each of the hundreds of commits cheap.
class KillDir {
public:
    KillDir() {
        std::error_code ec;
        path_ = "/dev/shm/lumora-kill-" + std::to_string(getpid());
        std::filesystem::create_directories(path_, ec);
        if (ec) path_ = fallback_.path();
    }
    ~KillDir() {
        std::error_code ec;
        if (path_ != fallback_.path()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    TestSupport::TempDir fallback_;
    std::string path_;
};

std::string Text(int round) { return std::string(static_cast<size_t>(round % 500) + 1, 'x') + std::to_string(round); }

// Killed at random moments, again and again: the store always reads back one
// whole flush, never loses one that was reported done, and stays writable.
TEST_F(SettingsStoreTest, SurvivesAProcessKilledAtRandomMoments) {
    SettingsStore::Close();
    KillDir where;
    const std::string file = where.path() + "/settings.db";
    unsigned seed = 2024;
    int kills = 0, lastSeen = 0;
    for (int attempt = 0; attempt < 300; ++attempt) {
        KillRun run = RunAndKill(seed, [&](int fd) {
            SettingsStore::Open(file);
            for (int round = SettingsStore::GetInt("k0", 0) + 1;; ++round) {
                for (int k = 0; k < 20; ++k) SettingsStore::SetInt("k" + std::to_string(k), round);
                SettingsStore::SetString("text", Text(round));
                if (!SettingsStore::Save()) _exit(1);
                Report(fd, round);
            }
        });
        kills += run.killed;
        SettingsStore::Open(file);
        int seen = SettingsStore::GetInt("k0", 0);
        ASSERT_GE(seen, run.reported) << "a flush reported done is kept (attempt " << attempt << ")";
        ASSERT_GE(seen, lastSeen);
        for (int k = 1; k < 20; ++k) ASSERT_EQ(SettingsStore::GetInt("k" + std::to_string(k), 0), seen) << k;
        if (seen > 0) {
            ASSERT_EQ(SettingsStore::GetString("text"), Text(seen));
        }
        lastSeen = seen;
        SettingsStore::Close();
    }
    EXPECT_GE(kills, 300);
    EXPECT_GT(lastSeen, 0) << "the children got to flush at all";
    SettingsStore::Open(file);
    SettingsStore::SetInt("after", 1);
    EXPECT_TRUE(SettingsStore::Save()) << "the store stays writable";
    SettingsStore::Close();
}

// A burst of documents saved every frame and committed off the thread, killed
// mid-burst: each document reads back as one of the versions written, whole,
// and none older than the last explicit flush.
TEST_F(SettingsStoreTest, SurvivesAKillDuringABurstOfCoalescedSaves) {
    SettingsStore::Close();
    KillDir where;
    const std::string file = where.path() + "/settings.db";
    const int docs = 4;
    auto version = [](int doc, int v) {
        return "{\"doc\":" + std::to_string(doc) + ",\"v\":" + std::to_string(v) + ",\"pad\":\"" +
               std::string(static_cast<size_t>(2000 + (v * 37 + doc) % 3000), 'p') + "\"}";
    };
    unsigned seed = 7;
    for (int attempt = 0; attempt < 40; ++attempt) {
        KillRun run = RunAndKill(seed, [&](int fd) {
            SettingsStore::Open(file);
            int owner = 0;
            for (int v = 1;; ++v) {
                // Several saves of each document in a frame, one commit per frame.
                for (int again = 0; again < 3; ++again)
                    for (int d = 0; d < docs; ++d)
                        SettingsStore::MarkChanged("doc" + std::to_string(d), &owner, [&, d, v](std::string& text) {
                            text = version(d, v);
                            return true;
                        });
                if (v % 10 == 0) {
                    SettingsStore::Save();
                    Report(fd, v);
                } else {
                    SettingsStore::Commit();
                }
            }
        });
        ASSERT_TRUE(run.killed);
        SettingsStore::Open(file);
        for (int d = 0; d < docs; ++d) {
            std::string key = "doc" + std::to_string(d);
            if (!SettingsStore::HasKey(key)) {
                ASSERT_EQ(run.reported, 0) << key << " lost after a flush (attempt " << attempt << ")";
                continue;
            }
            std::string text = SettingsStore::GetString(key);
            size_t at = text.find(",\"v\":");
            ASSERT_NE(at, std::string::npos) << text.substr(0, 40);
            int v = std::atoi(text.c_str() + at + 5);
            EXPECT_GE(v, run.reported) << key;
            EXPECT_EQ(text, version(d, v)) << key << " is one whole version";
        }
        // The next child starts from a fresh file.
        SettingsStore::Close();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file + suffix);
    }
}

// The frame loop hands each frame's changes to the store's thread without
// waiting. Killed at a random moment, a game loses at most the frames the
// thread was writing: the distribution is printed, and it may exceed two
// frames only where the machine kept the thread from running.
// LUMORA_KILL_ROUNDS=300 measures it as the figures in the notes were.
// The loss window is a figure of a quiet machine, so ctest runs this test alone
// (see tests/CMakeLists.txt); beside other tests it only says where it runs.
TEST_F(SettingsStoreTest, AKillLosesAtMostTheFramesBeingWritten) {
    if (!std::getenv("LUMORA_KILL_WINDOW_ALONE"))
        GTEST_SKIP() << "runs alone as SettingsStoreTest.KillWindowMeasuredAlone (LUMORA_KILL_WINDOW_ALONE=1)";
    SettingsStore::Close();
    KillDir where;
    const std::string file = where.path() + "/settings.db";
    const char* rounds = std::getenv("LUMORA_KILL_ROUNDS");
    const int kills = rounds ? std::max(1, std::atoi(rounds)) : 100;
    const auto frameTime = std::chrono::microseconds(16667);
    unsigned seed = 45;
    std::map<int, int> lostFrames;  // frames lost -> kills
    for (int attempt = 0; attempt < kills; ++attempt) {
        int readEnd = -1;
        pid_t pid = ForkWithPipe(readEnd, [&](int fd) {
            SettingsStore::Open(file);
            auto next = std::chrono::steady_clock::now();
            for (int frame = SettingsStore::GetInt("frame", 0) + 1;; ++frame) {
                SettingsStore::SetInt("frame", frame);
                SettingsStore::SetString("doc", std::string(20000, 'd') + std::to_string(frame));
                SettingsStore::Commit();
                Report(fd, frame);  // handed over, as the frame ends
                next += frameTime;
                std::this_thread::sleep_until(next);
            }
        });
        ASSERT_GT(pid, 0);
        int handed = 0, frame = 0;
        const int wait = 2 + static_cast<int>(rand_r(&seed) % 5);
        for (int i = 0; i < wait && read(readEnd, &frame, sizeof frame) == sizeof frame; ++i) handed = frame;
        usleep(static_cast<useconds_t>(rand_r(&seed) % 16667));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        while (read(readEnd, &frame, sizeof frame) == sizeof frame) handed = frame;
        close(readEnd);
        SettingsStore::Open(file);
        const int seen = SettingsStore::GetInt("frame", 0);
        if (seen > 0) {
            ASSERT_EQ(SettingsStore::GetString("doc"), std::string(20000, 'd') + std::to_string(seen));
        }
        SettingsStore::Close();
        ASSERT_GE(handed, seen);
        ++lostFrames[handed - seen];
    }
    std::string figures;
    int beyondTwo = 0;
    for (auto& [lost, count] : lostFrames) {
        figures += " " + std::to_string(lost) + " frames: " + std::to_string(count) + ";";
        if (lost > 2) beyondTwo += count;
    }
    std::printf("Frames lost per kill (%d kills):%s\n", kills, figures.c_str());
    EXPECT_LE(beyondTwo, kills / 10) << figures;
}

// However slow the disk against the frames, the changes waiting for it are
// merged: one waiting copy of each key, never a queue of every frame's.
TEST_F(SettingsStoreTest, WaitingChangesAreMergedSoMemoryStaysBounded) {
    SettingsStore::Close();
    const std::string file = dir.path() + "/big.db";
    int readEnd = -1;
    pid_t pid = ForkWithPipe(readEnd, [&](int fd) {
        SettingsStore::Open(file);
        const size_t eightMiB = 8u << 20;
        for (int frame = 1; frame <= 60; ++frame) {
            std::string doc(eightMiB, static_cast<char>('a' + frame % 26));
            SettingsStore::SetString("big", doc);
            SettingsStore::Commit();
        }
        const bool saved = SettingsStore::Save();
        long peakKiB = -1;
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) peakKiB = std::atol(line.c_str() + 6);
        int report[2] = {saved ? 1 : 0, static_cast<int>(peakKiB / 1024)};
        if (write(fd, report, sizeof report) < 0) _exit(1);
    });
    ASSERT_GT(pid, 0);
    int report[2] = {0, -1};
    ASSERT_EQ(read(readEnd, report, sizeof report), static_cast<ssize_t>(sizeof report));
    close(readEnd);
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(report[0], 1);
    std::printf("Peak memory saving 8 MiB a frame for 60 frames: %d MB\n", report[1]);
    EXPECT_GT(report[1], 0);
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator keeps freed blocks aside, so its peak says nothing here.
    EXPECT_LT(report[1], 200) << "MB at the peak";
#endif
    SettingsStore::Open(file);
    EXPECT_EQ(SettingsStore::GetString("big"), std::string(8u << 20, static_cast<char>('a' + 60 % 26)));
}

// A data folder that cannot be written: the store reads what the last run
// left (closed cleanly, or killed with its log and perhaps its index
// beside it), says it is read-only, and writes nothing.
TEST_F(SettingsStoreTest, AReadOnlyDataFolderIsReadAsTheLastRunLeftIt) {
    SettingsStore::Close();
    struct Case {
        const char* name;
        bool killed;      // the last run left its log
        bool keepIndex;   // ... and the log's index file
    };
    const Case cases[] = {{"closed cleanly", false, false}, {"killed", true, true}, {"killed, no index", true, false}};
    const std::string doc = R"({"CurrencySoft":777})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir root;
        const std::string folder = root.path() + "/data";
        std::filesystem::create_directories(folder);
        const std::string file = folder + "/settings.db";
        pid_t writer = fork();
        if (writer == 0) {
            SettingsStore::Open(file);
            SettingsStore::SetInt("coins", 777);
            SettingsStore::SetString("Currency", doc);
            if (!SettingsStore::Save()) _exit(1);
            if (!c.killed) SettingsStore::Close();
            _exit(0);
        }
        int status = 0;
        waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        if (!c.keepIndex) std::filesystem::remove(file + "-shm");
        ASSERT_EQ(std::filesystem::exists(file + "-wal"), c.killed);
        // Root writes anywhere: the reader then runs as nobody, who owns the folder.
        const bool asRoot = geteuid() == 0;
        if (asRoot)
            for (auto& p : {folder, file, file + "-wal", file + "-shm"}) {
                if (std::filesystem::exists(p)) {
                    ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
                }
            }
        // As on a read-only disk: neither the folder nor its files take writes.
        for (auto& p : {file, file + "-wal", file + "-shm"}) {
            if (std::filesystem::exists(p)) {
                ASSERT_EQ(::chmod(p.c_str(), 0400), 0);
            }
        }
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        pid_t reader = fork();
        if (reader == 0) {
            if (asRoot && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
            Engine::LogCapture log;
            SettingsStore::Open(file);
            int failed = 0;
            if (SettingsStore::GetInt("coins", -1) != 777) failed |= 1;
            if (SettingsStore::GetString("Currency") != doc) failed |= 2;
            if (!SettingsStore::IsReadOnly()) failed |= 4;
            SettingsStore::SetInt("coins", 1);
            if (SettingsStore::Save()) failed |= 8;
            if (!log.Contains("its values are used")) failed |= 16;
            _exit(failed);
        }
        waitpid(reader, &status, 0);
        ::chmod(folder.c_str(), 0755);
        for (auto& p : {file, file + "-wal", file + "-shm"})
            if (std::filesystem::exists(p)) ::chmod(p.c_str(), 0600);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1 coins, 2 document, 4 not read-only, 8 saved, 16 not logged";
        SettingsStore::Open(file);
        EXPECT_FALSE(SettingsStore::IsReadOnly());
        EXPECT_EQ(SettingsStore::GetInt("coins", -1), 777) << "the read-only run wrote nothing";
        SettingsStore::Close();
    }
}

TEST_F(SettingsStoreTest, MarkedDocumentsAreWrittenOnceWhenCommittedOrRead) {
    int owner = 0, calls = 0, value = 1;
    auto writer = [&](std::string& text) {
        ++calls;
        text = "v" + std::to_string(value);
        return true;
    };
    for (int i = 0; i < 5; ++i) SettingsStore::MarkChanged("doc", &owner, writer);
    EXPECT_EQ(calls, 0) << "marking costs no text";
    EXPECT_EQ(SettingsStore::GetString("doc"), "v1") << "a read sees the latest state";
    EXPECT_EQ(calls, 1);
    SettingsStore::Commit();
    EXPECT_EQ(calls, 1) << "nothing left to write";

    value = 2;
    SettingsStore::MarkChanged("doc", &owner, writer);
    SettingsStore::MarkChanged("doc", &owner, writer);
    ASSERT_TRUE(SettingsStore::Save());
    EXPECT_EQ(calls, 2);
    Reopen();
    EXPECT_EQ(SettingsStore::GetString("doc"), "v2") << "a flush writes marked documents to disk";

    // A writer that fails keeps the last text; setting or deleting the key drops the mark.
    SettingsStore::MarkChanged("doc", &owner, [](std::string&) { return false; });
    EXPECT_EQ(SettingsStore::GetString("doc"), "v2");
    SettingsStore::MarkChanged("doc", &owner, writer);
    SettingsStore::SetString("doc", "set");
    EXPECT_EQ(SettingsStore::GetString("doc"), "set");
    SettingsStore::MarkChanged("doc", &owner, writer);
    SettingsStore::DeleteKey("doc");
    EXPECT_FALSE(SettingsStore::HasKey("doc"));
    // An owner that goes away takes its marks with it: no call into it later.
    SettingsStore::MarkChanged("doc", &owner, writer);
    SettingsStore::ForgetChanged(&owner);
    calls = 0;
    ASSERT_TRUE(SettingsStore::Save());
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(SettingsStore::HasKey("doc"));
}

TEST_F(SettingsStoreTest, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    SettingsStore::Close();
    std::string file = dir.path() + "/settings.db";
    std::filesystem::remove(file + "-wal");
    std::filesystem::remove(file + "-shm");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "this is not a database, just some bytes that fill the header............";
    }
    SettingsStore::Open(file);
    EXPECT_FALSE(SettingsStore::HasKey("a"));
    SettingsStore::SetInt("a", 5);
    EXPECT_TRUE(SettingsStore::Save());
    bool keptAside = false;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().find("settings.db.broken-") == 0) keptAside = true;
    EXPECT_TRUE(keptAside);
}


// Runs SQL on the store's file behind the store's back.
void RawSql(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "") << " in " << sql;
    sqlite3_free(err);
    sqlite3_close(db);
}

bool AnythingKeptAside(const std::string& dir) {
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".broken-") != std::string::npos) return true;
    return false;
}

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

TEST_F(SettingsStoreTest, RowsThatCannotBeReadAreSkippedAndTheRestIsKept) {
    SettingsStore::SetString("Counter", R"({"LoginCount":77})");
    SettingsStore::SetString("LumoraUDID", "device-1");
    SettingsStore::Close();
    const std::string file = dir.path() + "/settings.db";
    RawSql(file, "insert into settings(rowid,key,kind,sval) values(-1,NULL,2,'x');"
                 "insert into settings(key,kind,ival) values('odd',9,1);"
                 "insert into settings(key,kind,ival) values('textkind','x',1);");
    Engine::LogCapture log;
    Reopen();
    EXPECT_EQ(SettingsStore::GetString("Counter"), R"({"LoginCount":77})");
    EXPECT_EQ(SettingsStore::GetString("LumoraUDID"), "device-1");
    EXPECT_FALSE(SettingsStore::HasKey("odd"));
    EXPECT_FALSE(SettingsStore::HasKey("textkind"));
    EXPECT_TRUE(log.Contains("row -1 cannot be read"));
    EXPECT_FALSE(AnythingKeptAside(dir.path()));
    SettingsStore::SetInt("after", 1);
    EXPECT_TRUE(SettingsStore::Save());
}

// The kind names the column; a row whose named column is empty keeps the
// value another column holds.
TEST_F(SettingsStoreTest, ARowKeepsItsValueWhateverItsKindSays) {
    SettingsStore::SetInt("keep", 1);
    SettingsStore::Close();
    const std::string file = dir.path() + "/settings.db";
    struct Case {
        const char* key;
        const char* row;  // kind, ival, fval, sval
        const char* text;  // GetText afterwards
        int asInt;         // GetInt(key, -1)
    };
    const Case cases[] = {
        {"intWithText", "0, NULL, NULL, '{\"CurrencySoft\":777}'", "{\"CurrencySoft\":777}", -1},
        {"floatWithText", "1, NULL, NULL, 'abc'", "abc", -1},
        {"textWithInt", "2, 5, NULL, NULL", "5", 5},
        {"intAsItSays", "0, 9, NULL, 'stale'", "9", 9},
        {"nothingAtAll", "0, NULL, NULL, NULL", "0", 0},
    };
    for (const Case& c : cases)
        RawSql(file, std::string("INSERT INTO settings(key, kind, ival, fval, sval) VALUES('") + c.key + "', " + c.row + ");");
    Reopen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(SettingsStore::GetText(c.key), c.text);
        EXPECT_EQ(SettingsStore::GetInt(c.key, -1), c.asInt);
    }
    EXPECT_EQ(SettingsStore::GetText("keep"), "1");
}

// Only a file SQLite calls damaged is replaced; a full disk, an I/O error or
// a table of another shape leave it as it is.
TEST_F(SettingsStoreTest, AFileThatCannotBeOpenedForWritingIsLeftAlone) {
    using Fault = TestSupport::FaultyVfs::Fault;
    const std::string file = dir.path() + "/settings.db";
    struct Case {
        const char* name;
        Fault fault;
        const char* prepare;     // SQL run on the healthy file first
        bool valuesReadable;     // the run goes on with the stored values
        bool savesAfterRecovery;  // once the fault is gone, this run's changes are written
    };
    const Case cases[] = {
        {"no file can be opened (I/O error)", Fault::OpenFails, "", false, false},
        {"the disk is full", Fault::WritesFail, "PRAGMA journal_mode=DELETE;", true, true},
        {"a table of another shape", Fault::None,
         "DROP TABLE settings; CREATE TABLE settings(name TEXT, value TEXT); INSERT INTO settings VALUES('a','1');",
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore::Close();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file + suffix);
        SettingsStore::Open(file);
        SettingsStore::SetInt("a", 1);
        SettingsStore::Close();
        if (*c.prepare) RawSql(file, c.prepare);
        {
            TestSupport::FaultyVfs vfs;
            vfs.fault = c.fault;
            Engine::LogCapture log;
            SettingsStore::Open(file);
            EXPECT_TRUE(log.Contains("the file is left as it is"));
            EXPECT_EQ(SettingsStore::GetInt("a", -1), c.valuesReadable ? 1 : -1);
            SettingsStore::SetInt("b", 2);
            EXPECT_FALSE(SettingsStore::Save());
            vfs.fault = Fault::None;
            EXPECT_EQ(SettingsStore::Save(), c.savesAfterRecovery);
            SettingsStore::Close();
        }
        EXPECT_FALSE(AnythingKeptAside(dir.path()));
        if (c.fault == Fault::None) continue;  // the foreign table stays foreign
        SettingsStore::Open(file);
        EXPECT_EQ(SettingsStore::GetInt("a", -1), 1) << "the stored value survived";
        EXPECT_EQ(SettingsStore::GetInt("b", -1), c.savesAfterRecovery ? 2 : -1);
    }
}

// A full disk at start, with the last run killed and its commits still in
// the log: the values are read from the file and its log without writing
// anything, up to the last whole commit, and saving resumes once there is room.
TEST_F(SettingsStoreTest, AFullDiskAtStartReadsTheLogTheLastRunLeft) {
    using Fault = TestSupport::FaultyVfs::Fault;
    SettingsStore::Close();
    struct Case {
        const char* name;
        bool tornTail;  // the last commit's final frame was cut short
        int coins;      // what the full-disk run reads
    };
    const Case cases[] = {{"whole log", false, 2}, {"last commit torn", true, 1}};
    const std::string doc = R"({"CurrencySoft":777})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir root;
        const std::string file = root.path() + "/settings.db";
        pid_t writer = fork();
        if (writer == 0) {
            SettingsStore::Open(file);
            SettingsStore::SetString("Currency", doc);
            SettingsStore::SetInt("coins", 1);
            if (!SettingsStore::Save()) _exit(1);
            SettingsStore::SetInt("coins", 2);
            if (!SettingsStore::Save()) _exit(1);
            _exit(0);  // killed: no checkpoint, the log keeps both commits
        }
        int status = 0;
        waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::filesystem::remove(file + "-shm");
        ASSERT_TRUE(std::filesystem::exists(file + "-wal"));
        if (c.tornTail)
            std::filesystem::resize_file(file + "-wal", std::filesystem::file_size(file + "-wal") - 100);
        const auto logSize = std::filesystem::file_size(file + "-wal");
        {
            TestSupport::FaultyVfs vfs;
            vfs.fault = Fault::WritesFail;
            Engine::LogCapture log;
            SettingsStore::Open(file);
            EXPECT_TRUE(log.Contains("its values are used"));
            EXPECT_EQ(SettingsStore::GetInt("coins", -1), c.coins);
            EXPECT_EQ(SettingsStore::GetString("Currency"), doc);
            EXPECT_TRUE(SettingsStore::IsReadOnly()) << "the player is told saving is paused";
            EXPECT_EQ(std::filesystem::file_size(file + "-wal"), logSize) << "nothing was written";
            SettingsStore::SetInt("later", 3);
            EXPECT_FALSE(SettingsStore::Save());
            vfs.fault = Fault::None;
            EXPECT_TRUE(SettingsStore::Save()) << "room again: the waiting changes are written";
            SettingsStore::Close();
        }
        SettingsStore::Open(file);
        EXPECT_EQ(SettingsStore::GetInt("later", -1), 3);
        EXPECT_EQ(SettingsStore::GetString("Currency"), doc);
        SettingsStore::Close();
    }
}

TEST_F(SettingsStoreTest, TheStoreAndTheDataFolderAreTheOwnersOnly) {
    SettingsStore::Close();
    const std::string data = dir.path() + "/data";
    std::filesystem::create_directories(data);
    ::chmod(data.c_str(), 0755);
    std::ofstream(data + "/credentials.json") << "{}";
    ::chmod((data + "/credentials.json").c_str(), 0644);
    std::ofstream(data + "/settings.db").close();  // an empty file is a new store
    ::chmod((data + "/settings.db").c_str(), 0644);
    Engine::Application::SetPersistentDataPath(data);
    EXPECT_EQ(Engine::Application::persistentDataPath(), data);
    EXPECT_EQ(ModeOf(data), 0700u);
    EXPECT_EQ(ModeOf(data + "/credentials.json"), 0600u);
    EXPECT_EQ(ModeOf(data + "/settings.db"), 0600u);

    // A new store is private from its first byte, its log too.
    const std::string fresh = dir.path() + "/fresh.db";
    SettingsStore::Open(fresh);
    SettingsStore::SetString("LumoraUDID", "device-2");
    ASSERT_TRUE(SettingsStore::Save());
    EXPECT_EQ(ModeOf(fresh), 0600u);
    EXPECT_EQ(ModeOf(fresh + "-wal"), 0600u);
    SettingsStore::Close();
    // Widened by someone else: narrowed again when opened.
    ::chmod(fresh.c_str(), 0644);
    SettingsStore::Open(fresh);
    EXPECT_EQ(ModeOf(fresh), 0600u);
    EXPECT_EQ(SettingsStore::GetString("LumoraUDID"), "device-2");
}

}  // namespace
