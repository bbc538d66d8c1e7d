#pragma once
// Meshes bent by a skeleton: up to four bones per vertex, each bone a scene
// object, with the mesh's bind poses.
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Renderer.h"

namespace Engine {

class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh() const { return mesh_; }
    void set_sharedMesh(std::shared_ptr<Mesh> m);

    // In the mesh's bone order; entries read null once their object is gone.
    std::vector<Transform*> bones() const;
    void set_bones(const std::vector<Transform*>& bones);
    Transform* rootBone() const;
    void set_rootBone(Transform* t);

    // The first active (or any, with includeInactive) object under root with
    // each name, in order; a missing name leaves a null entry.
    static std::vector<Transform*> FindBonesByName(Transform& root, const std::vector<std::string>& names,
                                                   bool includeInactive = false);

    // Per bone: from the mesh's space at bind time to this renderer's space
    // now (what the vertex shader multiplies by). A missing bone keeps its
    // bind pose.
    void ComputeSkinMatrices(std::vector<Matrix4x4>& out) const;
    // The skinned vertices and normals in this renderer's space.
    void BakeMesh(Mesh& out) const;

    // World box around the posed mesh: each bone's share of the mesh, moved with the bone.
    Bounds bounds() const override;
    // The bind-pose mesh; the vertex shader bends it by boneMatrices().
    const Mesh* meshForDrawing() const override { return mesh_.get(); }
    // ComputeSkinMatrices, for the draw: once per still frame (see FramePose).
    const std::vector<Matrix4x4>* boneMatrices() const override;

private:
    void PrepareBoneBoxes() const;

    std::shared_ptr<Mesh> mesh_;
    std::vector<Ref<GameObject>> bones_;
    Ref<GameObject> rootBone_;
    mutable std::vector<Matrix4x4> skin_;
    mutable uint64_t skinFrame_ = 0;          // the still frame skin_ was worked out in
    mutable const Mesh* skinMesh_ = nullptr;  // and the mesh, with its version
    mutable uint64_t skinMeshVersion_ = 0;
    mutable std::vector<Bounds> boneBoxes_;  // per bone, in bind space
    mutable std::vector<char> boneUsed_;     // whether any vertex follows the bone
    mutable const Mesh* boxesFor_ = nullptr;
};

}  // namespace Engine
