#pragma once
// Zones that light up as the fairy nears them. Each zone has rings around
// its zone points that grow while she approaches (7 < d <= 10) and shrink
// again; inside it (d <= 7) the zone is the current one, its spots glow and
// become tappable, and its far marker stops taking taps. The room shader
// draws all of it from the globals the manager sets after every frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace Engine {
class Material;
class ParticleSystem;
}  // namespace Engine

namespace Project::App {

class ILocked;
class SelectPointTrigger;
class WispcallController;
class ZonePoint;

struct HighlightZoneItem {
    Engine::Ref<App::ZonePoint> ZonePoint;
    float HitRadius = 0;
    Engine::Vector4 HitObjectPosition;  // the marker's place, w = 2 (the ring's width to the shader)
};

// One tappable spot of a zone.
class HighlightSubZone : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> Root;
    Engine::Ref<Engine::GameObject> HighlightPoint;  // the spot itself when unset
    float Radius = 0.5f;
    std::string WispcallDescKey;
    bool IsEmpty = false;  // no MiniGameTrigger on the spot's object
    bool CanShowQuickPlay = true;
    Engine::Vector3 mouseDownPosition;

    bool IsLock() const;
    Engine::Vector3 GlowCentre() const;
    // A tap on an empty or locked spot of the current zone opens the phone card.
    void OnTap();

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<ILocked*> lockedComponents;
    bool pressed_ = false;
};

class HighlightZone : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> RootZoneTransform;
    Engine::Ref<Engine::GameObject> HighlightPivot;
    float HighlightOffDistance = 7;
    float HighlightNearDistance = 10;
    float hitRadiusDelta = 0.04f;
    std::vector<HighlightZoneItem> ZonePoints;
    std::vector<Engine::Ref<HighlightSubZone>> SubZones;
    Engine::Ref<App::SelectPointTrigger> SelectTrigger;
    std::vector<Engine::Ref<Engine::ParticleSystem>> particleSystems;
    std::vector<Engine::Ref<Engine::ParticleSystem>> particleSystemsInActiveZone;
    std::vector<std::shared_ptr<Engine::Material>> Materials;
    std::string WispcallDescKey;
    bool isHighlighted = false;
    bool isShowing = false;

    bool SubZoneContains(const HighlightSubZone* subZone) const;
    // One item per direct child carrying a ZonePoint (radius 0, w = 2).
    void GetZonePoints();
    // Every spot under the root, depth first, parents before children; a far marker met on the way is kept.
    void GetSubZones();
    // Its own copies of its renderers' materials (once), effects started or stopped.
    void Prepare();
    void SetGlow(bool on);

protected:
    void Awake() override;

private:
    bool prepared_ = false;
};

class HighlightManager : public Engine::Component {
public:
    static constexpr int kMaxHits = 10;
    std::vector<Engine::Ref<HighlightZone>> HighlightZones;
    bool getZonessOnStart = false;
    Engine::Color HighlightColor{1, 1, 1, 1};
    Engine::Color HighlightScanColor{1, 1, 1, 1};
    Engine::Ref<WispcallController> Wispcall;
    Engine::Ref<Engine::GameObject> DistancePivot;
    float hitsRadius[kMaxHits] = {};
    Engine::Vector4 hitsObjectPosition[kMaxHits] = {};
    int hitsCount = 0;
    int selectedZoneIndex = -1;
    // The current zone's index of the last frame, carried from one scene to the next.
    static inline int LastSelectedZoneIndex = -1;

    void GetZones();
    bool CheckZone(HighlightZone& zone);
    HighlightZone* SelectedZone() const;
    // The frame's work (also what the benchmark runs).
    void Tick();

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void FindRoots();
    void Append(const Engine::Vector4& position, float radius);
    std::vector<Engine::Ref<Engine::GameObject>> highlightZonesRoots;
    bool off_ = false;
};

}  // namespace Project::App
