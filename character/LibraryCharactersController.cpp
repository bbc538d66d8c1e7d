/*
 * Builds the fairies of a carousel one per call, gives each her tap colliders, and stands them
 * evenly on a circle once the last is made. A cursor into the preset list carries the progress
 * between calls, so a loading screen can spread the work and a later blocking call finishes the
 * rest.
 */
#include "character/LibraryCharactersController.h"

#include <cmath>

#include "character/CharacterModel.h"
#include "core/AssetRef.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"

namespace Project::App {

Engine::Vector3 LibraryCharactersController::Direction(int i, int n) {
    if (n <= 0) return {0, 0, -1};
    // Whole degrees leave the remainder in the last gap: 7 models get a step of 51, and 54 degrees
    // stay between the last and the first. Model 1 of 4 is at 90 degrees, direction (1, 0, 0).
    const int step = 360 / n;
    const float a = static_cast<float>(i * step) * Engine::Deg2Rad;
    return {std::sin(a), 0, -std::cos(a)};
}

void LibraryCharactersController::Layout() {
    Models.clear();
    for (auto& child : gameObject()->children())
        if (auto* m = child->GetComponent<CharacterModel>()) Models.emplace_back(m);
    const int n = static_cast<int>(Models.size());
    for (int i = 0; i < n; ++i) {
        Engine::Transform& t = Models[i]->transform();
        t.set_localPosition(Direction(i, n) * radius);
        // The fairies' own front is +Z: turning her by 180 - i x step makes her look along d_i.
        t.set_localEulerAngles({0, static_cast<float>(180 - i * (360 / n)), 0});
    }
}

void LibraryCharactersController::EnsureModels() {
    // This ends because every unfinished call moves the cursor forward.
    while (!MakeNextModel()) {
    }
}

bool LibraryCharactersController::MakeNextModel() {
    if (made_) return true;
    // Skips presets without a template: each call makes at most one fairy.
    while (next_ < Presets.size()) {
        const auto& preset = Presets[next_++];
        if (!preset) continue;
        PrefabRef prefab = preset->Prefab;
        Engine::GameObject* fairy = InstantiateTemplate(prefab.GetAsset(), gameObject());
        if (!fairy) continue;
        for (int layer : TapLayers) {
            Engine::GameObject* hit = Engine::GameObject::Create("TapCollider", fairy);
            hit->layer = layer;
            auto* capsule = hit->AddComponent<Engine::CapsuleCollider>();
            capsule->center = preset->MainColliderPosition;
            capsule->radius = preset->Radius;
            capsule->height = preset->Height;
        }
        // More presets remain, so layout waits. After the last preset, control falls through and
        // finishes in the same call.
        if (next_ < Presets.size()) return false;
    }
    made_ = true;
    // Layout collects the models from the root's direct children, so it must run before the posing
    // loop reads the list.
    Layout();
    for (auto& m : Models)
        if (m) PoseForCarousel(*m);
    return true;
}

void LibraryCharactersController::PoseForCarousel(CharacterModel& model) {
    Engine::Animator* animator = model.Animator.get();
    if (!animator) return;
    animator->SetInteger("PaintPose_ID", model.Preset ? static_cast<int>(model.Preset->Pose) : 0);
    animator->SetBool("IsFly", false);
    animator->SetBool("IsSalon", true);
}

int LibraryCharactersController::NamedLayer(const std::string& name) {
    // A known name keeps its layer; otherwise the first unnamed slot from 10 to 31 is claimed. The
    // result is -1 when none is free, so callers must check before shifting by it.
    if (const int layer = Engine::LayerMask::NameToLayer(name); layer >= 0) return layer;
    // The first layers are the engine's and the named game layers' (the joystick's is 9).
    for (int layer = 10; layer < 32; ++layer)
        if (Engine::LayerMask::LayerToName(layer).empty()) {
            Engine::LayerMask::SetLayerName(layer, name);
            return layer;
        }
    return -1;
}

void LibraryCharactersController::Awake() {
    for (auto& m : Models)
        if (m) PoseForCarousel(*m);
}

}  // namespace Project::App
