/*
 * Checks what the cloud save uploads, how it merges the server's copy into local progress, and how
 * the two wait for each other. Requests go to a scripted transport whose handler, Answer, chooses
 * a reply from the URL and the fixture's flags and records each upload body. The hold flags leave
 * requests open until ReleaseHeld, which lets a test look at the state in the middle of a
 * transfer. The recorded uploads are guarded by a mutex, and time is counted in frames, not
 * seconds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "backend/Json.h"
#include "backend/LumoraWebRequest.h"
#include "backend/SaveWebUserData.h"
#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "support/ScriptedTransport.h"

using namespace Project::App;
using Engine::SettingsStore;
using Project::Utils::JSON;
using Project::Utils::JsonValue;
using Project::Utils::LumoraWebRequest;
using Project::Utils::SaveWebUserData;
using TestSupport::ScriptedTransport;

namespace {

// The saved state and the cloud save on a running engine, with a scripted backend.
class CloudSaveTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
        // Installed before the engine starts, so that no request made during start-up can bypass
        // the script.
        transport = ScriptedTransport::Install([this](const Engine::WebRequestData& r) { return Answer(r); });
        StartWithScenes({"Init"});
        PresetsData::Instance()->Load();
        PrefsData::Instance()->Load();
        LumoraWebRequest::Instance();
        // The .invalid domain is reserved and never resolves, so a request that missed the script
        // could not reach a real host.
        LumoraWebRequest::URL = "http://backend.invalid";
        cloud = SaveWebUserData::Instance();
    }
    // The engine stops while the transport is still installed. The handler points back at this
    // fixture, so it must be gone before the fixture is.
    void TearDown() override {
        EngineTest::TearDown();
        ScriptedTransport::Uninstall();
        transport.reset();
    }

    // Replies to one request. "/userdata" does not contain "/data", so uploads and reads cannot be
    // confused, and counting URLs with "/data" counts reads alone. Do not call Puts() or LastPut()
    // from here: they take the same non-recursive mutex.
    ScriptedTransport::Answer Answer(const Engine::WebRequestData& r) {
        ScriptedTransport::Answer a;
        std::lock_guard<std::mutex> lock(mutex);
        if (r.url.find("/auth/xuser") != std::string::npos) {
            if (failSession) return Failed();
            a.body = R"({"id":"dev","sessionId":"s-1"})";
        } else if (r.url.find("/userdata") != std::string::npos) {
            // Recorded before the flags are looked at, so a held or failed upload counts in Puts()
            // too.
            puts.push_back(JSON::Parse(r.body));
            if (holdPuts) a.silent = true;
            // Failed() builds a fresh answer, so failing wins over holding when both flags are
            // set.
            if (failPut) return Failed();
            a.body = "{}";
        } else if (r.url.find("/data") != std::string::npos) {
            if (holdGet) a.silent = true;
            // No map at all means the read fails, which is different from "[]", the reply for an
            // account with nothing saved.
            if (!serverMap) return Failed();
            a.body = *serverMap;
        } else {
            return Failed();
        }
        return a;
    }
    static ScriptedTransport::Answer Failed() {
        ScriptedTransport::Answer a;
        a.result = Engine::WebResult::ConnectionError;
        // A connection that fails never gets an HTTP status.
        a.code = 0;
        return a;
    }
    void StepFrames(int n = 5) {
        for (int i = 0; i < n; ++i) Engine::Runtime::Step();
    }
    // Bounded by 600 frames and not by a clock, since the answers come from this process. done()
    // is asked once more at the end, so a condition met by the last frame counts; it must
    // therefore have no side effects.
    bool StepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 600 && !done(); ++i) Engine::Runtime::Step();
        return done();
    }
    // Answers every held request with success.
    void ReleaseHeld() {
        for (auto& t : transport->Held()) {
            Engine::WebResponse r;
            r.result = Engine::WebResult::Success;
            r.responseCode = 200;
            // && binds tighter than ?:, so the map goes only to reads, and only when there is one;
            // the rest get an empty object. Clear the hold flag before calling ReleaseHeld, or the
            // request that follows is held as well.
            r.body = t->data.url.find("/data") != std::string::npos && serverMap ? *serverMap : "{}";
            t->Finish(std::move(r));
        }
    }
    size_t Puts() {
        std::lock_guard<std::mutex> lock(mutex);
        return puts.size();
    }
    // Returns a copy, so the caller can inspect it without the lock. At least one upload must have
    // been recorded, because back() on an empty vector is undefined.
    JsonValue LastPut() {
        std::lock_guard<std::mutex> lock(mutex);
        return puts.back();
    }
    // Runs a merge and returns how often its callback ran. The extra frames after the first call
    // give a second one time to show, so a result of 1 means exactly once, and 0 means it never
    // came within the frame limit.
    int Merge() {
        int calls = 0;
        cloud->GetUserData([&] { ++calls; });
        StepUntil([&] { return calls > 0; });
        StepFrames();
        return calls;
    }
    // A server copy with all six keys. Each value is a string, and the structured ones hold JSON
    // text of their own, so readers parse twice. The same look is given to a fairy the tests hold
    // locally and to "Stranger", whom they do not.
    static std::string FullMap() {
        CharacterPrefsData worn;
        worn.CurrentAppearance.HairsIndex = 2;
        worn.CurrentAppearance.ClothesSetProductId = "set_server";
        std::map<std::string, CharacterPrefsData> characters{{"Fairy1Pose1", worn}, {"Stranger", worn}};
        std::map<std::string, std::string> map = {
            {"CurrencySoft", "250"},
            {"Bonuses", R"({"HINT":3,"EXTRA_TIME":1,"EXTRA_MOVE":0,"STARGLEE_HELP":2,"MATCH3_BOOST_LOLLIPOP":4,)"
                        R"("MATCH3_BOOST_BOMB":0,"MATCH3_BOOST_SWITCH":0,"MATCH3_BOOST_COLOR_BOMB":1})"},
            {"Mach3Levels", R"({"1":3,"2":1})"},
            {"Mach3dLevels", "4"},
            {"Tasks", R"({"ColorRestoration":2,"YselleHouse":1})"},
            {"Characters", JSON::Write(characters)}};
        // Writing the outer map escapes the JSON already inside its values.
        return JSON::Write(map);
    }
    // A fairy held locally, with a worn look and a saved one.
    static void LocalFairy(const std::string& key, int hair) {
        // operator[] adds the fairy if she is not held yet.
        auto& fairy = PrefsData::Instance()->Characters().ByCharacterName[key];
        fairy.CurrentAppearance.HairsIndex = hair;
        CharacterAppearanceData saved;
        // Differs from the current looks used in the tests, so a saved look that leaks into an
        // upload or a merge would be noticed.
        saved.HairsIndex = 9;
        fairy.SavedAppearances = {saved};
    }

    std::shared_ptr<ScriptedTransport> transport;
    SaveWebUserData* cloud = nullptr;
    std::mutex mutex;
    // Three cases: no value makes the read fail, "[]" is a new account, and an object is saved
    // progress.
    std::optional<std::string> serverMap;
    std::vector<JsonValue> puts;
    // Read by Answer for each request, so a change applies from the next request on.
    bool failSession = false, failPut = false, holdPuts = false, holdGet = false;
};

TEST_F(CloudSaveTest, UploadCarriesTheSixKeysInTheirStoredForm) {
    AppData::Instance()->CurrencySoft(120);  // a change of coins uploads
    ASSERT_TRUE(StepUntil([&] { return Puts() == 1; }));
    auto sent = LastPut();
    std::vector<std::string> keys;
    for (auto& [k, v] : sent.items()) keys.push_back(k);
    // Byte order puts "Mach3Levels" before "Mach3dLevels", because 'L' sorts before 'd'.
    EXPECT_EQ(keys, (std::vector<std::string>{"Bonuses", "Characters", "CurrencySoft", "Mach3Levels", "Mach3dLevels", "Tasks"}));
    EXPECT_EQ(sent["CurrencySoft"], "120");
    EXPECT_EQ(JSON::Parse(sent["Bonuses"].get<std::string>()).size(), 8u);
    // HINT comes first although EXTRA_MOVE precedes it alphabetically, so the bonuses are written
    // in their own order, not sorted.
    EXPECT_EQ(JSON::Parse(sent["Bonuses"].get<std::string>()).begin().key(), "HINT");
    // On a fresh device no match-3 level is finished, the match-3D level is 1 and both tasks are
    // at -1.
    EXPECT_EQ(sent["Mach3Levels"], "{}");
    EXPECT_EQ(sent["Mach3dLevels"], "1");
    EXPECT_EQ(sent["Tasks"], R"({"ColorRestoration":-1,"YselleHouse":-1})");

    SettingsStore::SetInt("LumoraMach3CurLevel", 3);
    SettingsStore::SetInt("LumoraMach3LevelStars_1", 2);
    LocalFairy("Fairy1Pose1", 5);
    // Asked for directly, since this time no change of coins sets off the upload.
    cloud->SaveAllUserData();
    ASSERT_TRUE(StepUntil([&] { return Puts() == 2; }));
    sent = LastPut();
    // With current level 3, levels 1 and 2 are listed. Level 2 has no stored stars and goes up as
    // 0.
    EXPECT_EQ(sent["Mach3Levels"], R"({"1":2,"2":0})");
    auto characters = JSON::Parse(sent["Characters"].get<std::string>());
    EXPECT_EQ(characters["Fairy1Pose1"]["CurrentAppearance"]["HairsIndex"], 5);
    EXPECT_TRUE(characters["Fairy1Pose1"]["SavedAppearances"].empty()) << "saved looks stay on the device";
}

TEST_F(CloudSaveTest, ANewAccountGetsEveryKeyFromTheDeviceInOnePut) {
    serverMap = "[]";
    AppData::Instance()->CurrencySoft(40);
    // The upload caused by the coins must be over first, so that the second PUT can only be the
    // merge's.
    StepUntil([&] { return Puts() == 1 && !cloud->IsUploading(); });
    EXPECT_EQ(Merge(), 1);
    ASSERT_EQ(Puts(), 2u);
    EXPECT_EQ(LastPut().size(), 6u);
    EXPECT_EQ(LastPut()["CurrencySoft"], "40");
}

TEST_F(CloudSaveTest, AFullMapIsAppliedAndNothingIsSent) {
    serverMap = FullMap();
    // Makes the local count differ from the server's 3, so a merge that added the two or kept the
    // larger would be caught.
    PrefsData::Instance()->Bonuses().AddCount(Project::App::ImprovementType::HINT, 5);
    LocalFairy("Fairy1Pose1", 7);
    LocalFairy("Fairy2Pose2", 8);
    const size_t before = Puts();

    EXPECT_EQ(Merge(), 1);
    // Time for an upload to start, if applying the server's coins had wrongly set one off.
    StepFrames(20);
    EXPECT_EQ(Puts(), before) << "applying the server's coins uploads nothing, and nothing was added";
    auto& prefs = *PrefsData::Instance();
    EXPECT_EQ(AppData::Instance()->CurrencySoft(), 250);
    EXPECT_EQ(prefs.Bonuses().GetCount(Project::App::ImprovementType::HINT), 3);
    EXPECT_EQ(prefs.Bonuses().GetCount(Project::App::ImprovementType::MATCH3_BOOST_LOLLIPOP), 4);
    // The map holds no current level. It follows from the listed levels: 1 and 2 are done, so the
    // next is 3.
    EXPECT_EQ(SettingsStore::GetInt("LumoraMach3CurLevel"), 3);
    EXPECT_EQ(SettingsStore::GetInt("LumoraMach3LevelStars_1"), 3);
    EXPECT_EQ(SettingsStore::GetInt("LumoraMach3LevelStars_2"), 1);
    EXPECT_EQ(SettingsStore::GetInt("match3d_level"), 4);
    EXPECT_EQ(prefs.Tasks(GameEventType::ColorRestoration).CurrentTaskId, 2);
    EXPECT_EQ(prefs.Tasks(GameEventType::YselleHouse).CurrentTaskId, 1);
    auto& looks = prefs.Characters().ByCharacterName;
    EXPECT_EQ(looks["Fairy1Pose1"].CurrentAppearance.HairsIndex, 2);
    EXPECT_EQ(looks["Fairy1Pose1"].CurrentAppearance.ClothesSetProductId, "set_server");
    ASSERT_EQ(looks["Fairy1Pose1"].SavedAppearances.size(), 1u) << "saved looks stay";
    EXPECT_EQ(looks["Fairy2Pose2"].CurrentAppearance.HairsIndex, 8) << "a fairy the server lacks keeps her look";
    EXPECT_EQ(looks.count("Stranger"), 0u) << "fairies not held here are not added";
    // Read from the store, not from the object in memory, to show that the merged look was
    // written.
    auto stored = JSON::Parse(SettingsStore::GetString("Characters"));
    EXPECT_EQ(stored["ByCharacterName"]["Fairy1Pose1"]["CurrentAppearance"]["HairsIndex"], 2) << "and saved";

    EXPECT_EQ(Merge(), 1);
    // Counts are replaced, not added: a second merge that added would give 6.
    EXPECT_EQ(prefs.Bonuses().GetCount(Project::App::ImprovementType::HINT), 3) << "merging again changes nothing";
    EXPECT_EQ(Puts(), before);
}

TEST_F(CloudSaveTest, MissingOrUnreadableKeysAreFilledFromTheDevice) {
    auto map = JSON::Read<std::map<std::string, std::string>>(FullMap());
    // Three ways to lack a usable value: a key that is absent, a word, and a lone minus sign.
    map.erase("Tasks");
    map["CurrencySoft"] = "lots";
    map["Mach3dLevels"] = "-";
    serverMap = JSON::Write(map);
    AppData::Instance()->CurrencySoft(70);
    StepUntil([&] { return Puts() == 1 && !cloud->IsUploading(); });
    // Changed after the upload has finished, so the values the merge sends are the device's
    // present ones, not those of the first PUT.
    PrefsData::Instance()->Tasks(GameEventType::ColorRestoration).CurrentTaskId = 6;
    SettingsStore::SetInt("match3d_level", 9);

    EXPECT_EQ(Merge(), 1);
    ASSERT_EQ(Puts(), 2u);
    auto sent = LastPut();
    EXPECT_EQ(sent["CurrencySoft"], "70") << "an unreadable value is replaced by the device's";
    EXPECT_EQ(sent["Mach3dLevels"], "9");
    EXPECT_EQ(sent["Tasks"], R"({"ColorRestoration":6,"YselleHouse":-1})");
    // The PUT carries the whole map, so keys the server already had must go back unchanged.
    EXPECT_EQ(sent["Mach3Levels"], R"({"1":3,"2":1})") << "the rest as the server had it";
    EXPECT_EQ(AppData::Instance()->CurrencySoft(), 70);
    EXPECT_EQ(SettingsStore::GetInt("LumoraMach3CurLevel"), 3) << "the readable keys were applied";
}

// Values no game of ours could have saved keep the local value, each logged;
// the rest of the map still applies.
TEST_F(CloudSaveTest, OutOfRangeValuesKeepTheLocalValue) {
    // Locally: 70 coins, match-3D level 9, task 1, two levels of two stars.
    // The server's full map: 250 coins, level 4, task 2, stars 3 and 1.
    struct Case {
        const char* key;
        const char* value;
        const char* logged;
        // The local state expected after the merge, in the order of the table's last five columns.
        int coins, level3d, task, stars1, stars2;
    };
    // How much is refused depends on the key. A bad number of coins or match-3D level drops that
    // key alone. Tasks and stars are judged one by one: with {"1":-3,"2":1}, level 1 keeps its
    // local 2 and level 2 takes 1. An impossible level number such as 99 drops all of Mach3Levels,
    // so both levels keep 2. The two extreme values fit an int, so they are refused by a range
    // check, not by a failed parse.
    const Case cases[] = {
        {"CurrencySoft", "2147483647", "CurrencySoft cannot be read (out of range)", 70, 4, 2, 3, 1},
        {"CurrencySoft", "-5", "CurrencySoft cannot be read (out of range)", 70, 4, 2, 3, 1},
        {"Mach3dLevels", "-2147483648", "Mach3dLevels cannot be read (out of range)", 250, 9, 2, 3, 1},
        {"Mach3dLevels", "0", "Mach3dLevels cannot be read (out of range)", 250, 9, 2, 3, 1},
        {"Tasks", R"({"ColorRestoration":99999,"YselleHouse":1})", "task 99999 of ColorRestoration is out of range",
         250, 4, 1, 3, 1},
        {"Tasks", R"({"ColorRestoration":-2,"YselleHouse":1})", "task -2 of ColorRestoration is out of range", 250, 4,
         1, 3, 1},
        {"Mach3Levels", R"({"1":-3,"2":1})", "stars of level 1 (-3) are out of range", 250, 4, 2, 2, 1},
        {"Mach3Levels", R"({"1":3,"2":4})", "stars of level 2 (4) are out of range", 250, 4, 2, 3, 2},
        {"Mach3Levels", R"({"1":3,"99":1})", "Mach3Levels cannot be read (out of range)", 250, 4, 2, 2, 2},
    };
    auto& prefs = *PrefsData::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        // The local state is set again for each case, because the previous merge overwrote it.
        AppData::Instance()->CurrencySoft(70);
        SettingsStore::SetInt("match3d_level", 9);
        SettingsStore::SetInt("LumoraMach3CurLevel", 3);
        SettingsStore::SetInt("LumoraMach3LevelStars_1", 2);
        SettingsStore::SetInt("LumoraMach3LevelStars_2", 2);
        prefs.Tasks(GameEventType::ColorRestoration).CurrentTaskId = 1;
        prefs.Tasks(GameEventType::YselleHouse).CurrentTaskId = -1;
        auto map = JSON::Read<std::map<std::string, std::string>>(FullMap());
        map[c.key] = c.value;
        serverMap = JSON::Write(map);
        // A new capture per case, so a message from an earlier case cannot satisfy this one.
        Engine::LogCapture log;
        EXPECT_EQ(Merge(), 1);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(AppData::Instance()->CurrencySoft(), c.coins);
        EXPECT_EQ(SettingsStore::GetInt("match3d_level"), c.level3d);
        EXPECT_EQ(prefs.Tasks(GameEventType::ColorRestoration).CurrentTaskId, c.task);
        // Holds even where ColorRestoration in the same value is refused.
        EXPECT_EQ(prefs.Tasks(GameEventType::YselleHouse).CurrentTaskId, 1) << "the values in range apply";
        EXPECT_EQ(SettingsStore::GetInt("LumoraMach3LevelStars_1"), c.stars1);
        EXPECT_EQ(SettingsStore::GetInt("LumoraMach3LevelStars_2"), c.stars2);
    }
}

TEST_F(CloudSaveTest, EveryFailureStillCallsBackOnce) {
    struct Case {
        const char* what;
        int kind;  // 0 no session, 1 failed GET, 2 failed PUT
    };
    const Case cases[] = {
        {"no session", 0},
        {"failed GET", 1},
        {"failed PUT", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both flags and the map are cleared so that each case has just one cause of failure.
        failSession = failPut = false;
        serverMap.reset();
        failSession = c.kind == 0;
        // The comma puts both assignments under the if. "[]" lets the read succeed with nothing
        // saved, which obliges the merge to send a PUT, and that PUT fails.
        if (c.kind == 2) serverMap = "[]", failPut = true;
        const int coins = AppData::Instance()->CurrencySoft();
        Engine::LogCapture log;
        EXPECT_EQ(Merge(), 1);
        StepFrames(20);
        EXPECT_EQ(AppData::Instance()->CurrencySoft(), coins);
        EXPECT_FALSE(cloud->IsMerging());
        // "s-1" is the id that Answer hands out; -1 means the text was not found.
        EXPECT_EQ(log.IndexOf("s-1"), -1) << "session ids stay out of the log";
    }
}

TEST_F(CloudSaveTest, ChangesDuringAnUploadMakeExactlyOneMoreUpload) {
    // Keeps the first upload open while the coins change twice more.
    holdPuts = true;
    AppData::Instance()->CurrencySoft(10);
    ASSERT_TRUE(StepUntil([&] { return Puts() == 1; }));
    AppData::Instance()->CurrencySoft(20);
    AppData::Instance()->CurrencySoft(30);
    StepFrames(20);
    EXPECT_EQ(Puts(), 1u) << "one upload in flight at a time";
    // Cleared before the release, so the follow-up upload is answered and not held in its turn.
    holdPuts = false;
    ReleaseHeld();
    ASSERT_TRUE(StepUntil([&] { return Puts() == 2; }));
    // The follow-up takes the values as they are when it starts, so 20 is never sent.
    EXPECT_EQ(LastPut()["CurrencySoft"], "30");
    StepUntil([&] { return !cloud->IsUploading(); });
    // A third upload would have time to appear here.
    StepFrames(20);
    EXPECT_EQ(Puts(), 2u);
}

TEST_F(CloudSaveTest, AMergeWaitsForTheUploadAndUploadsWaitForTheMerge) {
    serverMap = FullMap();
    holdPuts = true;
    AppData::Instance()->CurrencySoft(10);
    ASSERT_TRUE(StepUntil([&] { return Puts() == 1; }));
    int calls = 0;
    // Requested while the upload is still open, so the merge has to queue behind it.
    cloud->GetUserData([&] { ++calls; });
    StepFrames(20);
    EXPECT_EQ(transport->CountContaining("/data"), 0u) << "the backend first sees the upload in flight";

    holdPuts = false;
    // Set before the release: finishing the upload lets the merge's read start, and that read must
    // be held.
    holdGet = true;
    ReleaseHeld();
    ASSERT_TRUE(StepUntil([&] { return transport->CountContaining("/data") == 1; }));
    // The upload this asks for is postponed, and the merge then replaces 99 with the server's 250.
    AppData::Instance()->CurrencySoft(99);  // while the merge reads the server's copy
    StepFrames(20);
    EXPECT_EQ(Puts(), 1u) << "no upload while a merge runs";
    holdGet = false;
    ReleaseHeld();
    ASSERT_TRUE(StepUntil([&] { return calls == 1; }));
    EXPECT_EQ(AppData::Instance()->CurrencySoft(), 250);
    ASSERT_TRUE(StepUntil([&] { return Puts() == 2; })) << "the change asked for meanwhile goes up after the merge";
    // The postponed upload is built after the merge, so it carries the merged value and not the 99
    // that caused it.
    EXPECT_EQ(LastPut()["CurrencySoft"], "250");
    EXPECT_EQ(calls, 1);
}

}  // namespace
