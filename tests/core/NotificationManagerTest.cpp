/*
 * Drives the notification manager through a clock that the fixture owns and checks what ends up
 * pending, stored and shown. A text key and a fire time go in through UpdateNotifications; the
 * results are read back from the platform's scheduled list and from the id kept in the settings
 * under the channel's name. Delivery needs two moves: now_ has to pass the fire time and the
 * runtime has to step, after which the presenter appends the text to shown_. Two tests also shut
 * the runtime down and start it again to see what outlives a run. The PlatformUtil tests at the
 * end use no fixture and cover mail links, the store link and alerts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "backend/DateTime.h"
#include "app/GameSetup.h"
#include "core/NotificationManager.h"
#include "core/PlatformUtil.h"
#include "core/PrefsData.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Platform.h"

using namespace Engine;
using namespace Project::App;
using Project::Utils::DateTime;

namespace {

class NotificationManagerTest : public TestSupport::EngineTest {
protected:
    // The clock, the presenter and the language are all in place before Start, so whatever
    // start-up does with notifications already sees the fixed time.
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
        now_ = Time::UtcClock::from_time_t(1'800'000'000);
        // The lambda reads now_ through the fixture, so a test moves the engine's time just by
        // adding to now_.
        Time::SetUtcSource([this] { return now_; });
        LocalNotifications::SetPresenter([this](const LocalNotification& n) { shown_.push_back(n.text); });
        // The tests compare whole English sentences, so they depend on this language being
        // selected.
        SettingsStore::SetString("selectedLanguage", "en");
        RegisterGame();
        Start();
    }
    // Both lambdas capture the fixture. They stay installed while the base class tears down, then
    // are cleared so that no later test calls into a destroyed object.
    void TearDown() override {
        EngineTest::TearDown();
        LocalNotifications::SetPresenter(nullptr);
        Time::SetUtcSource(nullptr);
    }
    // Times are relative to the fixed clock: In(600) is ten minutes ahead, In(0) is exactly now
    // and In(-1) is one second in the past.
    DateTime In(int seconds) const { return DateTime::FromTimePoint(now_).AddSeconds(seconds); }
    static NotificationManager& Manager() { return *NotificationManager::Instance(); }
    // Fetched through the instance on each call, because some tests restart the runtime and go on
    // reading the settings afterwards.
    static SettingsPrefs& Settings() { return PrefsData::Instance()->Settings(); }

    Time::UtcTime now_;
    std::vector<std::string> shown_;
};

TEST_F(NotificationManagerTest, ReschedulingReplacesThePendingOneOnItsChannel) {
    EXPECT_TRUE(Manager().isInit);
    Manager().UpdateNotifications("local_push_task_is_ready_text_1", In(600), NotificationManager::EnergyRefilled);
    const int first = Settings().AndroidGetIDByName(NotificationManager::EnergyRefilled);
    // Same channel, other text and time. Only this call may remain pending, so the list below
    // holds one entry with the second id, the second text and 900 seconds, not 600.
    Manager().UpdateNotifications("local_push_task_is_ready_text_2", In(900), NotificationManager::EnergyRefilled);
    const int second = Settings().AndroidGetIDByName(NotificationManager::EnergyRefilled);
    EXPECT_NE(first, second);

    auto pending = LocalNotifications::Scheduled();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, second);
    EXPECT_EQ(pending[0].title, "");
    EXPECT_EQ(pending[0].text, "The fairies are waiting for you: your energy is restored!");
    EXPECT_EQ(pending[0].fireTime, now_ + std::chrono::seconds(900));

    const NotificationChannel* channel = LocalNotifications::GetChannel(NotificationManager::EnergyRefilled);
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->name, "Default Channel _notification_01");
    EXPECT_EQ(channel->description, "Generic notifications");
    EXPECT_EQ(channel->importance, 3);
    // The four flags are joined, so a single one being set fails the check.
    EXPECT_FALSE(channel->canShowBadge || channel->enableLights || channel->enableVibration || channel->canBypassDnd);

    // The id map is saved with the settings document.
    EXPECT_NE(SettingsStore::GetString("Settings").find("\"_notification_01\":" + std::to_string(second)),
              std::string::npos);
}

TEST_F(NotificationManagerTest, PastZeroAndUnknownLeaveEverythingAsItWas) {
    // A valid notification comes first, so the rejected calls below have something they could
    // wrongly cancel or replace.
    Manager().UpdateNotifications("push_local_contest_stop", In(3600), NotificationManager::ContestEnd);
    const int pending = Settings().AndroidGetIDByName(NotificationManager::ContestEnd);
    // A past time, a default DateTime and the present instant are all refused, and refused before
    // the channel's pending entry is touched. A fire time has to be later than now.
    Manager().UpdateNotifications("push_local_contest_stop", In(-1), NotificationManager::ContestEnd);
    Manager().UpdateNotifications("push_local_contest_stop", DateTime(), NotificationManager::ContestEnd);
    Manager().UpdateNotifications("push_local_contest_stop", In(0), NotificationManager::ContestEnd);
    Manager().RemoveNotifications(NotificationManager::ContestStart);  // never scheduled
    auto list = LocalNotifications::Scheduled();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, pending);
    EXPECT_EQ(Settings().AndroidGetIDByName(NotificationManager::ContestEnd), pending);
    // -1 is the answer for a channel that has no stored id.
    EXPECT_EQ(Settings().AndroidGetIDByName(NotificationManager::ContestStart), -1);
    EXPECT_EQ(Manager().GetNotifications(), "");

    Manager().RemoveNotifications(NotificationManager::ContestEnd);
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    // Removal cancels the entry but keeps the id in the settings, so a stored id does not prove
    // that something is still pending.
    EXPECT_EQ(Settings().AndroidGetIDByName(NotificationManager::ContestEnd), pending) << "the stored id stays";
}

TEST_F(NotificationManagerTest, AKeyWithoutTranslationIsSentAsItIs) {
    // The key doubles as the fallback text: a missing translation neither blocks the notification
    // nor leaves it blank.
    Manager().UpdateNotifications("no_such_text_key", In(60), NotificationManager::LikesRecover);
    ASSERT_EQ(LocalNotifications::Scheduled().size(), 1u);
    EXPECT_EQ(LocalNotifications::Scheduled()[0].text, "no_such_text_key");
}

TEST_F(NotificationManagerTest, FireTimesAreUtcWhateverTheLocalZone) {
    const char* oldTz = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards oldTz
    // only tells whether the variable was set at all.
    std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "JST-9", 1);  // local time is nine hours ahead of UTC
    tzset();
    // Were the UTC clock fields taken for local time, this instant would land nine hours early,
    // far in the past, and nothing would be scheduled.
    Manager().UpdateNotifications("push_local_contest_stop", In(60), NotificationManager::ContestEnd);
    // A local fire time of the same instant is the same notification time.
    Manager().UpdateNotifications("push_local_contest_stop", In(120).ToLocalTime(), NotificationManager::LikesRecover);
    if (oldTz) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    // The zone is put back before the first assertion, because a failing ASSERT returns from the
    // test and would leave the process in the wrong zone.
    tzset();
    auto list = LocalNotifications::Scheduled();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].fireTime, now_ + std::chrono::seconds(60));
    EXPECT_EQ(list[1].fireTime, now_ + std::chrono::seconds(120));
}

TEST_F(NotificationManagerTest, TurnedOffNothingIsScheduledAndPendingOnesGo) {
    Manager().UpdateNotifications("push_local_contest_stop", In(60), NotificationManager::ContestEnd);
    Manager().UpdateNotifications("push_local_contest_likes_recover", In(60), NotificationManager::LikesRecover);
    // The flag is written straight to the settings without telling the manager, so both pending
    // notifications are still there at this point.
    Settings().IsNotification = false;
    Settings().Save();
    // With notifications off, an update still cancels what its own channel had pending and then
    // schedules nothing. Two entries become one, and the other channel is untouched.
    Manager().UpdateNotifications("push_local_contest_stop", In(120), NotificationManager::ContestEnd);
    auto list = LocalNotifications::Scheduled();
    ASSERT_EQ(list.size(), 1u) << "the contest's pending one is cancelled, not replaced";
    EXPECT_EQ(list[0].channelId, NotificationManager::LikesRecover);

    // Reporting the change is what clears the remaining channels.
    Manager().OnNotificationSettingChanged(false);
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());

    // Switched off in an earlier run while one was pending: start-up cancels it.
    Settings().IsNotification = true;
    Manager().UpdateNotifications("push_local_contest_stop", In(600), NotificationManager::ContestEnd);
    Settings().IsNotification = false;
    // The manager is not told this time either. The saved flag is what the next start has to act
    // on.
    Settings().Save();
    Runtime::Shutdown();
    RegisterGame();
    Start();
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
}

TEST_F(NotificationManagerTest, APendingNotificationSurvivesARestartAndIsReplacedNotDuplicated) {
    Manager().UpdateNotifications("local_push_task_is_ready_text_1", In(600), NotificationManager::EnergyRefilled);
    const int before = Settings().AndroidGetIDByName(NotificationManager::EnergyRefilled);
    Runtime::Shutdown();
    // The store is closed as well as the runtime, and the id must still be the same after the new
    // start.
    SettingsStore::Close();

    RegisterGame();
    Start();
    EXPECT_EQ(Settings().AndroidGetIDByName(NotificationManager::EnergyRefilled), before);
    ASSERT_EQ(LocalNotifications::Scheduled().size(), 1u);
    Manager().UpdateNotifications("local_push_task_is_ready_text_1", In(300), NotificationManager::EnergyRefilled);
    auto list = LocalNotifications::Scheduled();
    ASSERT_EQ(list.size(), 1u);
    // One entry with a new id: the notification from the earlier run was found and replaced, not
    // joined by a second one.
    EXPECT_NE(list[0].id, before);

    LogCapture log;
    // One second past the 300 second fire time, so the single step that follows delivers it.
    now_ += std::chrono::seconds(301);
    Runtime::Step();
    EXPECT_EQ(shown_, std::vector<std::string>{"Your energy is full again. Come back and play!"});
    EXPECT_TRUE(log.Contains("Your energy is full again."));
}

TEST(PlatformUtilTest, MailPartsAreEncodedSoTheyCannotAddFields) {
    std::vector<std::string> opened;
    Platform::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // In the subject, & becomes %26 and = becomes %3D, so "&cc=" stays part of the text and cannot
    // begin a new field. The address itself is passed on with its @ unchanged.
    PlatformUtil::ETShowMailComposer("help@example.invalid", "Hi & bye?&cc=x@evil.invalid",
                                     "Line 1\nLine 2 #5 100%");
    PlatformUtil::OpenAppStore();
    // The opener refers to a local vector, so it is removed before an assertion can leave the
    // test.
    Platform::SetUrlOpener(nullptr);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0],
              "mailto:help@example.invalid?subject=Hi%20%26%20bye%3F%26cc%3Dx%40evil.invalid"
              "&body=Line%201%0ALine%202%20%235%20100%25");
    EXPECT_EQ(opened[1], "market://details?id=com.lumora.fairies");
    EXPECT_EQ(PlatformUtil::PercentEncode("\xD0\xAF"), "%D0%AF") << "UTF-8 bytes one by one";
}

TEST(PlatformUtilTest, AlertCompletionRunsOnceAndIsCleared) {
    Application::SetHeadless(true);
    LogCapture log;
    int done = 0;
    PlatformUtil::OnMessagePopupComplete = [&] { ++done; };
    // In headless mode the alert goes to the log and the completion runs before ShowAlert returns,
    // hence the check without any step in between.
    PlatformUtil::ShowAlert("Error", "Try again later.");
    EXPECT_TRUE(log.Contains("Alert: Error: Try again later."));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(PlatformUtil::OnMessagePopupComplete);
    // The completion was dropped after its first run, so a second alert without a new one leaves
    // the count at 1.
    PlatformUtil::ShowAlert("Again", "");
    EXPECT_EQ(done, 1);
}

}  // namespace
