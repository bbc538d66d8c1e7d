// The parental gate and the links into the game.
#include <gtest/gtest.h>

#include "core/AppData.h"
#include "core/Localization.h"
#include "core/MenuFixture.h"
#include "core/popups/PopupManager.h"
#include "engine/Log.h"
#include "engine/platform/DeepLinks.h"
#include "online/PopupParentalControlView.h"
#include "online/URLSchemesController.h"

using namespace Engine;
using namespace Project::App;

namespace {

// Boots the menu and borrows the registered gate popup; the pointer is not deleted here. The
// assertions in SetUp are fatal, and GoogleTest skips a test's body after a fatal failure in
// SetUp, so the tests can use gate without a null check.
class GateTest : public MenuTest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        ASSERT_TRUE(Boot());
        gate = PopupManager::Instance()->GetRegisteredPopup<PopupParentalControlView>();
        ASSERT_TRUE(gate);
        // A fixed code, so the tests know which digits to type and which words to expect. It holds
        // a zero, which has to be spelled out like the other digits.
        gate->Password = "407";
    }
    // Presses one number button per character; subtracting '0' turns '4' into 4, so the text may
    // hold digits alone.
    void Type(const std::string& digits) {
        for (char c : digits) gate->OnBtnNumber(c - '0');
    }
    PopupParentalControlView* gate = nullptr;
};

TEST_F(GateTest, TheLastDigitsTypedOpenItAndOnlyTheNewestActionRuns) {
    AppData::Instance()->IsParentalControl = true;
    int first = 0, second = 0;
    gate->Show([&] { ++first; });
    ASSERT_TRUE(gate->IsShow);
    EXPECT_EQ(gate->NumbersText->text, "four, zero, seven");
    // The presses add up to 9, 4, 0, 7 over two showings of the popup. Just the last three are
    // compared with 407, so the slip at the start does no harm and the player need not clear it.
    Type("94");  // a slip, then the start of the code
    gate->Close();
    EXPECT_EQ(first, 0);
    // Reopened: the digits typed before still count, the earlier action does not.
    gate->Show([&] { ++second; });
    Type("07");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(gate->gameObject()->activeSelf());
    Type("407");
    EXPECT_EQ(second, 1) << "closed, nothing left to run";
}

TEST_F(GateTest, WithTheGateOffTheActionRunsAtOnceAndAMissingWordShowsItsKey) {
    AppData::Instance()->IsParentalControl = false;
    int ran = 0;
    // With the gate off, Show calls the action before it returns, so the count can be checked
    // without stepping a frame.
    gate->Show([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(gate->gameObject()->activeSelf());
    EXPECT_EQ(PopupParentalControlView::SpellOut("1"), "one");
    Localization::Instance()->ChangeLanguage("ru");
    EXPECT_EQ(PopupParentalControlView::SpellOut("12"), "один, два");
    // Only the digits have words: anything else shows its key.
    EXPECT_EQ(PopupParentalControlView::SpellOut("x"), "text_numberx");
}

TEST(DeepLinkParse, EveryTargetOfTheTable) {
    using A = ActionAfterLoadSceneType;
    // A row that opens something names its target either by scene or by sceneName, not by both. In
    // the refused rows the columns after opens are fillers, because the loop goes on before it
    // reads them.
    struct Case {
        const char* url;
        bool opens;
        SceneType scene;
        const char* sceneName;
        float delay;
        A action;
        int episode;
        bool cinemaShow, newItem;
    } cases[] = {
        {"lumora://PlayVideo?42", true, SceneType::None, "Computer", 1, A::None, 42, false, false},
        {"lumora://PlayVideo?4x2", false, SceneType::None, "", 0, A::None, -1, false, false},
        {"lumora://PlayVideo?", false, SceneType::None, "", 0, A::None, -1, false, false},
        {"lumora://PlayVideo?99999999999", false, SceneType::None, "", 0, A::None, -1, false, false},
        {"lumora://Open?BeautySaloon", true, SceneType::Salon, "", 0, A::None, -1, false, false},
        {"lumora://Open?MusicSaloon", true, SceneType::Music, "", 0, A::None, -1, false, false},
        {"lumora://Open?Wardrobe", true, SceneType::Wardrobe, "", 0, A::None, -1, false, false},
        {"lumora://Open?News", true, SceneType::Computer, "", 3, A::OpenNews, -1, false, false},
        {"lumora://Open?News?utm=ad", true, SceneType::Computer, "", 3, A::OpenNews, -1, false, false},
        {"lumora://Open?CinemaLastBest", true, SceneType::Computer, "", 3, A::OpenCinemaBest, -1, true, false},
        {"lumora://Open?CinemaLastTrailer", true, SceneType::Computer, "", 3, A::OpenCinemaTrailers, -1, true, false},
        {"lumora://Open?CinemaLastSeries", true, SceneType::Computer, "", 3, A::OpenCinemaEpisodes, -1, true, false},
        {"lumora://Open?Cinema", true, SceneType::None, "Computer", 3, A::None, -1, true, true},
        {"lumora://Open?news", false, SceneType::None, "", 0, A::None, -1, false, false},
        {"lumora://open?News", false, SceneType::None, "", 0, A::None, -1, false, false},
        {"lumora://Open", false, SceneType::None, "", 0, A::None, -1, false, false},
        {"lumora//Open?News", false, SceneType::None, "", 0, A::None, -1, false, false},
        {"lumora://Elsewhere?News", false, SceneType::None, "", 0, A::None, -1, false, false},
    };
    for (const auto& c : cases) {
        auto t = URLSchemesController::Parse(c.url);
        // Whether the link parsed is checked first, and refused rows stop at the next line, since
        // an empty optional must not be dereferenced. 99999999999 is refused because it does not
        // fit an int, and 4x2 is refused whole instead of being read as 4.
        ASSERT_EQ(t.has_value(), c.opens) << c.url;
        if (!t) continue;
        EXPECT_EQ(t->scene, c.scene) << c.url;
        EXPECT_EQ(t->sceneName, c.sceneName) << c.url;
        EXPECT_EQ(t->delay, c.delay) << c.url;
        EXPECT_EQ(t->action, c.action) << c.url;
        EXPECT_EQ(t->cinemaShowItemId, c.episode) << c.url;
        EXPECT_EQ(t->cinemaShow, c.cinemaShow) << c.url;
        EXPECT_EQ(t->cinemaNewItem, c.newItem) << c.url;
    }
    auto parts = URLSchemesController::Split("lumora://Open:x?News?more");
    ASSERT_TRUE(parts);
    // The piece after the first colon ends at the next colon, which drops ":x", and the piece
    // after the first question mark ends at the next one, which drops "more". That is why
    // News?utm=ad in the table still opens the news.
    EXPECT_EQ(parts->first, "//Open");
    EXPECT_EQ(parts->second, "News");
}

class DeepLinkTest : public MenuTest::MenuFixture {
protected:
    // The launch link is set on the class and not on an object of the test, so it would stay for
    // the next test, which may expect a start without a link.
    void TearDown() override {
        DeepLinks::SetLaunchURL("");
        MenuFixture::TearDown();
    }
};

TEST_F(DeepLinkTest, ALaunchWithoutALinkRecordsNoneAndALinkWhileRunningLoadsTheComputer) {
    ASSERT_TRUE(Boot());
    auto* links = URLSchemesController::Instance();
    ASSERT_TRUE(links->isInit);
    EXPECT_EQ(links->deeplinkURL, "[none]");
    auto* app = AppData::Instance();
    EXPECT_FALSE(app->IsDeepLinkActivated);

    // Ignored links change nothing, not even the computer's way back.
    LogCapture log;
    // One link has a wrong target name and the other an episode that is no number. Both are
    // refused by Parse, so neither the flag nor the scene may change.
    links->onDeepLinkActivated("lumora://Open?news");
    links->onDeepLinkActivated("lumora://PlayVideo?abc");
    EXPECT_FALSE(app->IsDeepLinkActivated);
    EXPECT_TRUE(log.Contains("Deep link ignored"));
    EXPECT_EQ(ActiveScene(), "Start");

    // A second copy of the game hands its link over to this one.
    ASSERT_TRUE(DeepLinks::HandToRunningGame("lumora://PlayVideo?42"));
    // The handed link arrives while frames run, so the test steps until it is recorded before it
    // looks at what the link has set.
    ASSERT_TRUE(StepUntil([&] { return links->deeplinkURL == "lumora://PlayVideo?42"; }, 1));
    EXPECT_TRUE(app->IsDeepLinkActivated);
    EXPECT_EQ(app->CinemaShowItemId, 42);
    EXPECT_TRUE(SceneLoader::IsShowStartBanner);
    EXPECT_TRUE(log.Contains("onDeepLinkActivated //PlayVideo 42"));
    // Parse gives PlayVideo a delay of 1, so the scene change is waited for and not expected in
    // the same frame.
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Computer"; }, 10));
}

TEST_F(DeepLinkTest, TheLaunchLinkOpensItsTarget) {
    // Set before Start, so that the link is already there when the game boots.
    DeepLinks::SetLaunchURL("lumora://Open?News");
    Start();
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Computer"; }, 10));
    EXPECT_EQ(URLSchemesController::Instance()->deeplinkURL, "lumora://Open?News");
    EXPECT_TRUE(AppData::Instance()->IsDeepLinkActivated);
    EXPECT_EQ(SceneLoader::Instance()->ActionAfterLoadScene, ActionAfterLoadSceneType::OpenNews);
    // The first scene's own way on to the menu does not take the player away again.
    StepUntil([] { return false; }, 3);
    // The predicate above is never true, so the wait runs its whole span and gives a late scene
    // change the time to show itself.
    EXPECT_EQ(ActiveScene(), "Computer");
}

}  // namespace
