// The room screen with the walking rig: joysticks driven by synthetic pointer
// input, the walking tutorial's caps, walls and furniture, the camera glide,
// teleports, poses kept per scene, the greeting's time-out and the buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "WorldFixture.h"
#include "core/presets/ScenesConfig.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "world/MiniGameTrigger.h"
#include "world/WispcallController.h"
#include "world/MovePoints.h"
#include "world/PopupDailyRewards.h"
#include "world/PopupNeedMoreEnergyView.h"
#include "world/PopupTaskView.h"
#include "world/TaskPrefs.h"
#include "world/TaskState.h"
#include "world/WorldEffects.h"
#include "world/WorldMath.h"

using namespace Project::App;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Drives the walking rig and the room controller frame by frame and checks where the character,
// the view and the popups end up. BootWith saves the wanted tutorial flags, starts the app again
// with them and keeps the rig and room it finds. Hold turns a push into queued mouse events, so a
// walk passes through the input queue and the joystick instead of being set on the rig. GoTo
// changes the scene and looks both objects up again. The two plain tests at the end check helper
// functions without a boot.
class RoomTest : public WorldTest::WorldFixture {
protected:
    // A later launch with the walking tutorial in the given state, the start popups closed.
    void BootWith(bool rotation, bool move, bool moveToZone, bool ended) {
        // The first start is there to have preferences to write to. The flags are saved before the
        // second start below, which is the launch the test then works with.
        Boot();
        auto& t = Prefs().Tutorial();
        t.IsRotationControl = rotation;
        t.IsMoveControl = move;
        t.IsMoveToZone = moveToZone;
        t.IsTutorEnded = ended;
        t.Save();
        // Past the tutorial the colour event has begun (else its cut scene would play first).
        if (ended && Prefs().Tasks(GameEventType::ColorRestoration).CurrentTaskId == -1) {
            Prefs().Tasks(GameEventType::ColorRestoration).CurrentTaskId = 0;
            Prefs().Tasks(GameEventType::ColorRestoration).Save();
        }
        Boot();
        CloseStartPopups();
        rig = Engine::FindObjectOfType<SceneCameraMove>();
        room = Engine::FindObjectOfType<RoomController>();
        // ASSERT macros compile only in functions that return void, so this helper hands its
        // results over through the members rig and room.
        ASSERT_TRUE(rig && room);
        // The greeting of the first start of a run ends by itself.
        ASSERT_TRUE(StepUntil([&] { return !rig->IsGreeting(); }, 8));
        Step(2);
    }
    void CloseStartPopups() {
        // The limit of ten keeps a popup that ignores the back key from hanging the run; normally
        // the loop ends as soon as the manager shows nothing.
        for (int i = 0; i < 10 && PopupManager::Instance()->IsShowing(); ++i) {
            BackKey();
            Step(2);
        }
    }
    static Vector2 Centre(Engine::Joystick* j) {
        Vector3 p = j->GetComponent<Engine::RectTransform>()->position();
        return {p.x, p.y};
    }
    // Holds the joystick pushed by `push` (-1..1 of its travel) for n frames, then lets go.
    void Hold(Engine::Joystick* j, Vector2 push, int frames) {
        // Several tests expect that a push changes nothing. With a hidden joystick they would pass
        // for the wrong reason, so this is checked before the input is queued.
        ASSERT_TRUE(j->gameObject()->activeInHierarchy()) << j->gameObject()->name() << " is hidden";
        Vector2 c = Centre(j);
        // Half the width times the handle range is the full travel in pixels: a joystick 200 wide
        // with a range of 1 gives 100, so a push of 0.6 moves the pointer by 60. A push like {0.6,
        // 1} is longer than 1 and ends outside the travel.
        float travel = j->GetComponent<Engine::RectTransform>()->rect().width * 0.5f * j->handleRange;
        Engine::Input::QueueMouseMove(c);
        Engine::Input::QueueMouseButton(0, true, c);
        // The press gets a frame of its own at the centre, so that the move queued next is a drag
        // away from it.
        Step();
        Engine::Input::QueueMouseMove(c + push * travel);
        Step(frames);
        // The release happens at the pushed point, so letting go adds no movement of its own.
        Engine::Input::QueueMouseButton(0, false, c + push * travel);
        Step(2);
    }
    Vector3 Fairy() const { return rig->CharacterRoot->transform().position(); }
    float Pitch() const { return WorldMath::EulerOf(rig->transform().rotation()).x; }
    float Yaw() const { return WorldMath::EulerOf(rig->transform().rotation()).y; }
    void GoTo(SceneType type) {
        SceneLoader::Instance()->LoadScene(type, 0, ActionAfterLoadSceneType::None);
        // LoadScene only starts the change. The type tells that the target is current and
        // IsLoading that the work is over; the wait needs both.
        ASSERT_TRUE(StepUntil([&] { return SceneLoader::Instance()->CurrentSceneType == type && !SceneLoader::Instance()->IsLoading(); }, 10));
        Step(3);
        CloseStartPopups();
        rig = Engine::FindObjectOfType<SceneCameraMove>();
        room = Engine::FindObjectOfType<RoomController>();
    }

    // Not owned, and valid only for the scene they were found in. A test that changes scene
    // without GoTo has to look them up again, as the button test does.
    SceneCameraMove* rig = nullptr;
    RoomController* room = nullptr;
};

// All four flags set stands for a finished tutorial, the state in which both joysticks are shown.
// Positions are compared by the length of their difference, with a tolerance of a thousandth of a
// unit.
TEST_F(RoomTest, TheFairyStandsAtHerSpawnInFrontOfTheStartPointWithBothJoysticks) {
    BootWith(true, true, true, true);
    Engine::GameObject* start = Engine::GameObject::Find("CameraStart");
    Engine::GameObject* spawn = Engine::GameObject::Find("SpawnPoint");
    ASSERT_TRUE(start && spawn && rig->GetCharacter());
    EXPECT_LT((rig->transform().position() - start->transform().position()).Magnitude(), 1e-3f);
    EXPECT_LT((Fairy() - spawn->transform().position()).Magnitude(), 1e-3f) << "she stands on her spawn point";
    EXPECT_TRUE(rig->joystickL->gameObject()->activeInHierarchy());
    EXPECT_TRUE(rig->joystickR->gameObject()->activeInHierarchy());
    EXPECT_EQ(rig->joystickL->gameObject()->layer, Engine::LayerMask::NameToLayer("Joystick"));
    // Both joysticks at the sensitivity setting: 50 % is 5.
    EXPECT_FLOAT_EQ(rig->joystickL->sensitivity, 5.0f);
}

// The loop leaves two kinds of collider enabled: those with a Rigidbody on or above them, and
// those whose name begins with "Wall", which is what rfind from position 0 returning 0 means. With
// the furniture off, only the cap or a wall can end the walk.
TEST_F(RoomTest, BeforeTheZoneStepWalkingGoesOnlyAheadAndAtMostEighteenUnitsOfInput) {
    BootWith(true, true, false, false);
    // Nothing in her way but the walls.
    for (auto* c : Engine::Collider::AllEnabled())
        if (!c->gameObject()->GetComponentInParent<Engine::Rigidbody>() && c->gameObject()->name().rfind("Wall", 0) != 0)
            c->set_enabled(false);
    Vector3 before = Fairy();
    Vector3 ahead = rig->transform().forward();
    // The view may be tilted, so the height is dropped and the rest brought back to length 1.
    // Otherwise the dot product below would measure less than the distance walked on the floor.
    ahead.y = 0;
    ahead = ahead.Normalized();
    // The sideways 0.6 gives the later check something to be dropped, and 400 frames are meant to
    // be long enough for the cap to matter.
    Hold(rig->joystickL.get(), {0.6f, 1}, 400);
    Vector3 moved = Fairy() - before;
    EXPECT_NEAR(moved.y, 0, 1e-4f) << "she stays on the floor";
    // An upper bound only, because a wall may stop her sooner; the dot product with the direction
    // ahead supplies the lower one. With a moveSpeed of 2 the limit would be 18 * 2 * 0.3 = 10.8
    // units.
    EXPECT_LE(moved.Magnitude(), 18 * rig->moveSpeed * 0.3f + 1e-3f);
    EXPECT_GT(Vector3::Dot(moved, ahead), 1.0f) << "she walked ahead";
    EXPECT_LT(std::fabs(Vector3::Dot(moved, rig->transform().right())), 1e-3f) << "sideways input is dropped";
    // Measured anew after the first walk, so that the pull backwards is judged on its own.
    Vector3 at = Fairy();
    Hold(rig->joystickL.get(), {0, -1}, 60);
    EXPECT_LT((Fairy() - at).Magnitude(), 1e-4f) << "pulling back does nothing";
}

TEST_F(RoomTest, BeforeTheRotationStepTheViewTurnsOnlyRightByAtMostEighteenDegrees) {
    BootWith(false, false, false, false);
    EXPECT_FALSE(rig->joystickL->gameObject()->activeInHierarchy()) << "the turn step comes first";
    float yaw = Yaw(), pitch = Pitch();
    Hold(rig->joystickR.get(), {-1, 0}, 30);
    EXPECT_NEAR(Yaw(), yaw, 1e-3f) << "left does nothing";
    // The upward part of the push is what makes the pitch check below mean something: the input
    // asks for a tilt and none may follow.
    Hold(rig->joystickR.get(), {1, 1}, 200);
    // The wrap keeps the difference right when the yaw passes 0: from 350 to 8 is -342, which
    // becomes 18. A turn to the left would come out just under 360 and fail the upper limit.
    float turned = WorldMath::Wrap360(Yaw() - yaw);
    EXPECT_GT(turned, 5);
    EXPECT_LE(turned, 18.01f);
    EXPECT_NEAR(Pitch(), pitch, 1e-3f) << "it never tilts";
    // The tutorial moved on to walking.
    EXPECT_TRUE(Prefs().Tutorial().IsRotationControl);
    // Reaching the end of the turn step swaps the joysticks: the left one for walking appears and
    // the right one goes.
    EXPECT_TRUE(rig->joystickL->gameObject()->activeInHierarchy());
    EXPECT_FALSE(rig->joystickR->gameObject()->activeInHierarchy());
}

TEST_F(RoomTest, PitchNeverPassesStraightUpOrDown) {
    BootWith(true, true, true, true);
    // The second push starts from the tilt the first one left, so it has to cross the whole range
    // before it meets the other limit.
    for (float push : {1.0f, -1.0f}) {
        Hold(rig->joystickR.get(), {0, push}, 240);
        float p = Pitch();
        // Angles between 90 and 270 are the ones past vertical. 80 passes, and so does 280, which
        // is 80 the other way, while 100 would fail.
        EXPECT_FALSE(p > 90 && p < 270) << p;
    }
}

TEST_F(RoomTest, WallsAndFurnitureStopTheFairyAndTheViewStaysInside) {
    BootWith(true, true, true, true);
    const float radius = 7.0f;  // the shared room's wall
    // Straight on for a long time, then turned and on again: she never leaves the room.
    for (float turn : {0.0f, 1.0f, 1.0f, -1.0f}) {
        // A turn of 0 skips the joystick, so the first walk goes along the starting direction; the
        // later ones begin from wherever the previous walk ended.
        if (turn != 0) Hold(rig->joystickR.get(), {turn, 0}, 45);
        Hold(rig->joystickL.get(), {0, 1}, 360);
        Vector3 f = Fairy(), c = rig->transform().position();
        // Distance is taken from the origin on the floor plane. Her limit is 6.9, a margin for her
        // body, while the camera below only has to stay within 7.
        EXPECT_LT(std::hypot(f.x, f.z), radius - 0.1f);
        EXPECT_LT(std::hypot(c.x, c.z), radius);
        EXPECT_NEAR(f.y, 0, 1e-3f);
    }
    // The sofa behind the rug is solid.
    Engine::GameObject* sofa = Engine::GameObject::Find("Sofa");
    ASSERT_NE(sofa, nullptr);
    auto* box = sofa->GetComponent<Engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    Engine::Bounds b = box->bounds();
    // Puts the rig 4.2 units beyond the sofa's edge on the z axis, at its old height. With a
    // centre at z = -2 and a half depth of 0.5 that is z = 2.7.
    rig->transform().set_position({b.center.x, rig->transform().position().y, b.center.z + b.extents.z + 4.2f});
    rig->transform().set_rotation(Engine::Quaternion::AngleAxis(180, Vector3::Up()));
    Step(2);
    // Measured from the character and not from the rig, since the two stand at different places,
    // and with the heights set to 0 so that only the floor direction counts.
    Vector3 toSofa = Vector3{b.center.x, 0, b.center.z} - Vector3{Fairy().x, 0, Fairy().z};
    // A negative dot product means the view faces away from the sofa, and the unrotated pose is
    // taken instead. Walking away from it would let the last check pass without the sofa ever
    // being touched.
    if (Vector3::Dot(toSofa, rig->transform().forward()) < 0)
        rig->transform().set_rotation(Engine::Quaternion::Identity());
    Step(2);
    Hold(rig->joystickL.get(), {0, 1}, 240);
    Vector3 f = Fairy();
    // Inside means within the half extents on both x and z. Being past the edge on one axis alone
    // is beside the sofa, and height is left out.
    bool inside = std::fabs(f.x - b.center.x) < b.extents.x && std::fabs(f.z - b.center.z) < b.extents.z;
    EXPECT_FALSE(inside) << "she walked into the sofa";
}

TEST_F(RoomTest, WalkAndTurnClipsFollowTheInputAndTheIdleClockRestarts) {
    BootWith(true, true, true, true);
    auto* animator = rig->animator.get();
    ASSERT_NE(animator, nullptr);
    // Hold lets go before it returns, but the animator has to be read while the joystick is still
    // pushed, so the events are queued by hand here.
    Vector2 c = Centre(rig->joystickL.get());
    Engine::Input::QueueMouseMove(c);
    Engine::Input::QueueMouseButton(0, true, c);
    Step();
    Engine::Input::QueueMouseMove(c + Vector2{0, 80});
    Step(10);
    EXPECT_GT(animator->GetFloat("VectorZ"), 0.1f);
    EXPECT_NEAR(app->LastActionTime, Engine::Time::time(), 0.1f);
    Engine::Input::QueueMouseButton(0, false, c);
    Step(3);
    // Compared with exact zero: within three frames of the release the value and the body's speed
    // must be reset, not merely fading out.
    EXPECT_EQ(animator->GetFloat("VectorZ"), 0.0f);
    EXPECT_EQ(rig->rigidbody->velocity.SqrMagnitude(), 0.0f);
}

TEST_F(RoomTest, TeleportHidesHerForASecondAndASecondRequestWaits) {
    BootWith(true, true, true, true);
    int calls = 0;
    Vector3 target{1, rig->transform().position().y, 1};
    rig->Teleport(target, Engine::Quaternion::Identity(), SceneType::RoomBase, [&] { ++calls; });
    // Adding 10 instead of 1 tells the callbacks apart in one counter: 1 means only the first ran,
    // 10 only the second, 11 both.
    rig->Teleport({-3, 2, -3}, Engine::Quaternion::Identity(), SceneType::RoomBase, [&] { calls += 10; });
    EXPECT_FALSE(rig->CharacterRoot->activeSelf());
    EXPECT_FALSE(rig->joystickL->gameObject()->activeSelf());
    // The two waits enclose the end of the hiding second: nothing may have arrived at 0.9 s, and
    // the first teleport must be done at 1.1 s.
    StepSeconds(0.9f);
    EXPECT_EQ(calls, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(calls, 1) << "only the first teleport ran";
    EXPECT_LT((rig->transform().position() - target).Magnitude(), 1e-3f);
    EXPECT_TRUE(rig->CharacterRoot->activeSelf());
    EXPECT_TRUE(rig->joystickL->gameObject()->activeSelf());
}

TEST_F(RoomTest, PosesAreRememberedPerSceneAndTheBaseRoomForgetsTheHouses) {
    BootWith(true, true, true, true);
    Hold(rig->joystickL.get(), {0, 1}, 40);
    Vector3 inBase = rig->transform().position();
    GoTo(SceneType::RoomQuilla);
    // This walk has to take her more than 0.1 from where the house begins, or the last check could
    // not tell a fresh start from a remembered pose.
    Hold(rig->joystickL.get(), {0, 1}, 30);
    Vector3 inHouse = rig->transform().position();
    // The entry must exist now, or its absence after the return would prove nothing. The cache is
    // a static member, so it outlives the rig of the scene that was left.
    ASSERT_TRUE(SceneCameraMove::cacheBySceneType.count(SceneType::RoomQuilla));
    GoTo(SceneType::RoomBase);
    EXPECT_LT((rig->transform().position() - inBase).Magnitude(), 1e-3f) << "back where she left the room";
    EXPECT_FALSE(SceneCameraMove::cacheBySceneType.count(SceneType::RoomQuilla)) << "the house's pose is forgotten";
    GoTo(SceneType::RoomQuilla);
    EXPECT_GT((rig->transform().position() - inHouse).Magnitude(), 0.1f) << "the house starts afresh";
}

TEST_F(RoomTest, AGreetingWhoseLerpNeverComesBackStillEnds) {
    BootWith(true, true, true, true);
    // An animator that never drives "LerpPos": the greeting must not hold the joysticks for ever.
    rig->animator = nullptr;
    rig->TryPlayGreetingAnimation(1);
    // Without this the checks after the wait would also hold if no greeting had ever begun.
    ASSERT_TRUE(rig->IsGreeting());
    EXPECT_TRUE(app->IsPlayingGreetingAnimation);
    // Waits by the rig's own constant plus half a second, so the test follows when the time-out is
    // changed.
    StepSeconds(SceneCameraMove::kGreetingTimeout + 0.5f);
    EXPECT_FALSE(rig->IsGreeting());
    EXPECT_FALSE(app->IsPlayingGreetingAnimation);
    EXPECT_TRUE(rig->joystickL->gameObject()->activeSelf());
}

TEST_F(RoomTest, TheGlideReachesItsMovePointOrStopsAfterASecond) {
    // The last flag stays false on purpose: point 0 is refused in this state, while points 2 and 5
    // below still start a glide.
    BootWith(true, true, true, false);
    ASSERT_TRUE(room->View()->MovePoints);
    Vector3 before = rig->transform().position();
    room->OnBtnCameraMoveToPos(0);
    Step();
    EXPECT_FALSE(room->IsMoving()) << "point 0 waits for the end of the tutorial";
    EXPECT_LT((rig->transform().position() - before).Magnitude(), 1e-4f);

    MovePoint* point = room->View()->MovePoints->At(2);
    ASSERT_NE(point, nullptr);
    room->OnBtnCameraMoveToPos(2, false);
    EXPECT_TRUE(room->IsMoving());
    EXPECT_FALSE(room->View()->JoystickCanvas->activeSelf()) << "the joysticks hide while it glides";
    StepSeconds(1.1f);
    EXPECT_FALSE(room->IsMoving());
    EXPECT_TRUE(room->View()->JoystickCanvas->activeSelf());
    // The glide may end near the point rather than exactly on it, hence the wide tolerance.
    EXPECT_LT((rig->transform().position() - point->transform().position()).Magnitude(), 0.35f);

    // Too slow to get there: it stops where it is after a second.
    room->View()->cameraSpeed = 0.2f;
    room->OnBtnCameraMoveToPos(5, false);
    StepSeconds(1.05f);
    EXPECT_FALSE(room->IsMoving());
    // Holds only while point 5 lies well over one unit from where the first glide ended; keep that
    // in mind when the move points are moved.
    EXPECT_GT((rig->transform().position() - room->View()->MovePoints->At(5)->transform().position()).Magnitude(), 1);
}

TEST_F(RoomTest, ButtonsGoWhereTheySay) {
    BootWith(true, true, true, true);
    struct Case {
        bool cinema;
        const char* scene;
    } cases[] = {{false, "Wardrobe"}, {true, "Computer"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // Coming back at the end of a pass loads the room again, so the controller of the previous
        // pass must not be used.
        room = Engine::FindObjectOfType<RoomController>();
        if (c.cinema)
            room->OnBtnCinema();
        else
            room->OnBtnWardrobe();
        // Checked before any frame is stepped, so the button itself has to set both flags ahead of
        // the scene change.
        if (c.cinema)
            EXPECT_TRUE(app->CinemaShow && app->CinemaNewItem) << "the computer opens on the cinema's newest video";
        ASSERT_TRUE(StepUntil([&] { return Engine::SceneManager::GetActiveScene()->name() == c.scene; }, 10));
        SceneLoader::Instance()->LoadScene(SceneType::RoomBase);
        ASSERT_TRUE(StepUntil([] { return Engine::FindObjectOfType<RoomController>() && !SceneLoader::Instance()->IsLoading(); }, 10));
        CloseStartPopups();
    }
    room = Engine::FindObjectOfType<RoomController>();
    room->OnBtnBack();
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::GetActiveScene()->name() == "Start"; }, 10));
}

TEST_F(RoomTest, QuickPlayAsksForEnergyFirstThenStartsTheFirstOpenGoal) {
    BootWith(true, true, true, true);
    // Moves both events on to a task, so that CurrentTasks has two entries and the choice of the
    // first one can be seen.
    for (auto event : {GameEventType::ColorRestoration, GameEventType::YselleHouse}) Prefs().Tasks(event).NextTask();
    auto tasks = room->CurrentTasks();
    ASSERT_EQ(tasks.size(), 2u);
    // With no energy QuickPlay has to stop at the popup, and the check below makes sure that no
    // scene load was started behind it.
    app->Energy(0);
    room->QuickPlay();
    auto* energy = Popup<PopupNeedMoreEnergyView>();
    ASSERT_TRUE(Shown(energy));
    EXPECT_FALSE(SceneLoader::Instance()->IsLoading());
    BackKey();
    Step(2);
    app->Energy(app->MaxEnergy());
    room->QuickPlay();
    // Read straight after the call with no frame between, so QuickPlay must have chosen the goal
    // by the time it returns.
    ASSERT_TRUE(SceneLoader::Instance()->QuickTaskGoal);
    EXPECT_EQ(SceneLoader::Instance()->QuickTaskGoal, tasks[0]->Goals[0]) << "the first event's first open goal";
}

TEST_F(RoomTest, ADoorOpensThePhoneCardWhosePlayTakesHerIntoTheHouseAndItsExitBack) {
    BootWith(true, true, true, true);
    Engine::GameObject* door = Engine::GameObject::Find("Door Quilla");
    ASSERT_NE(door, nullptr);
    auto* trigger = door->GetComponent<MoveToLocationTrigger>();
    ASSERT_NE(trigger, nullptr);
    // She walks up to it, into its zone; a tap on it opens the phone card.
    Vector3 d = door->transform().position();
    // Points from the door to the origin of the room. For a door at x = 6, z = 0 it is (-1, 0, 0),
    // and the wanted spot 0.9 in front of it is x = 5.1.
    Vector3 dir = Vector3{-d.x, 0, -d.z}.Normalized();
    Vector3 want = Vector3{d.x, 0, d.z} + dir * 0.9f;
    // Turning the rig also swings the character, who stands away from its pivot, so the shift is
    // worked out from her position after the turn. Repeating it takes up what is left after the
    // frames in between.
    for (int i = 0; i < 3; ++i) {
        // The yaw that faces the door, against dir: for (-1, 0, 0) atan2(1, 0) gives 90 degrees.
        // The factor turns radians into degrees.
        rig->transform().set_rotation(Engine::Quaternion::AngleAxis(std::atan2(-dir.x, -dir.z) * 57.29578f, Vector3::Up()));
        Vector3 at = Fairy();
        rig->transform().set_position(rig->transform().position() + Vector3{want.x - at.x, 0, want.z - at.z});
        Step(3);
    }
    ASSERT_TRUE(trigger->IsHighligh()) << "she stands in the door's zone";
    // Aims 1.2 units above the door's origin and projects that to the screen. Press and release
    // use the same point, so the pointer has not moved between them.
    Vector3 p = Engine::Camera::main()->WorldToScreenPoint(d + Vector3{0, 1.2f, 0});
    Engine::Input::SimulateMouseDown({p.x, p.y});
    Step();
    Engine::Input::SimulateMouseUp({p.x, p.y});
    Step();
    auto* phone = WispcallController::Instance;
    ASSERT_TRUE(phone && phone->IsShowBigWispcall());
    EXPECT_EQ(phone->MiniGameTrigger.get(), trigger);
    phone->OnPlay();
    ASSERT_TRUE(StepUntil([] { return SceneLoader::Instance()->CurrentSceneType == SceneType::RoomQuilla && !SceneLoader::Instance()->IsLoading(); }, 10));
    Step(2);
    Engine::GameObject* exit = Engine::GameObject::Find("Exit");
    ASSERT_TRUE(exit && exit->GetComponent<QuitFromLocationTrigger>());
    exit->GetComponent<QuitFromLocationTrigger>()->StartMiniGame();
    ASSERT_TRUE(StepUntil([] { return SceneLoader::Instance()->CurrentSceneType == SceneType::RoomBase && !SceneLoader::Instance()->IsLoading(); }, 10));
    // The Yselle house stays shut until its event opens it.
    Step(2);
    auto* yselle = Engine::GameObject::Find("Door Yselle")->GetComponent<MoveToLocationTrigger>();
    // Called directly on the trigger, without walking there or tapping, so that only the closed
    // event can be what keeps the load from starting.
    yselle->StartMiniGame();
    Step(5);
    EXPECT_FALSE(SceneLoader::Instance()->IsLoading());
}

TEST_F(RoomTest, TheStartChainOpensTheTasksOnTheFirstStartOfARunOnly) {
    // Boots by hand because BootWith would close the very popups this test is about.
    Boot();
    Prefs().Tasks(GameEventType::ColorRestoration).NextTask();
    Boot();  // a later launch: daily rewards first, then the tasks
    auto* daily = Popup<PopupDailyRewards>();
    ASSERT_TRUE(Shown(daily));
    auto* tasks = Popup<PopupTaskView>();
    EXPECT_FALSE(Shown(tasks));
    daily->Close();
    Step(2);
    EXPECT_TRUE(Shown(tasks)) << "the chain goes on when the daily rewards close";
    EXPECT_TRUE(RoomController::isShowTasksAfterStart);
    BackKey();
    Step(2);
    // GoTo is not used here: it presses the back key on open popups, which would hide a task popup
    // wrongly opened by the second room.
    SceneLoader::Instance()->LoadScene(SceneType::RoomQuilla);
    ASSERT_TRUE(StepUntil([] { return SceneLoader::Instance()->CurrentSceneType == SceneType::RoomQuilla && !SceneLoader::Instance()->IsLoading(); }, 10));
    Step(3);
    EXPECT_FALSE(Shown(Popup<PopupTaskView>())) << "nothing waits to be collected";
}

TEST(RoomHelpers, ATapIsAPressAndReleaseWithinThreeMillimetres) {
    Engine::Screen::Reset();  // 96 dpi
    // 3 mm are 0.3 cm; divided by 2.54 cm per inch and times 96 dpi that is about 11.34 pixels. So
    // 11.34 still counts as a tap and 11.84 does not.
    const float px = 0.3f / 2.54f * 96;
    struct {
        float dx;
        bool tap;
    } cases[] = {{0, true}, {px, true}, {px + 0.5f, false}, {40, false}};
    for (auto& c : cases) EXPECT_EQ(IsTapDistance({100, 100}, {100 + c.dx, 100}), c.tap) << c.dx;
}

TEST(RoomHelpers, TheCameraTakesTheSettingNearestTheScreensAspect) {
    auto make = [](std::initializer_list<std::pair<float, float>> aspects) {
        std::vector<CameraSettings> out;
        for (auto [w, h] : aspects) {
            CameraSettings s;
            s.AspectRation = {w, h};
            s.Fov = w * 10 + h;
            out.push_back(s);
        }
        return out;
    };
    auto wide = make({{4, 3}, {16, 9}, {2, 1}});
    // 16 / 9 is about 1.78, at a distance of 0.44 from 4:3, 0.22 from 2:1 and 0 from 16:9.
    EXPECT_EQ(SetCameraSettings::Choose(wide, 16.0f / 9)->AspectRation.x, 16);
    auto tie = make({{3, 2}, {2, 1}});
    // 1.75 lies 0.25 from both 1.5 and 2. These numbers are exact in binary floating point, so it
    // is a true tie and not one decided by rounding.
    EXPECT_EQ(SetCameraSettings::Choose(tie, 7.0f / 4)->AspectRation.x, 2) << "the larger aspect wins a tie";
    // An empty list gives null, so a caller has to check the result before reading it.
    EXPECT_EQ(SetCameraSettings::Choose({}, 1.5f), nullptr);
}

}  // namespace
