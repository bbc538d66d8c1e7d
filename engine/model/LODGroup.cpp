/*
 * Shows or hides a set of renderers by how tall the group looks on the main camera's screen.
 * Update passes the frame time to Step, which measures the height, moves one shared fade value
 * towards 0 or 1, and lets ApplyFade write it to the renderers and their materials. SetLODs has to
 * run before RecalculateBounds, which fits the measured size to the stored levels.
 */
#include "engine/model/LODGroup.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Matrix4x4.h"

namespace Engine {

float LODGroup::crossFadeAnimationDuration = 0.5f;

// Replaces the earlier levels and keeps the renderers as Refs, which later code tests for null
// before use.
void LODGroup::SetLODs(const std::vector<LOD>& lods) {
    levels_.clear();
    for (auto& l : lods) {
        Level lv;
        lv.height = l.screenRelativeTransitionHeight;
        for (Renderer* r : l.renderers) lv.renderers.emplace_back(r);
        levels_.push_back(std::move(lv));
    }
}

std::vector<LOD> LODGroup::GetLODs() const {
    std::vector<LOD> out;
    for (auto& l : levels_) {
        LOD lod;
        lod.screenRelativeTransitionHeight = l.height;
        for (auto& r : l.renderers) lod.renderers.push_back(r.get());
        out.push_back(lod);
    }
    return out;
}

void LODGroup::RecalculateBounds() {
    bool any = false;
    Bounds b;
    for (auto& l : levels_)
        for (auto& r : l.renderers) {
            if (!r) continue;
            Bounds rb = r->bounds();
            // The first renderer seeds the box; growing a default Bounds would wrongly take in
            // that box's own position.
            if (!any) b = rb, any = true;
            else b.Encapsulate(rb.min()), b.Encapsulate(rb.max());
        }
    // With no live renderer the old point and size stay.
    if (!any) return;
    localReferencePoint = transform().InverseTransformPoint(b.center);
    Vector3 s = b.size();
    size = std::max({s.x, s.y, s.z});
}

float LODGroup::ScreenRelativeHeight(const Camera& camera) const {
    Vector3 world = transform().TransformPoint(localReferencePoint);
    Vector3 scale = transform().lossyScale();
    float worldSize = size * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    if (camera.orthographic) return camera.orthographicSize > 0 ? worldSize / (2 * camera.orthographicSize) : 1.0f;
    float dist = Vector3::Distance(world, camera.transform().position());
    float half = std::tan(camera.fieldOfView * 0.5f * Deg2Rad);
    if (dist <= 1e-6f || half <= 0) return 1.0f;
    // Size 2 at distance 10 with a 60 degree view gives 2 / (2 * 10 * 0.577), about 0.17 of the
    // screen height.
    return worldSize / (2 * dist * half);
}

void LODGroup::Step(float dt) {
    if (levels_.empty()) return;
    Camera* cam = Camera::main();
    // Without a main camera the group counts as visible.
    bool visible = !cam || ScreenRelativeHeight(*cam) >= levels_[0].height;
    float target = visible ? 1.0f : 0.0f;
    bool animated = fadeMode == LODFadeMode::CrossFade && animateCrossFading && crossFadeAnimationDuration > 0;
    if (!animated) fade_ = target;
    else if (fade_ < target) fade_ = std::min(target, fade_ + dt / crossFadeAnimationDuration);
    else if (fade_ > target) fade_ = std::max(target, fade_ - dt / crossFadeAnimationDuration);
    ApplyFade();
}

void LODGroup::ApplyFade() {
    for (auto& l : levels_)
        for (auto& r : l.renderers) {
            if (!r) continue;
            bool shown = fade_ > 0;
            if (r->enabled() != shown) r->set_enabled(shown);
            // Shaders that cross-fade read the level's fade; a full level draws as usual.
            if (shown && fade_ < 1)
                for (auto& m : r->materials()) m->SetFloat("_LODFade", fade_);
            else if (shown)
                for (auto& m : r->sharedMaterials)
                    if (m && m->HasProperty("_LODFade")) m->SetFloat("_LODFade", 1);
        }
}

void LODGroup::Update() { Step(Time::deltaTime()); }

void LODGroup::OnDisable() {
    // Without the group every renderer shows as it is.
    fade_ = 1;
    ApplyFade();
}

}  // namespace Engine
