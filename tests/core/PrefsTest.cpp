// The saved-state store: loading, saving, first-load rules, recovery from bad documents.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sqlite3.h>

#include "TestSupport.h"
#include "backend/Json.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "support/SavedDocuments.h"

using namespace Project::App;
using Engine::LogCapture;
using Engine::SettingsStore;
using Project::Utils::JSON;
using Project::Utils::JsonValue;

namespace {

// Each test starts with the Init scene and a hand-made settings preset, so the expected numbers do
// not depend on the packed assets. Most tests build their own prefs objects beside the PrefsData
// singleton; an object and the singleton's copy share nothing but the stored text under their key.
class PrefsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScenes({"Init"});
        // The values differ from one another, so a field filled from the wrong source shows up.
        // SensitivityPainting is left alone on purpose of contrast: the 50 expected later is not
        // set here.
        auto preset = std::make_shared<DefaultSettingsPreset>();
        preset->MaxEnergy = 25;
        preset->MaxLikesCount = 12;
        preset->Volume = 40;
        preset->MusicVolume = 30;
        preset->Sensitivity = 70;
        preset->IsNotification = false;
        PresetsData::Instance()->DefaultSettings = preset;
    }
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. A missing key is
    // therefore recorded as a failure, and the parse below still runs. The text comes through the
    // store, so it includes saves that have not reached the file yet.
    static JsonValue Stored(const std::string& key) {
        EXPECT_TRUE(SettingsStore::HasKey(key)) << key;
        return JSON::Parse(SettingsStore::GetString(key));
    }
    // Reopens the store from its file, as a new run of the app would.
    static void Restart() {
        // Only the store is reopened. The PrefsData singleton keeps its loaded objects, so a test
        // that wants to see a new run must load fresh prefs objects after this.
        SettingsStore::Close();
        SettingsStore::Open();
    }
};

TEST_F(PrefsTest, FirstLoadWithAnEmptyStore) {
    PrefsData* prefs = PrefsData::Instance();
    int raised = 0;
    // The handler also checks the order inside Load(): IsLoaded has to be true before the event is
    // raised, because listeners read the prefs straight away.
    int id = PrefsData::OnLoaded.Add([&] {
        ++raised;
        EXPECT_TRUE(PrefsData::Instance()->IsLoaded);
    });
    prefs->Load();
    // OnLoaded is static and outlives this test, while the handler holds a reference to the local
    // counter. Left registered, it would write to a dead variable on the next Load().
    PrefsData::OnLoaded.Remove(id);
    EXPECT_EQ(raised, 1);

    // Energy and likes start full and are saved at once; the counter counts this launch.
    EXPECT_EQ(prefs->Currency().Energy, 25);
    EXPECT_EQ(prefs->Currency().CurrencyLike, 12);
    EXPECT_EQ(Stored("Currency")["Energy"], 25);
    EXPECT_EQ(Stored("Currency")["CurrencyLike"], 12);
    EXPECT_EQ(Stored("Currency")["EnergyRecoveryTime"], "0001-01-01T00:00:00");
    // Compares the whole document, so an extra member in the counter's text would fail here as
    // well as a wrong count.
    EXPECT_EQ(Stored("Counter"), JSON::Parse(R"({"LoginCount":1})"));
    // Everything else keeps its defaults and writes nothing.
    EXPECT_EQ(prefs->Currency().CurrencyHearts, 10);
    EXPECT_EQ(prefs->Tutorial().UnlockYselleHouseAfterColorRestorationLevel, 7);
    EXPECT_EQ(prefs->Tasks(GameEventType::YselleHouse).CurrentTaskId, -1);
    // Volume comes from the preset made in SetUp. SensitivityPainting was not set there, so it
    // shows the preset's own default; with no preset at all it is 0, as
    // MissingDefaultSettingsPreset checks.
    EXPECT_EQ(prefs->Settings().Volume, 40);
    EXPECT_EQ(prefs->Settings().SensitivityPainting, 50);
    for (const char* key : {"Settings", "Tutorial", "Bonuses", " FindDifferences"})
        EXPECT_FALSE(SettingsStore::HasKey(key)) << key;
    // The tasks record once that their cache ids need no renumbering.
    EXPECT_EQ(Stored("Tasks_ColorRestoration")["isReworkCacheId"], true);
}

TEST_F(PrefsTest, LoadOrderAndKeys) {
    // The comparison is exact in names and order. The blank in " FindDifferences" is part of the
    // key, and the two task documents have one key per event. Renaming an entry would leave
    // documents already stored under the old key unread.
    EXPECT_EQ(PrefsData::Instance()->LoadOrder(),
              (std::vector<std::string>{"Settings", "Characters", "Tutorial", "VideoImages", "GamesItems", "Bonuses",
                                        "Counter", " FindDifferences", "DailyRewards", "Clothes", "PurchasedItems",
                                        "FashionContest", "FashionContestSequence", "Tasks_ColorRestoration",
                                        "Tasks_YselleHouse", "Currency"}));
}

// The first Load() stores a login count of 1 and the fresh CounterPrefs raises it to 2. No frame
// runs between Save() and Restart(), so the energy of 3 also has to survive as a pending save
// while the store closes and reopens.
TEST_F(PrefsTest, TwoRunsCountTwoLoginsAndKeepTheWallet) {
    PrefsData::Instance()->Load();
    PrefsData::Instance()->Currency().Energy = 3;
    PrefsData::Instance()->Currency().Save();
    Restart();
    CounterPrefs counter;
    counter.Load();
    CurrencyPrefs currency;
    currency.Load();
    EXPECT_EQ(counter.LoginCount(), 2);
    EXPECT_EQ(Stored("Counter")["LoginCount"], 2);
    EXPECT_EQ(currency.Energy, 3);
}

TEST_F(PrefsTest, StoredValuesWinAndZeroEnergyIsKept) {
    // Energy is present as 0 and CurrencyLike is absent. Only the absent one may be filled from
    // the preset: treating 0 as "not stored" would refill the energy of a player who had spent it
    // all.
    SettingsStore::SetString("Currency", R"({"Energy":0,"CurrencySoft":120,"LikesRecoveryTime":"2024-05-01T10:00:00Z"})");
    SettingsStore::SetString("Settings", R"({"Volume":5,"AndroidNotificationIdByName":{"_notification_01":9}})");
    CurrencyPrefs currency;
    currency.Load();
    EXPECT_EQ(currency.Energy, 0);
    EXPECT_EQ(currency.CurrencyLike, 12) << "likes were never stored, so they start full";
    EXPECT_EQ(currency.CurrencySoft, 120);
    EXPECT_EQ(currency.LikesRecoveryTime.Hour(), 10);
    EXPECT_EQ(Stored("Currency")["Energy"], 0);

    SettingsPrefs settings;
    settings.Load();
    EXPECT_EQ(settings.Volume, 5);
    // The stored settings hold no MusicVolume, so the preset's 30 stays. Loading overlays the
    // members it finds on the defaults instead of replacing the whole set.
    EXPECT_EQ(settings.MusicVolume, 30);
    EXPECT_EQ(settings.AndroidGetIDByName("_notification_01"), 9);
    EXPECT_EQ(settings.AndroidGetIDByName("other"), -1);
    settings.AndroidAddId("other", 4);
    EXPECT_EQ(settings.AndroidGetIDByName("other"), 4);
}

TEST_F(PrefsTest, MissingDefaultSettingsPreset) {
    // Drops the preset made in SetUp, so both the settings and the wallet have to load with
    // nothing to take defaults from.
    PresetsData::Instance()->DefaultSettings.reset();
    LogCapture log;
    SettingsPrefs settings;
    settings.Load();
    EXPECT_TRUE(log.Contains("defaultSettings NULLLLLLLL"));
    EXPECT_EQ(settings.Volume, 0);
    EXPECT_EQ(settings.SensitivityPainting, 0);
    EXPECT_FALSE(settings.IsNotification);
    // The wallet does not crash and does not store a fill it had nothing to take from.
    CurrencyPrefs currency;
    currency.Load();
    // The -1 marks a count that has not been filled yet, which is how it differs from a real 0. As
    // nothing is stored, a later load with a preset present can still do the first fill.
    EXPECT_EQ(currency.Energy, -1);
    EXPECT_FALSE(SettingsStore::HasKey("Currency"));
}

TEST_F(PrefsTest, UnreadableDocumentsAreKeptAsideAndReplacedByDefaults) {
    // The list covers text that is not JSON, valid JSON with a member of the wrong kind, cut-off
    // text, a bad date, and valid JSON that is not an object. In three of them CurrencySoft is a
    // good 50, which makes a half-read object visible later as 50 instead of 0.
    const char* docs[] = {
        "not json at all",
        R"({"CurrencySoft":50,"Energy":"full"})",  // wrong kind after a good member
        R"({"CurrencySoft":50,"Energy":4)",        // truncated
        R"({"CurrencySoft":50,"EnergyRecoveryTime":"yesterday"})",
        R"([1,2,3])",
        "null",
        "",
    };
    // Read at once, and parsed ahead on another core as start-up does.
    for (bool ahead : {false, true})
    for (const char* doc : docs) {
        SCOPED_TRACE(ahead ? "parsed ahead" : "read at once");
        // Clears the backup left by the previous round too, so the copy checked below can only
        // come from the current text.
        SettingsStore::DeleteAll();
        SettingsStore::SetString("Currency", doc);
        // A parse that fails ahead of time must not be lost: Load() still has to report it, keep
        // the text aside and fall back, exactly as when it parses by itself.
        if (ahead) BasePrefs::ReadAhead({"Currency"});
        LogCapture log;
        CurrencyPrefs currency;
        currency.Load();
        EXPECT_TRUE(log.Contains("Currency Load(): ")) << doc;
        EXPECT_EQ(SettingsStore::GetString(BasePrefs::BackupKey("Currency")), doc);
        // Fresh defaults, not the half-read object; then the first-load fill.
        EXPECT_EQ(currency.CurrencySoft, 0) << doc;
        EXPECT_EQ(currency.Energy, 25) << doc;
        auto stored = Stored("Currency");
        // The replacement is already stored after Load(), without a Save() from the caller. That
        // is why the next load finds a readable document.
        EXPECT_EQ(stored["CurrencySoft"], 0) << doc;
        EXPECT_EQ(stored["Energy"], 25) << doc;
        // The next start reads the replacement without complaint.
        LogCapture again;
        CurrencyPrefs next;
        next.Load();
        EXPECT_FALSE(again.Contains("Load(): ")) << doc;
    }
}

TEST_F(PrefsTest, ADocumentParsedAheadReadsAsTheStoredTextUnlessItChangedMeanwhile) {
    const std::string saved = TestSupport::SavedDocuments::CharactersDocument();
    SettingsStore::SetString(CharactersPrefs::Key, saved);
    CharactersPrefs atOnce;
    atOnce.Load();

    // The second key has no row in the store, so this also checks that asking ahead for a missing
    // document does no harm to the others.
    BasePrefs::ReadAhead({CharactersPrefs::Key, "NoSuchKey"});
    CharactersPrefs ahead;
    ahead.Load();
    // Compares the written text of both objects, which covers each member that is saved without
    // listing them here.
    EXPECT_EQ(JSON::Write(ahead), JSON::Write(atOnce));
    EXPECT_EQ(ahead.ByCharacterName.size(), 5u);

    // Changed after the parse began: the new text is what loads.
    BasePrefs::ReadAhead({CharactersPrefs::Key});
    SettingsStore::SetString(CharactersPrefs::Key, R"({"OldVersion":2,"ByCharacterName":{}})");
    CharactersPrefs changed;
    changed.Load();
    // The text parsed ahead held five characters and the new one holds none, so a stale parse
    // would show up as a list that is not empty.
    EXPECT_TRUE(changed.ByCharacterName.empty());
}

TEST_F(PrefsTest, EveryUnreadableTextIsKeptUpToALimitPerKey) {
    // Two more than the limit, so the dropping happens twice. Round i finds min(i, MaxBackups)
    // copies already kept, and a copy has to go from i == MaxBackups onwards.
    const int total = BasePrefs::MaxBackups + 2;
    for (int i = 0; i < total; ++i) {
        SettingsStore::SetString("Bonuses", "bad text " + std::to_string(i));
        LogCapture log;
        BonusesPrefs bonuses;
        bonuses.Load();
        EXPECT_TRUE(log.Contains("kept as " + BasePrefs::BackupKey("Bonuses"))) << i;
        EXPECT_EQ(log.Contains("dropping the oldest unreadable copy"), i >= BasePrefs::MaxBackups) << i;
    }
    // Newest first; the two oldest were dropped.
    for (int age = 0; age < BasePrefs::MaxBackups; ++age)
        EXPECT_EQ(SettingsStore::GetString(BasePrefs::BackupKey("Bonuses", age)), "bad text " + std::to_string(total - 1 - age));
    // Ages run from 0 to MaxBackups - 1. The key one past the end must not exist, or dropped
    // copies would pile up in the store.
    EXPECT_FALSE(SettingsStore::HasKey(BasePrefs::BackupKey("Bonuses", BasePrefs::MaxBackups)));
}

// The whole text must be one JSON value; a NUL byte does not end it early.
TEST_F(PrefsTest, TextAfterTheDocumentIsRefusedWithOrWithoutANul) {
    // The explicit lengths are needed because a std::string built from a plain literal stops at
    // the first NUL. {"LoginCount":3} is 16 characters, so 17 takes in the NUL after it and 24
    // takes in "garbage" as well. The last text has its NUL inside a string value.
    const std::string docs[] = {
        std::string("{\"LoginCount\":3}\0garbage", 24),
        "{\"LoginCount\":3}garbage",
        std::string("{\"LoginCount\":3}\0", 17),
        std::string("{\"LoginCount\":\"3\0\"}", 19),
    };
    for (const std::string& doc : docs) {
        EXPECT_THROW(JSON::Parse(doc), Project::Utils::JsonError) << doc.size();
        SettingsStore::SetString("Counter", doc);
        LogCapture log;
        CounterPrefs counter;
        counter.Load();
        EXPECT_TRUE(log.Contains("Counter Load(): ")) << doc.size();
        // std::string compares by length, so the copy kept aside must hold the bytes after the NUL
        // too, not just the part a C string would show.
        EXPECT_EQ(SettingsStore::GetString(BasePrefs::BackupKey("Counter")), doc);
    }
}

TEST_F(PrefsTest, UnreadableTaskDocumentKeepsItsEvent) {
    // The number is replaced by an object, so reading fails. The fresh defaults must keep the
    // event given to the constructor, because the key is made from it; otherwise the replacement
    // would be written under another event's key.
    SettingsStore::SetString("Tasks_YselleHouse", R"({"CurrentTaskId":{}})");
    TaskPrefs tasks(GameEventType::YselleHouse);
    tasks.Load();
    EXPECT_EQ(tasks.PREFS_KEY(), "Tasks_YselleHouse");
    EXPECT_EQ(tasks.CurrentTaskId, -1);
    EXPECT_EQ(Stored("Tasks_YselleHouse")["CurrentTaskId"], -1);
    EXPECT_EQ(Stored("Tasks_YselleHouse")["cacheId"], 0);
}

// An object that has not been loaded holds only defaults. Save() ignores it, so that those
// defaults cannot overwrite what the player has stored, and it does not create a missing key
// either.
TEST_F(PrefsTest, SaveBeforeLoadWritesNothing) {
    SettingsStore::SetString("Bonuses", R"({"HintCount":4})");
    BonusesPrefs bonuses;
    bonuses.HintCount = 99;
    bonuses.Save();
    EXPECT_EQ(SettingsStore::GetString("Bonuses"), R"({"HintCount":4})");
    ClothesPrefs clothes;
    clothes.Save();
    EXPECT_FALSE(SettingsStore::HasKey("Clothes"));
    bonuses.Load();
    EXPECT_EQ(bonuses.HintCount, 4) << "the stored value replaces the unsaved change";
}

// What another process would read from the store's file right now.
std::string OnDisk(const std::string& key) {
    // Opens its own connection to the file, so it sees only what has been committed and not what
    // the store holds in memory. Both handles start as null because the calls at the end run on
    // every path, and SQLite accepts null in both.
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    std::string text = "<none>";
    if (sqlite3_open(SettingsStore::FilePath().c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT sval FROM settings WHERE key=?;", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // The text is copied into the string here because SQLite's pointer is valid only until the
        // statement is stepped again or finalized.
        if (sqlite3_step(st) == SQLITE_ROW) text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }

    // The statement has to go first: sqlite3_close() refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return text;
}

// Saves during a frame cost a mark; the document is written once, at the end
// of the frame, from the object as it is then, and readers never see old text.
TEST_F(PrefsTest, SavesInAFrameAreWrittenOnceAtItsEnd) {
    PrefsData::Instance()->Load();
    CurrencyPrefs& currency = PrefsData::Instance()->Currency();
    // Load() has saves of its own pending from the first fill. They are flushed here so that
    // "before" is a settled text and a later difference can only come from the loop.
    Engine::Runtime::StepFrames(1);
    SettingsStore::Save();  // the frame's commit, waited for
    const std::string before = OnDisk("Currency");
    for (int coins = 1; coins <= 3; ++coins) {
        currency.CurrencySoft = coins;
        currency.Save();
    }
    EXPECT_EQ(OnDisk("Currency"), before) << "nothing written before the frame ends";
    // This read makes the store produce text for a document that is only marked. The next save in
    // the same frame must mark it again, or the frame would end by writing 3 instead of 4.
    EXPECT_EQ(Stored("Currency")["CurrencySoft"], 3) << "a read sees the last save";
    currency.CurrencySoft = 4;
    currency.Save();
    Engine::Runtime::StepFrames(1);
    SettingsStore::Save();
    EXPECT_EQ(JSON::Parse(OnDisk("Currency"))["CurrencySoft"], 4);
    // Pausing writes at once: the app may never come back.
    currency.CurrencySoft = 5;
    currency.Save();
    // No frame is stepped and SettingsStore::Save() is not called before the file is read, so the
    // pause alone has to get the 5 onto disk.
    Engine::Runtime::Pause(true);
    EXPECT_EQ(JSON::Parse(OnDisk("Currency"))["CurrencySoft"], 5);
    Engine::Runtime::Pause(false);
}

// An object saved and then destroyed before the frame ends (a task's copy, a
// screen's own prefs) keeps its change: the text is made as it goes.
TEST_F(PrefsTest, ASaveJustBeforeTheObjectGoesIsKept) {
    // Stays open over the whole test, so it also catches a warning logged while the objects in the
    // first block are destroyed.
    LogCapture log;
    {
        CurrencyPrefs wallet;
        wallet.Load();
        wallet.CurrencySoft = 41;
        wallet.Save();
        wallet.CurrencySoft = 42;  // the change made after Save() but before going counts too
        wallet.Save();
        auto tasks = std::make_unique<TaskPrefs>(GameEventType::ColorRestoration);
        tasks->Load();
        tasks->IsGetReward = true;
        tasks->Save();
    }
    // The wallet is gone and no frame has ended yet, so this value can only come from the text
    // made while the object was being destroyed.
    EXPECT_EQ(Stored("Currency")["CurrencySoft"], 42);
    Engine::Runtime::StepFrames(1);
    ASSERT_TRUE(SettingsStore::Save());
    EXPECT_EQ(JSON::Parse(OnDisk("Currency"))["CurrencySoft"], 42);
    EXPECT_EQ(JSON::Parse(OnDisk("Tasks_ColorRestoration"))["IsGetReward"], true);
    EXPECT_FALSE(log.Contains("went away with a change not written"));

    // A copy is not loaded: neither its saves nor its going write anything.
    {
        CurrencyPrefs wallet;
        wallet.Load();
        // Copying does not carry over the loaded state, so the copy falls under the same rule as
        // SaveBeforeLoadWritesNothing. Otherwise a temporary copy could overwrite the real wallet
        // when it goes, here turning 42 into 7.
        CurrencyPrefs copy = wallet;
        copy.CurrencySoft = 7;
        copy.Save();
    }
    EXPECT_EQ(Stored("Currency")["CurrencySoft"], 42);
}

TEST_F(PrefsTest, FindDifferencesLevelsLiveUnderTheKeyWithALeadingBlank) {
    // The same name without the leading blank is a different key. Trimming the blank in the code
    // would make levels already stored under the real key disappear.
    SettingsStore::SetString("FindDifferences", R"({"Presets":[{"Time":1}]})");
    FindDifferencesPrefs wrongKey;
    wrongKey.Load();
    EXPECT_TRUE(wrongKey.Presets.empty());

    const std::string doc =
        R"({"Presets":[{"Easy":{"MaxDifferencesCount":3,"MaxMissClickCount":5,"Time":60},)"
        R"("Medium":{"MaxDifferencesCount":4,"MaxMissClickCount":4,"Time":50},)"
        R"("Hard":{"MaxDifferencesCount":5,"MaxMissClickCount":3,"Time":40},)"
        R"("Differences":[{"Pos":[1.5,2.0],"SizeDelta":[400.0,300.0],"Scale":1.5}],)"
        R"("Preview":{"ID":7,"POST":false},"Image1":{"ID":8,"POST":false},"Image2":{"ID":9,"POST":false}}]})";
    SettingsStore::SetString(" FindDifferences", doc);
    FindDifferencesPrefs levels;
    levels.Load();
    ASSERT_EQ(levels.Presets.size(), 1u);
    EXPECT_EQ(levels.Presets[0]->Easy.Time, 60);
    EXPECT_EQ(levels.Presets[0]->Differences.at(0).Scale, 1.5f);
    EXPECT_EQ(levels.Presets[0]->Image2->ID, 9);
    levels.Save();
    // Saving must leave the object in memory as it was, including the image references, since the
    // caller goes on using it.
    EXPECT_EQ(levels.Presets[0]->Image2->ID, 9);
    FindDifferencesPrefs again;
    again.Load();
    ASSERT_EQ(again.Presets.size(), 1u);
    EXPECT_EQ(again.Presets[0]->Hard.MaxDifferencesCount, 5) << "a stored set survives a save whole";
    EXPECT_EQ(again.Presets[0]->Preview->ID, 7);
}

TEST_F(PrefsTest, MediaListsAnswerByVideoId) {
    SettingsStore::SetString("VideoImages",
                             R"({"VideoItems":[{"id":2,"url":"a"},{"id":2,"url":"b"},{"id":5,"url":"c"}],)"
                             R"("ProgressItems":[{"id":5,"progress":0.25}],"LastSeriesItems":[{"title":"One","isNew":true}]})");
    MovesImagesPrefs media;
    media.Load();
    ASSERT_NE(media.GetVideoById(2), nullptr);
    EXPECT_EQ(media.GetVideoById(2)->url, "a") << "the first entry wins";
    EXPECT_EQ(media.GetVideoById(3), nullptr);
    EXPECT_EQ(media.GetVideoProgressById(5), 0.25f);
    // Video 2 exists but has no progress entry, so the answer is 0 and not an error. The fractions
    // here are exact in binary, which is why plain equality works on floats.
    EXPECT_EQ(media.GetVideoProgressById(2), 0.0f);
    ASSERT_EQ(media.LastSeriesItems.size(), 1u);
    EXPECT_TRUE(media.LastSeriesItems[0].isNew);
}

TEST_F(PrefsTest, MatchThreeBoostersArePlainIntegers) {
    SettingsStore::SetString("Bonuses", R"({"HintCount":1,"ExtraTimeCount":2})");
    // Match-three counts live outside the Bonuses document, one integer per booster under
    // num_boosters_ and its index. Adding 2 to the stored 3 must give 5 there and leave no trace
    // in the document.
    SettingsStore::SetInt("num_boosters_1", 3);
    BonusesPrefs bonuses;
    bonuses.Load();

    bonuses.AddCount(ImprovementType::MATCH3_BOOST_BOMB, 2);
    EXPECT_EQ(SettingsStore::GetInt("num_boosters_1"), 5);
    EXPECT_EQ(Stored("Bonuses"), JSON::Parse(R"({"HintCount":1,"ExtraTimeCount":2,"ExtraMoveCount":0,"StargleeHelpCount":0})"));
    EXPECT_EQ(bonuses.GetCount(ImprovementType::MATCH3_BOOST_BOMB), 5);

    // Indexes outside the range are ignored. The loop reads with -7 as the fallback, which tells a
    // key that was not created from one holding 0: only index 1 may have a value.
    bonuses.AddM3Count(7, 1);
    bonuses.AddM3Count(-1, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(SettingsStore::GetInt("num_boosters_" + std::to_string(i), -7), i == 1 ? 5 : -7) << i;
    bonuses.AddM3Count(3, 4);  // the kit's colour bomb
    EXPECT_EQ(SettingsStore::GetInt("num_boosters_3"), 4);

    bonuses.AddCount(ImprovementType::HINT, -3);  // no lower bound
    EXPECT_EQ(Stored("Bonuses")["HintCount"], -2);
    // A value that names no bonus counts as 0 instead of failing.
    EXPECT_EQ(bonuses.GetCount(static_cast<ImprovementType>(9)), 0);

    const auto all = bonuses.GetBonuses();
    // Four counts from the document and four boosters from the integer keys.
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(all.at(ImprovementType::EXTRA_TIME), 2);
    EXPECT_EQ(all.at(ImprovementType::MATCH3_BOOST_COLOR_BOMB), 4);
    // The map is written with the names of the bonus types as keys, not their numbers. The
    // expected start is exactly 24 characters long, which is where the length comes from.
    EXPECT_EQ(JSON::Write(all).substr(0, 24), R"({"HINT":-2,"EXTRA_TIME":)");
    // One call has to split its entries: EXTRA_MOVE goes to the document (0 + 1), the lollipop to
    // num_boosters_0, which did not exist and so counts from 0 to 2.
    bonuses.AddBonuses({{ImprovementType::EXTRA_MOVE, 1}, {ImprovementType::MATCH3_BOOST_LOLLIPOP, 2}});
    EXPECT_EQ(bonuses.ExtraMoveCount, 1);
    EXPECT_EQ(SettingsStore::GetInt("num_boosters_0"), 2);
}

TEST_F(PrefsTest, ExtremeStoredCountsDoNotOverflow) {
    // 2147483647 is the largest 32-bit int. Loading normally adds one login and AddCount adds 5;
    // both must stop at the maximum, because signed overflow is undefined in C++ and would
    // typically show up as a negative count.
    SettingsStore::SetString("Counter", R"({"LoginCount":2147483647})");
    SettingsStore::SetString("Bonuses", R"({"HintCount":2147483647})");
    CounterPrefs counter;
    counter.Load();
    EXPECT_EQ(counter.LoginCount(), 2147483647);
    BonusesPrefs bonuses;
    bonuses.Load();
    bonuses.AddCount(ImprovementType::HINT, 5);
    EXPECT_EQ(bonuses.HintCount, 2147483647);
}

TEST_F(PrefsTest, ReadOnlyFlagsInADocumentChangeNothing) {
    // IsControlEnded, IsMatch3Ended and IsComplete are worked out from other members: they are
    // written to the document but a stored value is ignored. IsTutorEndedNow is neither read nor
    // written, while IsRotationControl and IsMoveControl are ordinary saved members.
    SettingsStore::SetString("Tutorial",
                             R"({"IsControlEnded":true,"IsMatch3Ended":true,"IsRotationControl":true,)"
                             R"("IsTutorEndedNow":true,"LookAndFind":{"IsComplete":true,"IsMoveControl":true}})");
    TutorialPrefs tutorial;
    tutorial.Load();
    EXPECT_TRUE(tutorial.IsRotationControl);
    EXPECT_FALSE(tutorial.IsMoveControl);
    EXPECT_FALSE(tutorial.IsControlEnded());
    EXPECT_FALSE(tutorial.IsMatch3Ended());
    EXPECT_FALSE(tutorial.IsTutorEndedNow);
    EXPECT_TRUE(tutorial.LookAndFind.IsMoveControl);
    EXPECT_FALSE(tutorial.LookAndFind.IsComplete());
    tutorial.Save();
    auto doc = Stored("Tutorial");
    EXPECT_EQ(doc["IsControlEnded"], false);
    EXPECT_EQ(doc["LookAndFind"]["IsComplete"], false);
    EXPECT_FALSE(doc.contains("IsTutorEndedNow"));
    EXPECT_FALSE(doc.contains("PREFS_KEY"));
}

// A save from a newer build: what this build does not know is written back
// as it was, after the members it knows, save after save.
TEST_F(PrefsTest, UnknownMembersAreKeptAndWrittenBack) {
    SettingsStore::SetString("Currency", R"({"Later":{"a":[1,2.5,"x"]},"CurrencySoft":50,"Sparkles":7})");
    {
        CurrencyPrefs currency;
        currency.Load();
        EXPECT_EQ(currency.CurrencySoft, 50);
        currency.CurrencySoft = 60;
        currency.Save();
    }
    const std::string text = SettingsStore::GetString("Currency");
    // "Later" stood first in the stored text and now follows the known members. The closing brace
    // in the pattern proves that the unknown ones come last, in their old order and with their
    // nested values unchanged.
    EXPECT_NE(text.find(R"(,"Later":{"a":[1,2.5,"x"]},"Sparkles":7})"), std::string::npos) << text;
    EXPECT_EQ(Stored("Currency")["CurrencySoft"], 60);
    Restart();
    CurrencyPrefs again;
    again.Load();
    again.Save();
    // Equality of the whole text also shows that the kept members are not appended a second time
    // on each save.
    EXPECT_EQ(SettingsStore::GetString("Currency"), text) << "a second round changes nothing";

    // Members declared as ignored are not "unknown": they stay dropped.
    SettingsStore::SetString("Tutorial", R"({"IsTutorEndedNow":true,"Newer":1})");
    TutorialPrefs tutorial;
    tutorial.Load();
    tutorial.Save();
    auto doc = Stored("Tutorial");
    EXPECT_FALSE(doc.contains("IsTutorEndedNow"));
    EXPECT_EQ(doc["Newer"], 1);
}

// A row stored under the wrong kind still holds the player's document.
TEST_F(PrefsTest, ADocumentUnderTheWrongKindIsReadOrKeptAside) {
    // Creates the row through the store, so the SQL below only has to change its columns.
    SettingsStore::SetInt("Currency", 0);
    const std::string file = SettingsStore::FilePath();
    // The store is closed before the file is edited by hand, so that its pending work is written
    // and the two connections do not get in each other's way.
    SettingsStore::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE settings SET kind=0, ival=NULL, sval='{\"CurrencySoft\":777}' WHERE key='Currency';"
                           "INSERT INTO settings(key, kind, ival) VALUES('Counter', 0, 42);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    SettingsStore::Open();
    CurrencyPrefs currency;
    currency.Load();
    EXPECT_EQ(currency.CurrencySoft, 777);
    LogCapture log;
    CounterPrefs counter;
    counter.Load();
    EXPECT_TRUE(log.Contains("Counter Load(): "));
    // 42 is valid JSON but not an object, so the counter cannot use it. It is turned into text for
    // the copy, so even a value of the wrong kind is kept.
    EXPECT_EQ(SettingsStore::GetString(BasePrefs::BackupKey("Counter")), "42") << "the row's own value, as text";
}

TEST_F(PrefsTest, DocumentsUseTheirMarkedNames) {
    PurchasedItemsPrefs items;
    items.Load();
    // Add() and Remove() save by themselves, and adding an item twice keeps one entry.
    items.Add("dress_1");
    items.Add("dress_1");
    items.Add("ring_2");
    EXPECT_EQ(SettingsStore::GetString("PurchasedItems"), R"({"Items":["dress_1","ring_2"]})");
    items.Remove("dress_1");
    EXPECT_FALSE(items.Contains("dress_1"));
    EXPECT_EQ(SettingsStore::GetString("PurchasedItems"), R"({"Items":["ring_2"]})");

    SettingsStore::SetString("Characters", R"({"OldVersion":2,"ByName":{"A":{"HairsIndex":1}},"ByCharacterName":{}})");
    CharactersPrefs characters;
    characters.Load();
    characters.Save();
    EXPECT_EQ(SettingsStore::GetString("Characters"),
              R"({"OldVersion":2,"ByName":{"A":{"HairsIndex":1}},"ByCharacterName":{}})");

    FashionContestPrefs contest;
    contest.Load();
    contest.Type = ContestType::Contest11;
    contest.SetIsGetLastPrises(true);  // saves
    // The enum is stored as its number, and Contest11 is 10. Reordering the enumerators would
    // change the meaning of documents already saved.
    EXPECT_EQ(Stored("FashionContest")["Type"], 10);
    EXPECT_EQ(Stored("FashionContest")["IsGetLastPrises"], true);

    DailyRewardsPrefs daily;
    daily.Load();
    daily.IsIncreaseDay = true;
    daily.Save();
    // IsIncreaseDay was set to true but is missing from the text: it lives only as long as the
    // object.
    EXPECT_EQ(SettingsStore::GetString("DailyRewards"), R"({"NextRewardTime":"0001-01-01T00:00:00","Day":0})");
}

}  // namespace

namespace {

// Kept apart from PrefsTest because these tests need PresetsData::Load() to supply the settings,
// not a preset put there by hand.
class DefaultSettingsPresetTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScenes({"Init"});
    }
};

TEST_F(DefaultSettingsPresetTest, PackedAssetOverridesTheClassDefaults) {
    Engine::Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
    PresetsData::Instance()->Load();
    auto preset = PresetsData::Instance()->DefaultSettings;
    ASSERT_TRUE(preset);
    EXPECT_GT(preset->MaxEnergy, 0);
    EXPECT_GT(preset->MaxLikesCount, 0);
    EXPECT_EQ(preset->MaxFov, 60) << "a field the asset leaves out keeps the class value";
    EXPECT_EQ(preset->OutlineColor, Engine::Color(1.0f, 0.72f, 0.2f, 1.0f)) << "the colouring's gold outline, from the asset";
}

TEST_F(DefaultSettingsPresetTest, UnreadableAssetIsReportedWithItsPath) {
    TestSupport::TempDir resources;
    std::filesystem::create_directories(resources.path() + "/Presets");
    {
        // The inner block closes the stream, so the text is in the file before Load() reads it.
        std::ofstream out(resources.path() + "/Presets/DefaultSettings.json");
        out << R"({"MaxEnergy":"lots"})";
    }
    Engine::Application::SetResourcesPath(resources.path());
    LogCapture log;
    PresetsData::Instance()->Load();
    // Unreadable settings fall back to the class defaults.
    ASSERT_TRUE(PresetsData::Instance()->DefaultSettings);
    // The class default for MaxEnergy is 0, so the preset exists but gives no energy. Compare
    // PrefsTest, where the preset is missing altogether.
    EXPECT_EQ(PresetsData::Instance()->DefaultSettings->MaxEnergy, 0);
    EXPECT_TRUE(log.Contains("Presets/DefaultSettings")) << "the log names the file";
}

}  // namespace
