// The new-episode ball's fetches and the computer's open and back rules,
// on the booted game with a scripted backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/AppData.h"
#include "core/Localization.h"
#include "core/MenuFixture.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "engine/GameObject.h"
#include "media/computer/BallController.h"
#include "media/computer/CinemaController.h"
#include "media/computer/ComputerController.h"

namespace {

using namespace Project::App;
using Engine::GameObject;

// Two episodes (the second new), as the backend sends them.
const char* kEpisodes = R"([{"title":"One","isNew":false,"image":1,"video":1},{"title":"Two","isNew":true,"image":2,"video":2}])";
const char* kPlain = R"([{"title":"Plain","isNew":false,"image":3,"video":3}])";

class MediaFixture : public MenuTest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        script = [this](const std::string& url) -> std::optional<std::string> {
            requests.push_back(url);
            if (url.find("/movies/content?category=s01") != std::string::npos) return episodes;
            if (url.find("/movies/content") != std::string::npos) return std::string(kPlain);
            if (url.find("/games/content?id=lorebook") != std::string::npos) return std::string("[]");
            return std::nullopt;
        };
    }
    int Count(const std::string& part) const {
        return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                              [&](const std::string& u) { return u.find(part) != std::string::npos; }));
    }
    // A room's ball: the controller with its ball object, created in the open scene.
    BallController* MakeBall(GameObject*& ball) {
        GameObject* go = GameObject::Create("BallController");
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
    requests.clear();
    GameObject* ball = nullptr;
    MakeBall(ball);
    Engine::Runtime::Step();
    EXPECT_EQ(Count("category=s01"), 1);
    EXPECT_EQ(Count("category=best"), 1);
    EXPECT_EQ(Count("category=trailers"), 1);
    EXPECT_EQ(Count("category=songs"), 0);
    ASSERT_TRUE(StepUntil([&] { return Count("category=songs") == 1; }, 6));
    StepUntil([&] { return Count("id=lorebook") == 1; }, 1);
    EXPECT_EQ(Count("id=lorebook"), 1);
    EXPECT_FALSE(PresetsData::Instance()->FirstRoomStart);
    EXPECT_TRUE(ball->activeSelf());  // an episode is new
    // Stored last record first.
    const auto& series = PrefsData::Instance()->MovesImages().LastSeriesItems;
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].title, "Two");

    // A later room start asks nothing and shows the ball from the copy.
    requests.clear();
    GameObject* second = nullptr;
    MakeBall(second);
    StepUntil([] { return false; }, 6);
    EXPECT_EQ(Count("/movies/") + Count("/games/"), 0);
    EXPECT_TRUE(second->activeSelf());

    // A language change asks for all five again (both balls listen here).
    requests.clear();
    episodes = kPlain;
    Localization::Instance()->ChangeLanguage("ru");
    StepUntil([&] { return Count("id=lorebook") >= 1; }, 6);
    EXPECT_GE(Count("category=s01"), 1);
    EXPECT_GE(Count("category=songs"), 1);
    EXPECT_FALSE(ball->activeSelf());  // no episode is new any more
}

TEST_F(MediaFixture, InMultiplayerTheFetchLeavesTheBallAlone) {
    ASSERT_TRUE(Boot());
    PresetsData::Instance()->FirstRoomStart = true;
    AppData::Instance()->RoomMode = RoomModeType::Multiplayer;
    GameObject* ball = nullptr;
    MakeBall(ball);
    ASSERT_TRUE(StepUntil([&] { return Count("category=s01") == 1; }, 1));
    Engine::Runtime::StepFrames(5);
    EXPECT_FALSE(ball->activeSelf());
    AppData::Instance()->RoomMode = RoomModeType::Default;
}

class ComputerFixture : public MediaFixture {
protected:
    ComputerController* OpenComputer(ActionAfterLoadSceneType action = ActionAfterLoadSceneType::None) {
        // The computer of an earlier visit must be gone before the new one counts.
        Engine::Ref<ComputerController> old(Engine::FindObjectOfType<ComputerController>());
        SceneLoader::Instance()->LoadScene(SceneType::Computer, 0, action);
        ComputerController* c = nullptr;
        StepUntil([&] { return !old.get() && (c = Engine::FindObjectOfType<ComputerController>()) != nullptr; }, 10);
        Engine::Runtime::StepFrames(3);
        return c;
    }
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
        EXPECT_EQ(computer->View()->Start->activeSelf(), !c.cinema) << c.name;
        EXPECT_FALSE(AppData::Instance()->CinemaShow) << c.name;
        EXPECT_EQ(AppData::Instance()->CinemaShowItemId, -1) << c.name;
    }
}

TEST_F(ComputerFixture, BackClosesTheOpenAppThenLeavesByTheDeepLinkRule) {
    ASSERT_TRUE(Boot());
    AppData::Instance()->CinemaShow = true;
    AppData::Instance()->IsDeepLinkActivated = true;
    ComputerController* computer = OpenComputer();
    ASSERT_NE(computer, nullptr);
    ASSERT_TRUE(CinemaShown(computer));
    computer->OnBtnBack();  // closes only the cinema
    EXPECT_FALSE(CinemaShown(computer));
    EXPECT_TRUE(computer->View()->Start->activeSelf());
    EXPECT_EQ(ActiveScene(), "Computer");
    computer->OnBtnBack();  // from the start screen after a deep link: the menu
    EXPECT_FALSE(AppData::Instance()->IsDeepLinkActivated);
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Start"; }, 10));
}

TEST_F(ComputerFixture, NewsOfflineStaysOnTheStartScreen) {
    ASSERT_TRUE(Boot());
    ComputerController* computer = OpenComputer();
    ASSERT_NE(computer, nullptr);
    computer->OnShowNews();
    Engine::Runtime::Step();
    EXPECT_TRUE(computer->View()->Start->activeSelf());
    EXPECT_FALSE(computer->View()->News->activeSelf());
}

}  // namespace
