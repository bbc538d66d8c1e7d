#pragma once
// Triangle meshes: built-in shapes and meshes from Wavefront OBJ files.
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/render/Geometry.h"
#include "engine/render/Matrix4x4.h"

namespace Engine {

// Up to four bones move a vertex; weights add up to 1 (or all 0: not skinned).
struct BoneWeight {
    int boneIndex[4] = {0, 0, 0, 0};
    float weight[4] = {0, 0, 0, 0};
};

// A run of `triangles` drawn with one material slot.
struct SubMesh {
    int indexStart = 0;
    int indexCount = 0;
};

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class Mesh : public Asset {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    // Three indices per triangle; front faces wind clockwise seen from outside.
    std::vector<int> triangles;
    // One entry per material slot; empty means one sub-mesh of every triangle.
    std::vector<SubMesh> subMeshes;
    // Skinning: one entry per vertex, and per bone the matrix from the mesh's
    // space to the bone's space at bind time.
    std::vector<BoneWeight> boneWeights;
    std::vector<Matrix4x4> bindposes;

    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh GetSubMesh(int i) const {
        if (subMeshes.empty()) return {0, static_cast<int>(triangles.size())};
        return subMeshes[static_cast<size_t>(i)];
    }

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    void RecalculateNormals();
    void Clear();

    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);
    // Parses OBJ text (v, vt, vn, f with polygons); null when it has no faces.
    static std::shared_ptr<Mesh> FromObj(const std::string& text);

private:
    Bounds bounds_;
};

void RegisterMeshLoader();

}  // namespace Engine
