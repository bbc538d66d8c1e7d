/*
 * Teaches the two joysticks in order, rotation on the right one first and then movement on the
 * left. Start begins at once in LookAndFind mode and otherwise waits for the greeting animation.
 * UpdateRotation and UpdatePosition add up the input until a step is learned, store the flag in
 * the tutorial prefs and move on. Update hides the hints during a touch, and JoystickAnimation
 * moves the knob of a hint.
 */
#include "world/JoystickTutorialController.h"

#include "core/AppData.h"
#include "core/PrefsData.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "world/SceneCameraMove.h"

namespace Project::App {

namespace {

bool LookAndFind() { return AppData::IsAlive() && AppData::Instance()->RoomMode == RoomModeType::LookAndFind; }
// Null once the prefs are gone; the two getters below then answer true, so the tutorial counts as
// done.
TutorialPrefs* Tutorial() { return PrefsData::IsAlive() ? &PrefsData::Instance()->Tutorial() : nullptr; }
void Show(Engine::GameObject* go, bool on) {
    // Update calls this each frame in one state, so SetActive is kept for real changes.
    if (go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

bool JoystickTutorialController::IsRotationControl() const {
    auto* t = Tutorial();
    if (!t) return true;
    return LookAndFind() ? t->LookAndFind.IsRotationControl : t->IsRotationControl;
}

bool JoystickTutorialController::IsMoveControl() const {
    auto* t = Tutorial();
    if (!t) return true;
    return LookAndFind() ? t->LookAndFind.IsMoveControl : t->IsMoveControl;
}

void JoystickTutorialController::SetRotationControl(bool value) {
    if (auto* t = Tutorial()) {
        t->IsRotationControl = value;
        // A step learned in LookAndFind counts in both modes, while one learned elsewhere leaves
        // the LookAndFind flag alone.
        if (LookAndFind()) t->LookAndFind.IsRotationControl = value;
        t->Save();
    }
}

void JoystickTutorialController::SetMoveControl(bool value) {
    if (auto* t = Tutorial()) {
        t->IsMoveControl = value;
        if (LookAndFind()) t->LookAndFind.IsMoveControl = value;
        t->Save();
    }
}

void JoystickTutorialController::Start() {
    if (IsRotationControl() && IsMoveControl()) {
        set_enabled(false);
        return;
    }
    if (LookAndFind()) {
        StartTutorial();
        return;
    }
    // Input before the greeting ends must not count, and UpdateRotation and UpdatePosition both
    // test enabled().
    set_enabled(false);
    Engine::Ref<JoystickTutorialController> self(this);
    greetingId_ = SceneCameraMove::OnGreetingAnimationCompleted.Add([self] {
        if (auto* c = self.get()) {
            c->set_enabled(true);
            c->StartTutorial();
        }
    });
    isSubacribed = true;
}

void JoystickTutorialController::OnDestroy() {
    // The event is static and outlives this component, so the handler has to be taken off. The
    // flag guards against removing an id that was never given out.
    if (isSubacribed) SceneCameraMove::OnGreetingAnimationCompleted.Remove(greetingId_);
    isSubacribed = false;
}

void JoystickTutorialController::ShowHints(bool show) {
    bool rotation = IsRotationControl(), move = IsMoveControl();
    Show(joystickAnimR.get(), show && !rotation);
    // The left hint waits for rotation, so at most one of the two is asked for at a time.
    Show(JoystickAnimL.get(), show && rotation && !move);
}

// Runs once per step: UpdateRotation calls it again after the first, which swaps the visible
// joystick and hint.
void JoystickTutorialController::StartTutorial() {
    bool rotation = IsRotationControl(), move = IsMoveControl();
    if (rotation && move) return;
    Engine::GameObject* l = JoystickL ? JoystickL->gameObject() : nullptr;
    Engine::GameObject* r = JoystickR ? JoystickR->gameObject() : nullptr;
    if (!rotation) {
        Show(l, false);
        Show(r, true);
    } else {
        Show(l, true);
        Show(r, false);
    }
    ShowHints(true);
}

void JoystickTutorialController::UpdateRotation(float h, float) {
    if (!enabled() || IsRotationControl() || h <= 0) return;
    // Only positive input adds up and nothing is subtracted: 0.3, -0.5 and 0.4 make 0.7. The step
    // ends when the sum exceeds MaxPosDelta, not when it equals it.
    rotX += h;
    if (rotX > MaxPosDelta) {
        SetRotationControl(true);
        StartTutorial();
    }
}

void JoystickTutorialController::UpdatePosition(float, float v) {
    // Movement made before rotation is learned is not counted.
    if (!enabled() || !IsRotationControl() || IsMoveControl() || v <= 0) return;
    posY += v;
    if (posY > MaxPosDelta) {
        SetMoveControl(true);
        FinishTutorial();
    }
}

void JoystickTutorialController::FinishTutorial() {
    Show(JoystickL ? JoystickL->gameObject() : nullptr, true);
    Show(JoystickR ? JoystickR->gameObject() : nullptr, true);
    Show(JoystickAnimL.get(), false);
    Show(joystickAnimR.get(), false);
    set_enabled(false);
    if (LookAndFind())
        if (auto* t = Tutorial()) t->Save();
}

void JoystickTutorialController::Update() {
    auto* t = Tutorial();
    if (LookAndFind() && t && !t->LookAndFind.IsClickToHint) {
        Show(JoystickL ? JoystickL->gameObject() : nullptr, false);
        Show(JoystickR ? JoystickR->gameObject() : nullptr, false);
        Show(JoystickAnimL.get(), false);
        Show(joystickAnimR.get(), false);
        return;
    }
    bool touching = Engine::Input::GetMouseButton(0) || Engine::Input::touchCount() > 0 ||
                    (JoystickL && JoystickL->IsHeld()) || (JoystickR && JoystickR->IsHeld());
    // isHide remembers the last state, so the hints switch only when a touch begins or ends.
    if (touching && !isHide) {
        isHide = true;
        ShowHints(false);
    } else if (!touching && isHide) {
        isHide = false;
        ShowHints(true);
    }
}

void JoystickAnimation::OnEnable() { StartCoroutine(Swipe(this)); }

Engine::Routine JoystickAnimation::Swipe(Engine::Ref<JoystickAnimation> self) {
    float k = 0;
    // The coroutine can outlast its component; the reference turns false then and the loop ends.
    while (self) {
        Engine::GameObject* knob = self->joystick.get();
        if (!knob) co_return;
        // At speed 2 and 0.1 seconds a frame, k grows by 0.2 and reaches 1 in five frames. The cap
        // keeps the knob from passing its target.
        k = std::min(1.0f, k + Engine::Time::deltaTime() * self->speed);
        Engine::Vector3 target =
            self->moveType == MoveType::Horizontal ? self->horizontalTargetPos : self->verticalTargetPos;
        Engine::Vector3 p = target * k;
        if (auto* rt = knob->GetComponent<Engine::RectTransform>()) rt->anchoredPosition = {p.x, p.y};
        else knob->transform().set_localPosition(p);
        if (k >= 1) {
            // The knob rests at the target for the delay, then starts over from the origin. Both
            // branches have to suspend, or the loop would spin within one frame.
            co_await Engine::WaitForSeconds(self->delay);
            k = 0;
        } else {
            co_await Engine::WaitForNextFrame{};
        }
    }
}

}  // namespace Project::App
