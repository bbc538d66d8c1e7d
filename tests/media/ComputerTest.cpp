// The new-episode ball's fetches and the computer's open and back rules,
// on the booted game with a scripted backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "core/AppData.h"
#include "core/CacheController.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupYesNoView.h"
#include "engine/web/CurlTransport.h"
#include "engine/window/Window.h"
#include "media/video/PlayerControlsLayout.h"
#include "media/video/SimplePlayer.h"
#include "support/BackendProcess.h"
#include "core/Localization.h"
#include "core/MenuFixture.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "engine/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/video/VideoPlayer.h"
#include "engine/ui/Graphic.h"
#include "media/computer/BallController.h"
#include "media/computer/CinemaController.h"
#include "media/computer/ComputerController.h"
#include "media/computer/MusicVideosController.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace Project::App;
using Engine::GameObject;

// Two episodes (the second new), as the backend sends them.
const char* kEpisodes = R"([{"title":"One","isNew":false,"image":1,"video":1},{"title":"Two","isNew":true,"image":2,"video":2}])";
// Serves as the answer for the other movie categories. A test can also put it in place of the
// episodes, and since nothing in it is new, the ball then has no reason to show.
const char* kPlain = R"([{"title":"Plain","isNew":false,"image":3,"video":3}])";

// Answers the backend's addresses from a script and writes down every address asked for, so tests
// can check which requests were made and which were not.
class MediaFixture : public MenuTest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        script = [this](const std::string& url) -> std::optional<std::string> {
            requests.push_back(url);
            // The episodes must be matched before the general movies address, which is part of
            // theirs and would catch them too. The member is read at each request, so a test can
            // change the episodes halfway through.
            if (url.find("/movies/content?category=s01") != std::string::npos) return episodes;
            if (url.find("/movies/content") != std::string::npos) return std::string(kPlain);
            if (url.find("/games/content?id=lorebook") != std::string::npos) return std::string("[]");
            return std::nullopt;
        };
    }
    // Counts the requests since the list was last cleared whose address contains the given part.
    int Count(const std::string& part) const {
        return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                              [&](const std::string& u) { return u.find(part) != std::string::npos; }));
    }
    // A room's ball: the controller with its ball object, created in the open scene.
    BallController* MakeBall(GameObject*& ball) {
        GameObject* go = GameObject::Create("BallController");
        // The object is built switched off so that the controller does not start before its Ball
        // is set. Switching it on at the end starts it with everything in place.
        go->SetActive(false);
        ball = GameObject::Create("Ball");
        ball->SetParent(go, false);
        auto* c = go->AddComponent<BallController>();
        c->Ball = Engine::Ref<GameObject>(ball);
        go->SetActive(true);
        return c;
    }
    std::vector<std::string> requests;
    std::string episodes = kEpisodes;
};

TEST_F(MediaFixture, TheBallFetchesOnTheFirstRoomStartAndAfterEveryLanguageChange) {
    ASSERT_TRUE(Boot());
    PresetsData::Instance()->FirstRoomStart = true;
    // Boot makes requests of its own, so the list is cleared to count only those of the ball.
    requests.clear();
    GameObject* ball = nullptr;
    MakeBall(ball);
    // One frame is enough for the episodes, best and trailers. Songs must not be among them yet:
    // they follow within six seconds, and the lorebook after them, which makes five requests in
    // all.
    Engine::Runtime::Step();
    EXPECT_EQ(Count("category=s01"), 1);
    EXPECT_EQ(Count("category=best"), 1);
    EXPECT_EQ(Count("category=trailers"), 1);
    EXPECT_EQ(Count("category=songs"), 0);
    ASSERT_TRUE(StepUntil([&] { return Count("category=songs") == 1; }, 6));
    // The result is not checked here because the count on the next line is, and that also fails if
    // the request was made twice.
    StepUntil([&] { return Count("id=lorebook") == 1; }, 1);
    EXPECT_EQ(Count("id=lorebook"), 1);
    EXPECT_FALSE(PresetsData::Instance()->FirstRoomStart);
    EXPECT_TRUE(ball->activeSelf());  // an episode is new
    // Stored last record first.
    const auto& series = PrefsData::Instance()->MovesImages().LastSeriesItems;
    // The backend sends One and then Two, and the stored copy starts with Two.
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].title, "Two");

    // A later room start asks nothing and shows the ball from the copy.
    requests.clear();
    GameObject* second = nullptr;
    // FirstRoomStart is false by now, so this controller has to work from the stored copy alone.
    MakeBall(second);
    // The condition is never true, so this runs the full six seconds. A request that came late
    // would then still be counted.
    StepUntil([] { return false; }, 6);
    EXPECT_EQ(Count("/movies/") + Count("/games/"), 0);
    EXPECT_TRUE(second->activeSelf());

    // A language change asks for all five again (both balls listen here).
    requests.clear();
    // Changed before the language, so that the new fetch already gets the list without a new
    // episode.
    episodes = kPlain;
    Localization::Instance()->ChangeLanguage("ru");
    // The lorebook is the last of the five requests, so once it has been asked for, the other four
    // have been too.
    StepUntil([&] { return Count("id=lorebook") >= 1; }, 6);
    EXPECT_GE(Count("category=s01"), 1);
    EXPECT_GE(Count("category=songs"), 1);
    EXPECT_FALSE(ball->activeSelf());  // no episode is new any more
}

// The episodes here include a new one, which would show the ball in the default mode. In
// multiplayer the request is still made, but the ball must stay off.
TEST_F(MediaFixture, InMultiplayerTheFetchLeavesTheBallAlone) {
    ASSERT_TRUE(Boot());
    PresetsData::Instance()->FirstRoomStart = true;
    AppData::Instance()->RoomMode = RoomModeType::Multiplayer;
    GameObject* ball = nullptr;
    MakeBall(ball);
    ASSERT_TRUE(StepUntil([&] { return Count("category=s01") == 1; }, 1));
    // A few frames let the answer be handled, since the request alone would not have changed the
    // ball yet.
    Engine::Runtime::StepFrames(5);
    EXPECT_FALSE(ball->activeSelf());
    // The mode lives in a singleton, so it is put back for the tests that follow.
    AppData::Instance()->RoomMode = RoomModeType::Default;
}

class ComputerFixture : public MediaFixture {
protected:
    // The action travels with the scene load and is one of the reasons for the cinema to open by
    // itself. The result is null if no new controller appears in time.
    ComputerController* OpenComputer(ActionAfterLoadSceneType action = ActionAfterLoadSceneType::None) {
        // The computer of an earlier visit must be gone before the new one counts.
        Engine::Ref<ComputerController> old(Engine::FindObjectOfType<ComputerController>());
        SceneLoader::Instance()->LoadScene(SceneType::Computer, 0, action);
        ComputerController* c = nullptr;
        StepUntil([&] { return !old.get() && (c = Engine::FindObjectOfType<ComputerController>()) != nullptr; }, 10);
        Engine::Runtime::StepFrames(3);
        return c;
    }
    // Reads the cinema's own switch, and gives false when the view has no cinema.
    static bool CinemaShown(ComputerController* c) {
        auto* cinema = c->View()->CinemaController.get();
        return cinema && cinema->gameObject()->activeSelf();
    }
};

TEST_F(ComputerFixture, OpensTheCinemaByItselfForEachOfItsReasons) {
    ASSERT_TRUE(Boot());
    struct Case {
        const char* name;
        bool show;
        int itemId;
        ActionAfterLoadSceneType action;
        bool cinema;
    };
    // Each row after the first sets exactly one reason, so each must be enough alone. An item id
    // of -1 stands for no episode.
    const Case cases[] = {
        {"nothing", false, -1, ActionAfterLoadSceneType::None, false},
        {"cinema flag", true, -1, ActionAfterLoadSceneType::None, true},
        {"episode id", false, 2, ActionAfterLoadSceneType::None, true},
        {"open cinema", false, -1, ActionAfterLoadSceneType::OpenCinema, true},
    };
    for (const auto& c : cases) {
        AppData::Instance()->CinemaShow = c.show;
        AppData::Instance()->CinemaShowItemId = c.itemId;
        ComputerController* computer = OpenComputer(c.action);
        ASSERT_NE(computer, nullptr) << c.name;
        EXPECT_EQ(CinemaShown(computer), c.cinema) << c.name;
        // The start screen and the cinema take turns: exactly one of them is on after opening.
        EXPECT_EQ(computer->View()->Start->activeSelf(), !c.cinema) << c.name;
        // The flag and the id have to be used up by the opening. If they stayed set, the next
        // visit would open the cinema again without a reason.
        EXPECT_FALSE(AppData::Instance()->CinemaShow) << c.name;
        EXPECT_EQ(AppData::Instance()->CinemaShowItemId, -1) << c.name;
    }
}

TEST_F(ComputerFixture, BackClosesTheOpenAppThenLeavesByTheDeepLinkRule) {
    ASSERT_TRUE(Boot());
    AppData::Instance()->CinemaShow = true;
    // Set before the computer opens, though it only matters for the second Back, when no app is
    // open any more.
    AppData::Instance()->IsDeepLinkActivated = true;
    ComputerController* computer = OpenComputer();
    ASSERT_NE(computer, nullptr);
    ASSERT_TRUE(CinemaShown(computer));
    computer->OnBtnBack();  // closes only the cinema
    EXPECT_FALSE(CinemaShown(computer));
    EXPECT_TRUE(computer->View()->Start->activeSelf());
    EXPECT_EQ(ActiveScene(), "Computer");
    // The flag is cleared within the call itself, while the scene changes over later frames and so
    // has to be waited for.
    computer->OnBtnBack();  // from the start screen after a deep link: the menu
    EXPECT_FALSE(AppData::Instance()->IsDeepLinkActivated);
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Start"; }, 10));
}

// n records as the backend sends them; the (1-based) ids in `fresh` are new.
std::string Records(int n, std::vector<int> fresh = {}) {
    std::string out = "[";
    for (int i = 1; i <= n; ++i) {
        const bool isNew = std::find(fresh.begin(), fresh.end(), i) != fresh.end();
        out += std::string(i > 1 ? "," : "") + R"({"title":"Episode )" + std::to_string(i) + R"(","isNew":)" +
               (isNew ? "true" : "false") + R"(,"image":)" + std::to_string(i) + R"(,"video":)" + std::to_string(i) + "}";
    }
    return out + "]";
}

// The cinema serves only the tiles whose slot ends within four slots of the view's
// left edge; a new episode brings the row to it.
TEST_F(ComputerFixture, TheCinemaServesTheTilesNearTheViewAndMovesToTheNewEpisode) {
    ASSERT_TRUE(Boot());
    // The copy the ball stored: episode 9 first, episode 7 new.
    auto& cached = PrefsData::Instance()->MovesImages().LastSeriesItems;
    cached.clear();
    // Counting down gives the stored order, in which episode n sits at index 9 - n. The new
    // episode 7 is therefore at index 2.
    for (int id = 9; id >= 1; --id) {
        Project::Utils::MoviesContentItem item;
        item.title = "Episode " + std::to_string(id);
        item.isNew = id == 7;
        item.image = item.video = id;
        cached.push_back(item);
    }
    AppData::Instance()->CinemaShow = true;
    ComputerController* computer = OpenComputer();
    ASSERT_NE(computer, nullptr);
    auto* cinema = computer->View()->CinemaController.get();
    ASSERT_TRUE(cinema);
    EXPECT_TRUE(Engine::Window::keepScreenOn()) << "the screen stays on while the cinema shows";
    CinemaRow& row = cinema->Row(CinemaSectionType::Episodes);
    ASSERT_EQ(row.Count(), 9);
    EXPECT_EQ(row.items.front()->video, 9) << "the row in the stored order";
    auto* content = row.content->GetComponent<Engine::RectTransform>();
    // One slot is a tile and the gap after it. The positions in the table are given in these
    // steps.
    const float step = row.TileWidth() + row.Spacing();
    ASSERT_GT(step, 0);
    struct Case {
        float x;
        std::vector<int> served;
    };
    // In slots from the view's left edge, at x = 0 tile 3 ends at exactly 4 and is left out, while
    // at -2 steps tile 1 ends at exactly 0 and is still in. At -5.5 steps tile 4 ends at -0.5 and
    // is out, and tiles 5 to 8 end at 0.5 to 3.5 and are in.
    const Case cases[] = {
        {0, {0, 1, 2}},
        {-2 * step, {1, 2, 3, 4}},
        {-2 * step - row.Spacing() - 1, {2, 3, 4, 5}},
        {-5.5f * step, {5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        // The row is moved by hand and the window asked for at once, with no frame in between for
        // the scroll view to change the position.
        content->anchoredPosition = {c.x, 0};
        EXPECT_EQ(row.FetchWindow(), c.served) << "row at " << c.x;
    }
    // Shown again with a new episode waiting: the row moves to the first new one
    // (episode 7, the third from the start of the reversed list), by the tile width alone.
    content->anchoredPosition = {0, 0};
    // Back hides the cinema, so that switching it on below counts as a new showing. The row was
    // put back to 0 first, so its later position can only come from that showing.
    computer->OnBtnBack();
    EXPECT_FALSE(Engine::Window::keepScreenOn()) << "and sleeps by the desktop's rule again once it goes";
    AppData::Instance()->CinemaNewItem = true;
    cinema->gameObject()->SetActive(true);
    EXPECT_FALSE(AppData::Instance()->CinemaNewItem);
    // Index 2 gives two tile widths without the gaps. With tiles of 300 and gaps of 20, say, the
    // row would go to -600 and not to -640.
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -row.TileWidth() * 2);
}

TEST_F(ComputerFixture, MusicVideosStartAtTheFirstNewSong) {
    ASSERT_TRUE(Boot());
    // Songs 4 and 2 are new. In the reversed list song n is at index 10 - n, so song 4 is at 6 and
    // song 2 at 8, and the first new one is song 4.
    std::string songs = Records(10, {4, 2});
    // Takes the place of the fixture's script for this test. The songs are copied into it, while
    // the addresses still go to the same list.
    script = [this, songs](const std::string& url) -> std::optional<std::string> {
        requests.push_back(url);
        if (url.find("/movies/content?category=songs") != std::string::npos) return songs;
        return std::nullopt;
    };
    SceneLoader::Instance()->LoadScene(SceneType::Music);
    MusicVideosController* music = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (music = Engine::FindObjectOfType<MusicVideosController>()) != nullptr; }, 10));
    CinemaRow& row = music->Row();
    // The controller exists before its songs do, so the row's count shows when the answer has been
    // taken in.
    ASSERT_TRUE(StepUntil([&] { return row.Count() == 10; }, 10));
    EXPECT_EQ(PrefsData::Instance()->MovesImages().LastSongsItems.front().video, 10) << "kept reversed";
    // Shown again from the cache: the first new song of the reversed list is song 4, at index 6.
    music->gameObject()->SetActive(false);
    music->gameObject()->SetActive(true);
    // (The scroll view then keeps the row's end inside the view.)
    auto* content = row.content->GetComponent<Engine::RectTransform>();
    // Read straight after the switch, before another frame can let the scroll view pull the row
    // back.
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -row.TileWidth() * 6);
}

TEST_F(ComputerFixture, NewsOfflineStaysOnTheStartScreen) {
    ASSERT_TRUE(Boot());
    ComputerController* computer = OpenComputer();
    ASSERT_NE(computer, nullptr);
    // Goes through the controller's own way in, unlike the news tests that switch the panel on
    // themselves. The script has no answer for the news, and the call must leave the start screen
    // on and the news panel off.
    computer->OnShowNews();
    Engine::Runtime::Step();
    EXPECT_TRUE(computer->View()->Start->activeSelf());
    EXPECT_FALSE(computer->View()->News->activeSelf());
}

// The player's controls fit the window's shape: in a tall window they gather
// under the picture, larger, none over another, and a wide window puts them back.
TEST_F(ComputerFixture, ThePlayersControlsGatherUnderThePictureInATallWindow) {
    ASSERT_TRUE(Boot());
    AppData::Instance()->CinemaShow = true;
    ComputerController* computer = OpenComputer();
    ASSERT_NE(computer, nullptr);
    CinemaView* v = computer->View()->CinemaController->View();
    // The player is switched on directly without opening a video, since only the placing of its
    // controls is checked.
    v->PlayerRoot->SetActive(true);
    SimplePlayer* player = v->SimplePlayer.get();
    player->gameObject()->SetActive(true);
    auto* layout = player->GetComponent<PlayerControlsLayout>();
    ASSERT_TRUE(layout);
    GameObject* overlay = player->mainControllerUi.get();
    // Builds a rectangle in world coordinates from two opposite corners, 0 at the lower left and 2
    // at the upper right. The names are paths below the overlay, such as Bottom/PlayPause.
    auto rectOf = [&](const std::string& name) {
        Engine::Transform* t = overlay->transform().Find(name);
        EXPECT_TRUE(t) << name;
        Engine::Vector3 c[4];
        t->gameObject()->GetComponent<Engine::RectTransform>()->GetWorldCorners(c);
        return Engine::Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    };
    const std::vector<std::string> controls = {"BtnBack", "Bottom/PlayPause", "Bottom/BtnBack15", "Bottom/BtnForward15",
                                               "Bottom/BtnAspect", "Bottom/BtnVolume", "Bottom/Current", "Bottom/Total",
                                               "Bottom/Track"};
    // Measured in the wide window before any change, so the last part can check that the button
    // returns to the same place and size.
    auto wide = rectOf("Bottom/PlayPause");

    Engine::Screen::SetResolution(720, 1280);
    // The layout takes up the new window size while frames run, so nothing is measured before two
    // of them have passed.
    Engine::Runtime::StepFrames(2);
    EXPECT_TRUE(layout->IsPortrait());
    Engine::Vector3 pc[4];
    player->videoPlayer->targetImage->GetComponent<Engine::RectTransform>()->GetWorldCorners(pc);
    // Y grows upwards, so this is the picture's lower edge, and a control under the picture has
    // its top at or below it.
    const float pictureBottom = pc[0].y;
    EXPECT_NEAR(pc[2].x - pc[0].x, 720, 1) << "the 16:9 picture across the width";
    std::vector<Engine::Rect> rects;
    for (const auto& name : controls) {
        const Engine::Rect r = rectOf(name);
        EXPECT_GE(r.x, 0) << name;
        // The far edges get half a unit of slack for rounding. The near ones must not go below 0.
        EXPECT_LE(r.x + r.width, 720.5f) << name;
        EXPECT_GE(r.y, 0) << name;
        EXPECT_LE(r.y + r.height, 1280.5f) << name;
        // The back button is the one control that may lie outside the area under the picture. It
        // still has to stay inside the window and clear of the others.
        if (name != "BtnBack") {
            EXPECT_LE(r.y + r.height, pictureBottom) << name << " stays off the picture";
        }
        // Two rectangles overlap only if they do so in both directions, and edges that merely
        // touch do not count. Comparing with the earlier ones alone covers each pair once.
        for (size_t k = 0; k < rects.size(); ++k)
            EXPECT_FALSE(r.x < rects[k].x + rects[k].width && rects[k].x < r.x + r.width && r.y < rects[k].y + rects[k].height &&
                         rects[k].y < r.y + r.height)
                << name << " over " << controls[k];
        rects.push_back(r);
    }
    const Engine::Rect tall = rectOf("Bottom/PlayPause");
    EXPECT_GE(tall.height, 70) << "big enough for a finger";

    Engine::Screen::SetResolution(1280, 720);
    Engine::Runtime::StepFrames(2);
    EXPECT_FALSE(layout->IsPortrait());
    const Engine::Rect back = rectOf("Bottom/PlayPause");
    EXPECT_NEAR(back.x, wide.x, 0.5f);
    EXPECT_NEAR(back.height, wide.height, 0.5f);
}

// A tile's video against the local backend: a download stopped halfway
// leaves nothing behind, a finished one plays from its file, and delete asks
// first and removes the file only on yes.
TEST_F(ComputerFixture, ATileDownloadsStopsAndDeletesItsVideoAfterAsking) {
    TestSupport::BackendProcess backend(TestSupport::BackendProcess::Options{});
    ASSERT_TRUE(backend.running()) << backend.Log();
    // Points the game at the local backend for as long as this object lives, so it has to be there
    // before Boot.
    TestSupport::UseBackend useBackend(backend);
    // Everything goes to the backend but the first video download, which is held.
    transport->passThrough = Engine::CurlTransport::Shared();
    // Lets exactly one request hang. The first video download gets no answer and sets this flag,
    // so the second download of the same video is passed on like everything else.
    bool heldOne = false;
    transport->script = [&](const Engine::WebRequestData& r) {
        TestSupport::ScriptedTransport::Answer a;
        if (r.url.find("/files/videos/") != std::string::npos && !heldOne) a.silent = heldOne = true;
        else a.passOn = true;
        return a;
    };
    ASSERT_TRUE(Boot());
    // The backend's two first episodes, as the ball stores them: the last first.
    auto& cached = PrefsData::Instance()->MovesImages().LastSeriesItems;
    cached.clear();
    // Episode 2 is stored first, so episode 1 is at index 1 of the row, which is the tile used
    // below.
    for (int id : {2, 1}) {
        Project::Utils::MoviesContentItem item;
        item.title = "Episode " + std::to_string(id);
        item.image = 20 + id;
        item.video = id;
        cached.push_back(item);
    }
    // A file left by an earlier run would show the tile as already downloaded, so it is removed
    // before the computer opens.
    CacheController::Instance()->DeleteVideo("1");
    AppData::Instance()->CinemaShow = true;
    ComputerController* computer = OpenComputer();
    ASSERT_NE(computer, nullptr);
    auto* cinema = computer->View()->CinemaController.get();
    ASSERT_TRUE(cinema);
    CinemaUIItem* tile = cinema->Row(CinemaSectionType::Episodes).Tile(1);
    ASSERT_TRUE(tile);
    ASSERT_EQ(tile->videoId, 1);
    // The answers come from another process in real time, so each frame sleeps a millisecond to
    // keep the frames from using up the limit.
    auto realWait = [&](const std::function<bool()>& done, float seconds = 10) {
        return StepUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return done();
        }, seconds);
    };
    // The download needs the video's address, which the tile gets from the backend, so both this
    // and the end of loading are awaited.
    ASSERT_TRUE(realWait([&] { return !tile->IsLoading() && !tile->ContentItem->videoUrl.empty(); })) << backend.Log();
    EXPECT_TRUE(tile->DownloadButton->activeSelf());
    EXPECT_FALSE(tile->DeleteButton->activeSelf());
    const std::string file = CacheController::Instance()->GetVideoFilePath("1");

    // Started, then stopped while the bytes are still on their way.
    cinema->OnBtnDownloadURL(tile);
    // The switch happens within the call: the loading button takes the place of the download
    // button before any byte arrives.
    EXPECT_TRUE(tile->IsDownloadingVideo);
    EXPECT_FALSE(tile->DownloadButton->activeSelf());
    EXPECT_TRUE(tile->LoadingButton->activeSelf());
    // Stopping counts as a stop halfway only once the request is out, so the test waits until the
    // transport holds it.
    ASSERT_TRUE(realWait([&] { return transport->Held().size() == 1; }, 3));
    cinema->OnBtnStopDownload(tile);
    EXPECT_FALSE(tile->IsDownloadingVideo);
    EXPECT_TRUE(tile->DownloadButton->activeSelf());
    EXPECT_FALSE(tile->LoadingButton->activeSelf());
    // A callback from the stopped download would arrive within these frames and change the tile
    // again.
    Engine::Runtime::StepFrames(20);
    EXPECT_FALSE(tile->IsDownloaded);
    EXPECT_TRUE(tile->DownloadButton->activeSelf()) << "a stopped download calls nothing back";
    // Both the disk and the cache controller are asked, since either could keep a trace of the
    // broken download.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(CacheController::Instance()->IsVideoDownloaded("1"));

    // Downloaded whole: the delete button, and the next tap plays the file.
    cinema->OnBtnDownloadURL(tile);
    ASSERT_TRUE(realWait([&] { return tile->IsDownloaded; })) << backend.Log();
    EXPECT_FALSE(tile->IsDownloadingVideo);
    EXPECT_TRUE(tile->DeleteButton->activeSelf());
    EXPECT_FALSE(tile->DownloadButton->activeSelf());
    EXPECT_FALSE(tile->LoadingButton->activeSelf());
    // The tile keeps a file address, while the cache controller gives a plain path, so the two
    // differ by the prefix.
    EXPECT_EQ(tile->FilePath, "file://" + file);
    // The same size as the backend's own copy shows that the file was written to its end.
    EXPECT_EQ(std::filesystem::file_size(file), std::filesystem::file_size(LUMORA_BACKEND_SEED_DIR "/videos/1.mp4"));
    cinema->OnBtnOpenURL(tile);
    ASSERT_TRUE(cinema->playerShown());
    // The player must get the local file and not the address on the backend.
    EXPECT_EQ(cinema->View()->SimplePlayer->videoUrl, tile->FilePath);
    cinema->HidePlayer();

    // Delete asks first: no keeps the file, yes removes it.
    auto* ask = PopupManager::Instance()->GetRegisteredPopup<PopupYesNoView>();
    ASSERT_TRUE(ask);
    // This call only opens the question. The file and the tile stay as they are until Yes is
    // pressed, and No leaves both untouched.
    cinema->OnBtnDelete(tile);
    ASSERT_TRUE(ask->gameObject()->activeSelf());
    ask->OnBtnNo();
    EXPECT_TRUE(tile->IsDownloaded);
    EXPECT_TRUE(std::filesystem::exists(file));
    cinema->OnBtnDelete(tile);
    ASSERT_TRUE(ask->gameObject()->activeSelf());
    ask->OnBtnYes();
    // Everything is checked without running a frame, so Yes has to remove the file and set the
    // buttons back within the call. The tile ends as it began, with only the download button on.
    EXPECT_FALSE(tile->IsDownloaded);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(tile->DownloadButton->activeSelf());
    EXPECT_FALSE(tile->DeleteButton->activeSelf());
    EXPECT_FALSE(tile->LoadingButton->activeSelf());
}

}  // namespace
