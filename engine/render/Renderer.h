#pragma once
// Mesh renderers with shared and per-object materials, and lights.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Geometry.h"
#include "engine/render/Material.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Mesh.h"

namespace Engine {

class Renderer : public Component {
public:
    // The materials as assigned, shared with every other renderer using them.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void set_sharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of its first material, made on first use, so
    // changing it never changes another object's look.
    std::shared_ptr<Material> material();
    void set_material(std::shared_ptr<Material> m);
    // Own copies of every material.
    std::vector<std::shared_ptr<Material>> materials();

    // World-space box around what is drawn.
    virtual Bounds bounds() const { return {}; }
    // Camera code asks each renderer for its triangles.
    virtual const Mesh* meshForDrawing() const { return nullptr; }
    // Skinned renderers: one matrix per bind pose, from bind-pose mesh space
    // to this renderer's local space (bone's world matrix, then the world to
    // local matrix of this renderer, times the bind pose). Null when rigid.
    virtual const std::vector<Matrix4x4>* boneMatrices() const { return nullptr; }

    static std::vector<Renderer*> AllEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<bool> instanced_;
};

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
    // Own copy of the mesh, for code that edits vertices.
    std::shared_ptr<Mesh> mesh();
    void set_mesh(std::shared_ptr<Mesh> m) { sharedMesh = std::move(m); ownMesh_ = false; }

private:
    bool ownMesh_ = false;
};

class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
    const Mesh* meshForDrawing() const override;
};

enum class LightType { Directional, Point };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;
    int cullingMask = -1;
    static std::vector<Light*> AllEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class RenderSettings {
public:
    static Color ambientLight;
};

// An object with a built-in shape, its renderer (default lit material) and a collider.
GameObject* CreatePrimitive(PrimitiveType type, const std::string& name = "", GameObject* parent = nullptr);

}  // namespace Engine
