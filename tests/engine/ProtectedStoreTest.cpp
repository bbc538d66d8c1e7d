// Protected storage: values survive in a file only the user can read, never
// in the settings store, and a widened or leftover file never leaks them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/ProtectedStore.h"
#include "engine/SettingsStore.h"

using Engine::ProtectedStore;

namespace {

class ProtectedStoreTest : public TestSupport::EngineTest {
protected:
    static unsigned ModeOf(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 0777;
    }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(ProtectedStoreTest, KeepsValuesInAPrivateFileOnly) {
    const std::string token = "eyJ.identity-token.\"quoted\"\n";
    Engine::LogCapture log;
    EXPECT_FALSE(ProtectedStore::HasKey("token"));
    ASSERT_TRUE(ProtectedStore::SetString("token", token));
    ASSERT_TRUE(ProtectedStore::SetString("mail", "pip@example.org"));
    EXPECT_EQ(ProtectedStore::GetString("token"), token);
    EXPECT_EQ(ModeOf(ProtectedStore::FilePath()), 0600u);
    EXPECT_FALSE(std::filesystem::exists(Engine::Files::PartialName(ProtectedStore::FilePath())));

    // Nothing of it in the settings store, on disk or in memory.
    Engine::SettingsStore::SetString("other", "1");
    Engine::SettingsStore::Save();
    EXPECT_FALSE(Engine::SettingsStore::HasKey("token"));
    EXPECT_EQ(Bytes(Engine::SettingsStore::FilePath()).find("identity-token"), std::string::npos);

    EXPECT_TRUE(ProtectedStore::DeleteKey("token"));
    EXPECT_FALSE(ProtectedStore::HasKey("token"));
    EXPECT_EQ(ProtectedStore::GetString("mail"), "pip@example.org");
    EXPECT_TRUE(ProtectedStore::DeleteKey("never-stored"));
    for (auto& line : log.Lines()) EXPECT_EQ(line.find("identity-token"), std::string::npos) << line;
}

TEST_F(ProtectedStoreTest, WidenedOrLeftoverFilesAreMadePrivate) {
    ASSERT_TRUE(ProtectedStore::SetString("token", "t1"));
    const std::string path = ProtectedStore::FilePath();

    // Someone opened the file up: the next read closes it again.
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(ProtectedStore::GetString("token"), "t1");
    EXPECT_EQ(ModeOf(path), 0600u);

    // A partial file from a crashed write keeps its wide mode through a
    // truncating open; the new file must still be private.
    std::ofstream(Engine::Files::PartialName(path)) << "stale";
    ::chmod(Engine::Files::PartialName(path).c_str(), 0666);
    ASSERT_TRUE(ProtectedStore::SetString("token", "t2"));
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(ProtectedStore::GetString("token"), "t2");
}

TEST_F(ProtectedStoreTest, DamagedOrForeignFilesAreNotTrusted) {
    const std::string path = ProtectedStore::FilePath();
    Engine::LogCapture log;
    std::ofstream(path) << "{\"token\": \"half";
    EXPECT_FALSE(ProtectedStore::HasKey("token"));
    EXPECT_TRUE(log.Contains("damaged"));
    EXPECT_EQ(log.IndexOf("half"), -1) << "the damaged text is not printed";
    ASSERT_TRUE(ProtectedStore::SetString("token", "fresh"));
    EXPECT_EQ(ProtectedStore::GetString("token"), "fresh");

    // A link put in the file's place is not followed.
    std::filesystem::remove(path);
    std::ofstream(path + ".elsewhere") << "{\"token\": \"planted\"}";
    std::filesystem::create_symlink(path + ".elsewhere", path);
    EXPECT_FALSE(ProtectedStore::HasKey("token"));
}

}  // namespace
