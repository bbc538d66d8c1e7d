/*
 * Turns the root of a ring of models, either straight from a finger or by two motions that Tick
 * steps. DragTo writes the yaw; Release then starts the inertia or calls TurnNearest at once. When
 * the inertia has run down, Tick itself calls TurnNearest, whose turn swings past the model and
 * back and ends in FinishTurn. The flags in inertia_ and turn_ say what runs, and Tick serves the
 * inertia first.
 */
#include "character/CarouselSpin.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "character/CharacterModel.h"
#include "character/LibraryCharactersController.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"

namespace Project::App {

namespace {

// fmod keeps the sign of its input, so -30 stays -30 there and the added turn makes it 330.
float Positive(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

// The yaw of a rotation in the editor's z-x-y order.
float YawOf(Engine::Quaternion q) {
    // The atan2 arguments are the x and z of the rotated forward axis, so the result is its
    // heading.
    return Positive(std::atan2(2 * (q.x * q.z + q.w * q.y), 1 - 2 * (q.x * q.x + q.y * q.y)) * Engine::Rad2Deg);
}

Engine::Transform* Root(const Engine::Ref<LibraryCharactersController>& c) {
    return c ? &c->transform() : nullptr;
}

}  // namespace

float CarouselSpin::Yaw() const {
    Engine::Transform* root = Root(Characters);
    return root ? Positive(root->localEulerAngles().y) : 0;
}

void CarouselSpin::SetYaw(float yaw) {
    Engine::Transform* root = Root(Characters);
    if (!root) return;
    const Engine::Vector3 e = root->localEulerAngles();
    root->set_localEulerAngles({Positive(e.x), Positive(yaw), Positive(e.z)});
}

float CarouselSpin::SignedAngleToCameraSide(const CharacterModel& model) const {
    Engine::Transform* root = Root(Characters);
    if (!root) return 0;
    Engine::Vector3 dir = model.transform().position() - root->position();
    const float length = dir.Magnitude();
    dir = length > 1e-5f ? dir * (1.0f / length) : Engine::Vector3{};
    Engine::Vector3 side = CameraSide ? CameraSide() : Engine::Vector3{0, 0, -1};
    const float sideLength = side.Magnitude();
    // The angle stays 0 for a model standing on the root, where dir was set to zero. The clamp
    // keeps rounding from handing acos a value beyond 1, which would give NaN.
    float angle = 0;
    const float lengths = dir.Magnitude() * sideLength;
    if (lengths >= 1e-15f)
        angle = std::acos(std::clamp(Engine::Vector3::Dot(dir, side) / lengths, -1.0f, 1.0f)) * Engine::Rad2Deg;
    // The cross product gives the sign: with side (0, 0, -1) a model at -x gets +90, and lowering
    // the yaw by 90 brings it to -z.
    const float turn = Engine::Vector3::Dot(Engine::Vector3::Up(), Engine::Vector3::Cross(side, dir));
    return turn >= 0 ? angle : -angle;
}

CharacterModel* CarouselSpin::Nearest() const {
    Engine::Camera* cam = camera.get();
    if (!Characters || !cam) return nullptr;
    const Engine::Vector3 eye = cam->transform().position();
    CharacterModel* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (auto& ref : Characters->Models) {
        CharacterModel* m = ref.get();
        if (!m) continue;
        const Engine::Vector3 d = m->transform().position() - eye;
        const float squared = Engine::Vector3::Dot(d, d);
        if (squared < bestDistance) {
            bestDistance = squared;
            best = m;
        }
    }
    return best;
}

void CarouselSpin::Stop() {
    inertia_.on = false;
    turn_ = Turn{};
}

// Counts from the yaw at the press, which startDragEulerY must already hold, so errors don't add
// up: from 90, 200 canvas units to the right at Speed 0.1 give 70.
void CarouselSpin::DragTo(float pointerX, float pressX, float canvasUnitsPerPixel) {
    SetYaw(startDragEulerY - canvasUnitsPerPixel * (pointerX - pressX) * Speed);
}

void CarouselSpin::Release(float velocity) {
    const float v = std::clamp(velocity, -maxDragVelocity, maxDragVelocity);
    if (v == 0) {
        TurnNearest(false);
        return;
    }
    StartInertia(v);
}

void CarouselSpin::StartInertia(float velocity) {
    dragVelocity = velocity;
    inertia_.on = true;
    inertia_.startV = velocity;
    inertia_.lowSpeed = 0.25f;
    const float share = maxDragVelocity != 0 ? velocity / maxDragVelocity : 0;
    // A fling to the left keeps the low speed.
    inertia_.highSpeed = share >= 0 ? 0.25f + 0.35f * std::clamp(share, 0.0f, 1.0f) : 0.25f;
}

void CarouselSpin::TurnNearest(bool moving) {
    if (inertia_.on) return;
    turn_.on = false;
    CharacterModel* nearest = Nearest();
    if (!nearest) return;
    // A turn cut short leaves no fairy facing; the one before it still counts as the last.
    if (currentModel) oldModel = currentModel;
    TurnTo(nearest, moving);
}

void CarouselSpin::TurnTo(CharacterModel* model, bool moving) {
    Engine::Transform* root = Root(Characters);
    if (!model || !root) return;
    currentModel = nullptr;
    turn_ = Turn{};
    turn_.fairy = model;
    const float angle = SignedAngleToCameraSide(*model);
    if (!moving && std::fabs(angle) <= 1) {
        FinishTurn();
        return;
    }
    // The least angle the overshoot is reckoned from: after a spin, a model 4 degrees off counts
    // as 15 and is passed by 10.5, while one 40 degrees off is passed by 28.
    const float g = moving ? 15.0f : 1.0f;
    const float s = std::fabs(angle) >= g ? angle : (angle >= 0 ? g : -g);
    const float yaw = Yaw();
    const Engine::Vector3 e = root->localEulerAngles();
    turn_.start = root->localRotation();
    turn_.target = Engine::Quaternion::Euler(e.x, yaw - angle, e.z);
    turn_.end = Engine::Quaternion::Euler(e.x, yaw - angle - 0.7f * s, e.z);
    turn_.k = 0;
    turn_.on = true;
}

void CarouselSpin::FinishTurn() {
    CharacterModel* fairy = turn_.fairy.get();
    // Reset before the callback, so a handler may start another turn without having it wiped.
    turn_ = Turn{};
    currentModel = fairy;
    if (fairy && fairy != oldModel.get() && OnTurnEnded) OnTurnEnded(fairy);
}

void CarouselSpin::Tick(float dt) {
    if (inertia_.on) {
        float& v = dragVelocity;
        if (v == 0) {
            inertia_.on = false;
            TurnNearest(true);
            return;
        }
        // The velocity falls by 120 per second, but the step uses at least minDragVelocity, so the
        // spin doesn't creep: with the defaults its last step still turns at 260 * 0.25 = 65
        // degrees per second.
        float a;
        if (v > 0) {
            v = std::max(v - 120 * dt, 0.0f);
            a = std::max(minDragVelocity, v);
        } else {
            v = std::min(v + 120 * dt, 0.0f);
            a = std::min(-minDragVelocity, v);
        }
        const float share = inertia_.startV != 0 ? std::clamp(v / inertia_.startV, 0.0f, 1.0f) : 0.0f;
        SetYaw(Yaw() - dt * a * (inertia_.lowSpeed + (inertia_.highSpeed - inertia_.lowSpeed) * share));
        return;
    }
    if (!turn_.on) return;
    Engine::Transform* root = Root(Characters);
    if (!root || !turn_.fairy) {
        turn_ = Turn{};
        return;
    }
    turn_.k += dt / 0.5f;
    const Engine::Quaternion q = Engine::Quaternion::Slerp(turn_.start, turn_.end, Curve.Evaluate(turn_.k));
    const Engine::Vector3 e = root->localEulerAngles();
    root->set_localEulerAngles({e.x, YawOf(q), e.z});
    if (turn_.k < 1) return;
    // Past the target: swing back onto it.
    if (std::fabs(Engine::Quaternion::Dot(turn_.end, turn_.target)) <= 0.999999f) {
        // The second leg ends with end equal to target, which leads on to FinishTurn. Even the
        // smallest overshoot, 0.7 degrees, has a dot product near 0.99998, so this leg isn't
        // skipped.
        turn_.start = turn_.end;
        turn_.end = turn_.target;
        turn_.k = 0;
        return;
    }
    FinishTurn();
}

}  // namespace Project::App
