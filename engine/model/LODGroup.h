#pragma once
// Level-of-detail groups: renderers shown while the group is tall enough on
// screen, faded in and out over a set time when cross-fading is animated.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Renderer.h"

namespace Engine {

class Camera;

enum class LODFadeMode { None, CrossFade, SpeedTree };

struct LOD {
    float screenRelativeTransitionHeight = 0;
    std::vector<Renderer*> renderers;
    float fadeTransitionWidth = 0;
    LOD() = default;
    LOD(float height, std::vector<Renderer*> r) : screenRelativeTransitionHeight(height), renderers(std::move(r)) {}
};

class LODGroup : public Component {
public:
    // Engine-wide time of an animated cross-fade, seconds.
    static float crossFadeAnimationDuration;

    Vector3 localReferencePoint;
    float size = 1;
    LODFadeMode fadeMode = LODFadeMode::None;
    bool animateCrossFading = false;

    void SetLODs(const std::vector<LOD>& lods);
    std::vector<LOD> GetLODs() const;
    int lodCount() const { return static_cast<int>(levels_.size()); }
    // Fits the reference point and size to the renderers of every level.
    void RecalculateBounds();

    // The group's height on the camera's screen relative to the screen height.
    float ScreenRelativeHeight(const Camera& camera) const;
    // The fade of the first level now: 1 shown, 0 hidden.
    float fade() const { return fade_; }
    // Advances the fade towards what the camera sees (each frame, by the frame time).
    void Step(float deltaTime);

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Level {
        float height = 0;
        std::vector<Ref<Renderer>> renderers;
    };
    void ApplyFade();
    std::vector<Level> levels_;
    float fade_ = 1;
};

}  // namespace Engine
