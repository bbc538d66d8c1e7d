// Look-and-find (the things' shuffle, the hint's texts and markers, the
// tutorial's free hint, the Yselle house start, leaving) and the colouring
// (the painted rule, likes, changes from the stored look, the focus, the
// camera, taps, the last part, completion and storing), headless.
#include <gtest/gtest.h>

#include "../minigames/MiniGameFixture.h"
#include "core/LocalizationText.h"
#include "engine/Find.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/model/SkinnedMeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "minigames/MiniGamePopups.h"
#include "picturegames/PaintingController.h"
#include "picturegames/VV.h"
#include "picturegames/lookandfind/LookAndFindController.h"
#include "picturegames/lookandfind/LookAndFindHintController.h"
#include "picturegames/lookandfind/LookAndFindPopups.h"
#include "picturegames/lookandfind/LookAndFindRoom.h"
#include "world/PopupGetRewardsView.h"
#include "world/YselleHouseHooks.h"

namespace {

using namespace Project::App;
using MiniGameTest::MiniGameFixture;

// ---- look-and-find ----------------------------------------------------------------------------

TEST(LookAndFindTexts, HintCountdownRoundsUpAndMarkersCentreOnTheCanvas) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{15, "0 : 15"}, {14.2f, "0 : 15"}, {0.01f, "0 : 01"}, {59.5f, "1 : 00"}, {75, "1 : 15"}, {0, "0 : 00"}};
    // The seconds are rounded up before they are split into minutes: 59.5 becomes 60 and then "1 :
    // 00", where splitting first would give "0 : 60". Rounding up also keeps the text above zero
    // until the time has really run out.
    for (const Case& c : cases) EXPECT_EQ(LookAndFindController::FormatHintTime(c.seconds), c.text) << c.seconds;
    const Engine::Vector2 size{1280, 720};
    // Viewport points run from 0 to 1 from the lower left corner, while markers are placed from
    // the canvas centre. So x = 1 gives (1 - 0.5) x 1280 = 640 and y = 0 gives (0 - 0.5) x 720 =
    // -360.
    EXPECT_EQ(LookAndFindController::MarkerPosition({0.5f, 0.5f, 3}, size).x, 0);
    EXPECT_EQ(LookAndFindController::MarkerPosition({1, 0, 3}, size).x, 640);
    EXPECT_EQ(LookAndFindController::MarkerPosition({1, 0, 3}, size).y, -360);
}

TEST(LookAndFindTexts, MarkerPulseSwapsColoursAndSwellsToTwiceItsSize) {
    const Engine::Color a{1, 0, 0, 1}, b{0, 0, 1, 1};
    // The third argument is the cycle and the fourth the way through it. An even cycle ends on the
    // first colour and an odd one begins with it, so the colour does not jump between cycles. The
    // scale follows the same pattern: up to 2 in an even cycle, back down to 1 in an odd one.
    EXPECT_EQ(LookAndFindHintController::PulseColor(a, b, 0, 0), b) << "even cycles start from the second colour";
    EXPECT_EQ(LookAndFindHintController::PulseColor(a, b, 0, 1), a);
    EXPECT_EQ(LookAndFindHintController::PulseColor(a, b, 1, 0), a);
    EXPECT_FLOAT_EQ(LookAndFindHintController::PulseScale(1, 0, 0), 1);
    EXPECT_FLOAT_EQ(LookAndFindHintController::PulseScale(1, 0, 1), 2);
    EXPECT_FLOAT_EQ(LookAndFindHintController::PulseScale(1, 1, 0.5f), 1.5f);
    EXPECT_FLOAT_EQ(LookAndFindHintController::PulseScale(1, 1, 1), 1);
}

class LookAndFindTest : public MiniGameFixture {
protected:
    // Opens a room in the search mode. RoomMode has to be set before the load, because the same
    // room scene also serves the normal game and the mode is what tells them apart. The result is
    // null when the room holds no search controller, so callers assert on it.
    LookAndFindController* OpenRoom(SceneType room) {
        BootToMenu();
        app->RoomMode = RoomModeType::LookAndFind;
        SceneLoader::Instance()->OldSceneType = SceneType::RoomBase;
        SceneLoader::Instance()->LoadScene(room, 0, ActionAfterLoadSceneType::None);
        WaitForLoader();
        Step(3);
        return Engine::FindObjectOfType<LookAndFindController>();
    }
    static int Hints() { return Prefs().Bonuses().GetCount(ImprovementType::HINT); }
    // Closes the start popup if it is showing; it comes up when a game starts and would otherwise
    // stand over the room during the test.
    static void ClosePopups() {
        if (auto* start = Popup<PopupLookAndFindStartView>(); Shown(start)) start->Close();
    }
};

TEST_F(LookAndFindTest, TheShuffleSwitchesOnOnlyTheChosenThings) {
    auto* game = OpenRoom(SceneType::RoomBase);
    ASSERT_TRUE(game);
    auto* points = LookAndFindPointsController::Instance.get();
    ASSERT_TRUE(points);
    const size_t all = points->items.size();
    ASSERT_GE(all, 15u);
    // The calls follow one another on the same points, so each has to switch off what the one
    // before switched on. Zero leaves nothing active, and 100 is cut to the number of things in
    // the room.
    for (int count : {0, 5, 15, 100}) {
        auto chosen = points->GetItems(count);
        EXPECT_EQ(chosen.size(), std::min(all, static_cast<size_t>(count)));
        int on = 0;
        for (auto& item : points->items) on += item->gameObject()->activeSelf();
        EXPECT_EQ(on, static_cast<int>(chosen.size()));
        for (auto& item : chosen) EXPECT_TRUE(item->gameObject()->activeSelf());
    }
    // The order changes from one game to the next.
    auto first = points->GetItems(15), second = points->GetItems(15);
    bool same = true;
    // Compares the two draws place by place, since the same things in a new order also count as a
    // change. With an even shuffle of at least 15 things, two equal draws have a chance of at most
    // one in 15!, about 1.3 million million.
    for (size_t i = 0; i < first.size(); ++i) same = same && first[i].get() == second[i].get();
    EXPECT_FALSE(same);
}

TEST_F(LookAndFindTest, TheTutorialsFreeHintGoesBackWhenNotUsed) {
    // Marks the tutorial's hint step as still open before the room loads; this is the state in
    // which starting a game lends the player one hint.
    Prefs().Tutorial().LookAndFind.IsClickToHint = false;
    auto* game = OpenRoom(SceneType::RoomBase);
    ASSERT_TRUE(game);
    // The count is taken after the room has opened and before the game starts, so the difference
    // of one belongs to StartGame.
    const int before = Hints();
    game->StartGame(GameDifficulty::Medium);
    ClosePopups();
    EXPECT_EQ(Hints(), before + 1);
    EXPECT_TRUE(game->View()->TutorialHand->activeSelf());
    // A second start in the same visit grants nothing more.
    game->Back(false);
    game->StartGame(GameDifficulty::Easy);
    ClosePopups();
    EXPECT_EQ(Hints(), before + 1);
    // Leaving the room without using it takes it back.
    SceneLoader::Instance()->OldSceneType = SceneType::RoomBase;
    // Leaving does three things at once: it takes back the unused hint, returns the mode to
    // Default and reloads the room without the search controller. The game pointer is no longer
    // valid once the loader has finished.
    game->Exit();
    WaitForLoader();
    EXPECT_EQ(Hints(), before);
    EXPECT_EQ(app->RoomMode, RoomModeType::Default);
    EXPECT_FALSE(Engine::FindObjectOfType<LookAndFindController>());
}

TEST_F(LookAndFindTest, AHintShowsOnceAndMarkersFollowWhatIsInFront) {
    // With the tutorial's hint step already done, no lent hint and no tutorial hand mix with the
    // hint tested here.
    Prefs().Tutorial().LookAndFind.IsClickToHint = true;
    auto* game = OpenRoom(SceneType::RoomBase);
    ASSERT_TRUE(game);
    game->StartGame(GameDifficulty::Easy);
    ClosePopups();
    Step(2);
    game->ShowHint();
    ASSERT_TRUE(game->IsShowHint);
    const float left = game->hintTimeLeft;
    game->ShowHint();  // a second ask while one shows changes nothing
    EXPECT_FLOAT_EQ(game->hintTimeLeft, left);
    Step(2);
    // Turned away from a thing, its marker goes; facing it, it shows at its projected centre.
    Engine::Camera* cam = game->View()->MainCamera.get();
    LookAndFindItemTrigger* item = game->items[0].get();
    const Engine::Vector3 at = item->transform().position();
    // Puts the camera halfway between the origin and the thing, one unit higher, so the direction
    // d to it has a length and points slightly down.
    cam->transform().set_position({at.x * 0.5f, at.y + 1, at.z * 0.5f});
    Engine::Vector3 d = (at - cam->transform().position()).Normalized();
    // A yaw of 0 looks along +z, so atan2(d.x, d.z) faces the thing and the negated arguments turn
    // the camera's back to it. A point behind the camera can still project into the view, so being
    // in front has to be tested separately.
    cam->transform().set_rotation(Engine::Quaternion::Euler(0, std::atan2(-d.x, -d.z) * Engine::Rad2Deg, 0));
    Step();
    EXPECT_FALSE(game->hints[0]->gameObject()->activeSelf());
    // A positive pitch tilts the camera down, hence the minus sign: for d.y = -0.5 the arcsine is
    // -30 degrees and the pitch becomes +30, towards a thing below the camera.
    cam->transform().set_rotation(Engine::Quaternion::Euler(-std::asin(d.y) * Engine::Rad2Deg, std::atan2(d.x, d.z) * Engine::Rad2Deg, 0));
    Step();
    ASSERT_TRUE(game->hints[0]->gameObject()->activeSelf());
    // Uses the centre of the collider's bounds and not the thing's own position, which may lie at
    // its foot or off to one side. A difference of one canvas unit is allowed.
    const Engine::Vector2 expected = LookAndFindController::MarkerPosition(
        cam->WorldToViewportPoint(item->Collider->bounds().center), game->View()->CanvasRectTransform->size());
    EXPECT_NEAR(game->hints[0]->RectTransform->anchoredPosition.x, expected.x, 1);
    EXPECT_NEAR(game->hints[0]->RectTransform->anchoredPosition.y, expected.y, 1);
    // A tap on a thing during the hint does not count.
    LookAndFindEvents::OnClickOnTrigger.Invoke(item);
    EXPECT_EQ(game->itemsFoundCount, 0);
    // The pause holds the countdown.
    game->isPause = true;
    const float paused = game->hintTimeLeft;
    Step(10);
    EXPECT_FLOAT_EQ(game->hintTimeLeft, paused);
    game->isPause = false;
    // Waits half a second longer than a whole hint, though part of it has already run, so the end
    // is certain to have passed.
    StepSeconds(game->Data().HintTime + 0.5f);
    EXPECT_FALSE(game->IsShowHint);
    for (auto& h : game->hints) EXPECT_FALSE(h->gameObject()->activeSelf());
    game->ShowHint();
    EXPECT_TRUE(game->IsShowHint) << "the next hint works again";
}

TEST_F(LookAndFindTest, FindingEveryThingWinsAndTheCountShowsAll) {
    Prefs().Tutorial().LookAndFind.IsClickToHint = true;
    auto* game = OpenRoom(SceneType::RoomBase);
    ASSERT_TRUE(game);
    game->StartGame(GameDifficulty::Hard);
    ClosePopups();
    const int n = game->Data().MaxFindCount;
    ASSERT_EQ(n, 15);
    // A thing of no running game changes nothing.
    for (auto& item : LookAndFindPointsController::Instance->items)
        if (std::none_of(game->items.begin(), game->items.end(), [&](auto& r) { return r.get() == item.get(); })) {
            // The search above compares raw pointers to find a thing of the room that is not part
            // of this game; a click on it must not raise the count.
            LookAndFindEvents::OnClickOnTrigger.Invoke(item.get());
            break;
        }
    EXPECT_EQ(game->itemsFoundCount, 0);
    while (!game->items.empty()) LookAndFindEvents::OnClickOnTrigger.Invoke(game->items[0].get());
    // A click takes the found thing out of the game's list, so the loop above clicks the first
    // entry until none is left. The fifteenth click sets the last text and shows the win panel.
    EXPECT_EQ(game->View()->CountText->text, "15/15");
    EXPECT_TRUE(game->View()->WinPanel->activeSelf());
}

TEST_F(LookAndFindTest, TheYselleHouseStartsAtEasyOnItsFirstVisit) {
    BootToMenu();
    ASSERT_TRUE(YselleHouseHooks::startLookAndFind) << "the game sets the house's hook";
    // -1 stands for a house whose first task has not begun, the state in which the search skips
    // the choice of difficulty and starts at Easy.
    Prefs().Tasks(GameEventType::YselleHouse).CurrentTaskId = -1;
    SceneLoader::Instance()->OldSceneType = SceneType::RoomBase;
    ASSERT_TRUE(YselleHouseHooks::startLookAndFind());
    WaitForLoader();
    StepSeconds(1);
    auto* game = Engine::FindObjectOfType<LookAndFindController>();
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->View()->Root->activeSelf());
    EXPECT_EQ(static_cast<int>(game->items.size()), game->Preset->Easy.MaxFindCount);
    EXPECT_TRUE(Shown(Popup<PopupLookAndFindStartView>())) << "Yselle's own start popup";
}

TEST_F(LookAndFindTest, HazellesTableOpensHerHouseInTheSearchModeWithHerPopup) {
    BootToMenu();
    SceneLoader::Instance()->LoadScene(SceneType::RoomHazelle, 0, ActionAfterLoadSceneType::None);
    WaitForLoader();
    auto* table = Engine::FindObjectOfType<LookAndFindTrigger>(true);
    ASSERT_TRUE(table) << "the table has its trigger";
    EXPECT_EQ(table->sceneType, SceneType::RoomHazelle);
    EXPECT_TRUE(table->CanPlay);
    // The mode is set inside this call and the room is loaded afterwards, so RoomMode can be
    // checked before the loader has finished.
    table->StartMiniGame();
    EXPECT_EQ(app->RoomMode, RoomModeType::LookAndFind);
    WaitForLoader();
    StepSeconds(0.5f);
    auto* game = Engine::FindObjectOfType<LookAndFindController>();
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->View()->DifficultyRoot->activeSelf());
    game->StartGame(GameDifficulty::Easy);
    auto* start = Popup<PopupLookAndFindStartView>();
    ASSERT_TRUE(Shown(start));
    auto* title = start->gameObject()->GetComponentInChildren<LocalizationText>(true);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->LocalizationKey(), "lbl_look_and_find_title_hazelle");
    // Back from the choice leaves the mode for the house she came from.
    start->Close();
    // Two steps back are needed: the first ends the running game and returns to the choice of
    // difficulty, the second leaves the search mode and loads the room again.
    game->Back(false);
    game->Back(false);
    WaitForLoader();
    EXPECT_EQ(app->RoomMode, RoomModeType::Default);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "RoomHazelle");
    EXPECT_FALSE(Engine::FindObjectOfType<LookAndFindController>());
}

// ---- colouring --------------------------------------------------------------------------------

Engine::Material Paintable(int layers) {
    Engine::Material m("Lumora/Fairy");
    m.SetFloat("_LayerColor", static_cast<float>(layers));
    // Paints the default colour into every colour property, also those beyond the given number of
    // layers, so that a row's own paint is the sole difference from an untouched part.
    for (const auto& p : VV::ColorProperties) m.SetColor(p, VV::ColorDefault);
    return m;
}

// A part counts as painted when a colour within its layers differs from the default. Layers count
// from 0 up to and including the given number, so layer 2 belongs to a part with 2 but not to one
// with 1. Likes are the number of different colours: pink twice is one like, pink and blue are
// two. A change of 1e-6 squares to 1e-12 and is ignored, while 1e-4 gives 1e-8 and counts.
TEST(ColouringRules, PaintedAndLikes) {
    const Engine::Color pink{1, 0.5f, 0.7f, 1}, blue{0.4f, 0.6f, 1, 1};
    struct Case {
        int layers;
        std::vector<std::pair<int, Engine::Color>> paint;
        bool painted;
        int likes;
    } cases[] = {
        {0, {}, false, 0},
        {0, {{0, VV::ColorDefault}}, false, 0},
        {0, {{0, {0.75f + 1e-6f, 0.75f, 0.75f, 0.75f}}}, false, 0},  // squared distance under 1e-10
        {0, {{0, {0.75f + 1e-4f, 0.75f, 0.75f, 0.75f}}}, true, 1},
        {2, {{2, pink}}, true, 1},
        {1, {{2, pink}}, false, 0},  // beyond the part's layers
        {2, {{0, pink}, {1, pink}}, true, 1},
        {2, {{0, pink}, {1, blue}}, true, 2},
        {5, {{0, pink}}, false, 0},  // five extra layers: never painted, worth nothing
        {-1, {{0, pink}}, false, 0},
    };
    for (const Case& c : cases) {
        Engine::Material m = Paintable(c.layers);
        for (auto& [layer, colour] : c.paint) m.SetColor(VV::ColorProperties[static_cast<size_t>(layer)], colour);
        EXPECT_EQ(VV::IsPainted(m), c.painted) << "layers " << c.layers;
        EXPECT_EQ(VV::LikesOf(m), c.likes) << "layers " << c.layers;
    }
}

class ColouringTest : public MiniGameFixture {
protected:
    // Opens the painting scene and gives it half a second to settle. The result may be null, so
    // the tests check both it and the character before they go on.
    VV* OpenColouring(std::shared_ptr<TaskGoalState> goal = nullptr) {
        Open(SceneType::Painting, goal);
        StepSeconds(0.5f);
        return VV::Current.get();
    }
    static PaintingController* Screen(VV* vv) { return vv->UIPaintingController.get(); }
    // Every part but `keep` painted through the screen.
    static void PaintAllBut(VV* vv, int keep) {
        for (size_t i = 0; i < vv->Objects.size(); ++i) {
            auto& o = vv->Objects[i];
            // Skips the part to keep, parts already painted and entries without a renderer, whose
            // game object could not be selected. A keep of -1 matches no index, so nothing is held
            // back.
            if (static_cast<int>(i) == keep || o.IsPaintingPart || !o.Render) continue;
            vv->SelectObject(o.Render->gameObject());
            vv->SetColor(Engine::Color{0.9f, 0.4f, 0.6f, 1});
            Screen(vv)->OnBtnClosePalette();
        }
        Screen(vv)->OnBtnClosePalette();
    }
    // Gives the index of the first part without paint, or -1 when none is left. On a freshly
    // opened, grey character it finds a part to work with.
    static int FirstUnpainted(VV* vv) {
        for (size_t i = 0; i < vv->Objects.size(); ++i)
            if (!vv->Objects[i].IsPaintingPart) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(ColouringTest, StartsGreyEvenWithAStoredLookAndKnowsWhatChanged) {
    VV* vv = OpenColouring();
    ASSERT_TRUE(vv && vv->CurentCharacter);
    EXPECT_FALSE(vv->IsPaintingComplete());
    EXPECT_EQ(vv->GetLikesCount(), 0);
    const int part = FirstUnpainted(vv);
    vv->SelectObject(vv->Objects[static_cast<size_t>(part)].Render->gameObject());
    Screen(vv)->SetColor(nullptr);
    vv->SetColor(Engine::Color{0.2f, 0.8f, 0.5f, 1});
    EXPECT_TRUE(vv->IsChangePainting());
    // The question is whether the colours shown differ from the stored look. Saving makes the two
    // equal; ResetColors(false) turns the character grey and so different again, and
    // ResetColors(true) brings the stored colours back.
    ASSERT_TRUE(Screen(vv)->SaveProgress());
    EXPECT_FALSE(vv->IsChangePainting()) << "stored as shown";
    vv->ResetColors(false);
    EXPECT_TRUE(vv->IsChangePainting()) << "grey again, the stored look is coloured";
    vv->ResetColors(true);
    EXPECT_FALSE(vv->IsChangePainting());
}

TEST_F(ColouringTest, FocusFieldOfViewAndOrbitPitchStayInTheirRanges) {
    VV* vv = OpenColouring();
    ASSERT_TRUE(vv && vv->CurentCharacter);
    // Checks the focus on each part in turn, since small and large parts would ask for very
    // different angles; the result has to stay between 15 and 60 degrees.
    for (size_t i = 0; i < vv->Objects.size(); ++i) {
        const float fov = vv->GetFocusFov(static_cast<int>(i), 2.5f, true);
        EXPECT_GE(fov, 15);
        EXPECT_LE(fov, 60);
    }
    // A long drag upwards and then downwards in orbit mode.
    vv->ChangeCameraMode(CameraRotateMode::Orbital);
    for (float dy : {4000.0f, -8000.0f}) {
        Engine::Input::SimulateMouseDown({1000, 300});
        Step();
        // The drag is split into ten moves with a frame after each, so the pitch is checked along
        // the way and not just at the end. 4000 px up and 8000 px down are far more than the range
        // from -10 to 90 needs.
        for (int k = 1; k <= 10; ++k) {
            Engine::Input::QueueMouseMove({1000, 300 + dy * static_cast<float>(k) / 10});
            Step();
            EXPECT_GE(vv->rotationShip.x, -10);
            EXPECT_LE(vv->rotationShip.x, 90);
        }
        Engine::Input::SimulateMouseUp({1000, 300 + dy});
        Step();
    }
    EXPECT_EQ(vv->selectIndex, -1) << "a drag chooses nothing";
}

TEST_F(ColouringTest, OnlyAShortTapAwayFromPopupsChoosesAPart) {
    VV* vv = OpenColouring();
    ASSERT_TRUE(vv && vv->CurentCharacter);
    const Engine::Vector2 middle{640, 330};
    // Proves that the point hits a part. Without this, the two refused taps below would pass even
    // if they had simply missed her.
    ASSERT_TRUE(vv->PickPart(middle)) << "her middle is under the point";
    // Held for longer than 0.2 s.
    Engine::Input::SimulateMouseDown(middle);
    // 0.4 s is twice the longest time a tap may last, so letting go afterwards must not choose the
    // part under the pointer.
    StepSeconds(0.4f);
    Engine::Input::SimulateMouseUp(middle);
    Step(2);
    EXPECT_EQ(vv->selectIndex, -1);
    // Within 0.1 s after a popup closed.
    auto* revert = Popup<PopupPaintingRevertView>();
    ASSERT_TRUE(revert);
    revert->Show();
    Step(2);
    // Closing the popup starts the short block on taps. The press and release that follow take two
    // frames, so they fall within its 0.1 s.
    revert->OnBtnNo();
    Engine::Input::SimulateMouseDown(middle);
    Step();
    Engine::Input::SimulateMouseUp(middle);
    Step();
    EXPECT_EQ(vv->selectIndex, -1);
    // A quick tap later does.
    StepSeconds(0.3f);
    // The same press and release as before, now with 0.3 s since the popup closed. Time is the one
    // thing that differs, so it is what decides between the refused tap and this one.
    Engine::Input::SimulateMouseDown(middle);
    Step();
    Engine::Input::SimulateMouseUp(middle);
    Step();
    EXPECT_GE(vv->selectIndex, 0);
    EXPECT_TRUE(Screen(vv)->IsPaletteOpen());
}

TEST_F(ColouringTest, TheLastPartIsChosenByItselfAndTheCompletionRunsOnce) {
    VV* vv = OpenColouring();
    ASSERT_TRUE(vv && vv->CurentCharacter);
    const int last = FirstUnpainted(vv);
    PaintAllBut(vv, last);
    // The palette put away by hand: closing it would choose the last part at once.
    vv->ResetSelectedObject();
    Screen(vv)->View()->Palette->SetActive(false);
    // The palette was hidden without its button, so the closing time is set by hand; the 15 s wait
    // is counted from here. 14 s and then 15.5 s lie on either side of it.
    Screen(vv)->CloseTime = Engine::Time::time();
    StepSeconds(14);
    EXPECT_EQ(vv->selectIndex, -1);
    StepSeconds(1.5f);
    EXPECT_EQ(vv->selectIndex, last) << "15 s with the palette closed";
    vv->SetColor(Engine::Color{0.5f, 0.5f, 1, 1});
    Screen(vv)->OnBtnClosePalette();
    ASSERT_TRUE(vv->IsPaintingComplete());
    // The completion is noticed in a frame's update and not in the call that closes the palette,
    // so one frame has to pass before the animation is expected.
    Step();
    EXPECT_TRUE(vv->isAnimationPlaying);
    StepSeconds(4);
    EXPECT_TRUE(Screen(vv)->View()->ButtonEndAnim->activeSelf());
    EXPECT_TRUE(vv->TaskGoalConstraints);
    // Revert makes it incomplete again and arms the completion.
    Screen(vv)->OnBtnReset(false);
    // Taking the colours away also has to stop the running animation and hide its end button, or
    // the player would be left in a finished state with a grey character.
    EXPECT_FALSE(vv->IsPaintingComplete());
    EXPECT_FALSE(vv->isAnimationPlaying);
    EXPECT_FALSE(Screen(vv)->View()->ButtonEndAnim->activeSelf());
}

TEST_F(ColouringTest, APaintingGoalCountsOnceThePaintingIsCompleteAndPaysItsReward) {
    auto preset = std::make_shared<TaskGoalMiniGamePreset>();
    preset->Type = TaskGoalType::Painting;
    preset->EventType = GameEventType::YselleHouse;
    preset->Count = 1;
    preset->name = "PaintingGoal Quick";
    BootToMenu();
    SceneLoader::Instance()->LoadScene(SceneType::RoomQuilla);
    WaitForLoader();
    auto goal = AddGoal(preset);
    goal->Reward = 7;
    // The goal carries its own event type beside the preset's, and the reward popup further down
    // shows the 7 in the currency that belongs to the Yselle house.
    goal->EventType = GameEventType::YselleHouse;  // as the task list hands them out
    app->Energy(5);
    SceneLoader::Instance()->QuickTaskGoal = goal;
    SceneLoader::Instance()->LoadMiniGame(TaskGoalType::Painting);
    WaitForLoader();
    StepSeconds(0.5f);
    VV* vv = VV::Current.get();
    ASSERT_TRUE(vv && vv->CurentCharacter);
    // Compares the goal itself, not a copy: the count is raised on this very object, and the wait
    // below watches it.
    ASSERT_EQ(vv->TaskGoalConstraints->TaskGoal, goal);
    EXPECT_TRUE(Screen(vv)->isStartWithTaskGoal);
    // Nothing is held back here, so the painting is complete after this call and the animation can
    // start by itself.
    PaintAllBut(vv, -1);
    ASSERT_TRUE(vv->IsPaintingComplete());
    // Counted once her completion animation has played.
    EXPECT_TRUE(StepUntil([&] { return goal->Count == 1; }, 20));
    auto* reward = Popup<PopupGetRewardsView>();
    ASSERT_TRUE(Shown(reward));
    EXPECT_EQ(reward->currencyHard2.Reward(), 7) << "the Yselle house's currency";
    // Leaving a goal's colouring: no save-look popup, back to the house, no second count.
    reward->Close();
    // The goal was already counted when the animation ended, so leaving must not count it again.
    // The way out leads to the room from which the colouring was started.
    Screen(vv)->OnBtnMenu(false);
    WaitForLoader();
    EXPECT_EQ(goal->Count, 1);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "RoomQuilla");
}

TEST_F(ColouringTest, ColoursAreKeptWhenTheSceneClosesUnderTheScreen) {
    VV* vv = OpenColouring();
    ASSERT_TRUE(vv && vv->CurentCharacter);
    // The key and the mesh name are read now, because the colouring and its parts are gone once
    // the next scene has loaded.
    const std::string key = vv->PrefsKey();
    const int part = FirstUnpainted(vv);
    const std::string mesh = vv->Objects[static_cast<size_t>(part)].Render->gameObject()->name();
    vv->SelectObject(vv->Objects[static_cast<size_t>(part)].Render->gameObject());
    vv->SetColor(Engine::Color{0.3f, 0.7f, 0.9f, 1});
    // Not through the back button: another scene replaces the colouring.
    SceneLoader::Instance()->LoadRoom();
    WaitForLoader();
    auto& byName = Prefs().Characters().ByCharacterName;
    auto it = byName.find(key);
    // Both lookups are asserted before they are used, since an end iterator must not be
    // dereferenced. The colours are stored under the character's key first and the mesh name
    // second.
    ASSERT_NE(it, byName.end());
    auto colours = it->second.CurrentAppearance.ObjectsColors.find(mesh);
    ASSERT_NE(colours, it->second.CurrentAppearance.ObjectsColors.end());
    // Blue is compared with a small tolerance because the colour is a float, and 0.9 has no exact
    // binary form. A missing property would make at() throw and fail the test as well.
    EXPECT_NEAR(colours->second.ByProperty.at("_Color").b, 0.9f, 1e-4);
}

}  // namespace
