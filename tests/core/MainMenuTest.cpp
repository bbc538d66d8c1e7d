/*
 * Runs the menu's launch headless and checks which screen or scene each kind of start ends in.
 * Most tests boot to the menu controller's first frame, then step until the loading view gives way
 * to the fairy carousel, the room or the update control, or call controller methods directly. The
 * launch depends on state outside the menu, such as the stored character id, the start banner flag
 * and the scripted backend reply, so a test that needs a certain start sets these before it boots.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "character/CharacterModel.h"
#include "character/LibraryCharactersController.h"
#include "character/SelectController.h"
#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/menus/Lumora1MenuController.h"
#include "core/popups/PopupManager.h"
#include "core/widgets/LoadingView.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "online/PopupNickNameView.h"
#include "picturegames/PaintingController.h"
#include "picturegames/VV.h"

using namespace Engine;
using namespace Project::App;

namespace {

class MainMenuTest : public MenuTest::MenuFixture {
protected:
    // Dereferences the menu and its view without a check, so callers assert that the menu is not
    // null first.
    static LoadingView* Loading(MainMenuController* m) { return m->View()->UILoadingView.get(); }
    // Counts over the whole life of the transport, not since the last launch. A test with several
    // launches has to compare with an earlier count.
    size_t VersionRequests() const { return transport->CountContaining("/version"); }
    // The text is joined without JSON escaping, so the arguments must not contain quotes or
    // backslashes. For example, "2.0.0" with force gives
    // {"version":"2.0.0","forceUpdate":true,...}.
    void ReplyVersion(const std::string& version, bool force, const std::string& url) {
        const std::string body = "{\"version\":\"" + version + "\",\"forceUpdate\":" + (force ? "true" : "false") +
                                 ",\"url\":\"" + url + "\"}";
        // The body is captured by value because the script runs long after this function has
        // returned. A nullopt for other addresses makes the fixture answer with a connection
        // error.
        script = [body](const std::string& u) -> std::optional<std::string> {
            if (u.find("/version") != std::string::npos) return body;
            return std::nullopt;
        };
    }
};

TEST_F(MainMenuTest, NewPlayerSeesTheBarThenTheCarouselAndComesBackToItLater) {
    MainMenuController* menu = Boot();
    ASSERT_NE(menu, nullptr);
    LoadingView* loading = Loading(menu);
    EXPECT_TRUE(Shown(loading));
    EXPECT_TRUE(menu->loading);

    // The bar only grows and never reaches the end before the fake time is up.
    float last = 0;
    bool grew = false;
    // The time limit keeps a stuck bar from hanging the test; the check that the loading view is
    // hidden then fails instead.
    while (Shown(loading) && Time::time() < 10) {
        const float fill = loading->LoadingProgressBar->fillAmount;
        EXPECT_GE(fill, last);
        EXPECT_LE(fill, 1.0f);
        // A bar that stayed at 0 until it vanished would pass the two checks above, so a fill over
        // 0.2 must be seen at least once while it shows.
        grew |= fill > 0.2f;
        last = fill;
        Runtime::Step();
    }
    EXPECT_TRUE(grew);
    EXPECT_FALSE(Shown(loading));
    EXPECT_FALSE(loading->LoadingProgressRoot->activeSelf());
    EXPECT_TRUE(Shown(menu->View()->UISelectController.get()));
    EXPECT_TRUE(SceneLoader::IsShowStartBanner);
    EXPECT_FALSE(menu->loading);
    EXPECT_EQ(VersionRequests(), 0u);
    EXPECT_FALSE(PrefsData::Instance()->Tutorial().IsMenuEnded) << "set only when the player leaves";

    // Choosing a fairy stores her and leaves for the shared room.
    auto marvie = PresetsData::Instance()->Models[2];
    PrefsData::Instance()->Tutorial().IsMenuSwipeEnded = true;
    CharacterModel* model = nullptr;
    // The model is looked up by its preset, so the test does not rely on the carousel and the
    // preset list having the same order.
    for (auto& m : menu->View()->SelectCharacter->Characters->Models)
        if (m->Preset == marvie) model = m.get();
    ASSERT_NE(model, nullptr);
    menu->View()->SelectCharacter->OnCharacterSelected(model);
    EXPECT_TRUE(PrefsData::Instance()->Tutorial().IsMenuEnded);
    // With -1 as the default, a setting that was never written does not look like a stored fairy.
    EXPECT_EQ(SettingsStore::GetInt("characterId", -1), static_cast<int>(marvie->Type));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "RoomBase"; }));
    EXPECT_FALSE(PresetsData::Instance()->FirstStart);

    // Back to the menu in the same launch: the carousel at once, no bar, no version request.
    SceneLoader::Instance()->LoadScene(SceneType::Menu);
    menu = WaitForMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Shown(menu->View()->UISelectController.get()));
    EXPECT_FALSE(Shown(Loading(menu)));
    EXPECT_FALSE(menu->loading);
    // The count covers both visits to the menu, so neither of them sent a request.
    EXPECT_EQ(VersionRequests(), 0u);
}

TEST_F(MainMenuTest, NewPlayerGetsTheCarouselEvenWhenTheStartBannerWasShownAlready) {
    // A deep link or an earlier load in this run may have set the flag.
    SceneLoader::IsShowStartBanner = true;
    MainMenuController* menu = Boot();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(StepUntil([&] { return !menu->loading; }));
    EXPECT_FALSE(Shown(Loading(menu)));
    EXPECT_TRUE(Shown(menu->View()->UISelectController.get()));
}

// Each row is a complete launch with a fairy already stored. Only a forced update to a version
// other than the running one holds the player in the menu: "2.0.0" with force stays, while "2.0.0"
// without force, "1.0.0" with force and a failed request all go on to the room.
TEST_F(MainMenuTest, ReturningPlayerVersionCheckDecidesBetweenTheRoomAndTheUpdateButton) {
    struct Case {
        const char* name;
        bool replies;
        const char* version;
        bool force;
        bool toRoom;
    } cases[] = {
        {"forced, same version", true, "1.0.0", true, true},
        {"forced, other version", true, "2.0.0", true, false},
        {"not forced, other version", true, "2.0.0", false, true},
        // An offline player still plays.
        {"request failed", false, "", false, true},
    };
    // The rows call "1.0.0" the same version, so they only mean what they say while the
    // application reports exactly that.
    ASSERT_EQ(Application::version(), "1.0.0");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture prepares the engine once per test, not once per row, so the previous row's
        // launch is ended here before the next one starts.
        Runtime::Shutdown();
        // The flag is static and an earlier row's launch may have set it. The fixture resets it
        // only around the whole test.
        SceneLoader::IsShowStartBanner = false;
        SettingsStore::SetInt("characterId", static_cast<int>(FeyType::HAZELLE));
        // Both branches assign the script, so a row without a reply does not inherit the one from
        // the row before.
        if (c.replies)
            ReplyVersion(c.version, c.force, "https://store.example.invalid/lumora");
        else
            script = nullptr;
        // Requests of the earlier rows are still counted, so the row looks only at the difference.
        const size_t before = VersionRequests();
        MainMenuController* menu = Boot();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(VersionRequests() - before, 1u);
        // For the row that must stay in the menu, this steps through the full 3 seconds of game
        // time and returns false, which is the expected result.
        bool roomReached = StepUntil([] { return ActiveScene() == "RoomBase"; }, 3);
        EXPECT_EQ(roomReached, c.toRoom);
        if (c.toRoom) {
            EXPECT_EQ(PresetsData::Instance()->CurrentPreset()->Type, FeyType::HAZELLE);
            EXPECT_FALSE(PresetsData::Instance()->FirstStart);
            // The room is now the active scene, so the checks below, which look into the menu's
            // view, do not apply.
            continue;
        }
        // Stuck on the update control: no bar, no carousel, no room.
        LoadingView* loading = Loading(menu);
        EXPECT_TRUE(Shown(loading));
        EXPECT_TRUE(loading->WrongVer->gameObject()->activeSelf());
        EXPECT_TRUE(loading->WrongVerText->activeSelf());
        EXPECT_FALSE(loading->LoadingProgressRoot->activeSelf());
        EXPECT_FALSE(Shown(menu->View()->UISelectController.get()));
        EXPECT_EQ(loading->LoadingProgressBar->fillAmount, 0.0f);
        EXPECT_EQ(menu->gameURL, "https://store.example.invalid/lumora");
        menu->OnBtnOpenURL();
        // The list of opened addresses is not cleared between rows. Exactly one entry is right
        // only because a single row gets this far.
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], "https://store.example.invalid/lumora");
    }
}

TEST_F(MainMenuTest, TheUpdateButtonOpensOnlyWebAddresses) {
    MainMenuController* menu = Boot();
    ASSERT_NE(menu, nullptr);
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://store.example.invalid/app?id=1", true},
        {"HTTP://store.example.invalid/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"https://store.example.invalid/a b", false},
        {"https://store.example.invalid/\nx", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Cleared for each address, so the size tells whether this one call opened something.
        opened.clear();
        menu->gameURL = c.url;
        menu->OnBtnOpenURL();
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    }
}

TEST_F(MainMenuTest, LoadRoomReturnsToTheSceneThePlayerCameFrom) {
    MainMenuController* menu = Boot();
    ASSERT_NE(menu, nullptr);
    // Set by hand in place of a real visit to that scene; LoadRoom is expected to pick its target
    // from it.
    SceneLoader::Instance()->OldSceneType = SceneType::Computer;
    menu->LoadRoom();
    EXPECT_TRUE(StepUntil([] { return ActiveScene() == "Computer"; }));
    EXPECT_TRUE(PrefsData::Instance()->Tutorial().IsMenuEnded);
}

TEST_F(MainMenuTest, TheFirstBarMakesOneFairyAFrameAndWaitsForTheLast) {
    MainMenuController* menu = Boot();
    ASSERT_NE(menu, nullptr);
    menu->MaxFakeLoadTimeSec = 0;  // the bar would end at once but for the fairies
    LoadingView* loading = Loading(menu);
    LibraryCharactersController* circle = menu->View()->SelectCharacter->Characters.get();
    const size_t fairies = PresetsData::Instance()->Models.size();
    ASSERT_GE(fairies, 2u);
    // The child count stands for the fairies made so far. The boot has already run the menu's
    // first frame, so counting starts from what exists now and not from 0.
    size_t frames = 0, last = static_cast<size_t>(circle->gameObject()->childCount());
    ASSERT_LT(last, fairies) << "none left for the bar to make";
    // The frame limit ends the loop if the bar never closes; the carousel check at the end then
    // fails.
    while (Shown(loading) && frames < 50) {
        EXPECT_LT(loading->LoadingProgressBar->fillAmount, 1.0f);
        Runtime::Step();
        ++frames;
        const size_t made = static_cast<size_t>(circle->gameObject()->childCount());
        EXPECT_LE(made, last + 1) << "at most one fairy a frame";
        last = made;
    }
    // With no fake time left, only the waiting for fairies can keep the bar up for several frames.
    EXPECT_GE(frames, 2u);
    EXPECT_EQ(circle->Models.size(), fairies);
    EXPECT_TRUE(Shown(menu->View()->UISelectController.get()));
}

TEST_F(MainMenuTest, DemoVariantSkipsTheFakeTimeAndShowsTheFairyInTheColouringView) {
    MainMenuController* menu = Boot();
    ASSERT_NE(menu, nullptr);
    MainMenuView* view = menu->View();
    // The boot has already taken the normal path, so the demo flag takes effect through the
    // explicit ContinueLoad call below.
    view->DemoMenu = true;
    // A fake time this long would keep an ordinary bar up, so a hidden loading view after one step
    // shows that the demo does not wait for it.
    menu->MaxFakeLoadTimeSec = 1000;
    menu->ContinueLoad();
    Runtime::Step();
    EXPECT_FALSE(Shown(view->UILoadingView.get()));
    EXPECT_FALSE(menu->loading);
    EXPECT_TRUE(Shown(view->UIPaintingController.get()));
    EXPECT_FALSE(Shown(view->UISelectController.get()));
    ASSERT_NE(view->CharacterModel->ShownPreset(), nullptr);
    EXPECT_EQ(view->CharacterModel->ShownPreset(), PresetsData::Instance()->CurrentPreset());

    // Later passes of the demo show the fairy at once.
    view->UIPaintingController->gameObject()->SetActive(false);
    PresetsData::Instance()->FirstStart = false;
    menu->ContinueLoad();
    EXPECT_TRUE(Shown(view->UIPaintingController.get()));
    EXPECT_FALSE(menu->loading);
}

TEST_F(MainMenuTest, NicknameHandOverOpensThePopupAndContinuesAfterTheMerge) {
    script = [](const std::string& u) -> std::optional<std::string> {
        if (u.find("/auth/xuser") != std::string::npos) return R"({"id":"dev-1","sessionId":"session-secret-42"})";
        if (u.find("/user") != std::string::npos) return R"({"nickname":"Nixie"})";
        return std::nullopt;
    };
    // Capturing starts before the boot, so the search for the session id below covers the log
    // lines of the launch as well.
    LogCapture log;
    MainMenuController* menu = Boot();
    ASSERT_NE(menu, nullptr);
    auto* popup = PopupManager::Instance()->GetRegisteredPopup<PopupNickNameView>();
    ASSERT_NE(popup, nullptr);

    // With the known name emptied, the "Nixie" seen later must have come from the scripted reply.
    AppData::Instance()->PlayerNickName = "";
    menu->OnBtnPopupNickNameShow();
    ASSERT_TRUE(StepUntil([&] { return Shown(popup); }, 2));
    EXPECT_EQ(popup->NickInput->text(), "Nixie");
    EXPECT_EQ(AppData::Instance()->PlayerNickName, "Nixie");
    EXPECT_FALSE(popup->btnNo->gameObject()->activeSelf());
    EXPECT_EQ(log.IndexOf("session-secret-42"), -1) << "session ids stay out of the log";

    // Closing it: the bar held at 0, then the merge completes and the launch goes on.
    menu->View()->UILoadingView->gameObject()->SetActive(false);
    popup->Close();
    EXPECT_GE(log.IndexOf("IsClosed = False"), 0);
    EXPECT_TRUE(Shown(menu->View()->UILoadingView.get()));
    EXPECT_TRUE(StepUntil([&] { return menu->loading; }, 2)) << "the merge ended (here: its GET failed) and the new player's bar runs again";

    // A failing request only logs.
    popup->gameObject()->SetActive(false);
    // Without a script the fixture answers requests with a connection error.
    script = nullptr;
    log.Clear();
    AppData::Instance()->PlayerNickName = "";
    menu->OnBtnPopupNickNameShow();
    // The condition never holds, so this simply lets half a second of game time pass. The popup
    // has that long to appear by mistake.
    StepUntil([] { return false; }, 0.5f);
    EXPECT_FALSE(Shown(popup));
    EXPECT_GE(log.IndexOf("error = "), 0);
}

TEST_F(MainMenuTest, GetLoginWithoutASignInShowsTheSaveButtons) {
    MainMenuController* menu = Boot();
    ASSERT_NE(menu, nullptr);
    // The launch script provides no sign-in, and the result is read without a step, so the buttons
    // must be switched within this call.
    menu->GetLogin();
    LoadingView* loading = Loading(menu);
    EXPECT_TRUE(Shown(loading->Save.get()));
    EXPECT_TRUE(Shown(loading->Start1.get()));
    EXPECT_FALSE(loading->LoadingProgressRoot->activeSelf());
}

TEST_F(MainMenuTest, HubTilesCarryTheirSceneNamesAndThePhotoStudioAndChatDoNothing) {
    MainMenuController* menu = Boot();
    ASSERT_NE(menu, nullptr);
    SceneManager::LoadScene("Lumora1Menu");
    Runtime::Step();
    auto* hub = FindObjectOfType<Lumora1MenuController>();
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(hub->Items().size(), hub->View()->ScenesData.size());
    Lumora1MenuItem *photo = nullptr, *chat = nullptr, *match3 = nullptr;
    // The items are found by their scene type and not by position, so reordering the hub's data
    // does not break the test.
    for (auto& ref : hub->Items()) {
        Lumora1MenuItem* item = ref.get();
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->gameObject()->activeSelf());
        EXPECT_EQ(item->gameObject()->parent(), hub->View()->ContentRoot.get());
        if (item->Type == SceneType::PhotoStudio) photo = item;
        if (item->Type == SceneType::Chat) chat = item;
        if (item->Type == SceneType::MinigameMatch3) match3 = item;
    }
    ASSERT_TRUE(photo && chat && match3);
    EXPECT_EQ(match3->LabelText->text, "Three in a row") << "the translation of the scene type's name";

    auto* loader = SceneLoader::Instance();
    photo->LoadScene();
    chat->LoadScene();
    // Checked before the third tile is used, as that one does start a load. Its success also shows
    // that the two quiet tiles are not quiet because loading in general is broken.
    EXPECT_FALSE(loader->IsLoading());
    match3->LoadScene();
    EXPECT_TRUE(StepUntil([] { return ActiveScene() == "MinigameMatch3"; }));
}

}  // namespace
