#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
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

// A process killed in the middle of flushing leaves a store that reads back
// one whole flush: every value comes from the same round.
TEST_F(SettingsStoreTest, SurvivesAProcessKilledDuringAFlush) {
    SettingsStore::Close();
    std::string file = dir.path() + "/settings.db";
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(pipefd[0]);
        SettingsStore::Open(file);
        for (int round = 1;; ++round) {
            for (int k = 0; k < 20; ++k) SettingsStore::SetInt("k" + std::to_string(k), round);
            SettingsStore::SetString("text", std::string(static_cast<size_t>(round % 500) + 1, 'x') + std::to_string(round));
            SettingsStore::Save();
            if (write(pipefd[1], &round, sizeof round) < 0) _exit(1);
        }
    }
    close(pipefd[1]);
    int round = 0, got = 0;
    while (got < 300 && read(pipefd[0], &round, sizeof round) == sizeof round) ++got;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(pipefd[0]);
    ASSERT_GT(got, 0);

    SettingsStore::Open(file);
    int seen = SettingsStore::GetInt("k0", -1);
    EXPECT_GE(seen, round) << "the last reported flush is kept";
    for (int k = 0; k < 20; ++k) EXPECT_EQ(SettingsStore::GetInt("k" + std::to_string(k), -1), seen) << k;
    EXPECT_EQ(SettingsStore::GetString("text"), std::string(static_cast<size_t>(seen % 500) + 1, 'x') + std::to_string(seen));
    SettingsStore::SetInt("after", 1);
    EXPECT_TRUE(SettingsStore::Save()) << "the store stays writable";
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
