// Libraries opened on first use: what a run without one of them does.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "TestSupport.h"
#include "engine/platform/LazyLibrary.h"

using Engine::LazyLibrary;

TEST(LazyLibraryTest, AMissingLibraryIsNamedAndItsFunctionsAreNull) {
    LazyLibrary missing("libnot-there-at-all.so.7", nullptr, "nothing works without it");
    EXPECT_FALSE(missing.Available());
    EXPECT_EQ(missing.Find("anything"), nullptr);
    EXPECT_NE(missing.Error().find("libnot-there-at-all.so.7 cannot be loaded"), std::string::npos) << missing.Error();

    LazyLibrary present("libsqlite3.so.0", nullptr, "");
    EXPECT_TRUE(present.Available());
    EXPECT_TRUE(present.Error().empty());
    EXPECT_NE(present.Find("sqlite3_libversion"), nullptr);
    EXPECT_EQ(present.Find("no_such_function_in_sqlite"), nullptr);
}

// The game started with the window library or the web library missing:
// without SDL2 nothing can be drawn and it says so; without libcurl it runs
// and its requests fail with the reason. Neither crashes.
TEST(LazyLibraryTest, TheGameWithoutItsWindowOrWebLibrarySaysWhyAndDoesNotCrash) {
#ifdef LUMORA_APP_EXE
    struct Case {
        const char* variable;
        const char* options;
        int exitCode;
        const char* said;
    } cases[] = {
        {"LUMORA_SDL2_LIBRARY", "", 3, "cannot draw"},
        {"LUMORA_SDL2_LIBRARY", "--headless", 3, "cannot draw"},
        {"LUMORA_CURL_LIBRARY", "--headless --frames 40", 0, "Cannot create the request: "},
    };
    for (const Case& c : cases) {
        TestSupport::TempDir dir;
        const std::string log = dir.path() + "/log.txt";
        const std::string cmd = std::string(c.variable) + "=libnot-there-at-all.so.7 '" + LUMORA_APP_EXE + "' " +
                                c.options + " --data-dir '" + dir.path() + "' >'" + log + "' 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_TRUE(WIFEXITED(status)) << c.variable << " " << c.options << "\n" << text.str();
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.variable << " " << c.options << "\n" << text.str();
        EXPECT_NE(text.str().find("libnot-there-at-all.so.7 cannot be loaded"), std::string::npos) << text.str();
        EXPECT_NE(text.str().find(c.said), std::string::npos) << c.variable << " " << c.options << "\n" << text.str();
    }
#else
    GTEST_SKIP() << "built without the game";
#endif
}
