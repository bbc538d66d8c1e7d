// Look-and-find played in the shared room and a fairy coloured part by part,
// in a real window (on a private Xvfb; skipped without one), with the mouse as
// SDL events and a screenshot at each step under build/lookfind-window/.
#include <gtest/gtest.h>

#include <cmath>

#include "PictureWindowFixture.h"
#include "engine/Find.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/model/SkinnedMeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "picturegames/PaintingController.h"
#include "picturegames/VV.h"
#include "picturegames/lookandfind/LookAndFindController.h"
#include "picturegames/lookandfind/LookAndFindHintController.h"
#include "picturegames/lookandfind/LookAndFindPopups.h"
#include "picturegames/lookandfind/LookAndFindRoom.h"
#include "world/PopupGetRewardsView.h"

namespace {

using namespace Project::App;

class LookFindWindowTest : public PictureWindowTest::PictureWindowFixture {
protected:
    std::string ShotsFolder() const override { return "lookfind-window"; }
    // Puts the camera a step away from the point, looking at it.
    static void LookAt(Engine::Camera* cam, Engine::Vector3 target) {
        Engine::Vector3 from = target * 0.55f;
        from.y = target.y + 0.9f;
        const Engine::Vector3 d = (target - from).Normalized();
        cam->transform().set_position(from);
        cam->transform().set_rotation(Engine::Quaternion::Euler(-std::asin(d.y) * Engine::Rad2Deg,
                                                                std::atan2(d.x, d.z) * Engine::Rad2Deg, 0));
    }
};

TEST_F(LookFindWindowTest, ARoundInTheSharedRoom) {
    BootToMenu();
    app->RoomMode = RoomModeType::LookAndFind;
    Prefs().Tutorial().LookAndFind.IsClickToHint = false;
    const int hintsBefore = Prefs().Bonuses().GetCount(ImprovementType::HINT);
    SceneLoader::Instance()->LoadScene(SceneType::RoomBase, 0, ActionAfterLoadSceneType::None);
    WaitForLoader();
    Step(5);
    auto* game = Engine::FindObjectOfType<LookAndFindController>();
    ASSERT_TRUE(game);
    ASSERT_TRUE(game->View()->DifficultyRoot->activeSelf()) << "the difficulty choice shows first";
    Shot("1-difficulty");

    // Only the hidden things keep their colliders in this mode.
    for (Engine::Collider* c : Engine::FindObjectsOfType<Engine::Collider>(true)) {
        if (c->gameObject()->scene() && c->gameObject()->scene()->name() == "RoomBase") {
            EXPECT_EQ(c->enabled(), c->gameObject()->layer == LookAndFindLayer) << c->gameObject()->name();
        }
    }

    Tap(ScreenOf(game->View()->DifficultyRoot->transform().Find("Choice/BtnEasy")->gameObject()));
    ASSERT_TRUE(game->View()->Root->activeSelf());
    const int toFind = game->Data().MaxFindCount;
    EXPECT_EQ(static_cast<int>(game->items.size()), toFind);
    EXPECT_EQ(Prefs().Bonuses().GetCount(ImprovementType::HINT), hintsBefore + 1) << "the tutorial's free hint";
    auto* start = Popup<PopupLookAndFindStartView>();
    ASSERT_TRUE(Shown(start));
    EXPECT_TRUE(game->isPause);
    Shot("2-start-popup");
    start->Close();
    StepSeconds(2.5f);  // the camera glides to the room's tutorial view
    EXPECT_FALSE(game->isPause);

    // The hint: markers over the things in front of the camera.
    Engine::Camera* cam = game->View()->MainCamera.get();
    ASSERT_TRUE(cam);
    const Engine::Vector3 overview = cam->transform().position();
    const Engine::Quaternion overviewTurn = cam->transform().rotation();
    Prefs().Bonuses().AddCount(ImprovementType::HINT, -1);  // what the bonus panel takes
    game->ShowHint();
    Step(30);
    int shown = 0;
    for (auto& h : game->hints) shown += h && h->gameObject()->activeSelf();
    EXPECT_GT(shown, 0);
    EXPECT_TRUE(Prefs().Tutorial().LookAndFind.IsClickToHint);
    Shot("3-hint-markers");
    // A tap during the hint does not count.
    LookAt(cam, game->items[0]->transform().position());
    Step();
    const Engine::Vector3 first = cam->WorldToScreenPoint(game->items[0]->Collider->bounds().center);
    Tap({first.x, first.y});
    EXPECT_EQ(game->itemsFoundCount, 0);
    game->HideHints();
    Step();

    // Each thing tapped where it shows on screen; the shots from where the round began.
    auto backToOverview = [&] {
        cam->transform().set_position(overview);
        cam->transform().set_rotation(overviewTurn);
        Step();
    };
    for (int found = 0; found < toFind; ++found) {
        ASSERT_FALSE(game->items.empty());
        LookAndFindItemTrigger* item = game->items[0].get();
        LookAt(cam, item->transform().position());
        Step();
        const Engine::Vector3 s = cam->WorldToScreenPoint(item->Collider->bounds().center);
        Tap({s.x, s.y});
        ASSERT_EQ(static_cast<int>(game->itemsFoundCount), found + 1) << item->gameObject()->name();
        if (found == 2) {
            backToOverview();
            Shot("4-three-found");
        }
    }
    backToOverview();
    StepSeconds(2.5f);
    Shot("5-win");
    EXPECT_TRUE(game->View()->WinPanel->activeSelf());
    EXPECT_EQ(game->View()->CountText->text, std::to_string(toFind) + "/" + std::to_string(toFind));
    EXPECT_EQ(Prefs().Bonuses().GetCount(ImprovementType::HINT), hintsBefore + 1);
}

TEST_F(LookFindWindowTest, AFairyColouredPartByPart) {
    Open(SceneType::Painting);
    Step(5);
    VV* vv = VV::Current.get();
    ASSERT_TRUE(vv);
    ASSERT_TRUE(vv->CurentCharacter) << "the demo menu put her in";
    auto* screen = vv->UIPaintingController.get();
    ASSERT_TRUE(screen && screen->gameObject()->activeInHierarchy());
    Shot("6-colouring-start");
    EXPECT_FALSE(vv->IsPaintingComplete());
    EXPECT_EQ(vv->GetLikesCount(), 0);

    // A tap on her middle chooses the part there.
    StepSeconds(0.3f);
    Tap({640, 330});
    ASSERT_GE(vv->selectIndex, 0) << "the tap chose a part";
    ASSERT_TRUE(screen->IsPaletteOpen());
    auto* palette = screen->View()->Palette.get();
    Tap(ScreenOf(palette->transform().Find("Colour0")->gameObject()));
    StepSeconds(0.4f);
    Shot("7-selected-part-outline");
    EXPECT_TRUE(screen->View()->PalleteConfirmState->activeSelf());
    EXPECT_GT(vv->GetLikesCount(), 0);

    // Confirm moves on to the next grey part; colour each in turn.
    for (int k = 1; k < 40 && !vv->IsPaintingComplete(); ++k) {
        Tap(ScreenOf(screen->View()->PalleteConfirmState.get()));
        if (!screen->IsPaletteOpen()) break;
        Tap(ScreenOf(palette->transform().Find("Colour" + std::to_string(k % 12))->gameObject()));
    }
    if (screen->IsPaletteOpen()) Tap(ScreenOf(screen->View()->PalleteConfirmState.get()));
    EXPECT_TRUE(vv->IsPaintingComplete());
    StepSeconds(3);
    if (auto* reward = Popup<PopupGetRewardsView>(); Shown(reward)) reward->Close();
    StepSeconds(0.5f);
    Shot("8-finished-fairy");
    EXPECT_TRUE(screen->View()->ButtonEndAnim->activeSelf());

    // Leaving stores the colours under her model and pose.
    screen->OnBtnMenu(false);
    Step(3);
    auto& byName = Prefs().Characters().ByCharacterName;
    auto it = byName.find(vv->PrefsKey());
    ASSERT_NE(it, byName.end());
    EXPECT_FALSE(it->second.CurrentAppearance.ObjectsColors.empty());
}

}  // namespace
