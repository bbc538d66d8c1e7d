#pragma once
// A press button on a 3D object with a collider: it shrinks while pressed and
// sends a named message to its target when released over it.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/render/Camera.h"

namespace Project::App {

class ButtonNew : public Engine::Component {
public:
    // The camera the button is seen through; the scene's main camera when unset.
    Engine::Ref<Engine::Camera> viewCamera;
    Engine::Ref<Engine::GameObject> ScaleTransform;  // this object when unset
    Engine::Ref<Engine::GameObject> targetObject;
    std::string messageName;
    float targetScale = 0.9f;
    float scaleTime = 0.04f;
    float pressedWaitTime = 0.2f;
    bool buttonDown = false;

    bool pressed() const { return pressed_; }

protected:
    void Start() override;
    void OnEnable() override { buttonDown = false; }
    void Update() override;

private:
    Engine::Camera* ViewCamera() const;
    Engine::Transform& Scaled() const;
    // Ray through the screen point against this button's own collider.
    bool HitsSelf(Engine::Vector2 screen, float maxDistance, float& distance) const;
    // Hits this button and nothing else lies in front of it.
    bool PressableAt(Engine::Vector2 screen) const;
    bool PointerHeld(bool touch) const;
    Engine::Vector2 PointerPosition(bool touch) const;

    static Engine::Routine Press(Engine::Ref<ButtonNew> self, bool touch);
    // One frame of a scale from one factor of the default to another; true once at the end.
    bool ScaleStep(double begin, float from, float to);

    bool pressed_ = false;
    Engine::Vector3 defaultScale_{1, 1, 1};
};

}  // namespace Project::App
