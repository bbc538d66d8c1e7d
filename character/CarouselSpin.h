#pragma once
// How the fairy carousel moves, shared by the menu's carousel and the older
// library screen: the drag that follows the finger, the fling that spins on by
// inertia, and the turn that brings the nearest fairy round to face the camera
// (swinging 70 % past her and back). The owner feeds it pointer events and
// steps it once per frame.
#include <functional>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Easing.h"

namespace Engine {
class Camera;
}

namespace Project::App {

class CharacterModel;
class LibraryCharactersController;

class CarouselSpin {
public:
    Engine::Ref<LibraryCharactersController> Characters;
    Engine::Ref<Engine::Camera> camera;
    float Speed = 0.1f;              // degrees of turn per canvas unit dragged
    float maxDragVelocity = 400;     // canvas units per event
    float minDragVelocity = 260;     // floor of the inertia speed
    Engine::AnimationCurve Curve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // The side of the circle that faces the camera (world -Z unless set).
    std::function<Engine::Vector3()> CameraSide;
    // A turn came to rest on this fairy.
    std::function<void(CharacterModel*)> OnTurnEnded;

    float startDragEulerY = 0;
    Engine::Vector2 lastPos;
    float dragVelocity = 0;
    // The fairy facing the camera; none while a turn runs.
    Engine::Ref<CharacterModel> currentModel;
    // The fairy that faced the camera before the current turn.
    Engine::Ref<CharacterModel> oldModel;

    bool IsRotateByInertia() const { return inertia_.on; }
    bool IsRotateModelToCamera() const { return turn_.on; }
    bool IsCameraRotates() const { return inertia_.on || turn_.on; }

    // The root's yaw in 0..360, and a new one with the same pitch and roll.
    float Yaw() const;
    void SetYaw(float yaw);
    // Degrees the fairy stands from the camera side of the circle, signed so
    // that yaw -= angle brings her there.
    float SignedAngleToCameraSide(const CharacterModel& model) const;
    // The model nearest to the camera (the first of equals).
    CharacterModel* Nearest() const;

    // Stops the inertia and the turn.
    void Stop();
    // The carousel follows the finger from where it was pressed.
    void DragTo(float pointerX, float pressX, float canvasUnitsPerPixel);
    // Ends a drag with the fling velocity (canvas units, clamped to the
    // maximum): none turns the nearest fairy, any other spins on.
    void Release(float velocity);
    void StartInertia(float velocity);
    // Turns the nearest fairy to the camera (nothing while the inertia runs);
    // `moving` says whether she follows a spin, which sets the overshoot.
    void TurnNearest(bool moving);
    void TurnTo(CharacterModel* model, bool moving);
    // One frame of whichever motion runs.
    void Tick(float dt);

private:
    void FinishTurn();

    struct Inertia {
        bool on = false;
        float startV = 0, lowSpeed = 0.25f, highSpeed = 0.25f;
    } inertia_;
    struct Turn {
        bool on = false;
        Engine::Ref<CharacterModel> fairy;
        Engine::Quaternion start, end, target;
        float k = 0;
    } turn_;
};

}  // namespace Project::App
