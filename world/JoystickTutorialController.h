#pragma once
// Teaches the two joysticks on the first visit, one after the other: first
// turning (the right one), then walking (the left one), each with an animated
// hint, until the summed input passes MaxPosDelta.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {
class Joystick;
}

namespace Project::App {

class JoystickTutorialController : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> JoystickAnimL, joystickAnimR;
    Engine::Ref<Engine::Joystick> JoystickL, JoystickR;
    bool isHide = false;
    float posY = 0, rotX = 0;
    bool isSubacribed = false;
    static constexpr float MaxPosDelta = 18;

    bool IsRotationControl() const;
    bool IsMoveControl() const;
    void SetRotationControl(bool value);
    void SetMoveControl(bool value);

    void StartTutorial();
    void UpdateRotation(float h, float v);
    void UpdatePosition(float h, float v);
    void FinishTutorial();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowHints(bool show);
    int greetingId_ = 0;
};

// Swipes the knob from the centre towards its target again and again.
class JoystickAnimation : public Engine::Component {
public:
    enum class MoveType { Horizontal = 0, Vertical = 1 };
    Engine::Ref<Engine::GameObject> joystick;
    MoveType moveType = MoveType::Horizontal;
    float speed = 10;
    float delay = 0.1f;
    Engine::Vector3 horizontalTargetPos{338.5f, 0, 0};
    Engine::Vector3 verticalTargetPos{0, 338.5f, 0};

protected:
    void OnEnable() override;

private:
    static Engine::Routine Swipe(Engine::Ref<JoystickAnimation> self);
};

}  // namespace Project::App
