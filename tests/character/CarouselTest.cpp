// The fairy carousel of the menu, driven headless with synthetic fingers:
// its layout, the drag, the fling's inertia, the turn to the camera with its
// overshoot, the tap that chooses, and the older library screen's differences.
#include <gtest/gtest.h>

#include <cmath>

#include "character/CharacterModel.h"
#include "character/LibraryCharactersController.h"
#include "character/LibraryController.h"
#include "character/SelectController.h"
#include "core/MenuFixture.h"
#include "core/PrefsData.h"
#include "core/Localization.h"
#include "core/PresetsData.h"
#include "engine/SettingsStore.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"

using namespace Engine;
using namespace Project::App;

namespace {

float AngleBetween(float a, float b) {
    float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
    return std::fabs(d);
}

class CarouselTest : public MenuTest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        menu = BootToFairyChoice();
        ASSERT_NE(menu, nullptr);
        Runtime::Step();
        carousel = menu->View()->SelectCharacter.get();
        ASSERT_NE(carousel, nullptr);
        ASSERT_TRUE(carousel->Characters);
        ASSERT_EQ(carousel->Characters->Models.size(), 5u);
    }
    CarouselSpin& Spin() { return carousel->Spin(); }
    CharacterModel* Model(FeyType type) {
        for (auto& m : carousel->Characters->Models)
            if (m->Preset->Type == type) return m.get();
        return nullptr;
    }
    // Where a fairy's middle is on the screen.
    Vector2 ScreenPointOf(const CharacterModel& m) {
        Vector3 p = Camera::main()->WorldToScreenPoint(m.transform().position() + Vector3{0, 0.6f, 0});
        return {p.x, p.y};
    }
    // A finger pressed at `from`, moved in `steps` frames to `to` and lifted
    // there in the same frame as its last move.
    void Swipe(Vector2 from, Vector2 to, int steps) {
        Input::QueueTouch(1, TouchPhase::Began, from);
        Runtime::Step();
        for (int i = 1; i <= steps; ++i) {
            Vector2 p = from + (to - from) * (static_cast<float>(i) / steps);
            Input::QueueTouch(1, TouchPhase::Moved, p);
            if (i == steps) Input::QueueTouch(1, TouchPhase::Ended, p);
            Runtime::Step();
        }
    }
    void Tap(Vector2 p) {
        Input::QueueTouch(1, TouchPhase::Began, p);
        Runtime::Step();
        Input::QueueTouch(1, TouchPhase::Ended, p);
        Runtime::Step();
    }
    bool StepUntilAtRest(float seconds) {
        return StepUntil([&] { return !carousel->IsCameraRotates(); }, seconds);
    }

    MainMenuController* menu = nullptr;
    LumoraSelectCharacterController* carousel = nullptr;
};

TEST_F(CarouselTest, FairiesStandOnTheCircleFacingOutwardsInTheCarouselPose) {
    auto& models = carousel->Characters->Models;
    const float radius = carousel->Characters->radius;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Transform& t = models[i]->transform();
        const Vector3 d = LibraryCharactersController::Direction(i, 5);
        EXPECT_NEAR((t.localPosition() - d * radius).Magnitude(), 0, 1e-4f);
        // Her own front (+Z) looks along her direction from the centre.
        EXPECT_NEAR((t.localRotation() * Vector3::Forward() - d).Magnitude(), 0, 1e-4f);
        Animator* animator = models[i]->Animator.get();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->GetInteger("PaintPose_ID"), static_cast<int>(models[i]->Preset->Pose));
        EXPECT_FALSE(animator->GetBool("IsFly"));
        EXPECT_TRUE(animator->GetBool("IsSalon"));
    }
    EXPECT_NEAR((LibraryCharactersController::Direction(0, 5) - Vector3{0, 0, -1}).Magnitude(), 0, 1e-6f);
    // The first frame faced the current fairy (the first one when none is chosen) at once.
    auto* presets = PresetsData::Instance();
    auto want = presets->CurrentPreset() ? presets->CurrentPreset() : presets->Models.front();
    ASSERT_NE(carousel->CurrentModel(), nullptr);
    EXPECT_EQ(carousel->CurrentModel()->Preset, want);
    EXPECT_NEAR(Spin().SignedAngleToCameraSide(*carousel->CurrentModel()), 0, 0.01f);
    EXPECT_EQ(carousel->textName->text, Localization::GetValue(want->Name, want->Name));
}

TEST_F(CarouselTest, FlingSpinsByInertiaThenTheNearestFairySwingsPastAndBack) {
    struct Case {
        float v, degreesPerSecond;
    };
    // 400 x 0.6; -400 x 0.25 (a fling to the left keeps the low speed); the floor 260 x (0.25 + 0.35 / 2).
    for (Case c : {Case{400, 240}, Case{-400, 100}, Case{200, 110.5f}}) {
        SCOPED_TRACE(c.v);
        ASSERT_TRUE(StepUntilAtRest(3));
        const float before = Spin().Yaw();
        Spin().Release(c.v);
        EXPECT_TRUE(carousel->IsRotateByInertia());
        Runtime::Step();
        EXPECT_NEAR(AngleBetween(Spin().Yaw(), before) / kFrame, c.degreesPerSecond, c.degreesPerSecond * 0.02f);
        // The velocity decays at 120 a second, then the turn takes over.
        const float decay = std::fabs(c.v) / 120;
        float t = kFrame;
        while (carousel->IsRotateByInertia() && t < 10) {
            Runtime::Step();
            t += kFrame;
        }
        EXPECT_NEAR(t, decay, 0.1f);
        ASSERT_TRUE(carousel->IsRotateModelToCamera());
        EXPECT_EQ(carousel->CurrentModel(), nullptr);
        // 70 % past the camera line, at least 10.5 degrees, in half a second; then back.
        float farthest = 0;
        float turning = 0;
        CharacterModel* target = Spin().Nearest();
        while (carousel->IsRotateModelToCamera() && turning < 3) {
            farthest = std::max(farthest, std::fabs(Spin().SignedAngleToCameraSide(*target)));
            Runtime::Step();
            turning += kFrame;
        }
        EXPECT_GE(farthest, 10.5f - 0.2f);
        EXPECT_NEAR(turning, 1.0f, 0.1f);
        EXPECT_EQ(carousel->CurrentModel(), target);
        EXPECT_NEAR(Spin().SignedAngleToCameraSide(*target), 0, 0.05f);
    }
}

TEST_F(CarouselTest, ReleaseWithoutAFlingTurnsTheNearestFairyAtOnceUnlessShesThere) {
    CharacterModel* facing = carousel->CurrentModel();
    ASSERT_NE(facing, nullptr);
    const float rest = Spin().Yaw();

    // Within a degree: no turn at all.
    Spin().SetYaw(rest + 0.8f);
    Spin().Release(0);
    EXPECT_FALSE(carousel->IsCameraRotates());
    EXPECT_EQ(carousel->CurrentModel(), facing);
    EXPECT_NEAR(AngleBetween(Spin().Yaw(), rest), 0.8f, 1e-3f);

    // Five degrees off: she swings 70 % past (3.5 degrees) and back.
    Spin().SetYaw(rest + 5);
    Spin().Release(0);
    EXPECT_TRUE(carousel->IsRotateModelToCamera());
    float farthestPast = 0;
    while (carousel->IsRotateModelToCamera()) {
        Runtime::Step();
        const float a = Spin().SignedAngleToCameraSide(*facing);
        if (a * 5 < 0) farthestPast = std::max(farthestPast, std::fabs(a));
    }
    EXPECT_NEAR(farthestPast, 3.5f, 0.3f);
    EXPECT_EQ(carousel->CurrentModel(), facing);

    // 1.5 degrees off: the overshoot is 70 % of it.
    Spin().SetYaw(Spin().Yaw() + 1.5f);
    Spin().Release(0);
    farthestPast = 0;
    while (carousel->IsRotateModelToCamera()) {
        Runtime::Step();
        const float a = Spin().SignedAngleToCameraSide(*facing);
        if (a * 1.5f < 0) farthestPast = std::max(farthestPast, std::fabs(a));
    }
    EXPECT_NEAR(farthestPast, 1.05f, 0.2f);
}

TEST_F(CarouselTest, FingerDragsFromThePressPointAndASwipeEndsTheSwipeHint) {
    auto& tutorial = PrefsData::Instance()->Tutorial();
    ASSERT_FALSE(tutorial.IsMenuSwipeEnded);
    EXPECT_TRUE(carousel->swipeTutorialHand->activeSelf());
    CharacterModel* before = carousel->CurrentModel();

    // A tap on the facing fairy does nothing before the first swipe.
    Tap(ScreenPointOf(*before));
    for (int i = 0; i < 5; ++i) Runtime::Step();
    EXPECT_EQ(ActiveScene(), "Start");

    // The carousel follows the finger: 0.1 degree per canvas unit from the press point.
    const float start = Spin().Yaw();
    Input::QueueTouch(1, TouchPhase::Began, {900, 360});
    Runtime::Step();
    Input::QueueTouch(1, TouchPhase::Moved, {850, 360});
    Runtime::Step();
    Input::QueueTouch(1, TouchPhase::Moved, {700, 360});
    Runtime::Step();
    EXPECT_NEAR(AngleBetween(Spin().Yaw(), start), 20, 0.01f);
    EXPECT_FALSE(carousel->swipeTutorialHand->activeSelf()) << "hidden while a finger touches";
    // Lifted with a last move of 150 px: a fling to the left spins on.
    Input::QueueTouch(1, TouchPhase::Moved, {550, 360});
    Input::QueueTouch(1, TouchPhase::Ended, {550, 360});
    Runtime::Step();
    EXPECT_TRUE(carousel->IsRotateByInertia());
    EXPECT_FALSE(carousel->name->activeSelf()) << "the name hides while the carousel turns";
    ASSERT_TRUE(StepUntilAtRest(6));
    CharacterModel* after = carousel->CurrentModel();
    ASSERT_NE(after, nullptr);
    ASSERT_NE(after, before);
    EXPECT_TRUE(tutorial.IsMenuSwipeEnded);
    EXPECT_NE(SettingsStore::GetString("Tutorial").find("\"IsMenuSwipeEnded\":true"), std::string::npos)
        << "kept at once, for a player whose menu tutorial has already ended";
    EXPECT_FALSE(carousel->swipeTutorialHand->activeSelf());
    EXPECT_TRUE(carousel->worldTutorialHand->activeSelf()) << "the hand shows the fairy to tap";
    EXPECT_TRUE(carousel->name->activeSelf());
    EXPECT_EQ(carousel->textName->text, Localization::GetValue(after->Preset->Name, after->Preset->Name));

    // A tap on a fairy that is not the facing one only turns the carousel.
    CharacterModel* side = nullptr;
    for (auto& m : carousel->Characters->Models)
        if (m.get() != after && std::fabs(Spin().SignedAngleToCameraSide(*m)) < 80) side = m.get();
    ASSERT_NE(side, nullptr);
    Tap(ScreenPointOf(*side));
    for (int i = 0; i < 5; ++i) Runtime::Step();
    EXPECT_EQ(ActiveScene(), "Start");

    // A tap on the facing fairy chooses her, stores her and leaves the menu.
    ASSERT_TRUE(StepUntilAtRest(2));
    Tap(ScreenPointOf(*carousel->CurrentModel()));
    const FeyType chosen = after->Preset->Type;
    EXPECT_EQ(SettingsStore::GetInt("characterId", -1), static_cast<int>(chosen));
    EXPECT_EQ(PresetsData::Instance()->CurrentPreset()->Type, chosen);
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "RoomBase"; }));
}

TEST_F(CarouselTest, ADragWhileATurnRunsStopsItAndASecondFingerStopsTheDrag) {
    // A turn cut short by a touch that turns back to the same fairy is no change of fairy.
    CharacterModel* facing = carousel->CurrentModel();
    Spin().SetYaw(Spin().Yaw() + 10);
    Spin().Release(0);
    Runtime::Step();
    Tap({600, 360});
    ASSERT_TRUE(StepUntilAtRest(2));
    EXPECT_EQ(carousel->CurrentModel(), facing);
    EXPECT_FALSE(PrefsData::Instance()->Tutorial().IsMenuSwipeEnded);

    Spin().SetYaw(Spin().Yaw() + 20);
    Spin().Release(0);
    ASSERT_TRUE(carousel->IsRotateModelToCamera());
    // A new touch stops the turn; no fairy faces the camera until the next one ends.
    Input::QueueTouch(1, TouchPhase::Began, {600, 360});
    Runtime::Step();
    EXPECT_FALSE(carousel->IsCameraRotates());
    EXPECT_EQ(carousel->CurrentModel(), nullptr);
    Input::QueueTouch(1, TouchPhase::Moved, {560, 360});
    Runtime::Step();
    const float held = Spin().Yaw();
    Input::QueueTouch(2, TouchPhase::Began, {200, 200});
    Input::QueueTouch(1, TouchPhase::Moved, {400, 360});
    Runtime::Step();
    EXPECT_NEAR(AngleBetween(Spin().Yaw(), held), 0, 1e-3f) << "two fingers do not turn it";
    Input::QueueTouch(2, TouchPhase::Ended, {200, 200});
    Input::QueueTouch(1, TouchPhase::Ended, {400, 360});
    Runtime::Step();
    ASSERT_TRUE(StepUntilAtRest(4));
    EXPECT_NE(carousel->CurrentModel(), nullptr);
}

class LibraryTest : public CarouselTest {
protected:
    void SetUp() override {
        CarouselTest::SetUp();
        if (HasFatalFailure()) return;
        menu->ShowLibrary();
        Runtime::Step();
        library = menu->View()->UILibraryController.get();
        ASSERT_TRUE(Shown(library));
    }
    LibraryController* library = nullptr;
};

TEST_F(LibraryTest, ASecondFingerFreezesTheDragAndLiftingStartsNothing) {
    EXPECT_TRUE(library->Characters->gameObject()->activeInHierarchy());
    Input::QueueTouch(1, TouchPhase::Began, {800, 360});
    Runtime::Step();
    Input::QueueTouch(1, TouchPhase::Moved, {760, 360});
    Runtime::Step();
    Input::QueueTouch(1, TouchPhase::Moved, {700, 360});
    Runtime::Step();
    const float held = library->Spin().Yaw();
    Input::QueueTouch(2, TouchPhase::Began, {200, 200});
    Runtime::Step();
    EXPECT_FALSE(library->canDrag);
    Input::QueueTouch(2, TouchPhase::Ended, {200, 200});
    Input::QueueTouch(1, TouchPhase::Moved, {500, 360});
    Runtime::Step();
    Input::QueueTouch(1, TouchPhase::Moved, {300, 360});
    Input::QueueTouch(1, TouchPhase::Ended, {300, 360});
    for (int i = 0; i < 30; ++i) Runtime::Step();
    EXPECT_NEAR(AngleBetween(library->Spin().Yaw(), held), 0, 1e-3f);
    EXPECT_FALSE(library->Spin().IsCameraRotates());

    // Hidden, the fairies go; shown again, they stand as they were left.
    menu->ShowLobby();
    Runtime::Step();
    EXPECT_FALSE(library->Characters->gameObject()->activeInHierarchy());
    menu->ShowLibrary();
    EXPECT_TRUE(library->Characters->gameObject()->activeInHierarchy());
    EXPECT_NEAR(AngleBetween(library->Spin().Yaw(), held), 0, 1e-3f);
}

TEST_F(LibraryTest, TheFairyOnTheMainCamerasSideIsTheOneThatFacesIt) {
    // The camera moved round to look along -X at the circle from its +X side.
    Camera* cam = Camera::main();
    const float distance = cam->transform().position().Magnitude();
    cam->transform().set_position({distance, cam->transform().position().y, 0});
    cam->transform().set_rotation(Quaternion::Euler(0, -90, 0));
    library->Spin().Release(0);
    while (library->Spin().IsCameraRotates()) Runtime::Step();
    CharacterModel* facing = library->CurrentModel();
    ASSERT_NE(facing, nullptr);
    const Vector3 dir = (facing->transform().position() - library->Characters->transform().position()).Normalized();
    EXPECT_GT(dir.x, 0.99f) << "she stands on the camera's side";

    // A tap on her chooses her and leaves the menu.
    const Vector3 p = cam->WorldToScreenPoint(facing->transform().position() + Vector3{0, 0.6f, 0});
    Tap({p.x, p.y});
    EXPECT_EQ(PresetsData::Instance()->CurrentPreset(), facing->Preset);
    EXPECT_FALSE(Shown(library));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "RoomBase"; }));
}

}  // namespace
