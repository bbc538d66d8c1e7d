// Template factories for the engine's own components. Field names are the
// components' own; references are node paths.
#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "engine/anim/Animator.h"
#include "engine/model/SkinnedMeshRenderer.h"
#include "engine/model/Template.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/model/LODGroup.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace Engine {

using json = TemplateJson;

namespace {

// Reads the first three elements as x, y, z. Anything that is not an array of at least three, such
// as null or [1, 2], gives the fallback, and elements past the third are ignored. An element that
// is not a number makes get<float>() throw.
Vector3 V3(const json& j, Vector3 fallback) {
    if (!j.is_array() || j.size() < 3) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}
// Same rule as V3 for short or missing input, but a three-element colour takes alpha 1, not the
// fallback's alpha: [1, 0, 0] is opaque red even where the fallback was half transparent.
Color Col(const json& j, Color fallback) {
    if (!j.is_array() || j.size() < 3) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
}
// Leaves out untouched when the field is missing or null, so the component's own default stands.
// It serves flags and integers as well as floats; a value of the wrong kind, such as a string for
// a float, throws.
template <class T>
void Num(const json& f, const char* name, T& out) {
    // The contains test has to come first: operator[] on a const json must not be given a key it
    // lacks.
    if (f.contains(name) && !f[name].is_null()) out = f[name].get<T>();
}
// The current value is its own fallback, so a malformed vector changes nothing.
void Vec(const json& f, const char* name, Vector3& out) {
    if (f.contains(name)) out = V3(f[name], out);
}

// Matches the name exactly, case included.
ParticleSystemShapeType ShapeType(const std::string& s) {
    static const std::pair<const char*, ParticleSystemShapeType> kShapes[] = {
        {"Sphere", ParticleSystemShapeType::Sphere}, {"Hemisphere", ParticleSystemShapeType::Hemisphere},
        {"Cone", ParticleSystemShapeType::Cone},     {"Box", ParticleSystemShapeType::Box},
        {"Point", ParticleSystemShapeType::Point},   {"MeshRenderer", ParticleSystemShapeType::MeshRenderer}};
    for (auto& [n, t] : kShapes)
        if (s == n) return t;
    // An unknown name stops the load instead of quietly emitting from a default shape.
    throw std::runtime_error("unknown particle shape " + s);
}

// Fills the system section by section. A section or field that the template leaves out keeps what
// the ParticleSystem was constructed with, so a template lists just its differences.
void ReadParticles(ParticleSystem& p, const json& f, const TemplateContext& ctx) {
    if (f.contains("main")) {
        const json& m = f["main"];
        Num(m, "duration", p.main.duration);
        Num(m, "loop", p.main.loop);
        Num(m, "startDelay", p.main.startDelay);
        Num(m, "startLifetime", p.main.startLifetime);
        Num(m, "startSpeed", p.main.startSpeed);
        Num(m, "startSize", p.main.startSize);
        if (m.contains("startColor")) p.main.startColor = Col(m["startColor"], p.main.startColor);
        Num(m, "gravityModifier", p.main.gravityModifier);
        Num(m, "playOnAwake", p.main.playOnAwake);
        Num(m, "maxParticles", p.main.maxParticles);
        Num(m, "simulationSpeed", p.main.simulationSpeed);
    }
    if (f.contains("emission")) {
        const json& e = f["emission"];
        Num(e, "enabled", p.emission.enabled);
        Num(e, "rateOverTime", p.emission.rateOverTime);
        // Bursts are appended to those the system already holds, not put in their place. An entry
        // without a time fires at 0, and one without a count emits a single particle.
        if (e.contains("bursts"))
            for (auto& b : e["bursts"]) p.emission.bursts.push_back({b.value("time", 0.0f), b.value("count", 1)});
    }
    if (f.contains("shape")) {
        const json& s = f["shape"];
        Num(s, "enabled", p.shape.enabled);
        if (s.contains("shapeType")) p.shape.shapeType = ShapeType(s["shapeType"].get<std::string>());
        Num(s, "radius", p.shape.radius);
        Num(s, "angle", p.shape.angle);
        Vec(s, "boxSize", p.shape.boxSize);
        // The mesh renderer may sit on another node, so its path is resolved through the template
        // context and not read as a value.
        if (s.contains("meshRenderer")) p.shape.meshRenderer = ctx.ResolveComponent<MeshRenderer>(s, "meshRenderer");
    }
    if (f.contains("colorOverLifetime")) {
        const json& c = f["colorOverLifetime"];
        // Naming this section is enough to switch it on: an empty object enables it with the
        // default colours, and "enabled": false is needed to keep it off. The emission and shape
        // sections differ, as there a missing flag leaves the component's own setting.
        p.colorOverLifetime.enabled = c.value("enabled", true);
        if (c.contains("start")) p.colorOverLifetime.start = Col(c["start"], p.colorOverLifetime.start);
        if (c.contains("end")) p.colorOverLifetime.end = Col(c["end"], p.colorOverLifetime.end);
    }
    if (f.contains("sizeOverLifetime")) {
        const json& c = f["sizeOverLifetime"];
        p.sizeOverLifetime.enabled = c.value("enabled", true);
        Num(c, "start", p.sizeOverLifetime.start);
        Num(c, "end", p.sizeOverLifetime.end);
    }
}

}  // namespace

// Registers one filler per component type; each gets the component and its JSON fields and writes
// the fields that are present. The static flag makes repeated calls return at once, so callers
// need not know who came first.
void RegisterEngineComponentFactories() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentFactories::RegisterSingle<Camera>("Camera", [](Camera& c, const json& f, const TemplateContext&) {
        Num(f, "fieldOfView", c.fieldOfView);
        Num(f, "orthographic", c.orthographic);
        Num(f, "orthographicSize", c.orthographicSize);
        Num(f, "nearClipPlane", c.nearClipPlane);
        Num(f, "farClipPlane", c.farClipPlane);
        Num(f, "depth", c.depth);
        Num(f, "cullingMask", c.cullingMask);
        if (f.contains("backgroundColor")) c.backgroundColor = Col(f["backgroundColor"], c.backgroundColor);
        // The number is cast straight to the enum with no range check, so templates must use the
        // numeric value of a CameraClearFlags member.
        if (f.contains("clearFlags")) c.clearFlags = static_cast<CameraClearFlags>(f["clearFlags"].get<int>());
    });
    ComponentFactories::RegisterSingle<Light>("Light", [](Light& l, const json& f, const TemplateContext&) {
        // Any text other than "Point" gives a directional light; leaving the field out keeps the
        // light's own type.
        if (f.contains("type")) l.type = f["type"].get<std::string>() == "Point" ? LightType::Point : LightType::Directional;
        if (f.contains("color")) l.color = Col(f["color"], l.color);
        Num(f, "intensity", l.intensity);
        Num(f, "range", l.range);
        Num(f, "cullingMask", l.cullingMask);
    });
    ComponentFactories::RegisterSingle<BoxCollider>("BoxCollider", [](BoxCollider& c, const json& f, const TemplateContext&) {
        Vec(f, "center", c.center);
        Vec(f, "size", c.size);
        Num(f, "isTrigger", c.isTrigger);
    });
    ComponentFactories::RegisterSingle<SphereCollider>("SphereCollider",
                                                       [](SphereCollider& c, const json& f, const TemplateContext&) {
                                                           Vec(f, "center", c.center);
                                                           Num(f, "radius", c.radius);
                                                           Num(f, "isTrigger", c.isTrigger);
                                                       });
    ComponentFactories::RegisterSingle<MeshCollider>("MeshCollider", [](MeshCollider& c, const json& f, const TemplateContext&) {
        Num(f, "isTrigger", c.isTrigger);
        Num(f, "convex", c.convex);
        // A collider that has no mesh yet borrows the one from a skinned renderer on the same
        // object. That works just when the renderer is already attached and has its mesh as this
        // runs; otherwise sharedMesh stays null.
        if (!c.sharedMesh)
            if (auto* r = c.GetComponent<SkinnedMeshRenderer>()) c.sharedMesh = r->sharedMesh();
    });
    ComponentFactories::RegisterSingle<CapsuleCollider>(
        "CapsuleCollider", [](CapsuleCollider& c, const json& f, const TemplateContext&) {
            Vec(f, "center", c.center);
            Num(f, "radius", c.radius);
            Num(f, "height", c.height);
            Num(f, "direction", c.direction);
            Num(f, "isTrigger", c.isTrigger);
        });
    ComponentFactories::RegisterSingle<Rigidbody>("Rigidbody", [](Rigidbody& r, const json& f, const TemplateContext&) {
        Num(f, "isKinematic", r.isKinematic);
        Num(f, "useGravity", r.useGravity);
        Num(f, "detectCollisions", r.detectCollisions);
        Num(f, "mass", r.mass);
        Num(f, "drag", r.drag);
        Num(f, "angularDrag", r.angularDrag);
    });
    ComponentFactories::RegisterSingle<ParticleSystem>("ParticleSystem", ReadParticles);
    ComponentFactories::RegisterSingle<ParticleSystemRenderer>(
        "ParticleSystemRenderer", [](ParticleSystemRenderer& r, const json& f, const TemplateContext&) {
            // Each renderer gets a fresh material made from the shader name, so renderers that
            // name the same shader do not share settings.
            if (f.contains("shader")) r.set_sharedMaterial(std::make_shared<Material>(f["shader"].get<std::string>()));
        });
    ComponentFactories::RegisterSingle<LODGroup>("LODGroup", [](LODGroup& g, const json& f, const TemplateContext& ctx) {
        Vec(f, "localReferencePoint", g.localReferencePoint);
        Num(f, "size", g.size);
        Num(f, "animateCrossFading", g.animateCrossFading);
        // Just "CrossFade" turns fading on; any other text means None.
        if (f.contains("fadeMode")) g.fadeMode = f["fadeMode"].get<std::string>() == "CrossFade" ? LODFadeMode::CrossFade : LODFadeMode::None;
        if (f.contains("lods")) {
            std::vector<LOD> lods;
            // Levels keep the order of the file, which matters because LODGroup::Step compares the
            // screen height with the first one.
            for (auto& l : f["lods"]) {
                std::vector<Renderer*> renderers;
                // Paths that resolve to nothing and nodes without a Renderer are skipped: three
                // names of which one is missing give a level of two renderers.
                for (GameObject* go : ctx.ResolveList(l, "renderers"))
                    if (Renderer* r = go ? go->GetComponent<Renderer>() : nullptr) renderers.push_back(r);
                lods.emplace_back(l.value("screenRelativeTransitionHeight", 0.0f), std::move(renderers));
            }
            // The levels must be set before the bounds are recalculated below, since the
            // recalculation walks the renderers of the stored levels.
            g.SetLODs(lods);
        }
        // Fitted to the renderers as they stand in the template, like a group set up by hand.
        if (f.value("recalculateBounds", false)) g.RecalculateBounds();
    });
    ComponentFactories::RegisterSingle<PlayableDirector>(
        "PlayableDirector", [](PlayableDirector& d, const json& f, const TemplateContext& ctx) {
            Num(f, "duration", d.duration);
            Num(f, "playOnAwake", d.playOnAwake);
            // A marker without a time sits at 0, and one without a message carries an empty
            // string.
            if (f.contains("markers"))
                for (auto& m : f["markers"])
                    d.AddMessageMarker(m.value("time", 0.0), ctx.ResolveField(m, "target"), m.value("message", std::string()));
        });
    ComponentFactories::RegisterSingle<Animator>("Animator", [](Animator& a, const json& f, const TemplateContext&) {
        if (f.contains("controller") && f["controller"].is_string()) {
            std::string path = f["controller"].get<std::string>();
            auto text = Resources::Load<TextAsset>(path);
            std::string why;
            auto c = text ? AnimatorController::FromText(text->text, &why) : nullptr;
            // A missing file and unreadable text both throw, with the path and the reason in the
            // message, so an object never starts with a controller silently absent after its
            // template named one.
            if (!c) throw std::runtime_error("animator controller " + path + ": " + (text ? why : "missing"));
            a.set_runtimeAnimatorController(c);
        }
        Num(f, "speed", a.speed);
    });
    ComponentFactories::RegisterSingle<SkinnedMeshRenderer>(
        "SkinnedMeshRenderer", [](SkinnedMeshRenderer& r, const json& f, const TemplateContext& ctx) {
            if (f.contains("bones")) {
                std::vector<Transform*> bones;
                // Unresolved bones stay in the list as null, unlike the renderers of a LOD level.
                // A vertex weight names its bone by position, so dropping one entry would shift
                // the bones after it onto the wrong vertices.
                for (GameObject* g : ctx.ResolveList(f, "bones")) bones.push_back(g ? &g->transform() : nullptr);
                r.set_bones(bones);
            }
            if (f.contains("rootBone")) r.set_rootBone(ctx.ResolveTransform(f, "rootBone"));
        });
}

}  // namespace Engine
