// The beauty salon played headless: the scene loads the fairy, every object
// on the tables opens its chooser, tiles change the fairy, leaving saves the
// look, and the touch controls keep to their limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>

#include "../core/MenuFixture.h"
#include "character/CharacterController.h"
#include "character/ManagerMT.h"
#include "character/PopupLookSaveView.h"
#include "character/SalonGame.h"
#include "character/SalonLists.h"
#include "core/AppData.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupManager.h"
#include "core/widgets/ToggleButton.h"
#include "media/PhotoPopups.h"
#include "media/ScreenshotsController.h"
#include "engine/Find.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/ScrollRect.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "world/PopupUnlockMethodView.h"

using namespace Project::App;
using Engine::Color;
using Engine::GameObject;

namespace {

class SalonSceneTest : public MenuTest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        ASSERT_TRUE(Boot());
        SceneLoader::Instance()->LoadScene(SceneType::Salon);
        ASSERT_TRUE(StepUntil([] { return SalonGame::IsAlive() && ManagerMT::IsAlive() && !SceneLoader::Instance()->IsLoading(); }, 20));
        // The pointer rests over the fairy, away from the buttons.
        Engine::Input::QueueMouseMove({640, 360});
        StepUntil([] { return false; }, 0.8f);
        mt = ManagerMT::Current.get();
        ASSERT_TRUE(mt && mt->model);
    }
    static void Step(int frames) {
        for (int i = 0; i < frames; ++i) Engine::Runtime::Step();
    }
    template <class T>
    static T* Trigger() {
        auto all = Engine::FindObjectsOfType<T>(true);
        return all.empty() ? nullptr : all.front();
    }
    static PopupJewelriesView* Chooser() {
        return static_cast<PopupJewelriesView*>(PopupManager::Instance()->GetRegisteredPopup(typeid(PopupJewelriesView)));
    }
    static PopupJewelriesView* ManicureChooser() {
        return static_cast<PopupJewelriesView*>(
            PopupManager::Instance()->GetRegisteredPopup(typeid(PopupManicureJewelriesView)));
    }
    static std::vector<SalonDoorItem*> Shown(SalonDoorScrollController* list) {
        std::vector<SalonDoorItem*> out;
        for (auto& item : list->Items())
            if (item && item->gameObject()->activeInHierarchy()) out.push_back(item.get());
        return out;
    }
    int Differing(const Engine::Texture2D& before) {
        auto now = mt->m_customRenderTexture->ToTexture2D();
        int n = 0;
        for (int y = 0; y < now->height(); ++y)
            for (int x = 0; x < now->width(); ++x) {
                auto a = now->PixelAt(x, y), b = before.PixelAt(x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24) ++n;
            }
        return n;
    }
    ManagerMT* mt = nullptr;
};

TEST_F(SalonSceneTest, EveryTableObjectOpensItsChooser) {
    struct Case {
        BaseSelectTrigger* trigger;
        bool manicure;
    };
    std::vector<Case> cases = {{Trigger<MakeupLipsTrigger>(), false},      {Trigger<MakeupBrowTrigger>(), false},
                               {Trigger<MakeupEyeTrigger>(), false},       {Trigger<MakeupEyeShadowTrigger>(), false},
                               {Trigger<MakeupBlushTrigger>(), false},     {Trigger<MakeupSkinColorTrigger>(), false},
                               {Trigger<MakeupHairsTrigger>(), false},     {Trigger<MakeupJewelriesTrigger>(), false},
                               {Trigger<ManicureNailsTrigger>(), true},    {Trigger<ManicureNailStickersTrigger>(), true},
                               {Trigger<ManicureJewelriesTrigger>(), true}};
    for (auto& c : cases) {
        ASSERT_TRUE(c.trigger);
        SalonGame::Current->SwitchMode(c.manicure ? SalonGameMode::Manicure : SalonGameMode::MakeUp);
        Step(2);
        c.trigger->CheckCanSelect();
        PopupJewelriesView* chooser = c.manicure ? ManicureChooser() : Chooser();
        ASSERT_TRUE(chooser);
        EXPECT_TRUE(chooser->gameObject()->activeSelf()) << c.trigger->gameObject()->name();
        EXPECT_EQ(AppData::Instance()->CurSelectID, c.trigger->ID);
        // A second tap on the same object selects nothing new; closing hands it back.
        c.trigger->CheckCanSelect();
        chooser->Close();
        EXPECT_EQ(AppData::Instance()->CurSelectID, -1);
    }
    // The hand on the makeup table switches to the manicure table and back.
    SalonGame::Current->SwitchMode(SalonGameMode::MakeUp);
    auto modes = Engine::FindObjectsOfType<GameModeTrigger>(true);
    ASSERT_EQ(modes.size(), 2u);
    GameModeTrigger* hand = modes[0]->gameObject()->activeInHierarchy() ? modes[0] : modes[1];
    hand->CheckCanSelect();
    EXPECT_EQ(SalonGame::Current->GameMode, SalonGameMode::Manicure);
    EXPECT_FALSE(SalonGame::Current->MakeUpTable->activeSelf());
    EXPECT_TRUE(SalonGame::Current->ManicureTable->activeSelf());
}

TEST_F(SalonSceneTest, TilesChangeTheFairy) {
    int changes = 0;
    mt->OnFairyChanged += [&] { ++changes; };
    // Everything on offer is open to her, so each tap applies.
    auto& bought = PrefsData::Instance()->PurchasedItems();
    for (auto& shape : mt->model->Nails.ManicuresPreset->Meshes) bought.Add(shape.ItemId());
    for (PartType type : {PartType::Lip, PartType::Nail})
        for (auto& c : PresetsData::Instance()->GetPaletteByType(type)->Colors) bought.Add(c.ItemId());
    // Lips: opening changes nothing; a colour tile repaints the body texture.
    Trigger<MakeupLipsTrigger>()->CheckCanSelect();
    PopupJewelriesView* chooser = Chooser();
    EXPECT_EQ(changes, 0) << "opening a chooser leaves the look alone";
    auto colours = Shown(chooser->PaletteScrollController.get());
    ASSERT_GE(colours.size(), 2u);
    auto before = mt->m_customRenderTexture->ToTexture2D();
    // The colour furthest from the one she wears.
    SalonDoorItem* other = nullptr;
    float furthest = 0;
    const Color wearing = mt->MakeupByType.at(PartType::Lip)->Color;
    for (auto* c : colours) {
        const Color p = c->GetPreviewColor();
        const float d = std::abs(p.r - wearing.r) + std::abs(p.g - wearing.g) + std::abs(p.b - wearing.b);
        if (!c->IsLock() && d > furthest) furthest = d, other = c;
    }
    ASSERT_TRUE(other);
    other->Click();
    Step(2);
    EXPECT_TRUE(SameColor(mt->MakeupByType.at(PartType::Lip)->Color, other->GetPreviewColor()));
    EXPECT_GT(Differing(*before), 20);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(other->IsOn());
    chooser->Close();

    // Hair style: another style tile changes the style and opens its colours.
    Trigger<MakeupHairsTrigger>()->CheckCanSelect();
    auto styles = Shown(chooser->jewelriesTypesScrollController.get());
    ASSERT_GE(styles.size(), 2u);
    const int was = mt->hairsIndex;
    for (auto* s : styles)
        if (!s->IsOn() && !s->IsLock()) {
            s->Click();
            break;
        }
    EXPECT_NE(mt->hairsIndex, was);
    EXPECT_TRUE(chooser->PaletteScrollController->IsActive());
    chooser->Close();

    // Jewellery: the first group's items put a jewel on her.
    Trigger<MakeupJewelriesTrigger>()->CheckCanSelect();
    auto jewels = Shown(chooser->jewelriesScrollController.get());
    ASSERT_FALSE(jewels.empty());
    const size_t worn = mt->model->CurrentJewelryItems.size();
    for (auto* j : jewels)
        if (!j->IsLock()) {
            j->Click();
            break;
        }
    EXPECT_GT(mt->model->CurrentJewelryItems.size(), worn);
    chooser->Close();

    // Nails: a shape tile changes the shape, a colour tile the colour.
    SalonGame::Current->SwitchMode(SalonGameMode::Manicure);
    Trigger<ManicureNailsTrigger>()->CheckCanSelect();
    PopupJewelriesView* manicure = ManicureChooser();
    auto shapes = Shown(manicure->jewelriesTypesScrollController.get());
    ASSERT_GE(shapes.size(), 2u);
    const int shapeWas = mt->model->Nails.CurrentMeshId;
    int on = 0;
    for (auto* s : shapes) on += s->IsOn();
    EXPECT_EQ(on, 1) << "the worn shape is marked";
    for (auto* s : shapes)
        if (!s->IsOn() && !s->IsLock()) {
            s->Click();
            break;
        }
    EXPECT_NE(mt->model->Nails.CurrentMeshId, shapeWas) << shapes.size();
    auto nailColours = Shown(manicure->PaletteScrollController.get());
    ASSERT_FALSE(nailColours.empty());
    SalonDoorItem* nail = nullptr;
    for (auto* c : nailColours)
        if (!c->IsLock() && !SameColor(c->GetPreviewColor(), mt->model->Nails.CurrentMeshColor)) nail = c;
    ASSERT_TRUE(nail);
    nail->Click();
    EXPECT_TRUE(SameColor(mt->model->Nails.CurrentMeshColor, nail->GetPreviewColor()));
}

// The chooser's palette button opens the big palette in its place: a colour
// paints the part at once (the hair on the layer picked), and closing it or
// leaving the salon lets go of the table.
TEST_F(SalonSceneTest, ThePaletteButtonOpensTheBigPaletteForThePartShown) {
    auto* palette = PopupManager::Instance()->GetRegisteredPopup<PopupPaletteView>();
    ASSERT_TRUE(palette);
    PopupJewelriesView* chooser = Chooser();
    auto pick = [&](size_t i) { palette->SetColor(palette->ImageColors.at(i).get()); };

    // Lips: no layers; the colour goes on, and the button turns to "done".
    Trigger<MakeupLipsTrigger>()->CheckCanSelect();
    ASSERT_TRUE(chooser->PaletteButton->activeInHierarchy()) << "shown with the colours";
    chooser->OnBtnPalette();
    EXPECT_FALSE(chooser->gameObject()->activeSelf()) << "the chooser makes way";
    ASSERT_TRUE(palette->IsActive());
    EXPECT_FALSE(palette->PresetsRoot->activeSelf());
    EXPECT_TRUE(palette->PalletCloseState->activeSelf());
    EXPECT_FALSE(palette->PalleteConfirmState->activeSelf());
    ASSERT_GE(palette->ImageColors.size(), 20u);
    auto before = mt->m_customRenderTexture->ToTexture2D();
    pick(13);  // the deep blue, far from any lip colour
    Step(2);
    EXPECT_TRUE(SameColor(mt->MakeupByType.at(PartType::Lip)->Color, palette->ImageColors[13]->color));
    EXPECT_GT(Differing(*before), 20);
    EXPECT_FALSE(palette->PalletCloseState->activeSelf());
    EXPECT_TRUE(palette->PalleteConfirmState->activeSelf());
    palette->Close();
    EXPECT_FALSE(palette->IsActive());
    EXPECT_EQ(AppData::Instance()->CurSelectID, -1);
    EXPECT_TRUE(PopupManager::Instance()->GetRegisteredPopup<PopupPaletteView>()) << "registered, so Back closes it";

    // Hair: a toggle per layer; the colour goes to the layer picked on the palette.
    Trigger<MakeupHairsTrigger>()->CheckCanSelect();
    const int layers = mt->GetLayerCount();
    ASSERT_GE(layers, 1) << "the generated hair has paint layers";
    chooser->OnBtnPalette();
    ASSERT_TRUE(palette->IsActive());
    EXPECT_TRUE(palette->PresetsRoot->activeSelf());
    int toggles = 0;
    for (auto& t : palette->PresetsToggle) toggles += t->gameObject()->activeSelf();
    EXPECT_EQ(toggles, layers + 1);
    EXPECT_TRUE(palette->PresetsToggle[0]->IsOn());
    palette->SetLayer(1);
    EXPECT_TRUE(palette->PresetsToggle[1]->IsOn());
    EXPECT_FALSE(palette->PresetsToggle[0]->IsOn());
    pick(6);
    ASSERT_GE(mt->hairsColors.size(), 2u);
    EXPECT_TRUE(SameColor(mt->hairsColors[1], palette->ImageColors[6]->color));
    EXPECT_FALSE(SameColor(mt->hairsColors[0], palette->ImageColors[6]->color));

    // A preset shorter than the palette: its colours, and nothing past its end.
    auto lips = PresetsData::Instance()->GetPaletteByType(PartType::Lip);
    palette->SetColors(lips);
    EXPECT_TRUE(SameColor(palette->ImageColors[0]->color, lips->Colors[0].Color));
    EXPECT_FALSE(palette->ImageColors[lips->Colors.size()]->gameObject()->activeSelf());
    palette->SetColors(nullptr);
    EXPECT_TRUE(SameColor(palette->ImageColors[0]->color, lips->Colors[0].Color)) << "no preset changes nothing";

    // Leaving from the exit popup closes the palette too.
    auto* exit = PopupManager::Instance()->GetRegisteredPopup<PopupSalonExitView>();
    ASSERT_TRUE(exit);
    exit->Show();
    exit->OnBtnYes();
    EXPECT_FALSE(palette->IsActive());
}

TEST_F(SalonSceneTest, LeavingSavesTheLookForTheNextVisit) {
    const Color pink{1, 0.2f, 0.6f, 1};
    mt->SetPartColor(PartType::Lip, pink);
    SalonController* screen = Engine::FindObjectOfType<SalonController>();
    ASSERT_TRUE(screen);
    screen->OnBtnMenu(true);
    CharacterPrefsData* prefs = nullptr;
    ASSERT_TRUE(mt->model->TryGetCharacterPrefs(prefs));
    ASSERT_TRUE(prefs->CurrentAppearance.MakeupByType.count(PartType::Lip));
    EXPECT_TRUE(SameColor(prefs->CurrentAppearance.MakeupByType.at(PartType::Lip).Color, pink));
    // The save-look popup comes first; closing it without saving leaves all the same.
    auto* save = static_cast<PopupLookSaveView*>(PopupManager::Instance()->GetRegisteredPopup(typeid(PopupLookSaveView)));
    ASSERT_TRUE(save && save->gameObject()->activeSelf());
    save->Close();
    EXPECT_TRUE(StepUntil([] { return ActiveScene() == "Start"; }, 30)) << "back to the menu she came from";
    // The next visit starts from the saved look, so saving again keeps it.
    ASSERT_TRUE(StepUntil([] { return !SceneLoader::Instance()->IsLoading(); }, 20));
    SceneLoader::Instance()->LoadScene(SceneType::Salon);
    ASSERT_TRUE(StepUntil([] { return SalonGame::IsAlive() && ManagerMT::IsAlive() && !SceneLoader::Instance()->IsLoading(); }, 20));
    EXPECT_TRUE(SameColor(ManagerMT::Current->MakeupByType.at(PartType::Lip)->Color, pink));
    ManagerMT::Current->SetPartColor(PartType::Eye, {0.2f, 0.4f, 1, 1});
    ManagerMT::Current->SaveProgress();
    ASSERT_TRUE(ManagerMT::Current->model->TryGetCharacterPrefs(prefs));
    EXPECT_TRUE(SameColor(prefs->CurrentAppearance.MakeupByType.at(PartType::Lip).Color, pink));
}

TEST_F(SalonSceneTest, TapsRightAfterTheUiAreIgnored) {
    auto* lips = Trigger<MakeupLipsTrigger>();
    lips->lockSelectObjectTime = Engine::Time::time() + BaseSelectTrigger::TapLockSeconds;
    lips->CheckCanSelect();
    EXPECT_FALSE(Chooser()->gameObject()->activeSelf());
    StepUntil([] { return false; }, 0.75f);
    lips->CheckCanSelect();
    EXPECT_TRUE(Chooser()->gameObject()->activeSelf());
}

TEST_F(SalonSceneTest, PinchScalesWithinLimitsAndKeepsTheHeadInItsWindow) {
    auto* controller = mt->GetComponent<CharacterController>();
    ASSERT_TRUE(controller);
    StepUntil([&] { return !controller->isReset; }, 3);
    auto* preset = controller->Preset();
    ASSERT_TRUE(preset);
    const float dpi = Engine::Screen::dpi();
    // Fingers moving apart by several inches: the scale grows and stops at the limit.
    Engine::Input::QueueTouch(0, Engine::TouchPhase::Began, {600, 300});
    Engine::Input::QueueTouch(1, Engine::TouchPhase::Began, {700, 300});
    Engine::Runtime::Step();
    for (int i = 0; i < 30; ++i) {
        Engine::Input::QueueTouch(0, Engine::TouchPhase::Moved, {600 - dpi * 0.2f * (i + 1), 300});
        Engine::Input::QueueTouch(1, Engine::TouchPhase::Moved, {700 + dpi * 0.2f * (i + 1), 300});
        Engine::Runtime::Step();
        const float s = mt->transform().localScale().x;
        EXPECT_LE(s, preset->MaxZoom + 1e-4f);
        EXPECT_GE(s, preset->MinZoom - 1e-4f);
        EXPECT_LE(mt->model->HeadTopPositionY(), CharacterController::HeadTopMax + 1e-3f);
    }
    EXPECT_GT(mt->transform().localScale().x, preset->MinZoom);
    Engine::Input::QueueTouch(0, Engine::TouchPhase::Ended, {0, 300});
    Engine::Input::QueueTouch(1, Engine::TouchPhase::Ended, {1200, 300});
    Engine::Runtime::Step();
    // Opening a chooser brings her back to her place and size.
    controller->ResetPositionAndScale();
    EXPECT_TRUE(StepUntil([&] { return !controller->isReset; }, 3));
    EXPECT_NEAR(mt->transform().localScale().x, preset->MinZoom, 0.05f);
}

// Doing nails, two fingers on the right of the screen zoom the manicure
// camera to her right hand, never past its limits, and opening them again
// glides the camera back out frame by frame.
TEST_F(SalonSceneTest, ManicurePinchZoomsToAHandWithinItsLimitsAndGlidesBack) {
    SalonGame* salon = SalonGame::Current.get();
    salon->SwitchMode();
    ASSERT_EQ(salon->GameMode, SalonGameMode::Manicure);
    Step(2);
    auto* controller = mt->GetComponent<CharacterController>();
    Engine::Camera* cam = salon->ManicureCamera.get();
    ASSERT_TRUE(controller && cam && mt->model->RightHandCameraTarget);
    const float minFov = 15, maxFov = 27;
    ASSERT_FLOAT_EQ(cam->fieldOfView, maxFov) << "the manicure table starts zoomed out";
    const float spawnX = salon->ManicureCameraSpawnPostion.x;
    const float handX = mt->model->RightHandCameraTarget->transform().position().x;
    const float dpi = Engine::Screen::dpi();
    auto pinch = [&](float from, float step, int frames, std::vector<float>& fovs, std::vector<float>& xs) {
        Engine::Input::QueueTouch(0, Engine::TouchPhase::Began, {900 - from, 360});
        Engine::Input::QueueTouch(1, Engine::TouchPhase::Began, {1000 + from, 360});
        Engine::Runtime::Step();
        for (int i = 1; i <= frames; ++i) {
            const float d = std::max(0.0f, from + step * i);
            Engine::Input::QueueTouch(0, Engine::TouchPhase::Moved, {900 - d, 360});
            Engine::Input::QueueTouch(1, Engine::TouchPhase::Moved, {1000 + d, 360});
            Engine::Runtime::Step();
            fovs.push_back(cam->fieldOfView);
            xs.push_back(cam->transform().position().x);
        }
        Engine::Input::QueueTouch(0, Engine::TouchPhase::Ended, {0, 360});
        Engine::Input::QueueTouch(1, Engine::TouchPhase::Ended, {1200, 360});
        Engine::Runtime::Step();
    };
    // Fingers apart: in to the right hand, stopping at the closest view.
    std::vector<float> fovs, xs;
    pinch(0, dpi * 0.1f, 40, fovs, xs);
    EXPECT_EQ(controller->ZoomDirection, ManicureZoomDirection::Right);
    for (float f : fovs) {
        EXPECT_GE(f, minFov - 1e-4f);
        EXPECT_LE(f, maxFov + 1e-4f);
    }
    EXPECT_FLOAT_EQ(fovs.back(), minFov);
    EXPECT_NEAR(xs.back(), handX, 1e-3f) << "fully zoomed in, the camera is at the hand";
    EXPECT_NEAR(controller->ManicureZoom, 0, 1e-4f);
    // Fingers together again: back out in small steps to where it started.
    fovs.clear();
    xs.clear();
    pinch(dpi * 4, -dpi * 0.1f, 40, fovs, xs);
    EXPECT_FLOAT_EQ(fovs.back(), maxFov);
    EXPECT_NEAR(xs.back(), spawnX, 1e-3f);
    const float largestStep = std::abs(handX - spawnX) / 4;
    float previous = handX;
    for (float x : xs) {
        EXPECT_LE(std::abs(x - previous), largestStep + 1e-4f) << "the camera glides, it does not jump";
        previous = x;
    }
}

// The contest walkthrough brings a tile into view: the list scrolls to it in
// half a second, and a cancelled scroll stops where it is.
TEST_F(SalonSceneTest, ScrollingToATileTakesHalfASecondAndStopsWhenCancelled) {
    // A long row of earrings, more than the band holds.
    Trigger<MakeupJewelriesTrigger>()->CheckCanSelect();
    JewelriesScrollController* list = Chooser()->jewelriesScrollController.get();
    std::vector<std::shared_ptr<JewelriesPreset::JewelryItem>> many;
    for (auto& item : PresetsData::Instance()->AllJewelryItems)
        if (item && item->IsDemo && many.size() < 16)
            for (int copy = 0; copy < 4; ++copy) many.push_back(item);
    ASSERT_GE(many.size(), 12u);
    many.resize(std::min<size_t>(many.size(), 16));
    list->Show(JewelryType::Earrings, many, {});
    Step(2);
    auto tiles = Shown(list);
    ASSERT_GE(tiles.size(), 2u);
    auto inBand = [&](SalonDoorItem* t) {
        const float y = t->transform().position().y, h = t->Height();
        return list->maxY >= y + h && list->minY <= y - h;
    };
    SalonDoorItem* far = nullptr;
    for (size_t i = 1; i < tiles.size() && !far; ++i)
        if (inBand(tiles[i - 1]) && !inBand(tiles[i])) far = tiles[i];  // the first tile below the band
    ASSERT_TRUE(far) << "sixteen earrings overflow the band";
    Engine::RectTransform* content = list->Scroll()->content.get();
    const Engine::Vector2 start = content->anchoredPosition;
    {
        auto cancelled = std::make_shared<bool>(false);
        auto run = list->StartCoroutine(list->ScrollToTarget(Engine::Ref<SalonDoorItem>(far), cancelled));
        Step(5);
        *cancelled = true;
        const Engine::Vector2 stoppedAt = content->anchoredPosition;
        EXPECT_NE(stoppedAt.y, start.y) << "it had started moving";
        Step(10);
        EXPECT_TRUE(run.IsDone());
        EXPECT_EQ(content->anchoredPosition.y, stoppedAt.y) << "a cancelled scroll moves no further";
    }
    content->anchoredPosition = start;
    Step(1);
    auto run = list->StartCoroutine(list->ScrollToTarget(Engine::Ref<SalonDoorItem>(far), nullptr));
    const float began = Engine::Time::time();
    EXPECT_TRUE(StepUntil([&] { return run.IsDone(); }, 1));
    EXPECT_LE(Engine::Time::time() - began, 0.5f + 2.5f / 60) << "half a second at most";
    EXPECT_TRUE(inBand(far)) << "the tile came into the band";
}

}  // namespace

namespace {

TEST_F(SalonSceneTest, FotoSwitchesFirstAndAFailedWriteSaysSoAndCreditsNothing) {
    SalonController* screen = Engine::FindObjectOfType<SalonController>();
    ASSERT_TRUE(screen);
    auto* photos = ScreenshotsController::Instance();
    photos->Load();
    mt->SetPartColor(PartType::Blush, {0.9f, 0.1f, 0.2f, 1});
    ASSERT_TRUE(mt->isFairyChange);
    // The first tap only moves to the photo table.
    screen->OnBtnTakeScreenShot();
    EXPECT_EQ(SalonGame::Current->GameMode, SalonGameMode::Foto);
    // The photo is encoded and written on a worker: frames go on in real time.
    auto settle = [&] {
        Step(3);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (photos->IsSaving() && std::chrono::steady_clock::now() < end) {
            Engine::Runtime::Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Step(4);
    };
    auto* popups = PopupManager::Instance();
    auto* limit = popups->GetRegisteredPopup<PopupScreenLimitView>();
    auto* justTaken = popups->GetRegisteredPopup<PopupPhotoJustTakenView>();
    ASSERT_TRUE(limit && justTaken);
    // A full disk: no photo, the storage notice, nothing credited, no flash left on.
    ScreenshotsController::SetFileWriter([](const std::string&, const std::vector<uint8_t>&, int& error) {
        error = ENOSPC;
        return false;
    });
    auto before = mt->TaskGoalConstraints;
    screen->OnBtnTakeScreenShot();
    settle();
    EXPECT_TRUE(limit->gameObject()->activeSelf());
    EXPECT_FALSE(justTaken->gameObject()->activeSelf());
    EXPECT_TRUE(photos->Previews().empty()) << "the slot stays as it was";
    EXPECT_EQ(mt->TaskGoalConstraints, before) << "a photo that was not saved credits no goal";
    EXPECT_FALSE(screen->View()->ScreenshotCanvas->activeSelf());
    limit->Close();
    // With room again: a square photo, offered to keep; closing the offer credits the goal once.
    ScreenshotsController::SetFileWriter(nullptr);
    screen->OnBtnTakeScreenShot();
    settle();
    ASSERT_TRUE(justTaken->gameObject()->activeSelf());
    ASSERT_TRUE(justTaken->preview && justTaken->preview->texture);
    EXPECT_EQ(justTaken->preview->texture->width(), justTaken->preview->texture->height()) << "a square photo";
    EXPECT_EQ(photos->Previews().size(), 1u);
    EXPECT_FALSE(screen->View()->ScreenshotCanvas->activeSelf());
    EXPECT_EQ(mt->TaskGoalConstraints, before) << "credited once the player has decided";
    justTaken->OnBtnSave();
    Step(2);
    EXPECT_EQ(photos->Previews().size(), 1u) << "kept";
    EXPECT_FALSE(mt->TaskGoalConstraints) << "the visit's goal attempt is used by the first photo after a change";
}

}  // namespace

namespace {

// A palette of two locked colours: a free advert colour and one for coins.
std::shared_ptr<ColorsPreset> LockedPalette() {
    auto palette = std::make_shared<ColorsPreset>();
    palette->Type = PartType::Lip;
    ColorsPreset::ColorData free, paid;
    free.Color = {0.1f, 0.8f, 0.3f, 1};
    free.isAds = true;
    free.SetItemId("salon-test-free");
    paid.Color = {0.8f, 0.1f, 0.9f, 1};
    paid.currency = 5;
    paid.SetItemId("salon-test-paid");
    palette->Colors = {free, paid};
    return palette;
}

TEST_F(SalonSceneTest, LockedTilesOpenByTheirStatus) {
    Trigger<MakeupLipsTrigger>()->CheckCanSelect();
    SalonPaletteScrollController* colours = Chooser()->PaletteScrollController.get();
    auto palette = LockedPalette();
    colours->SetColors(palette);
    auto tiles = Shown(colours);
    ASSERT_EQ(tiles.size(), 2u);
    ASSERT_TRUE(tiles[0]->IsLock());
    ASSERT_TRUE(tiles[1]->IsLock());
    // The free advert colour opens at once (no advert can play) and is applied.
    tiles[0]->Click();
    EXPECT_FALSE(tiles[0]->IsLock());
    EXPECT_TRUE(SameColor(mt->MakeupByType.at(PartType::Lip)->Color, palette->Colors[0].Color));
    EXPECT_TRUE(SalonGame::Current->UnlockedItemsForAds.count("salon-test-free"));
    // The coin colour asks first; a purchase records it and applies it.
    AppData::Instance()->CurrencySoft(100);
    auto* unlock = PopupManager::Instance()->GetRegisteredPopup<PopupUnlockMethodView>();
    ASSERT_TRUE(unlock);
    tiles[1]->Click();
    tiles[1]->Click();
    EXPECT_TRUE(unlock->gameObject()->activeSelf());
    EXPECT_TRUE(tiles[1]->IsLock());
    unlock->OnBtnBuy();
    EXPECT_FALSE(tiles[1]->IsLock());
    EXPECT_TRUE(PrefsData::Instance()->PurchasedItems().Contains("salon-test-paid"));
    EXPECT_TRUE(SameColor(mt->MakeupByType.at(PartType::Lip)->Color, palette->Colors[1].Color));
    EXPECT_EQ(AppData::Instance()->CurrencySoft(), 95) << "two taps on the lock sell it once";
}

TEST_F(SalonSceneTest, TilesBendAlongTheKeyframes) {
    Trigger<MakeupLipsTrigger>()->CheckCanSelect();
    SalonPaletteScrollController* list = Chooser()->PaletteScrollController.get();
    ASSERT_FALSE(Shown(list).empty());
    SalonDoorItem* tile = Shown(list).front();
    list->itemsData = {{100, 10, 0.5f}, {100, 20, 0.7f}, {0, 0, 1.0f}};  // two keyframes at one height
    list->maxY = 100;
    list->minY = 0;
    struct Case {
        float y, scale, x;
    };
    const float h = tile->RectTransform()->rect().height;
    for (const Case& c : std::vector<Case>{{50, 0.85f, 10}, {0, 1.0f, 0}, {100 + h / 4, 0.5f, 10}, {-h / 4, 1.0f, 0}}) {
        Engine::Vector3 p = tile->transform().position();
        p.y = c.y;
        tile->transform().set_position(p);
        list->Bend(*tile);
        EXPECT_NEAR(tile->RootScale(), c.scale, 1e-3f) << c.y;
        EXPECT_NEAR(tile->RootLocalPosition().x, c.x, 1e-3f) << c.y;
    }
    // Wholly outside the band a tile keeps what it had.
    tile->SetRootScale(0.3f);
    Engine::Vector3 p = tile->transform().position();
    p.y = 100 + 2 * h;
    tile->transform().set_position(p);
    list->Bend(*tile);
    EXPECT_NEAR(tile->RootScale(), 0.3f, 1e-6f);
}

}  // namespace

TEST(SalonJewelTurn, SignedLevelAngleFromForward) {
    struct Case {
        Engine::Vector3 jewel;
        float angle;
    };
    const float s30 = std::sin(30 * Engine::Deg2Rad), c30 = std::cos(30 * Engine::Deg2Rad);
    for (const Case& c : std::vector<Case>{{{0, 0.3f, 1}, 0},          // straight ahead, height ignored
                                           {{s30, 0, c30}, 30},        // to the right
                                           {{-s30, 2, c30}, -30},      // to the left
                                           {{0, 0, -1}, 180},          // behind
                                           {{0, 1, 0}, 0}})            // right above: no level direction
        EXPECT_NEAR(CharacterModel::AngleToJewel(c.jewel, {0, 0, 0}), c.angle, 0.01f) << c.jewel.x;
}
