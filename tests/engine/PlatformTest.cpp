/*
 * Checks the engine's contact with the system around it: starting programs, opening links, showing
 * alerts and scheduling local notifications. The tests replace the outside world with a URL
 * opener, a presenter and a clock of their own, and read the captured log where there is no
 * window. The notification tests move the clock by hand and step or restart the runtime, so state
 * passes from one run to the next through the notifications file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Process.h"

using namespace Engine;
using namespace std::chrono_literals;

namespace {

TEST(ProcessTest, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
    TestSupport::TempDir dir;
    // A shell would split this text at the spaces and semicolon and run touch, creating
    // "injected". The embedded path contains slashes, so mkdir needs -p to make the nested
    // directories.
    const std::string tricky = dir.path() + "/a b; touch " + dir.path() + "/injected $(id) `id` & | > x";
    ASSERT_TRUE(Process::Spawn("mkdir", {"-p", tricky}));
    // Spawn does not wait for the program, so the directory can be checked only after this.
    ASSERT_TRUE(Process::WaitAll(10));
    EXPECT_TRUE(std::filesystem::is_directory(tricky)) << "one argument with exactly that text";
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/injected"));
    EXPECT_FALSE(Process::Spawn("no-such-program-here", {}));
    EXPECT_EQ(Process::FindProgram(""), "");
}

TEST(PlatformTest, HeadlessLinksAndAlertsAreLogLines) {
    Application::SetHeadless(true);
    LogCapture log;
    EXPECT_FALSE(Platform::OpenURL("https://example.invalid/page"));
    EXPECT_TRUE(log.Contains("https://example.invalid/page"));
    int closed = 0;
    // With no window to close, the callback has run by the time the call returns.
    Platform::ShowMessageBox("Title", "Body", [&] { ++closed; });
    EXPECT_TRUE(log.Contains("Alert: Title: Body"));
    EXPECT_EQ(closed, 1);

    std::vector<std::string> opened;
    // An installed opener is used even in headless mode, and its result becomes that of OpenURL.
    Platform::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(Platform::OpenURL("mailto:a@b.c"));
    // The opener holds a reference to a local vector, so it must be removed before the test ends.
    Platform::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"mailto:a@b.c"});
}

class LocalNotificationsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        now_ = Time::UtcClock::from_time_t(1'800'000'000);
        // The clock reads now_ at each call, so a test moves time by changing that field. It is
        // installed before the runtime starts, so loading saved notifications sees the same time.
        Time::SetUtcSource([this] { return now_; });
        LocalNotifications::SetPresenter([this](const LocalNotification& n) { shown_.push_back(n.text); });
        StartWithScenes({"Main"});
        LocalNotifications::RegisterChannel({"ch", "Default Channel ch", "Generic notifications"});
    }
    void TearDown() override {
        // The runtime goes down while the clock and presenter still work. Both capture this
        // fixture and are removed before it is destroyed.
        EngineTest::TearDown();
        LocalNotifications::SetPresenter(nullptr);
        Time::SetUtcSource(nullptr);
    }
    int Send(const std::string& text, std::chrono::seconds in) {
        LocalNotification n;
        n.text = text;
        n.fireTime = now_ + in;
        return LocalNotifications::SendNotification(n, "ch");
    }
    Time::UtcTime now_;
    std::vector<std::string> shown_;
};

TEST_F(LocalNotificationsTest, DueNotificationsAreShownOnceInFireTimeOrderAndLogged) {
    // Sent in the opposite order to their fire times, so the order shown cannot come from the
    // order of sending.
    int late = Send("late", 120s);
    int early = Send("early", 60s);
    EXPECT_NE(late, early);
    Runtime::Step();
    EXPECT_TRUE(shown_.empty());
    LogCapture log;
    // Jumps past both fire times, 60 and 120 seconds, so one step finds two due. The second step
    // must add nothing.
    now_ += 180s;
    Runtime::Step();
    Runtime::Step();
    EXPECT_EQ(shown_, (std::vector<std::string>{"early", "late"}));
    EXPECT_TRUE(log.Contains("[ch] early"));
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    ASSERT_EQ(LocalNotifications::Displayed().size(), 2u);
    LocalNotifications::CancelDisplayedNotification(early);
    EXPECT_EQ(LocalNotifications::Displayed().size(), 1u);
}

TEST_F(LocalNotificationsTest, StateOutlivesARestartAndIdsAreNotReused) {
    int kept = Send("kept", 3600s);
    int cancelled = Send("cancelled", 3600s);
    LocalNotifications::CancelScheduledNotification(cancelled);
    LocalNotifications::CancelScheduledNotification(9999);  // unknown: nothing happens
    // Stopping and starting within one test stands for closing the app; what is pending afterwards
    // has been read back from storage.
    Runtime::Shutdown();

    StartWithScenes({"Main"});
    auto pending = LocalNotifications::Scheduled();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, kept);
    EXPECT_EQ(pending[0].text, "kept");
    EXPECT_EQ(pending[0].fireTime, now_ + 3600s);
    ASSERT_TRUE(LocalNotifications::GetChannel("ch"));
    EXPECT_EQ(LocalNotifications::GetChannel("ch")->description, "Generic notifications");
    // The cancelled entry is no longer pending, yet its id is not given out again, so the counter
    // must survive apart from the list.
    EXPECT_GT(Send("new", 10s), cancelled);

    // Fired while the app was closed: shown at the next start.
    now_ += 7200s;
    Runtime::Shutdown();
    StartWithScenes({"Main"});
    // Looks for due notifications without running a frame. "new" was due after 10 seconds and
    // "kept" after 3600, hence the order.
    LocalNotifications::Poll();
    EXPECT_EQ(shown_, (std::vector<std::string>{"new", "kept"}));
}

TEST_F(LocalNotificationsTest, AnUnreadableFileStartsEmpty) {
    Send("x", 10s);
    Runtime::Shutdown();
    // Overwritten while the runtime is down, so the next start is what reads the broken text.
    std::ofstream(LocalNotifications::FilePath()) << "{ not json";
    LogCapture log;
    StartWithScenes({"Main"});
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    EXPECT_TRUE(log.Contains("Unreadable notifications file"));
    // The earlier send had already taken an id; getting 1 again shows that the counter starts over
    // along with the list.
    EXPECT_EQ(Send("y", 10s), 1);
}

}  // namespace
