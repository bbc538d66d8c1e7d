#pragma once
// A drag joint: pulls its connected body's centre towards the joint's own
// position (a stiff spring with a force limit on Bullet's point constraint), so
// a body dragged by a pointer still pushes and is pushed by the others.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

class ConfigurableJoint : public Component {
public:
    // The dragged body; none lets go.
    Ref<Rigidbody> connectedBody;
    // Largest impulse per step the joint may apply (keeps a stuck body from flying off).
    float maxImpulse = 3;
    // 0..1: how much of the remaining error one step corrects.
    float stiffness = 0.35f;
    // Spin damping of the connected body while held (it should not whirl on the pointer).
    float heldAngularDamping = 0.9f;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
