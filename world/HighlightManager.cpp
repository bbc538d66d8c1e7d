/*
 * Picks the zone the distance pivot stands in and sends the shader either growing rings or that
 * zone's glowing spots. On start the manager collects the zones under its roots and prepares them;
 * after that Tick measures the distances each frame, settles selectedZoneIndex and publishes the
 * zone as AppData's CurrentZone. The spots watch for taps in their own Update and compare
 * themselves with that CurrentZone, so they act on what the last Tick decided. Rings and spots
 * share one fixed set of hit slots, which Tick refills from zero. Prepare has to come before
 * SetGlow, because it fills the material list that SetGlow works on.
 */
#include "world/HighlightManager.h"

#include <algorithm>
#include <map>

#include "core/AppData.h"
#include "core/MyExtensions.h"
#include "core/PrefsData.h"
#include "core/SoundController.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "world/MiniGameTrigger.h"
#include "world/WispcallController.h"
#include "world/WorldEffects.h"

namespace Project::App {

using Engine::Vector3;
using Engine::Vector4;

namespace {
// The two keywords are a pair: SetGlow enables one and disables the other, so a material is not
// left with both on.
constexpr const char* kGlowOn = "_USEGLOW_USE";
constexpr const char* kGlowOff = "_USEGLOW_NONE";

}  // namespace

// ---- spots ------------------------------------------------------------------------------------

bool HighlightSubZone::IsLock() const {
    // One locked component is enough to lock the spot. The list is filled in Start, so before that
    // the spot counts as unlocked.
    for (ILocked* l : lockedComponents)
        if (l && l->IsLocked()) return true;
    return false;
}

Vector3 HighlightSubZone::GlowCentre() const {
    const Engine::GameObject* point = HighlightPoint ? HighlightPoint.get() : gameObject();
    return point->transform().position();
}

void HighlightSubZone::Start() {
    lockedComponents.clear();
    // Gathered once, from the spot and its children, hidden ones included; a lock added later is
    // not seen.
    for (ILocked* l : gameObject()->GetComponentsInChildren<ILocked>(true)) lockedComponents.push_back(l);
    // Overwrites whatever value was set before. The trigger has to sit on the spot's own object;
    // one on a child leaves the spot empty.
    IsEmpty = gameObject()->GetComponent<MiniGameTrigger>() == nullptr;
}

void HighlightSubZone::Update() {
    // Presses and releases on its own collider; the release decides.
    if (Engine::GameObject* hit = WorldTap::PressedObject()) {
        // A press on another object clears the flag, so a release over this spot counts only when
        // the press began here too.
        pressed_ = hit == gameObject();
        if (pressed_) {
            Engine::Vector2 p = WorldTap::Pointer();
            mouseDownPosition = {p.x, p.y, 0};
        }
    }
    if (!pressed_ || !WorldTap::ReleasedThisFrame()) return;
    // Cleared before the distance test, so a drag that fails it does not leave the spot armed for
    // a later release.
    pressed_ = false;
    Engine::Vector2 p = WorldTap::Pointer();
    if (!IsTapDistance({mouseDownPosition.x, mouseDownPosition.y}, p)) return;
    OnTap();
}

void HighlightSubZone::OnTap() {
    if (!PrefsData::IsAlive() || !PrefsData::Instance()->Tutorial().IsControlEnded()) return;
    HighlightZone* zone = AppData::Instance()->CurrentZone;
    // A spot reacts only inside the current zone. With no zone selected, or with the manager
    // switched off by the room mode, CurrentZone is null and the tap ends here.
    if (!zone || !zone->SubZoneContains(this)) return;
    if (MyExtensions::IsPointerOverUIBesidesJoystick(Engine::EventSystem::current())) return;
    if (!IsEmpty && !IsLock()) return;  // an unlocked trigger takes the tap itself
    if (SoundController::IsAlive()) SoundController::Instance()->PlayRandomClip();
    if (auto* phone = WispcallController::Instance) phone->ShowBigWispcall(this);
}

// ---- zones ------------------------------------------------------------------------------------

bool HighlightZone::SubZoneContains(const HighlightSubZone* subZone) const {
    // A destroyed spot's reference also yields null, so without this test a null argument could
    // match a dead entry.
    if (!subZone) return false;
    return std::any_of(SubZones.begin(), SubZones.end(), [&](const auto& s) { return s.get() == subZone; });
}

// Rebuilds the list from scratch, so the ring radii start again at 0. Deeper descendants are not
// searched.
void HighlightZone::GetZonePoints() {
    ZonePoints.clear();
    for (int i = 0; i < transform().childCount(); ++i)
        if (auto* p = transform().GetChild(i)->gameObject()->GetComponent<ZonePoint>()) {
            HighlightZoneItem item;
            item.ZonePoint = p;
            Vector3 at = p->transform().position();
            item.HitObjectPosition = {at.x, at.y, at.z, 2};
            ZonePoints.push_back(item);
        }
}

void HighlightZone::GetSubZones() {
    SubZones.clear();
    Engine::GameObject* root = RootZoneTransform ? RootZoneTransform.get() : gameObject();
    // Depth first, a parent before its children, hidden ones too.
    std::function<void(Engine::GameObject*)> walk = [&](Engine::GameObject* go) {
        if (auto* s = go->GetComponent<HighlightSubZone>()) SubZones.emplace_back(s);
        // With several markers under the root, the last one met wins; with none, the earlier
        // SelectTrigger stays.
        if (auto* marker = go->GetComponent<SelectPointTrigger>()) SelectTrigger = marker;
        for (auto& child : go->children()) walk(child.get());
    };
    walk(root);
}

void HighlightZone::Awake() {
    // A zone made in code has its links already; one from a template gets them before its first frame.
    if (RootZoneTransform) Prepare();
}

void HighlightZone::Prepare() {
    // Awake, the manager's Start and every CheckZone may call this. A second pass would copy the
    // copies, reset the rings and restart the effects.
    if (prepared_) return;
    prepared_ = true;
    if (!RootZoneTransform) RootZoneTransform = gameObject();
    if (!HighlightPivot) HighlightPivot = gameObject();
    // The positions are read once here, so a zone point that moves afterwards keeps its ring at
    // the old place.
    for (auto& item : ZonePoints) {
        item.HitRadius = 0;
        if (auto* p = item.ZonePoint.get()) {
            Vector3 at = p->transform().position();
            item.HitObjectPosition = {at.x, at.y, at.z, 2};
        }
    }
    // Copies of the materials, one per distinct material, so that this zone's
    // keyword changes reach only its own renderers.
    std::map<Engine::Material*, std::shared_ptr<Engine::Material>> copies;
    Materials.clear();
    for (auto* r : RootZoneTransform->GetComponentsInChildren<Engine::MeshRenderer>(true))
        for (auto& m : r->sharedMaterials) {
            if (!m) continue;
            auto it = copies.find(m.get());
            // The map is keyed by the original material: three renderers sharing one material end
            // up sharing one copy, and Materials gets a single entry.
            if (it == copies.end()) {
                auto copy = std::make_shared<Engine::Material>(*m);
                it = copies.emplace(m.get(), copy).first;
                Materials.push_back(copy);
            }
            m = it->second;
        }
    for (auto& ps : particleSystems)
        if (auto* p = ps.get()) p->Play();
    // These wait stopped until CheckZone lights the zone, while the effects above run from the
    // start.
    for (auto& ps : particleSystemsInActiveZone)
        if (auto* p = ps.get()) p->Stop();
}

void HighlightZone::SetGlow(bool on) {
    for (auto& m : Materials) {
        m->EnableKeyword(on ? kGlowOn : kGlowOff);
        m->DisableKeyword(on ? kGlowOff : kGlowOn);
    }
}

// ---- the manager ------------------------------------------------------------------------------

void HighlightManager::FindRoots() {
    highlightZonesRoots.clear();
    for (auto* r : Engine::FindObjectsOfType<HighlightZonesRoot>(true)) highlightZonesRoots.emplace_back(r->gameObject());
}

void HighlightManager::Awake() { FindRoots(); }

void HighlightManager::GetZones() {
    HighlightZones.clear();
    for (auto& rootRef : highlightZonesRoots) {
        Engine::GameObject* root = rootRef.get();
        if (!root) continue;
        for (auto& child : root->children())
            if (auto* zone = child->GetComponent<HighlightZone>()) {
                // A zone listed twice would be checked twice per frame and its rings would grow at
                // double speed.
                bool seen = std::any_of(HighlightZones.begin(), HighlightZones.end(),
                                        [&](const auto& z) { return z.get() == zone; });
                if (!seen) HighlightZones.emplace_back(zone);
            }
    }
}

void HighlightManager::Start() {
    if (highlightZonesRoots.empty()) FindRoots();
    RoomModeType mode = AppData::Instance()->RoomMode;
    if (mode == RoomModeType::LookAndFind || mode == RoomModeType::Multiplayer) {
        // No glow and no current zone. The zones' furniture stays; their far markers go.
        off_ = true;
        for (auto& rootRef : highlightZonesRoots)
            if (auto* root = rootRef.get())
                for (auto* marker : root->GetComponentsInChildren<SelectPointTrigger>(true)) marker->gameObject()->SetActive(false);
        AppData::Instance()->CurrentZone = nullptr;
        set_enabled(false);
        return;
    }
    // A list filled beforehand is kept unless getZonessOnStart asks for a new one.
    if (HighlightZones.empty() || getZonessOnStart) GetZones();
    for (auto& z : HighlightZones)
        if (auto* zone = z.get()) zone->Prepare();
    // The index comes from the scene before, which may have had more zones: 5 with three zones
    // here becomes -1. The first Tick then confirms or drops the choice by distance.
    selectedZoneIndex = LastSelectedZoneIndex < static_cast<int>(HighlightZones.size()) ? LastSelectedZoneIndex : -1;
}

// Null for an index out of range, and also when the zone at that index has been destroyed.
HighlightZone* HighlightManager::SelectedZone() const {
    if (selectedZoneIndex < 0 || selectedZoneIndex >= static_cast<int>(HighlightZones.size())) return nullptr;
    return HighlightZones[static_cast<size_t>(selectedZoneIndex)].get();
}

void HighlightManager::Append(const Vector4& position, float radius) {
    // Hits past the tenth are dropped without notice, which keeps the writes inside the two
    // arrays.
    if (hitsCount >= kMaxHits) return;
    hitsRadius[hitsCount] = radius;
    hitsObjectPosition[hitsCount] = position;
    ++hitsCount;
}

// Moves one zone's rings by one step, switches its glow, appends its visible rings and returns
// whether the pivot is inside. Each call is a step, so the speed follows the number of calls and
// not the time.
bool HighlightManager::CheckZone(HighlightZone& zone) {
    Engine::GameObject* pivot = DistancePivot.get();
    if (!pivot) return false;
    zone.Prepare();
    Engine::GameObject* target = zone.HighlightPivot ? zone.HighlightPivot.get() : zone.gameObject();
    float d = (pivot->transform().position() - target->transform().position()).Magnitude();
    // With the default distances, 8 turns the rings on, while 6 (inside) and 12 (too far) let them
    // shrink.
    bool turnOn = d <= zone.HighlightNearDistance && d > zone.HighlightOffDistance;
    if (turnOn != zone.isHighlighted) {
        zone.isHighlighted = turnOn;
        if (turnOn) {
            zone.isShowing = true;
            zone.SetGlow(true);
            for (auto& ps : zone.particleSystemsInActiveZone)
                if (auto* p = ps.get(); p && !p->isPlaying()) p->Play();
        }
    }
    bool allZero = true;
    for (auto& item : zone.ZonePoints) {
        // A destroyed zone point gets a limit of 0, so its radius drops to 0 at once.
        float maxScale = item.ZonePoint ? item.ZonePoint->MaxScale : 0.0f;
        // With a delta of 0.04 and a MaxScale of 1, a ring is full after about 25 calls and takes
        // as long to vanish.
        item.HitRadius = std::clamp(item.HitRadius + (turnOn ? zone.hitRadiusDelta : -zone.hitRadiusDelta), 0.0f, maxScale);
        if (item.HitRadius > 0) allZero = false;
    }
    bool inZone = d <= zone.HighlightOffDistance;
    // The glow outlasts the approach until the last ring has shrunk away, and it stays on if the
    // pivot is inside by then. A zone needs at least one point with a MaxScale above 0 to stay
    // lit, since otherwise allZero holds in the very call that turned it on.
    if (zone.isShowing && allZero) {
        zone.isShowing = false;
        if (!inZone) {
            zone.SetGlow(false);
            for (auto& ps : zone.particleSystemsInActiveZone)
                if (auto* p = ps.get()) p->Stop(true);
        }
    }
    for (auto& item : zone.ZonePoints) {
        if (item.HitRadius <= 0 || hitsCount >= kMaxHits) break;
        Append(item.HitObjectPosition, item.HitRadius);
    }
    return inZone;
}

void HighlightManager::LateUpdate() { Tick(); }

void HighlightManager::Tick() {
    if (off_) return;
    Engine::Shader::SetGlobalColor("_HighlightColor", HighlightColor);
    Engine::Shader::SetGlobalColor("_HighlightScanColor", HighlightScanColor);
    hitsCount = 0;
    const int count = static_cast<int>(HighlightZones.size());
    // When zones overlap, the last one in the list that contains the pivot wins. Each change of
    // index gives the previous marker its collider back, so only the final choice has it disabled
    // below.
    for (int i = 0; i < count; ++i) {
        HighlightZone* zone = HighlightZones[static_cast<size_t>(i)].get();
        if (!zone || !CheckZone(*zone)) continue;
        if (auto* marker = zone->SelectTrigger.get()) marker->Highlight();
        if (i != selectedZoneIndex)
            if (HighlightZone* previous = SelectedZone())
                if (auto* marker = previous->SelectTrigger.get()) marker->EnableCollider();
        selectedZoneIndex = i;
    }
    if (HighlightZone* selected = SelectedZone()) {
        // The loop above never clears the index, so leaving a zone without entering another is
        // noticed here. This is a second CheckZone for the selected zone, so its rings move two
        // steps in the frame.
        if (CheckZone(*selected)) {
            if (auto* marker = selected->SelectTrigger.get()) marker->DisableCollider();
        } else {
            if (auto* marker = selected->SelectTrigger.get()) marker->EnableCollider();
            selectedZoneIndex = -1;
        }
    } else {
        selectedZoneIndex = -1;
    }
    LastSelectedZoneIndex = selectedZoneIndex;
    HighlightZone* selected = SelectedZone();
    if (!selected)
        if (auto* phone = Wispcall.get()) phone->SetDesk("");
    AppData::Instance()->CurrentZone = selected;
    if (selected) {
        // Inside a zone the rings collected so far are discarded, leaving all the slots to its
        // spots.
        hitsCount = 0;
        for (auto& s : selected->SubZones) {
            HighlightSubZone* spot = s.get();
            // Empty spots get no glow, although a tap on them still counts.
            if (!spot || spot->IsEmpty) continue;
            Vector3 at = spot->GlowCentre();
            // With twelve filled spots the first ten are sent to the shader, but Highlight below
            // still runs for all twelve.
            Append({at.x, at.y, at.z, 2}, spot->Radius);
            if (auto* trigger = spot->GetComponent<MiniGameTrigger>()) trigger->Highlight();
        }
    }
    Engine::Shader::SetGlobalInt("_ZoneCount", hitsCount);
    // Both arrays go out at full length. Slots from _ZoneCount on may hold values of earlier
    // frames and carry no meaning.
    Engine::Shader::SetGlobalFloatArray("_ZoneRadius", std::vector<float>(hitsRadius, hitsRadius + kMaxHits));
    Engine::Shader::SetGlobalVectorArray("_ZoneObjectPosition",
                                         std::vector<Vector4>(hitsObjectPosition, hitsObjectPosition + kMaxHits));
}

void HighlightManager::OnDestroy() {
    if (AppData::IsAlive()) {
        auto* app = AppData::Instance();
        // CurrentZone is cleared only when it belongs to this manager, so a zone set by another
        // one survives. LastSelectedZoneIndex is kept on purpose for the next Start.
        for (auto& z : HighlightZones)
            if (z.get() == app->CurrentZone) app->CurrentZone = nullptr;
    }
}

}  // namespace Project::App
