#pragma once
// Triangle meshes: built-in shapes and meshes from Wavefront OBJ files, with
// optional skinning data (four bone influences per vertex and bind poses).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/render/Geometry.h"
#include "engine/render/Gpu.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/VertexLayout.h"

namespace Engine {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// The bones that move one vertex and how much; unused slots have weight 0.
struct BoneWeight {
    std::array<uint16_t, kBonesPerVertex> boneIndex{0, 0, 0, 0};
    std::array<float, kBonesPerVertex> weight{0, 0, 0, 0};
};

class Mesh : public Asset {
public:
    Mesh() = default;
    Mesh(const Mesh&) = default;
    ~Mesh() override { Gpu::Release(gpu_); }

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    // Three indices per triangle; front faces wind clockwise seen from outside.
    std::vector<int> triangles;
    // Skinning: one entry per vertex (or none for a rigid mesh), and per bone
    // the inverse of its world matrix in the bind pose.
    std::vector<BoneWeight> boneWeights;
    std::vector<Matrix4x4> bindposes;

    bool isSkinned() const { return !boneWeights.empty() && boneWeights.size() == vertices.size(); }
    // Scales each vertex's weights to sum to 1 and clears slots that point
    // past the bind poses; false when some vertex had no usable weight.
    bool NormalizeBoneWeights();

    // Raised by every edit through the engine; code that edits the vertex
    // lists directly calls MarkChanged so the GPU copy is sent again.
    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    void RecalculateNormals();
    void Clear();

    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);
    // Parses OBJ text (v, vt, vn, f with polygons); null when it has no faces.
    static std::shared_ptr<Mesh> FromObj(const std::string& text);

private:
    friend struct GpuAccess;
    Bounds bounds_;
    uint64_t version_ = 0;
    mutable GpuHandle gpu_;
};

void RegisterMeshLoader();

}  // namespace Engine
