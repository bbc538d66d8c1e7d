/*
 * Finds the world object pressed in the current frame and turns a press with a nearby release into
 * a tap. The ray is cast once per frame and shared by all callers through gFrame and gHit, while
 * each TapPress keeps its own press. Tapped must be called every frame, or it misses the press or
 * the release.
 */
#include "world/WorldTap.h"

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "world/MiniGameTrigger.h"
#include "world/WorldEffects.h"

namespace Project::App {

namespace {
int gFrame = -1;
Engine::Ref<Engine::GameObject> gHit;
}  // namespace

Engine::Vector2 WorldTap::Pointer() { return Engine::Input::mousePosition(); }

Engine::GameObject* WorldTap::PressedObject() {
    if (!Engine::Input::GetMouseButtonDown(0)) return nullptr;
    if (gFrame != Engine::Time::frameCount()) {
        // Stored before the cast, so a miss is remembered too and later callers in this frame get
        // null without another ray.
        gFrame = Engine::Time::frameCount();
        gHit = Engine::Ref<Engine::GameObject>();
        if (Engine::Camera* cam = Engine::Camera::main()) {
            // Solid things, and the zones' far markers: those are triggers, so that nobody bumps into them.
            for (auto& hit : Engine::Physics::RaycastAll(cam->ScreenPointToRay(Pointer()), 1000.0f,
                                                        Engine::Physics::DefaultRaycastLayers,
                                                        Engine::QueryTriggerInteraction::Collide)) {
                if (!hit.collider || !hit.gameObject()) continue;
                if (hit.collider->isTrigger && !hit.gameObject()->GetComponent<SelectPointTrigger>()) continue;
                gHit = Engine::Ref<Engine::GameObject>(hit.gameObject());
                break;
            }
        }
    }
    return gHit.get();
}

bool WorldTap::ReleasedThisFrame() { return Engine::Input::GetMouseButtonUp(0); }

bool TapPress::Began(const Engine::GameObject* self, bool includeChildren) {
    Engine::GameObject* hit = WorldTap::PressedObject();
    if (!hit) {
        // A new press on nothing drops the old one. Without a new press the flag stays, so the
        // button may be held for many frames.
        if (Engine::Input::GetMouseButtonDown(0)) pressed = false;
        return false;
    }
    bool on = hit == self;
    for (Engine::GameObject* g = hit; includeChildren && !on && g; g = g->parent()) on = g == self;
    pressed = on;
    if (on) {
        Engine::Vector2 p = WorldTap::Pointer();
        mouseDownPosition = {p.x, p.y, 0};
    }
    return on;
}

bool TapPress::Released() {
    if (!pressed || !WorldTap::ReleasedThisFrame()) return false;
    // Cleared before Tapped measures the distance, so a press that turned into a drag is spent as
    // well.
    pressed = false;
    return true;
}

bool TapPress::Tapped(const Engine::GameObject* self, bool includeChildren) {
    // Runs first so that a press and release within one frame still make a tap.
    Began(self, includeChildren);
    if (!Released()) return false;
    return IsTapDistance({mouseDownPosition.x, mouseDownPosition.y}, WorldTap::Pointer());
}

}  // namespace Project::App
