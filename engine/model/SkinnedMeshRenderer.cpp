#include "engine/model/SkinnedMeshRenderer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

#include "engine/GameObject.h"
#include "engine/render/FramePose.h"

namespace Engine {

void SkinnedMeshRenderer::set_sharedMesh(std::shared_ptr<Mesh> m) {
    mesh_ = std::move(m);
    boxesFor_ = nullptr;
    skinMesh_ = nullptr;
}

std::vector<Transform*> SkinnedMeshRenderer::bones() const {
    std::vector<Transform*> out;
    out.reserve(bones_.size());
    for (auto& b : bones_) out.push_back(b ? &b->transform() : nullptr);
    return out;
}

void SkinnedMeshRenderer::set_bones(const std::vector<Transform*>& bones) {
    bones_.clear();
    skinMesh_ = nullptr;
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

namespace {

// World matrices of the transforms skinning asks for during one still frame.
// The renderers of one fairy (body, hair, clothes) follow the same bones, so
// each bone's matrix is worked out once per frame, not once per part and
// again for every bone below it.
class WorldMatrices {
public:
    const Matrix4x4& Of(const Transform& t) {
        const uint64_t frame = FramePose::current();
        if (frame == 0) {
            // Nothing is kept outside a still frame.
            scratch_ = LocalToWorldMatrix(t);
            return scratch_;
        }
        if (frame != frame_) {
            frame_ = frame;
            // Entries of gone objects are never asked for again; let them go now and then.
            if (cache_.size() > kMaxEntries) cache_.clear();
        }
        // Up to the nearest transform already known this frame, then down again.
        chain_.clear();
        const Transform* top = &t;
        const Matrix4x4* above = nullptr;
        for (; top; top = top->parent()) {
            auto it = cache_.find(top);
            if (it != cache_.end() && it->second.frame == frame_) {
                above = &it->second.world;
                break;
            }
            chain_.push_back(top);
        }
        Matrix4x4 world = above ? *above : Matrix4x4::Identity();
        const Matrix4x4* result = above;
        for (size_t i = chain_.size(); i-- > 0;) {
            const Transform* c = chain_[i];
            world = world * Matrix4x4::TRS(c->localPosition(), c->localRotation(), c->localScale());
            Entry& e = cache_[c];
            e.world = world;
            e.frame = frame_;
            result = &e.world;
        }
        return *result;
    }

private:
    struct Entry {
        Matrix4x4 world;
        uint64_t frame = 0;
    };
    static constexpr size_t kMaxEntries = 1 << 15;
    std::unordered_map<const Transform*, Entry> cache_;
    std::vector<const Transform*> chain_;
    Matrix4x4 scratch_;
    uint64_t frame_ = 0;
};

WorldMatrices& Worlds() {
    static WorldMatrices w;
    return w;
}

}  // namespace

void SkinnedMeshRenderer::ComputeSkinMatrices(std::vector<Matrix4x4>& out) const {
    out.clear();
    if (!mesh_) return;
    // Outside a still frame anything may have moved since the last ask: a
    // cache of this ask alone.
    std::optional<FramePose::Still> alone;
    if (FramePose::current() == 0) alone.emplace();
    WorldMatrices& worlds = Worlds();
    const Matrix4x4 toLocal = worlds.Of(transform()).Inverse();
    const size_t n = mesh_->bindposes.size();
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
        GameObject* b = i < bones_.size() ? bones_[i].get() : nullptr;
        // Without its bone a vertex stays where the bind pose put it.
        out[i] = b ? toLocal * worlds.Of(b->transform()) * mesh_->bindposes[i] : Matrix4x4::Identity();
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
    // The change check and every camera's draw ask in one still frame: the
    // matrices hold for it. Outside one (code may pose the bones and render a
    // camera by hand) every ask works them out again.
    const uint64_t frame = FramePose::current();
    if (frame == 0 || skinFrame_ != frame || skinMesh_ != mesh_.get() || skinMeshVersion_ != mesh_->version() ||
        skin_.size() != mesh_->bindposes.size()) {
        ComputeSkinMatrices(skin_);
        skinFrame_ = frame;
        skinMesh_ = mesh_.get();
        skinMeshVersion_ = mesh_->version();
    }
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
