#pragma once
// Taps on the room's 3D objects: one ray per pressed frame, shared by every
// tap target, and the press-to-release record each target keeps.
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace Project::App {

class WorldTap {
public:
    // The object whose collider is under the pointer on the frame the button
    // went down (triggers and the fairy's own colliders ignored); null on
    // other frames or over nothing.
    static Engine::GameObject* PressedObject();
    static bool ReleasedThisFrame();
    static Engine::Vector2 Pointer();
};

// A press that began on one object and its release: Update each frame; true
// on the release of a press that began on `self` (or, with children, below it).
class TapPress {
public:
    Engine::Vector3 mouseDownPosition;
    bool pressed = false;

    // True when a press on self began this frame.
    bool Began(const Engine::GameObject* self, bool includeChildren = false);
    // True on the frame a press that began on self is released.
    bool Released();
    // Began/Released in one go; true on a release whose pointer moved at most 0.3 cm.
    bool Tapped(const Engine::GameObject* self, bool includeChildren = false);
};

}  // namespace Project::App
