/*
 * Keeps the lists of enabled renderers and lights, hands out private copies of shared materials
 * and meshes on demand, and builds ready-made primitive objects. Components enter and leave the
 * lists in OnEnable and OnDisable, and AllEnabled returns a snapshot, so a caller can loop over it
 * while components switch on or off. A private copy replaces the shared pointer in the same slot
 * and a flag records it, so later calls return the same copy.
 */
#include "engine/render/Renderer.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Registry.h"

namespace Engine {

namespace {
// A static inside a function is built on first use, so the list exists whichever component asks
// first.
ComponentRegistry<Renderer>& Renderers() {
    static ComponentRegistry<Renderer> r;
    return r;
}
ComponentRegistry<Light>& Lights() {
    static ComponentRegistry<Light> r;
    return r;
}
}  // namespace

Color RenderSettings::ambientLight{0.25f, 0.25f, 0.27f, 1.0f};

void Renderer::set_sharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty()) sharedMaterials.push_back(std::move(m));
    else sharedMaterials[0] = std::move(m);
    // The new material belongs to others as well, so the flag is dropped and the next material()
    // call copies it before anyone edits it.
    if (!instanced_.empty()) instanced_[0] = false;
}

std::shared_ptr<Material> Renderer::material() {
    if (sharedMaterials.empty()) sharedMaterials.push_back(std::make_shared<Material>("Standard"));
    // sharedMaterials is public and can grow without the flags, so they catch up here; new slots
    // start as not copied.
    if (instanced_.size() < sharedMaterials.size()) instanced_.resize(sharedMaterials.size(), false);
    if (!instanced_[0] && sharedMaterials[0]) {
        auto copy = std::make_shared<Material>(*sharedMaterials[0]);
        copy->name = sharedMaterials[0]->name + " (Instance)";
        // The copy takes over the shared slot, so sharedMaterial() and drawing see it too.
        sharedMaterials[0] = copy;
        instanced_[0] = true;
    }
    return sharedMaterials[0];
}

void Renderer::set_material(std::shared_ptr<Material> m) {
    set_sharedMaterial(std::move(m));
    // An assigned material is this renderer's own from now on.
    if (instanced_.empty()) instanced_.resize(1);
    // This has to follow set_sharedMaterial, which clears the flag. With it set, material()
    // returns the assigned object itself rather than a copy.
    instanced_[0] = true;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    if (instanced_.size() < sharedMaterials.size()) instanced_.resize(sharedMaterials.size(), false);
    for (size_t i = 0; i < sharedMaterials.size(); ++i)
        if (!instanced_[i] && sharedMaterials[i]) {
            auto copy = std::make_shared<Material>(*sharedMaterials[i]);
            copy->name = sharedMaterials[i]->name + " (Instance)";
            sharedMaterials[i] = copy;
            instanced_[i] = true;
        }
    return sharedMaterials;
}

std::vector<Renderer*> Renderer::AllEnabled() { return Renderers().Items(); }
void Renderer::OnEnable() { Renderers().Add(this); }
void Renderer::OnDisable() { Renderers().Remove(this); }

std::shared_ptr<Mesh> MeshFilter::mesh() {
    // The copy is made once; ownMesh_ keeps later calls from replacing a mesh whose vertices were
    // already edited.
    if (sharedMesh && !ownMesh_) {
        auto copy = std::make_shared<Mesh>(*sharedMesh);
        copy->name = sharedMesh->name + " Instance";
        sharedMesh = copy;
        ownMesh_ = true;
    }
    return sharedMesh;
}

const Mesh* MeshRenderer::meshForDrawing() const {
    auto* f = GetComponent<MeshFilter>();
    return f ? f->sharedMesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = meshForDrawing();
    // Without a mesh the result is a box of no size at the object's position.
    if (!m) return Bounds(transform().position(), {});
    Matrix4x4 w = LocalToWorldMatrix(transform());
    Bounds local = m->bounds();
    Vector3 mn = local.min(), mx = local.max();
    // The box starts at a transformed corner rather than at the world origin, which would
    // otherwise be included.
    Bounds out(w.MultiplyPoint3x4(mn), {});
    // The bits of i choose the corner: i = 5 takes max x, min y and max z. All eight are needed
    // because rotation can make any of them the outermost.
    for (int i = 0; i < 8; ++i)
        out.Encapsulate(w.MultiplyPoint3x4({i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z}));
    return out;
}

std::vector<Light*> Light::AllEnabled() { return Lights().Items(); }
void Light::OnEnable() { Lights().Add(this); }
void Light::OnDisable() { Lights().Remove(this); }

Matrix4x4 LocalToWorldMatrix(const Transform& t) {
    Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    // The parent's matrix goes on the left so that the local one applies first: a child at x = 3
    // under an unrotated parent at x = 10 with scale 2 ends up at 16.
    if (Transform* p = t.parent()) return LocalToWorldMatrix(*p) * local;
    return local;
}

GameObject* CreatePrimitive(PrimitiveType type, const std::string& name, GameObject* parent) {
    // The enum value is the index, so this list must keep the order of PrimitiveType.
    static const char* kNames[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
    GameObject* go = GameObject::Create(name.empty() ? kNames[static_cast<int>(type)] : name, parent);
    auto* filter = go->AddComponent<MeshFilter>();
    filter->sharedMesh = Mesh::CreatePrimitive(type);
    auto* renderer = go->AddComponent<MeshRenderer>();
    // One material serves all primitives. It is set as shared, so material() copies it before an
    // object changes its look.
    static std::shared_ptr<Material> defaultMaterial = [] {
        auto m = std::make_shared<Material>("Standard");
        m->name = "Default-Material";
        return m;
    }();
    renderer->set_sharedMaterial(defaultMaterial);
    switch (type) {
        case PrimitiveType::Sphere: go->AddComponent<SphereCollider>(); break;
        case PrimitiveType::Cube: go->AddComponent<BoxCollider>(); break;
        // The remaining shapes collide with the same triangles they draw.
        default: {
            auto* mc = go->AddComponent<MeshCollider>();
            mc->sharedMesh = filter->sharedMesh;
            break;
        }
    }
    return go;
}

}  // namespace Engine
