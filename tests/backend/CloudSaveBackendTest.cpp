/*
 * Boots the whole game against a real backend process and checks that saved progress travels
 * between two data folders of one account, and that uploads share a session. Each test starts a
 * backend, which publishes its address in the environment, then boots the game in a folder and
 * steps frames until the cloud save is idle. Settings, singletons and the backend address are
 * shared by the whole process, so the backend must start before the game boots, and one run must
 * shut down before the next begins. Outcomes are read from the game's state, its log and the
 * backend's log.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "TestSupport.h"
#include "backend/LumoraWebRequest.h"
#include "backend/SaveWebUserData.h"
#include "core/AppData.h"
#include "app/GameSetup.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/menus/MainMenuController.h"
#include "core/popups/PopupManager.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "online/PopupNickNameView.h"
#include "support/BackendProcess.h"
#include "world/ImprovementType.h"

using namespace Project::App;
using Engine::Runtime;
using Engine::SettingsStore;
using Project::Utils::LumoraWebRequest;
using Project::Utils::SaveWebUserData;

namespace {

// Two data folders of one account, the whole game booted on each in turn,
// against the local backend, restarted between them on the same database.
class CloudSaveBackendTest : public TestSupport::EngineTest {
protected:
    // The auth variable is cleared so that a value from the developer's shell cannot influence the
    // run.
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
        ::unsetenv("LUMORA_AUTH_SECRET");
        RegisterGame();
    }
    void TearDown() override {
        EngineTest::TearDown();
        ::unsetenv("LUMORA_BACKEND_URL");
    }
    // Every backend started here opens the same database file, which is how a restarted one finds
    // the earlier data. The caller owns the process and must keep the pointer for as long as the
    // game needs it. Call this before Boot, since the address goes into the environment.
    std::unique_ptr<TestSupport::BackendProcess> StartBackend() {
        TestSupport::BackendProcess::Options options;
        options.dbPath = db_.path() + "/backend.db";
        auto backend = std::make_unique<TestSupport::BackendProcess>(options);
        ::setenv("LUMORA_BACKEND_URL", backend->Url().c_str(), 1);
        return backend;
    }
    // Boots the game in the folder up to the menu's first frame.
    MainMenuController* Boot(const std::string& folder, const std::string& udid = "") {
        // The store is closed before the path changes, so that nothing opened for the previous
        // folder is carried into this one.
        SettingsStore::Close();
        Engine::Application::SetPersistentDataPath(folder);
        // Written before Start so that the game comes up under an existing account. With an empty
        // udid nothing is stored and the game settles its own.
        if (!udid.empty()) SettingsStore::SetString("LumoraUDID", udid);
        Start();
        MainMenuController* menu = nullptr;
        StepUntil([&] {
            // While the game is booting there may be no active scene, or a different one, so the
            // menu is looked up only once "Start" is active. If the wait times out, menu stays
            // null and the callers' asserts report it.
            auto* scene = Engine::SceneManager::GetActiveScene();
            if (scene && scene->name() == "Start") menu = Engine::FindObjectOfType<MainMenuController>();
            return menu != nullptr;
        });
        Runtime::Step();
        return menu;
    }
    // Steps frames until done() holds, in real time (the backend answers on its own clock).
    bool StepUntil(const std::function<bool()>& done, double seconds = 15) {
        // A steady clock keeps the limit correct if the system time is changed during the run.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // done() is tested before the deadline, so a condition that already holds returns true
        // without stepping a frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Runtime::Step();
            // Gives the backend process time to run instead of spinning through frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Means idle, not finished: it also holds before a transfer has begun. Where that matters, the
    // tests wait for a log line as well.
    static bool Settled() {
        auto* cloud = SaveWebUserData::Instance();
        return !cloud->IsUploading() && !cloud->IsMerging();
    }
    // The first earring of the packed catalogue.
    static std::string AnEarring() {
        // Returns on the first pass, so an empty catalogue gives an empty string, which the test
        // asserts against.
        for (auto& item : PresetsData::Instance()->AllJewelryItems) return item->Item.Guid;
        return "";
    }

    // Separate folders for the database and the two devices, so the account's data can pass
    // between the devices only through the backend. They are fixture members and outlive a backend
    // that is local to a test.
    TestSupport::TempDir db_, deviceA_, deviceB_;
};

TEST_F(CloudSaveBackendTest, ASecondDeviceReceivesTheProgressAfterTheNicknameStep) {
    auto backend = StartBackend();
    ASSERT_TRUE(backend->running()) << backend->Log();

    // Device A plays a while.
    ASSERT_NE(Boot(deviceA_.path()), nullptr);
    // Lets any transfer started by the boot finish before the progress is changed.
    ASSERT_TRUE(StepUntil(Settled));
    auto& prefs = *PrefsData::Instance();
    prefs.Bonuses().AddCount(ImprovementType::HINT, 4);
    prefs.Bonuses().AddCount(ImprovementType::MATCH3_BOOST_BOMB, 2);
    // The next level to play is 3, so the two levels below it have stars.
    SettingsStore::SetInt("LumoraMach3CurLevel", 3);
    SettingsStore::SetInt("LumoraMach3LevelStars_1", 3);
    SettingsStore::SetInt("LumoraMach3LevelStars_2", 2);
    SettingsStore::SetInt("match3d_level", 5);
    prefs.Tasks(GameEventType::ColorRestoration).CurrentTaskId = 3;
    prefs.Tasks(GameEventType::ColorRestoration).Save();
    const std::string earring = AnEarring();
    ASSERT_FALSE(earring.empty());
    auto& look = prefs.Characters().ByCharacterName["Fairy2Pose2"].CurrentAppearance;
    look.HairsIndex = 2;
    look.ClothesSetProductId = "set_picnic";
    look.ObjectsColors["Body"].ByProperty["_Color"] = Engine::Color(0.9f, 0.5f, 0.7f, 1);
    look.JewelryItems[JewelryType::Earrings].Item.Guid = earring;
    prefs.Characters().Save();
    AppData::Instance()->CurrencySoft(345);  // a change of coins uploads everything
    ASSERT_TRUE(StepUntil(Settled));
    // Read back instead of assuming 4 and 2, because AddCount adds to whatever the game started
    // with.
    const int hints = prefs.Bonuses().GetCount(ImprovementType::HINT);
    const int bombs = prefs.Bonuses().GetCount(ImprovementType::MATCH3_BOOST_BOMB);
    // A copy, since the second boot sets UDID again.
    const std::string account = LumoraWebRequest::UDID;
    Runtime::Shutdown();

    // The backend restarts on its database; nothing is lost.
    ASSERT_EQ(backend->Stop(), 0) << backend->Log();
    // The right-hand side runs before the old object is destroyed, so it is the explicit Stop
    // above that keeps two processes from having the database open together.
    backend = StartBackend();
    ASSERT_TRUE(backend->running()) << backend->Log();

    // Device B: the same account, a fresh folder; the fairy's model has woken once.
    MainMenuController* menu = Boot(deviceB_.path(), account);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(LumoraWebRequest::UDID, account);
    auto& fresh = *PrefsData::Instance();
    // The lookup itself is the point: operator[] creates an empty entry. A merge applies looks
    // only to fairies already held on the device, so without it the look would be skipped.
    fresh.Characters().ByCharacterName["Fairy2Pose2"];
    EXPECT_EQ(AppData::Instance()->CurrencySoft(), fresh.Currency().CurrencySoft);
    // Shows that 345 is not there yet, so finding it later proves that the merge brought it.
    EXPECT_NE(AppData::Instance()->CurrencySoft(), 345);

    // Capture starts after the boot, so the search for PutUserData below is not confused by
    // earlier uploads.
    Engine::LogCapture log;
    auto* popup = PopupManager::Instance()->GetRegisteredPopup<PopupNickNameView>();
    ASSERT_NE(popup, nullptr);
    AppData::Instance()->PlayerNickName = "";
    menu->OnBtnPopupNickNameShow();
    ASSERT_TRUE(StepUntil([&] { return popup->gameObject()->activeInHierarchy(); }));
    popup->Close();
    // Closing the popup leads to the merge. Settled() alone could hold before the merge starts,
    // hence the wait for its log line too.
    ASSERT_TRUE(StepUntil([&] { return log.Contains("GetUserData Success") && Settled(); }));

    EXPECT_EQ(AppData::Instance()->CurrencySoft(), 345);
    EXPECT_EQ(fresh.Bonuses().GetCount(ImprovementType::HINT), hints);
    EXPECT_EQ(fresh.Bonuses().GetCount(ImprovementType::MATCH3_BOOST_BOMB), bombs);
    EXPECT_EQ(SettingsStore::GetInt("LumoraMach3CurLevel"), 3);
    EXPECT_EQ(SettingsStore::GetInt("LumoraMach3LevelStars_1"), 3);
    EXPECT_EQ(SettingsStore::GetInt("LumoraMach3LevelStars_2"), 2);
    EXPECT_EQ(SettingsStore::GetInt("match3d_level"), 5);
    EXPECT_EQ(fresh.Tasks(GameEventType::ColorRestoration).CurrentTaskId, 3);
    const auto& worn = fresh.Characters().ByCharacterName["Fairy2Pose2"].CurrentAppearance;
    EXPECT_EQ(worn.HairsIndex, 2);
    EXPECT_EQ(worn.ClothesSetProductId, "set_picnic");
    EXPECT_EQ(worn.ObjectsColors.at("Body").ByProperty.at("_Color"), Engine::Color(0.9f, 0.5f, 0.7f, 1));
    // Asserted first because at() on the next line throws when the entry is missing.
    ASSERT_EQ(worn.JewelryItems.count(JewelryType::Earrings), 1u);
    EXPECT_EQ(worn.JewelryItems.at(JewelryType::Earrings).Item.Guid, earring);
    EXPECT_EQ(log.IndexOf("PutUserData"), -1) << "the backend had every key: nothing is sent back";
}

// Uploads at every change of coins reuse one session; when the backend no
// longer knows it, the upload opens a new one and still arrives.
TEST_F(CloudSaveBackendTest, UploadsReuseTheirSessionAndReplaceOneTheBackendForgot) {
    auto backend = StartBackend();
    ASSERT_TRUE(backend->running()) << backend->Log();
    ASSERT_NE(Boot(deviceA_.path()), nullptr);
    ASSERT_TRUE(StepUntil(Settled));
    // Counts successful session requests in the backend's log. The text is copied once, so the
    // loop searches a fixed snapshot while the process goes on writing.
    auto sessionsOpened = [](const TestSupport::BackendProcess& b) {
        const std::string log = b.Log();
        size_t n = 0;
        for (size_t at = log.find("POST /auth/xuser 200"); at != std::string::npos;
             at = log.find("POST /auth/xuser 200", at + 1))
            ++n;
        return n;
    };
    // Only status 200 is matched, so a refused upload is not counted.
    auto uploaded = [](const TestSupport::BackendProcess& b) {
        const std::string log = b.Log();
        size_t n = 0;
        for (size_t at = log.find("PUT /userdata 200"); at != std::string::npos; at = log.find("PUT /userdata 200", at + 1))
            ++n;
        return n;
    };
    AppData::Instance()->CurrencySoft(10);
    ASSERT_TRUE(StepUntil(Settled));
    // The game may be idle before the backend's log line can be read, so the log is polled.
    ASSERT_TRUE(StepUntil([&] { return uploaded(*backend) >= 1; }));
    const size_t opened = sessionsOpened(*backend);
    EXPECT_GE(opened, 1u);
    // Each change waits for its own upload, because changes made during one are folded into a
    // single later upload.
    for (int coins : {20, 30, 40}) {
        AppData::Instance()->CurrencySoft(coins);
        ASSERT_TRUE(StepUntil(Settled));
    }
    // The upload of 10 and the three from the loop make at least four.
    ASSERT_TRUE(StepUntil([&] { return uploaded(*backend) >= 4; })) << backend->Log();
    EXPECT_EQ(sessionsOpened(*backend), opened) << "each upload opened a session of its own";

    // A backend with a fresh database knows no session: the upload opens one.
    TestSupport::BackendProcess other(TestSupport::BackendProcess::Options{});
    ASSERT_TRUE(other.running());
    // Redirects the running game without a reboot, so it still holds the session the first backend
    // gave it.
    LumoraWebRequest::URL = other.Url();
    AppData::Instance()->CurrencySoft(50);
    ASSERT_TRUE(StepUntil(Settled));
    ASSERT_TRUE(StepUntil([&] { return uploaded(other) >= 1; })) << other.Log();
    // Together with the 401 below this gives the sequence: the old session is refused, one new
    // session is opened, and the upload is repeated with success.
    EXPECT_EQ(sessionsOpened(other), 1u);
    EXPECT_NE(other.Log().find("PUT /userdata 401"), std::string::npos) << other.Log();
}

}  // namespace
