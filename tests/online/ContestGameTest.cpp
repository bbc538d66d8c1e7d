// The fashion contest played against the local backend, headless: posting a
// look, the contest screen and its likes, and two players on one backend
// liking each other's looks.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TestSupport.h"
#include "app/GameSetup.h"
#include "core/AppData.h"
#include "core/NotificationManager.h"
#include "core/PrefsData.h"
#include "core/SceneLoader.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupManager.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/services/Analytics.h"
#include "online/ContestStateManager.h"
#include "online/contest/ContestPopups.h"
#include "online/contest/ContestPrizes.h"
#include "online/contest/FashionContestController.h"
#include "online/contest/FashionContestStartUIController.h"
#include "online/contest/FashionContestUIController.h"
#include "support/BackendProcess.h"
#include "support/ContestSeed.h"
#include "world/RoomController.h"

using namespace Project::App;

namespace {

class ContestGameTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ::unsetenv("LUMORA_AUTH_SECRET");
    }
    void TearDown() override {
        ::unsetenv("LUMORA_BACKEND_URL");
        EngineTest::TearDown();
    }
    void StartService(bool running) {
        seed_ = std::make_unique<TestSupport::ContestSeed>(running);
        backend_ = std::make_unique<TestSupport::BackendProcess>(
            TestSupport::BackendProcess::Options{"", {"--seed", seed_->path()}, {}});
        ASSERT_TRUE(backend_->running()) << backend_->Log();
        ::setenv("LUMORA_BACKEND_URL", backend_->Url().c_str(), 1);
    }
    // Runs the game on a data folder of its own: one folder, one player.
    void Boot(const std::string& dataDir) {
        if (Engine::Runtime::IsStarted()) {
            Engine::Runtime::Step();
            Engine::SettingsStore::Flush();
        }
        Engine::Runtime::Shutdown();
        Engine::SettingsStore::Close();
        Engine::Application::SetPersistentDataPath(dataDir);
        Engine::Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
        RoomController::isShowTasksAfterStart = false;
        PopupContestStartView::isFirstShow = true;
        RegisterGame();
        Start();
        ASSERT_TRUE(StepUntil([] {
            auto* scene = Engine::SceneManager::GetActiveScene();
            return scene && scene->name() == "Start" && SceneLoader::IsAlive() && !SceneLoader::Instance()->IsLoading();
        })) << "the menu did not come up";
        auto& tutorial = PrefsData::Instance()->Tutorial();
        tutorial.IsTutorEnded = true;
        // Past the world events too: no cut scene, redirect or event popup before the contest's.
        auto& colour = PrefsData::Instance()->Tasks(GameEventType::ColorRestoration);
        colour.CurrentTaskId = colour.TaskCount();
        colour.IsGetReward = true;
        colour.Save();
        tutorial.IsUnlockYselleHouse = true;
        tutorial.Save();
        AppData::Instance()->PlayerNickName = "Pip";
    }
    void Go(SceneType type) {
        SceneLoader::Instance()->LoadScene(type, 0, ActionAfterLoadSceneType::None);
        ASSERT_TRUE(StepUntil([&] {
            return SceneLoader::Instance()->CurrentSceneType == type && !SceneLoader::Instance()->IsLoading();
        })) << "the scene did not come up";
    }
    bool StepUntil(const std::function<bool()>& done, double seconds = 15) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Engine::Runtime::Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void StepFor(double seconds) { StepUntil([] { return false; }, seconds); }
    template <class T>
    static T* Popup() {
        return PopupManager::Existing() ? PopupManager::Existing()->GetRegisteredPopup<T>() : nullptr;
    }
    static bool Open(PopupView* p) { return p && p->IsShow; }
    FashionContestUIController* Screen() { return Engine::FindObjectOfType<FashionContestUIController>(true); }
    // Posts the worn look from the posting screen, as the player does.
    void PostLook() {
        auto* start = Engine::FindObjectOfType<FashionContestStartUIController>(true);
        ASSERT_TRUE(StepUntil([&] { return start && start->gameObject()->activeInHierarchy(); })) << "no posting screen";
        start->OnBtnStart();
        ASSERT_TRUE(StepUntil([&] { return Screen() && Screen()->gameObject()->activeInHierarchy() && Screen()->MyNum() >= 0; }))
            << "the contest screen did not come with the new entry";
    }

    std::unique_ptr<TestSupport::ContestSeed> seed_;
    std::unique_ptr<TestSupport::BackendProcess> backend_;
    TestSupport::TempDir first_, second_;
};

TEST_F(ContestGameTest, PostingALookThenLikingOthers) {
    StartService(true);
    Engine::LogCapture log;
    Engine::Analytics::Reset();
    Boot(first_.path());
    ASSERT_TRUE(StepUntil([] { return ContestStateManager::CurrentState == ContestStateType::InProgress; }));
    EXPECT_FALSE(ContestStateManager::IsPlayerInContest);
    Go(SceneType::FashionContest);
    PostLook();
    for (const char* line : {"PostImage", "PostImage success", "id  = ", "StartFashionContest"})
        EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_EQ(Engine::Analytics::Sent(), std::vector<std::string>{"contestCreateLook"});
    EXPECT_TRUE(ContestStateManager::IsFairyPosted());
    EXPECT_TRUE(PrefsData::Instance()->ContestSequence().IsComplete);
    auto* screen = Screen();
    ASSERT_EQ(screen->Items().size(), 13u) << "the twelve seeded entries and hers";
    // Ten previews at first, and her own when it was not among them.
    const size_t made = screen->Previews().size();
    EXPECT_TRUE(made == 10u || made == 11u) << made;
    EXPECT_EQ(AppData::Instance()->CurrencyLikes(), AppData::Instance()->MaxLikesCount());
    EXPECT_EQ(PrefsData::Instance()->FashionContest().GetLikesCount(screen->MyId()), 0);
    // The end of the contest is a notification away: 12 hours after it.
    auto scheduled = [](const std::string& channel) -> std::optional<Engine::LocalNotification> {
        for (auto& n : Engine::LocalNotifications::Scheduled())
            if (n.channelId == channel) return n;
        return std::nullopt;
    };
    auto end = scheduled("notification_contest_end");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->text, "The fashion contest is over. Come and see the results!");
    EXPECT_EQ(end->fireTime, PrefsData::Instance()->FashionContest().DateEnd.AddSeconds(12 * 3600).ToTimePoint());

    // The state is reported before the player's own flags change.
    ContestStateManager::IsPlayerInContest = false;
    bool seenInCallback = true;
    bool answered = false;
    ContestStateManager::UpdateState([&](ContestStateType s) {
        EXPECT_EQ(s, ContestStateType::InProgress);
        seenInCallback = ContestStateManager::IsPlayerInContest;
        answered = true;
    });
    ASSERT_TRUE(StepUntil([&] { return answered; }));
    EXPECT_FALSE(seenInCallback);
    EXPECT_TRUE(ContestStateManager::IsPlayerInContest);

    // Scrolling once the first page has been seen makes the next page (here the last three).
    StepFor(2.2);
    screen->OnScrollChange();
    EXPECT_EQ(screen->Previews().size(), 13u);

    // The first visit after posting walks her through the tutorial and pays 10 coins.
    auto* tutor = Popup<PopupTutorContestBlackoutView>();
    ASSERT_TRUE(StepUntil([&] { return Open(tutor); }));
    tutor->Close();
    ASSERT_TRUE(StepUntil([&] { return Open(tutor) && tutor->curState == ContestTutorStateType::LikeSelf; }));
    tutor->Close();

    // Like someone else's look: one like spent, one heart for her.
    int other = screen->MyNum() == 0 ? 1 : 0;
    const int otherId = screen->Items()[static_cast<size_t>(other)].playerId;
    const int hearts = screen->Items()[static_cast<size_t>(other)].heartsCount;
    screen->OnButtonShowPlayer(screen->Items()[static_cast<size_t>(other)], nullptr);
    ASSERT_TRUE(StepUntil([&] { return screen->CurNum() == other; }));
    const int budget = AppData::Instance()->CurrencyLikes();
    screen->OnButtonLike(false);
    EXPECT_EQ(AppData::Instance()->CurrencyLikes(), budget - 1);
    ASSERT_TRUE(StepUntil([&] { return PrefsData::Instance()->FashionContest().GetLikesCount(otherId) == hearts + 1; }));
    EXPECT_EQ(AppData::Instance()->DeliveredLikes(), 1);
    ASSERT_TRUE(scheduled("notification_likes_recover"));
    EXPECT_EQ(scheduled("notification_likes_recover")->text, "Your likes are back. Vote for the best looks!");
    // Again within the cool-down: the already-liked popup, nothing spent, nothing sent.
    screen->OnButtonLike(false);
    EXPECT_TRUE(Open(Popup<PopupDefaultView>()));
    EXPECT_EQ(AppData::Instance()->CurrencyLikes(), budget - 1);
    Popup<PopupDefaultView>()->Close();

    // The backend refuses a like its cool-down still holds (this device forgot
    // its record): the like spent comes back, once.
    PrefsData::Instance()->FashionContest().ClearItems();
    // A second later, so that it is a new request and not the first one sent again.
    StepFor(1.1);
    const int before = AppData::Instance()->CurrencyLikes();
    screen->OnButtonLike(false);
    EXPECT_EQ(AppData::Instance()->CurrencyLikes(), before - 1);
    ASSERT_TRUE(StepUntil([&] { return AppData::Instance()->CurrencyLikes() == before; }));
    StepFor(0.3);
    EXPECT_EQ(AppData::Instance()->CurrencyLikes(), before);

    // An empty budget opens the recovery offer with the time left.
    AppData::Instance()->CurrencyLikes(0);
    screen->OnButtonLike(false);
    auto* recovery = Popup<PopupContestRecoveryView>();
    ASSERT_TRUE(Open(recovery));
    EXPECT_EQ(recovery->TimerText->text.substr(0, 2), "0:");
    recovery->Close();

    // Her place is not first: 30 seconds after her id came she is offered a self-like.
    if (screen->LikeSelfOfferIn() > 0) {
        auto* please = Popup<PopupContestRecoverySelfPleaseView>();
        EXPECT_TRUE(StepUntil([&] { return Open(please); }, 40));
    }
}

// Two data folders are two players on one backend: each sees the other's like arrive.
TEST_F(ContestGameTest, TwoPlayersLikeEachOthersLooks) {
    StartService(true);
    Boot(first_.path());
    Go(SceneType::FashionContest);
    PostLook();
    const int firstId = Screen()->MyId();
    // Seen all her likes before the other player comes.
    StepFor(0.5);

    Boot(second_.path());
    Go(SceneType::FashionContest);
    PostLook();
    auto* screen = Screen();
    const int firstAt = [&] {
        for (size_t i = 0; i < screen->Items().size(); ++i)
            if (screen->Items()[i].playerId == firstId) return static_cast<int>(i);
        return -1;
    }();
    ASSERT_GE(firstAt, 0);
    screen->OnButtonShowPlayer(screen->Items()[static_cast<size_t>(firstAt)], nullptr);
    ASSERT_TRUE(StepUntil([&] { return screen->CurNum() == firstAt; }));
    screen->OnButtonLike(false);
    ASSERT_TRUE(StepUntil([&] { return PrefsData::Instance()->FashionContest().GetLikesCount(firstId) == 1; }));

    // Back as the first player: the room's heart shows, and the contest screen says so.
    Engine::LogCapture log;
    Boot(first_.path());
    Go(SceneType::RoomBase);
    auto* room = Engine::FindObjectOfType<RoomController>();
    ASSERT_TRUE(room && room->View()->NewLikesChecker);
    room->View()->NewLikesChecker->CheckDiff();
    ASSERT_TRUE(StepUntil([&] { return log.Contains("diff = 1"); })) << "the room's marker sees the like";
    EXPECT_TRUE(room->View()->NewLikesChecker->heartObject->activeSelf());
    for (int i = 0; i < 10 && PopupManager::Existing()->IsShowing(); ++i) {
        PopupManager::Existing()->CloseCurrentPopup();
        StepFor(0.1);
    }
    Go(SceneType::FashionContest);
    auto* received = Popup<PopupContestHeartsRecivedView>();
    ASSERT_TRUE(StepUntil([&] { return Open(received); }));
    EXPECT_EQ(received->descrText->text, "You received 1 new likes!");
}

// An ended contest pays its prize once: the claim in the room grants it, a
// second start asks for nothing.
TEST_F(ContestGameTest, TheRoomClaimsAnEndedContestsPrizeOnce) {
    StartService(false);
    Boot(first_.path());
    // She is the first seeded entry's player and took part in contest 1.
    Engine::SettingsStore::SetString("LumoraUDID", "seed-1");
    auto& contest = PrefsData::Instance()->FashionContest();
    contest.ContestName = "Winter ball looks";
    contest.ContestAppName = "1";
    contest.Save();
    Engine::Runtime::Step();
    Engine::SettingsStore::Flush();
    Boot(first_.path());
    const int coins = AppData::Instance()->CurrencySoft();
    Go(SceneType::RoomBase);
    PopupContestGetRewardView* announce = nullptr;
    // The room places the contest's popups when it first needs them.
    ASSERT_TRUE(StepUntil([&] {
        auto* popups = PopupManager::Existing();
        auto* p = popups ? popups->GetRegisteredPopup(typeid(PopupContestGetRewardView)) : nullptr;
        announce = static_cast<PopupContestGetRewardView*>(p);
        return Open(announce);
    })) << "the prize is announced";
    announce->OnBtnOk();
    auto* result = Popup<PopupContestCompletedView>();
    ASSERT_TRUE(Open(result));
    EXPECT_EQ(result->placeText->text, "1");
    result->OnBtnOk();
    EXPECT_EQ(AppData::Instance()->CurrencySoft(), coins + 500);
    auto& sets = PrefsData::Instance()->Clothes().Sets;
    EXPECT_NE(std::find(sets.begin(), sets.end(), "winter_gown"), sets.end());
    EXPECT_TRUE(PrefsData::Instance()->FashionContest().IsGetLastPrises());

    auto claims = [&] {
        std::string text = backend_->Log();
        size_t n = 0;
        for (size_t at = text.find("/fashionContest/getReward"); at != std::string::npos;
             at = text.find("/fashionContest/getReward", at + 1))
            ++n;
        return n;
    };
    // The service writes its log a moment later.
    ASSERT_TRUE(StepUntil([&] { return claims() >= 1; }));
    const size_t asked = claims();
    Boot(first_.path());
    Go(SceneType::RoomBase);
    StepFor(1.5);
    EXPECT_FALSE(Open(PopupManager::Existing()->GetRegisteredPopup(typeid(PopupContestGetRewardView))));
    EXPECT_EQ(AppData::Instance()->CurrencySoft(), coins + 500);
    EXPECT_EQ(claims(), asked) << "a second start asks for no prize";
}

}  // namespace
