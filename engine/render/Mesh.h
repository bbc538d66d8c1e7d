#pragma once
// Triangle meshes: built-in shapes and meshes from Wavefront OBJ files.
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/render/Geometry.h"

namespace Engine {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class Mesh : public Asset {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    // Three indices per triangle; front faces wind clockwise seen from outside.
    std::vector<int> triangles;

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
