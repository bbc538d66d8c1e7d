#include "engine/model/SkinnedMeshRenderer.h"

#include <functional>
#include <unordered_map>

#include "engine/GameObject.h"

namespace Engine {

void SkinnedMeshRenderer::set_sharedMesh(std::shared_ptr<Mesh> m) {
    mesh_ = std::move(m);
    boxesFor_ = nullptr;
}

std::vector<Transform*> SkinnedMeshRenderer::bones() const {
    std::vector<Transform*> out;
    out.reserve(bones_.size());
    for (auto& b : bones_) out.push_back(b ? &b->transform() : nullptr);
    return out;
}

void SkinnedMeshRenderer::set_bones(const std::vector<Transform*>& bones) {
    bones_.clear();
    for (Transform* t : bones) bones_.emplace_back(t ? t->gameObject() : nullptr);
}

Transform* SkinnedMeshRenderer::rootBone() const { return rootBone_ ? &rootBone_->transform() : nullptr; }
void SkinnedMeshRenderer::set_rootBone(Transform* t) { rootBone_ = Ref<GameObject>(t ? t->gameObject() : nullptr); }

std::vector<Transform*> SkinnedMeshRenderer::FindBonesByName(Transform& root, const std::vector<std::string>& names,
                                                             bool includeInactive) {
    // One walk collects the first object of each name, depth first in sibling order.
    std::vector<GameObject*> all;
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        if (!includeInactive && !g->activeInHierarchy()) return;
        all.push_back(g);
        for (auto& c : g->children()) walk(c.get());
    };
    walk(root.gameObject());
    std::vector<Transform*> out;
    out.reserve(names.size());
    for (auto& n : names) {
        Transform* found = nullptr;
        for (GameObject* g : all)
            if (g->name() == n) {
                found = &g->transform();
                break;
            }
        out.push_back(found);
    }
    return out;
}

void SkinnedMeshRenderer::ComputeSkinMatrices(std::vector<Matrix4x4>& out) const {
    out.clear();
    if (!mesh_) return;
    Matrix4x4 toLocal = LocalToWorldMatrix(transform()).Inverse();
    size_t n = mesh_->bindposes.size();
    out.resize(n);
    // Bones are mostly chains: each one's world matrix is its parent's times
    // its own, so every transform of the skeleton is worked out once, not
    // again for each bone below it.
    std::unordered_map<const Transform*, Matrix4x4> world;
    world.reserve(n * 2);
    std::function<const Matrix4x4&(const Transform&)> worldOf = [&](const Transform& t) -> const Matrix4x4& {
        if (auto it = world.find(&t); it != world.end()) return it->second;
        Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
        Matrix4x4 m = t.parent() ? worldOf(*t.parent()) * local : local;
        return world.emplace(&t, m).first->second;
    };
    for (size_t i = 0; i < n; ++i) {
        GameObject* b = i < bones_.size() ? bones_[i].get() : nullptr;
        // Without its bone a vertex stays where the bind pose put it.
        out[i] = b ? toLocal * worldOf(b->transform()) * mesh_->bindposes[i] : Matrix4x4::Identity();
    }
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    out.Clear();
    if (!mesh_) return;
    out.vertices = mesh_->vertices;
    out.normals = mesh_->normals;
    out.uv = mesh_->uv;
    out.colors = mesh_->colors;
    out.triangles = mesh_->triangles;
    out.subMeshes = mesh_->subMeshes;
    if (!mesh_->boneWeights.empty() && !mesh_->bindposes.empty()) {
        std::vector<Matrix4x4> skin;
        ComputeSkinMatrices(skin);
        const int nb = static_cast<int>(skin.size());
        size_t nv = std::min(mesh_->vertices.size(), mesh_->boneWeights.size());
        bool hasNormals = mesh_->normals.size() == mesh_->vertices.size();
        for (size_t v = 0; v < nv; ++v) {
            const BoneWeight& bw = mesh_->boneWeights[v];
            Vector3 p{}, nrm{};
            float total = 0;
            for (int k = 0; k < 4; ++k) {
                float w = bw.weight[k];
                int bi = bw.boneIndex[k];
                if (w <= 0 || bi < 0 || bi >= nb) continue;
                p += skin[static_cast<size_t>(bi)].MultiplyPoint3x4(mesh_->vertices[v]) * w;
                if (hasNormals) nrm += skin[static_cast<size_t>(bi)].MultiplyVector(mesh_->normals[v]) * w;
                total += w;
            }
            if (total <= 0) continue;  // an unweighted vertex keeps its place
            out.vertices[v] = p / total;
            if (hasNormals) out.normals[v] = nrm.Normalized();
        }
    }
    out.RecalculateBounds();
    out.MarkChanged();
}

const std::vector<Matrix4x4>* SkinnedMeshRenderer::boneMatrices() const {
    if (!mesh_ || !mesh_->isSkinned() || mesh_->bindposes.empty()) return nullptr;
    // Every draw asks again: code may pose the bones and render a camera by hand in one frame.
    ComputeSkinMatrices(skin_);
    return &skin_;
}

void SkinnedMeshRenderer::PrepareBoneBoxes() const {
    if (boxesFor_ == mesh_.get() && boneBoxes_.size() == mesh_->bindposes.size()) return;
    boxesFor_ = mesh_.get();
    size_t nb = mesh_->bindposes.size();
    boneBoxes_.assign(nb, Bounds());
    boneUsed_.assign(nb, 0);
    auto& seen = boneUsed_;
    size_t nv = std::min(mesh_->vertices.size(), mesh_->boneWeights.size());
    for (size_t v = 0; v < nv; ++v) {
        const BoneWeight& bw = mesh_->boneWeights[v];
        for (int k = 0; k < 4; ++k) {
            int bi = bw.boneIndex[k];
            if (bw.weight[k] <= 0 || bi < 0 || static_cast<size_t>(bi) >= nb) continue;
            Vector3 p = mesh_->bindposes[static_cast<size_t>(bi)].MultiplyPoint3x4(mesh_->vertices[v]);
            if (!seen[static_cast<size_t>(bi)]) {
                boneBoxes_[static_cast<size_t>(bi)] = Bounds(p, {});
                seen[static_cast<size_t>(bi)] = 1;
            } else {
                boneBoxes_[static_cast<size_t>(bi)].Encapsulate(p);
            }
        }
    }
}

Bounds SkinnedMeshRenderer::bounds() const {
    if (!mesh_) return Bounds(transform().position(), {});
    if (mesh_->boneWeights.empty() || mesh_->bindposes.empty() || bones_.empty()) {
        Matrix4x4 w = LocalToWorldMatrix(transform());
        Bounds local = mesh_->bounds();
        Vector3 mn = local.min(), mx = local.max();
        Bounds out(w.MultiplyPoint3x4(mn), {});
        for (int i = 0; i < 8; ++i)
            out.Encapsulate(w.MultiplyPoint3x4({i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z}));
        return out;
    }
    PrepareBoneBoxes();
    bool any = false;
    Bounds out;
    Matrix4x4 self = LocalToWorldMatrix(transform());
    for (size_t i = 0; i < boneBoxes_.size(); ++i) {
        const Bounds& box = boneBoxes_[i];
        if (!boneUsed_[i]) continue;
        GameObject* b = i < bones_.size() ? bones_[i].get() : nullptr;
        // A missing bone leaves its vertices at the bind pose, in the renderer's space.
        Matrix4x4 m = b ? LocalToWorldMatrix(b->transform()) : self * mesh_->bindposes[i].Inverse();
        Vector3 mn = box.min(), mx = box.max();
        for (int c = 0; c < 8; ++c) {
            Vector3 p = m.MultiplyPoint3x4({c & 1 ? mx.x : mn.x, c & 2 ? mx.y : mn.y, c & 4 ? mx.z : mn.z});
            if (!any) {
                out = Bounds(p, {});
                any = true;
            } else {
                out.Encapsulate(p);
            }
        }
    }
    return any ? out : Bounds(transform().position(), {});
}

}  // namespace Engine
