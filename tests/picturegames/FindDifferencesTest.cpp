// Find the differences: the sets and their preloader (against the local
// backend, without it, and with one that does not answer), the markers, the
// game through its scene, and the pan and zoom.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../minigames/MiniGameFixture.h"
#include "engine/Find.h"
#include "core/popups/PopupDisconnectView.h"
#include "backend/LumoraWebRequest.h"
#include "engine/web/CurlTransport.h"
#include "minigames/MiniGamePopups.h"
#include "world/PopupGetRewardsView.h"
#include "picturegames/finddifferences/FindDifferencesController.h"
#include "picturegames/finddifferences/FindDifferencesMovementContoller.h"
#include "support/BackendProcess.h"

namespace {

using namespace Project::App;
using MiniGameTest::MiniGameFixture;
using Project::Utils::GamesItem;

// Builds one entry as the games list delivers it. The settings are JSON kept as text under the key
// "data" of the data member, so they are parsed a second time later on; an empty argument leaves
// that key out.
GamesItem Item(const std::string& images, const std::string& data = R"({"Easy":{"MaxDifferencesCount":2}})") {
    GamesItem item;
    item.title = "set";
    item.images = Project::Utils::JsonValue::parse(images);
    if (!data.empty()) item.data["data"] = data;
    return item;
}

TEST(FindDifferencesSets, ImageIdsAndUsableItems) {
    struct Case {
        const char* images;
        int preview, picture1, picture2;
        bool usable;
    } cases[] = {
        {R"({"thumbnail":7,"picture1":8,"picture2":9})", 7, 8, 9, true},
        {R"({"thumbnail":7,"picture1":8,"picture2":0})", 7, 8, 0, false},
        {R"({"thumbnail_picture1":7,"picture2":9})", 7, 0, 9, false},  // thumbnail wins over picture 1
        {R"({"picture1":3,"picture1_big":4,"picture2":5,"thumbnail":6})", 6, 4, 5, true},  // the last key wins
    };
    for (const Case& c : cases) {
        // The ids start at -1 to show that all three are written: in the third row picture 1 is
        // missing and comes out as 0, not as the old -1. That row's key contains both "thumbnail"
        // and "picture1" and fills the preview.
        int p = -1, a = -1, b = -1;
        FindDifferencesPreloader::ReadImageIds(Item(c.images), p, a, b);
        EXPECT_EQ(p, c.preview) << c.images;
        EXPECT_EQ(a, c.picture1) << c.images;
        EXPECT_EQ(b, c.picture2) << c.images;
    }
}

TEST(FindDifferencesMarkers, PlacedByTheAuthoredWidthAndScaledInTenths) {
    DifferencesData d;
    d.Pos = {120, -40};
    d.SizeDelta = {800, 600};
    // The marker was authored on a picture 800 wide and is shown on one 400 wide, so both axes are
    // halved: 120 becomes 60 and -40 becomes -20. The authored height of 600 plays no part.
    const Engine::Vector2 at = FindDifferencesGameController::MarkerPosition(d, 400);
    EXPECT_FLOAT_EQ(at.x, 60);
    EXPECT_FLOAT_EQ(at.y, -20);
    float s = 1.0f;
    // The result is fed back in, so rounding errors would add up if a step did not end on a whole
    // tenth. One notch is 0.1; the next lines hold the range, where 0.4 is raised to 0.5 and 5.3
    // is cut to 5.
    for (float expected : {1.1f, 1.2f, 1.3f}) EXPECT_FLOAT_EQ(s = FindDifferencesGameController::ScrolledScale(s, 1), expected);
    EXPECT_FLOAT_EQ(FindDifferencesGameController::ScrolledScale(0.5f, -1), 0.5f);
    EXPECT_FLOAT_EQ(FindDifferencesGameController::ScrolledScale(5.0f, 3), 5.0f);
    EXPECT_FLOAT_EQ(FindDifferencesGameController::ScrolledScale(1.0f, 0.5f), 1.0f) << "1.05 rounds to even";
}

class FindDifferencesTest : public MiniGameFixture {
protected:
    void SetUp() override {
        MiniGameFixture::SetUp();
        // Lists kept from an earlier test's run would answer for the backend.
        Project::Utils::LumoraWebRequest::gameItemsById.clear();
    }
    // The backend's address is an environment variable and outlives the test that sets it. Left in
    // place, it would send later tests to a backend that belonged to that test's body.
    void TearDown() override {
        ::unsetenv("LUMORA_BACKEND_URL");
        MiniGameFixture::TearDown();
    }
    // Returns null after a failed expectation when the scene has no menu, so callers assert on the
    // result before they use it.
    FindDifferencesController* OpenScene(std::shared_ptr<TaskGoalState> goal = nullptr) {
        Open(SceneType::MinigameDifferences, goal);
        auto* menu = Engine::FindObjectOfType<FindDifferencesController>();
        EXPECT_TRUE(menu);
        return menu;
    }
    static int VisibleTiles(FindDifferencesController* menu) {
        int n = 0;
        // The comparison adds 0 or 1, and the null check before it lets an empty tile slot count
        // as not shown.
        for (auto& t : menu->levelItems) n += t && t->gameObject()->activeSelf();
        return n;
    }
    // Starts a local set and closes the bonus offer if one shows.
    FindDifferencesGameController* Play(FindDifferencesController* menu, int set, GameDifficulty d) {
        menu->StartGame(menu->View()->Presets[static_cast<size_t>(set)], d, false);
        if (auto* offer = Popup<PopupBonusYouNeedView>(); Shown(offer)) offer->Close();
        Step(2);
        return menu->View()->Game.get();
    }
    // The task id tells whether the colour event has begun. The loss test below uses 2 for an
    // event under way and -1 for one that has not started.
    static void StartColourEvent(int task) {
        Prefs().Tasks(GameEventType::ColorRestoration).CurrentTaskId = task;
    }
};

TEST_F(FindDifferencesTest, WithoutTheBackendTheLocalSetsAndTheSavedCopyShow) {
    // A saved copy from an earlier visit.
    auto saved = std::make_shared<FindDifferencesWebPreset>();
    saved->Easy.MaxDifferencesCount = 1;
    BootToMenu();
    saved->Init(6101, 6102, 6103);
    // The copy is stored after the boot and before the scene opens, so that it is there when the
    // preloader falls back to it.
    Prefs().FindDifferences().Presets = {saved};
    Prefs().FindDifferences().Save();
    FindDifferencesController* menu = OpenScene();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->preloader->Status(), DownloadStatus::Error);
    EXPECT_EQ(menu->View()->Presets.size(), 6u) << "five local sets, then the saved one";
    EXPECT_EQ(VisibleTiles(menu), 6);
    EXPECT_TRUE(Shown(Popup<PopupDisconnectView>()));
    EXPECT_TRUE(menu->levelItems[0]->preview->sprite) << "a local tile shows its picture";
}

TEST_F(FindDifferencesTest, AnUnansweredListGivesUpAfterEightSeconds) {
    BootToMenu();
    // The list request is left hanging while other requests fail at once, so the list is the one
    // thing the preloader can still be waiting for.
    transport->script = [](const Engine::WebRequestData& r) {
        TestSupport::ScriptedTransport::Answer a;
        if (r.url.find("games/content") != std::string::npos) a.silent = true;
        else a.result = Engine::WebResult::ConnectionError, a.code = 0;
        return a;
    };
    SceneLoader::Instance()->OldSceneType = SceneType::RoomBase;
    SceneLoader::Instance()->LoadScene(SceneType::MinigameDifferences);
    ASSERT_TRUE(StepUntil([] { return Engine::FindObjectOfType<FindDifferencesPreloader>() != nullptr; }, 5));
    auto* preloader = Engine::FindObjectOfType<FindDifferencesPreloader>();
    // 7.5 s and then 8.5 s lie on either side of the 8 s guard. After it the progress reads 1
    // although the status is Error, the loader finishes, and the scene opens with the five local
    // sets.
    StepSeconds(7.5f);
    EXPECT_EQ(preloader->Status(), DownloadStatus::InProgress);
    StepSeconds(1);
    EXPECT_EQ(preloader->Status(), DownloadStatus::Error) << "the 8 s guard ends the wait";
    EXPECT_EQ(preloader->Progress(), 1);
    WaitForLoader();
    EXPECT_EQ(Engine::FindObjectOfType<FindDifferencesController>()->View()->Presets.size(), 5u);
}

TEST_F(FindDifferencesTest, ASetWhoseThumbnailDoesNotLoadIsLeftOutNotShownBroken) {
    BootToMenu();
    const std::string list =
        R"([{"title":"ok","images":{"thumbnail":1,"picture1":2,"picture2":3},"data":{"data":"{\"Easy\":{}}"}},)"
        R"({"title":"no pictures","images":{"thumbnail":4,"picture1":5},"data":{"data":"{}"}}])";
    // The list arrives but the picture requests fail. The first set has its three ids and gets as
    // far as the download; the second lacks picture2 and is dropped before that, which is why the
    // message about a failed thumbnail is expected once and not twice.
    transport->script = [list](const Engine::WebRequestData& r) {
        TestSupport::ScriptedTransport::Answer a;
        if (r.url.find("games/content") != std::string::npos) a.body = list;
        else a.result = Engine::WebResult::ConnectionError, a.code = 0;  // no picture comes
        return a;
    };
    FindDifferencesController* menu = OpenScene();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->View()->Presets.size(), 5u) << "the set without a thumbnail is left out, the one without ids too";
    EXPECT_EQ(VisibleTiles(menu), 5);
    EXPECT_TRUE(Prefs().FindDifferences().Presets.empty());
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](const std::string& l) { return l.find("did not load, set skipped") != std::string::npos; }),
              1) << "and logged";
}

TEST_F(FindDifferencesTest, FindsHitsMissesHintAndWin) {
    FindDifferencesController* menu = OpenScene();
    ASSERT_TRUE(menu);
    if (auto* p = Popup<PopupDisconnectView>(); Shown(p)) p->Close();
    StartColourEvent(0);
    auto* game = Play(menu, 0, GameDifficulty::Easy);
    // Easy asks for 3 of the 7 pairs, so the game can be won while four pairs are still hidden.
    ASSERT_EQ(game->Loupes.size(), 7u);
    EXPECT_EQ(game->MaxCount(), 3);
    EXPECT_EQ(game->CountText->text, "0/3");
    EXPECT_EQ(game->TaskGoalConstraints->LevelId, 0);
    EXPECT_EQ(game->Loupes[0].Loupe1->Icon->color.a, 0) << "hidden until found";

    // Two misses light the idle prompt; a third within 2 s locks the game.
    Engine::PointerEventData e;
    // A click on the picture itself, not on a loupe, is a miss, and both pictures feed the same
    // count.
    game->OnClickImg1(e);
    game->OnClickImg2(e);
    EXPECT_TRUE(game->View()->BonusesWallet->ButtonEffect->activeSelf());
    game->OnClickImg1(e);
    EXPECT_TRUE(Shown(Popup<PopupAntiTappingView>()));
    StepSeconds(6);
    EXPECT_FALSE(Shown(Popup<PopupAntiTappingView>()));

    // A hint pulses one pair; an unhinted pair cannot be found meanwhile.
    game->ShowHint();
    EXPECT_TRUE(game->Loupes[0].Loupe1->IsPinging());
    EXPECT_TRUE(game->Loupes[0].Loupe2->IsPinging());
    // While the hint holds pair 0, pair 3 is refused and the count stays 0. Either half of the
    // hinted pair is accepted, and that click ends the hint and the pulsing of both halves.
    game->OnClickLoupe(game->Loupes[3].Loupe1.get());
    EXPECT_EQ(game->count, 0);
    StepSeconds(0.5f);
    // d + PingPong(i + k, d): half a second in, d + PingPong(1, d).
    const float d = game->Loupes[0].Loupe1->defaultScale;
    // PingPong(t, d) is d - |t mod 2d - d|. For d = 0.8 and t = 1 that is 0.8 - 0.2 = 0.6, so the
    // loupe would stand at 1.4. The tolerance allows for the frame on which the half second ends.
    EXPECT_NEAR(game->Loupes[0].Loupe1->transform().localScale().x, d + (d - std::fabs(std::fmod(1.0f, 2 * d) - d)), 0.05f);
    game->OnClickLoupe(game->Loupes[0].Loupe2.get());
    EXPECT_EQ(game->count, 1);
    EXPECT_FALSE(game->IsShowHint);
    EXPECT_FALSE(game->Loupes[0].Loupe1->IsPinging());
    game->OnClickLoupe(game->Loupes[0].Loupe1.get());
    EXPECT_EQ(game->count, 1) << "a found pair stays found";

    game->OnClickLoupe(game->Loupes[1].Loupe1.get());
    game->OnClickLoupe(game->Loupes[2].Loupe2.get());
    EXPECT_EQ(game->CountText->text, "3/3");
    EXPECT_FALSE(game->IsTimerRunning());
    EXPECT_TRUE(game->IsWinRunning());
    EXPECT_EQ(game->Loupes[4].Loupe1->Icon->color.a, 0) << "the others stay hidden";
    // 2.9 s and then 3.1 s after the last find enclose the win's delay of about three seconds. At
    // the end either the win panel or the rewards popup may be the one on view.
    StepSeconds(2.9f);
    EXPECT_FALSE(menu->View()->Win->activeInHierarchy());
    StepSeconds(0.2f);
    EXPECT_TRUE(menu->View()->Win->activeInHierarchy() || Shown(Popup<PopupGetRewardsView>()));
}

TEST_F(FindDifferencesTest, ALossBeforeTheColourEventGoesToTheRoomAfterItShowsThePanel) {
    FindDifferencesController* menu = OpenScene();
    ASSERT_TRUE(menu);
    StartColourEvent(2);
    auto* game = Play(menu, 1, GameDifficulty::Hard);
    game->TryEndGame(false, true);
    EXPECT_TRUE(menu->View()->Loss->activeInHierarchy());
    menu->OnBtnBack();
    StepUntil([] { return !SceneLoader::Instance()->IsLoading(); }, 10);

    // Going back replaced the scene, so the old menu and game pointers must not be used again;
    // both are fetched anew for the second half.
    menu = OpenScene();
    StartColourEvent(-1);
    game = Play(menu, 1, GameDifficulty::Hard);
    game->TryEndGame(false, true);
    EXPECT_FALSE(menu->View()->Loss->activeInHierarchy());
    EXPECT_TRUE(SceneLoader::Instance()->IsLoading());
    // The list may hold more than one scene, so RoomBase is searched for and not expected at a
    // fixed place.
    const auto& scenes = SceneLoader::Instance()->LastSceneList();
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "RoomBase"), scenes.end());
}

TEST_F(FindDifferencesTest, PanAndZoomKeepBothPicturesTogetherAndInBounds) {
    FindDifferencesController* menu = OpenScene();
    ASSERT_TRUE(menu);
    auto* game = Play(menu, 0, GameDifficulty::Easy);
    auto* move = Engine::FindObjectOfType<FindDifferencesMovementContoller>();
    ASSERT_TRUE(move);
    // Stops the component's own coroutines, so that the positions below come from the direct calls
    // to Step, Drag and Scroll alone. The sizes are fixed next, so that the results can be worked
    // out by hand.
    move->StopAllCoroutines();
    move->rootImgRect->sizeDelta = {800, 600};
    move->img1->sizeDelta = move->img2->sizeDelta = {800, 600};
    move->Drag({320, 0}, 320, 1);
    EXPECT_FLOAT_EQ(move->img1->localPosition().x, 0) << "at scale 1 a drag does nothing";
    // Pinching out two inches from 1 gives 3; further stops at 4; the wheel reaches 5, never below 1.
    move->Step(0.016f, 2, {320, 0}, {320, 0}, {-320, 0}, {-320, 0}, 320);
    // Two fingers move apart by 320 px each, 640 px or two inches at 320 dpi, and an inch adds 1:
    // 1 + 2 = 3. The next pinch adds 2000 / 320 = 6.25 and is cut at 4, a lower limit than the
    // wheel's 5.
    EXPECT_FLOAT_EQ(move->img1->transform().localScale().x, 3);
    move->Step(0.016f, 2, {1000, 0}, {1000, 0}, {-1000, 0}, {-1000, 0}, 320);
    EXPECT_FLOAT_EQ(move->img1->transform().localScale().x, 4);
    for (int i = 0; i < 20; ++i) move->Scroll(1);
    EXPECT_FLOAT_EQ(move->img1->transform().localScale().x, 5);
    // From 5 down to 1 takes 40 notches of 0.1; the other 20 try to go below 1. The second picture
    // is checked here because both must keep the same scale.
    for (int i = 0; i < 60; ++i) move->Scroll(-1);
    EXPECT_FLOAT_EQ(move->img2->transform().localScale().x, 1);

    // At scale 2 (W = w = 800): 320 px at 320 dpi moves 100; the bounds are +-400.
    for (int i = 0; i < 10; ++i) move->Scroll(1);
    move->Drag({320, 0}, 320, 1);
    EXPECT_FLOAT_EQ(move->img1->localPosition().x, 100);
    EXPECT_FLOAT_EQ(move->img2->localPosition().x, 100);
    move->Drag({320, 0}, 320, 2);
    EXPECT_FLOAT_EQ(move->img1->localPosition().x, 100) << "no drag during a pinch";
    // Ten more drags would lead to 1100. At scale 2 the picture is 1600 wide in a frame of 800,
    // which leaves (1600 - 800) / 2 = 400 to each side.
    for (int i = 0; i < 10; ++i) move->Drag({320, 0}, 320, 1);
    EXPECT_FLOAT_EQ(move->img1->localPosition().x, 400);
    // Back to 1: it glides home, 20 x frame time of the way each frame.
    for (int i = 0; i < 10; ++i) move->Scroll(-1);
    // Zooming out leaves the offset at 400 until a step runs. 20 x 0.025 = 0.5 covers half the
    // way, to 200; the next step has 20 x 0.05 = 1 and covers the rest.
    move->Step(0.025f, 0, {}, {}, {}, {}, 320);
    EXPECT_NEAR(move->img1->localPosition().x, 200, 0.01f);
    EXPECT_NEAR(move->img2->localPosition().x, 200, 0.01f);
    move->Step(0.05f, 0, {}, {}, {}, {}, 320);
    EXPECT_NEAR(move->img1->localPosition().x, 0, 0.01f);
    (void)game;
}

TEST_F(FindDifferencesTest, TheLocalBackendsSetsComeAfterTheLocalOnesAndAreSaved) {
    ::unsetenv("LUMORA_AUTH_SECRET");
    TestSupport::BackendProcess backend({});
    ASSERT_TRUE(backend.running());
    ::setenv("LUMORA_BACKEND_URL", backend.Url().c_str(), 1);
    Engine::Time::SetUtcSource(nullptr);  // the backend checks the signature's time
    // Puts the real curl transport behind the scripted one, before the boot, so that requests can
    // reach the local backend.
    transport = TestSupport::ScriptedTransport::Install(nullptr, Engine::CurlTransport::Shared());
    BootToMenu();
    SceneLoader::Instance()->OldSceneType = SceneType::RoomBase;
    SceneLoader::Instance()->LoadScene(SceneType::MinigameDifferences);
    FindDifferencesController* menu = nullptr;
    // Real time: the backend answers on its own clock.
    for (int i = 0; i < 3000 && !(menu && !menu->levelItems.empty()); ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // The menu can exist before its tiles do, so the loop waits for both. 3000 rounds with a
        // sleep of 2 ms give the backend at least six seconds before the test fails.
        menu = Engine::FindObjectOfType<FindDifferencesController>();
    }
    ASSERT_TRUE(menu && !menu->levelItems.empty());
    EXPECT_EQ(menu->preloader->Status(), DownloadStatus::Success);
    ASSERT_EQ(menu->View()->Presets.size(), 7u);
    EXPECT_EQ(Prefs().FindDifferences().Presets.size(), 2u) << "the saved copy";
    EXPECT_EQ(Prefs().FindDifferences().Presets[0]->Differences.size(), 7u);
    // Index 5 is the first set after the five local ones. The cast gives null for a preset of
    // another type, so it also proves the order.
    auto web = std::dynamic_pointer_cast<FindDifferencesWebPreset>(menu->View()->Presets[5]);
    ASSERT_TRUE(web);
    EXPECT_EQ(web->Preview->Status(), DownloadStatus::Success) << "the first thumbnails are preloaded";
}

}  // namespace
