// The wallet bar in the room and the idle advice with its two clocks.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "world/AdviceBannerManager.h"
#include "world/PopupAdviceBannerView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "world/PopupShopView.h"
#include "world/TaskPrefs.h"
#include "world/TaskState.h"
#include "world/Wallet.h"

using namespace Project::App;

namespace {

// Each test runs in a freshly booted world and looks at the wallet, the advice manager and the
// advice popup found there. Tests change AppData or the task prefs, let time pass with Step() or
// StepSeconds(), and then read what the views show.
class WalletAndAdviceTest : public WorldTest::WorldFixture {
protected:
    // The objects are looked up after Boot(), which brings the room up. A failed ASSERT here keeps
    // the test body from running, so the tests can use the three pointers without checking them
    // again.
    void SetUp() override {
        WorldFixture::SetUp();
        Boot();
        wallet = Engine::FindObjectOfType<Wallet>();
        ASSERT_NE(wallet, nullptr);
        manager = Engine::FindObjectOfType<AdviceBannerManager>();
        ASSERT_NE(manager, nullptr);
        advice = Popup<PopupAdviceBannerView>();
        ASSERT_NE(advice, nullptr);
    }
    // These events belong to the class and not to one TaskPrefs object, so their handlers would
    // outlive the test. They are cleared before the world goes, while the objects they refer to
    // still exist.
    void TearDown() override {
        TaskPrefs::OnTaskChange.Clear();
        TaskPrefs::OnTaskComplete.Clear();
        TaskPrefs::OnEventComplete.Clear();
        WorldFixture::TearDown();
    }
    // This is the shared TaskPrefs of the running game, so a change made through it is seen by the
    // wallet, the advice manager and the banners alike.
    TaskPrefs& ColorRestoration() { return Prefs().Tasks(GameEventType::ColorRestoration); }
    Wallet* wallet = nullptr;
    AdviceBannerManager* manager = nullptr;
    PopupAdviceBannerView* advice = nullptr;
};

TEST_F(WalletAndAdviceTest, WalletFollowsAppDataAndShowsEnergyOnlyWithAnOpenEventTask) {
    auto* defaults = PresetsData::Instance()->DefaultSettings.get();
    EXPECT_EQ(wallet->CurrencyLikes->text, std::to_string(app->CurrencyLikes()) + "/" + std::to_string(defaults->MaxLikesCount));
    app->CurrencyHearts(3);
    EXPECT_EQ(wallet->CurrencyHearts->text, "3/" + std::to_string(defaults->MaxHeartsCount));
    EXPECT_TRUE(wallet->CurrencyAddFx->gameObject()->activeSelf()) << "the first refresh wakes the effect";
    // The first refresh may already have played the effect, so later plays are counted from this
    // value: a gain of 40 adds one and a loss of 10 adds none.
    const int played = wallet->CurrencyAddFx->PlayCount();
    app->CurrencySoft(app->CurrencySoft() + 40);
    EXPECT_EQ(wallet->CurrencySoft->text, std::to_string(app->CurrencySoft()));
    EXPECT_EQ(wallet->CurrencyAddFx->PlayCount(), played + 1);
    app->CurrencySoft(app->CurrencySoft() - 10);
    EXPECT_EQ(wallet->CurrencyAddFx->PlayCount(), played + 1) << "no effect for a spend";

    EXPECT_TRUE(wallet->canChangeSetActiveEnergy);
    ASSERT_EQ(ColorRestoration().CurrentTaskId, -1);
    EXPECT_FALSE(wallet->energyRoot->activeSelf()) << "no event task open";
    // Energy itself does not change here, so the bar has to appear because a task became current.
    ColorRestoration().NextTask();
    ASSERT_NE(ColorRestoration().CurrentTask(), nullptr) << "the packed event has a first task";
    EXPECT_TRUE(wallet->energyRoot->activeSelf());
    // Half the maximum is an integer division, and the expected fill repeats it, so the check also
    // holds for an odd maximum: 5 would give 2 and a fill of 0.4.
    app->Energy(app->MaxEnergy() / 2);
    EXPECT_FLOAT_EQ(wallet->energy->fillAmount, static_cast<float>(app->MaxEnergy() / 2) / app->MaxEnergy());

    EXPECT_FALSE(wallet->likesForLookRoot->activeSelf());
    // The sequence flag and the maximum are set first, because the call that sets the likes is the
    // one that refreshes the wallet. With 5 of 20 likes the bar fills to 0.25.
    app->IsContestSequence = true;
    app->MaxLikesForLook = 20;
    app->LikesForLook(5);
    EXPECT_TRUE(wallet->likesForLookRoot->activeSelf());
    EXPECT_EQ(wallet->likesForLook->text, "5");
    EXPECT_FLOAT_EQ(wallet->likesForLookProgress->fillAmount, 0.25f);
    EXPECT_EQ(wallet->likesForLookFX->PlayCount(), 1);
    app->IsContestSequence = false;
}

// The middle of an element in screen pixels.
Engine::Vector2 Middle(Engine::Component* c) {
    Engine::Vector3 corners[4];
    c->GetComponent<Engine::RectTransform>()->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (10, 20) and (50,
    // 40) give (30, 30).
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

TEST_F(WalletAndAdviceTest, APlayerTapsTheCoinsBuysAHintAndClosesTheShop) {
    // Press and release fall into separate frames, as with a real tap, and the last step lets the
    // click take effect before the test looks at the result.
    auto tap = [&](Engine::Vector2 p) {
        Engine::Input::SimulateMouseDown(p);
        Step();
        Engine::Input::SimulateMouseUp(p);
        Step();
    };
    // The coins are set before the shop opens, so the later balance can be checked against a known
    // 100.
    app->CurrencySoft(100);
    tap(Middle(wallet->CurrencySoft.get()));
    auto* shop = Popup<PopupShopView>();
    ASSERT_TRUE(Shown(shop));
    ASSERT_FALSE(shop->UIBonusItems.empty());
    // Headless, layouts are applied when a frame is drawn; draw-free runs do it by hand.
    Engine::Canvas::ForceUpdateCanvases();
    ShopUIBonusItem* hint = shop->UIBonusItems.front().get();
    // The kind is checked before buying, because the price and the count below are read from this
    // same item.
    ASSERT_EQ(hint->Type(), ImprovementType::HINT);
    tap(Middle(hint->Price.get()));
    EXPECT_EQ(app->CurrencySoft(), 100 - hint->item.Price);
    EXPECT_EQ(Prefs().Bonuses().GetCount(ImprovementType::HINT), hint->item.Count);
    // The close button is found by its place as the last button under the shop. The name check
    // stops the test if another button has moved there, before a wrong one is tapped.
    auto* close = shop->gameObject()->GetComponentsInChildren<Engine::Button>().back();
    ASSERT_EQ(close->gameObject()->name(), "BtnClose");
    tap(Middle(close));
    EXPECT_FALSE(Shown(shop));
}

TEST_F(WalletAndAdviceTest, AdviceArmsOnlyAfterTheTutorialInTheDefaultRoomWithTheEventStarted) {
    EXPECT_FALSE(manager->canShow);
    struct Case {
        bool tutorEnded;
        int taskId;
        RoomModeType mode;
        // Each refused row breaks a single condition of the last one, which arms: first the
        // tutorial, then the event that has not started, then the room mode.
        bool arms;
    } cases[] = {
        {false, 0, RoomModeType::Default, false},
        {true, -1, RoomModeType::Default, false},
        {true, 0, RoomModeType::LookAndFind, false},
        {true, 0, RoomModeType::Multiplayer, false},
        {true, 0, RoomModeType::Default, true},
    };
    for (auto& c : cases) {
        // The flag would stay set once armed, so it is cleared before each row and the result
        // belongs to that row alone.
        manager->canShow = false;
        Prefs().Tutorial().IsTutorEnded = c.tutorEnded;
        ColorRestoration().CurrentTaskId = c.taskId;
        app->RoomMode = c.mode;
        // Raising the loader's closing event by hand runs the manager's check without loading a
        // scene.
        SceneLoader::Instance()->OnClose.Invoke();
        EXPECT_EQ(manager->canShow, c.arms) << c.tutorEnded << " " << c.taskId << " " << static_cast<int>(c.mode);
    }
    app->RoomMode = RoomModeType::Default;
    // The first colour-restoration task becoming current arms it too.
    manager->canShow = false;
    // Going back to -1 makes NextTask() enter task 0 and raise the change event. The tutorial flag
    // and the room mode still satisfy the rule from the last row.
    ColorRestoration().CurrentTaskId = -1;
    ColorRestoration().NextTask();
    EXPECT_TRUE(manager->canShow);
}

TEST_F(WalletAndAdviceTest, IdleAdviceComesAfterThirtySecondsThenLaterEachTime) {
    StepSeconds(40);
    EXPECT_FALSE(Shown(advice)) << "not armed yet";
    manager->canShow = true;
    // Forty seconds have already gone by, so both clocks are restarted: TakeAction() resets the
    // first and RegTapToInteractObject() the second.
    app->TakeAction();
    app->RegTapToInteractObject();
    // The two steps bracket the limit: nothing at 29.5 s, advice by 30.5 s. Showing it raises the
    // interval to 60 s for the next time.
    StepSeconds(29.5f);
    EXPECT_FALSE(Shown(advice));
    StepSeconds(1);
    ASSERT_TRUE(Shown(advice));
    EXPECT_FLOAT_EQ(manager->adviceBannerInterval, 60);
    // Banners are switched on and off within the popup, and exactly one of them may be visible.
    int banners = 0;
    for (auto& b : advice->banners) banners += b->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(banners, 1);
    EXPECT_FALSE(advice->banners.empty());

    // While a popup shows, both clocks keep restarting.
    StepSeconds(100);
    EXPECT_TRUE(Shown(advice));
    advice->Close();
    StepSeconds(59.5f);
    EXPECT_FALSE(Shown(advice));
    StepSeconds(1);
    EXPECT_TRUE(Shown(advice)) << "the second advice after 60 s";
    advice->Close();

    // Turning the camera restarts only the first clock; the second one gives advice after 90 s.
    for (int i = 0; i < 95; ++i) {
        app->TakeAction();
        StepSeconds(1);
        if (Shown(advice)) break;
    }
    EXPECT_TRUE(Shown(advice));
    // Time advances in steps of one second here, hence the tolerance of 1.1. The tap time has not
    // been restarted yet; that happens in the frame after, which the next Step() provides.
    EXPECT_NEAR(Engine::Time::time() - app->LastTapToInteractObjectsTime, 90, 1.1f);
    Step();
    EXPECT_NEAR(Engine::Time::time() - app->LastTapToInteractObjectsTime, 0, 0.1f) << "restarted by the open popup";
}

TEST_F(WalletAndAdviceTest, AdvicePicksOnlyBannersThatCanShowAndOpensNothingWithoutOne) {
    // The banners are needed before the popup is shown, so it is initialised by hand.
    advice->Init();
    EventReminderItem* reminder = nullptr;
    for (auto& b : advice->banners) {
        if (auto* r = dynamic_cast<EventReminderItem*>(b.get())) reminder = r;
        else b->actions.clear();  // only the reminder is left
    }
    ASSERT_NE(reminder, nullptr);
    ASSERT_EQ(ColorRestoration().CurrentTaskId, -1);
    EXPECT_FALSE(reminder->CanShow()) << "no open goal";
    advice->Show();
    EXPECT_FALSE(Shown(advice)) << "nothing to say, nothing opens";

    ColorRestoration().NextTask();
    ASSERT_TRUE(reminder->CanShow());
    // An open goal is not enough: without energy the reminder could not lead to a game. Energy is
    // refilled before Show() so that the reminder qualifies again.
    app->Energy(0);
    EXPECT_FALSE(reminder->CanShow()) << "no energy to play";
    app->Energy(app->MaxEnergy());
    advice->Show();
    EXPECT_TRUE(Shown(advice));
    EXPECT_TRUE(reminder->gameObject()->activeSelf());
    EXPECT_EQ(reminder->desc->text, "Your tasks are waiting: play and help the fairies!");

    // A tip banner's button opens its scene.
    advice->Close();
    // With a single action the banner has one scene it can open. The reminder still qualifies, so
    // the scene is passed to Show() to get this tip.
    advice->banners.front()->actions = {{SceneType::Wardrobe, ActionAfterLoadSceneType::None, "advice_wardrobe"}};
    advice->Show(SceneType::Wardrobe);
    ASSERT_TRUE(Shown(advice));
    advice->banners.front()->Play();
    EXPECT_FALSE(Shown(advice));
    // Play() closes the popup and starts the load at once. The scene is not in place yet, but it
    // already stands last in the loader's list.
    EXPECT_TRUE(SceneLoader::Instance()->IsLoading());
    EXPECT_EQ(SceneLoader::Instance()->LastSceneList().back(), "Wardrobe");
}

}  // namespace
