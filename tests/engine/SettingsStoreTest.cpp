#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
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

}  // namespace
