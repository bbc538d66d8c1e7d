/*
 * Fills meshes with built-in shapes or with geometry read from OBJ text, and derives bounds,
 * normals and usable bone weights from what they hold. Positions, normals and uvs are parallel
 * lists, and triangles holds indices into them in threes. The shape functions add through Builder,
 * which keeps the lists in step and turns each triangle to face outwards. CreatePrimitive and
 * FromObj both finish with RecalculateBounds, which also marks the mesh as changed.
 */
#include "engine/render/Mesh.h"
#include "engine/Files.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/Log.h"

namespace Engine {

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starts from a real vertex, since starting from zero would pull the origin into the box.
    Vector3 mn = vertices[0], mx = vertices[0];
    for (auto& v : vertices) {
        mn = {std::min(mn.x, v.x), std::min(mn.y, v.y), std::min(mn.z, v.z)};
        mx = {std::max(mx.x, v.x), std::max(mx.y, v.y), std::max(mx.z, v.z)};
    }
    bounds_.SetMinMax(mn, mx);
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3{});
    // Written as i + 2 < size so that an empty list does not wrap around and one or two leftover
    // indices are ignored.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount() || b >= vertexCount() || c >= vertexCount()) continue;
        // Left at full length on purpose: it is twice the triangle's area, so large faces weigh
        // more in the average at a shared vertex.
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) n = n.Normalized();
    MarkChanged();
}

// Empties the lists together, because triangles and bone weights refer to vertices by position.
void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
    subMeshes.clear();
    boneWeights.clear();
    bindposes.clear();
    bounds_ = Bounds();
    MarkChanged();
}

// Drops unusable influences and scales the rest to sum to 1: weights 0.5 and 0.25 beside a 0.25 on
// a missing bone become about 0.67 and 0.33. Fill bindposes first, since its size is the bone
// count. Returns false if some vertex had nothing left and took the fallback.
bool Mesh::NormalizeBoneWeights() {
    bool allUsable = true;
    const size_t bones = bindposes.size();
    for (BoneWeight& bw : boneWeights) {
        float sum = 0;
        for (int k = 0; k < kBonesPerVertex; ++k) {
            // Written as a negated test so that a NaN weight is dropped too.
            if (bw.boneIndex[k] >= bones || !(bw.weight[k] > 0)) {
                bw.boneIndex[k] = 0;
                bw.weight[k] = 0;
            }
            sum += bw.weight[k];
        }
        if (sum <= 0) {
            // Follows the first bone rather than collapsing to the origin.
            bw.weight = {1, 0, 0, 0};
            bw.boneIndex = {0, 0, 0, 0};
            allUsable = false;
            continue;
        }
        for (float& w : bw.weight) w /= sum;
    }
    MarkChanged();
    return allUsable;
}

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Holds the mesh by reference, so it must not outlive it.
struct Builder {
    Mesh& m;
    int Add(Vector3 p, Vector3 n, Vector2 t) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.uv.push_back(t);
        return m.vertexCount() - 1;
    }
    // Adds a triangle facing along `outward` (front faces: the cross of the
    // first two edges points out).
    void Tri(int a, int b, int c, Vector3 outward) {
        Vector3 n = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        // Swapping two corners reverses the winding, so callers may pass corners in either order.
        if (Vector3::Dot(n, outward) < 0) std::swap(b, c);
        m.triangles.insert(m.triangles.end(), {a, b, c});
    }
    // u and v are half edges from the centre. The corners go round the outline, and both triangles
    // share the diagonal from i0 to i2.
    void Quad(Vector3 center, Vector3 u, Vector3 v, Vector3 n) {
        int i0 = Add(center - u - v, n, {0, 0}), i1 = Add(center - u + v, n, {0, 1});
        int i2 = Add(center + u + v, n, {1, 1}), i3 = Add(center + u - v, n, {1, 0});
        Tri(i0, i1, i2, n);
        Tri(i0, i2, i3, n);
    }
};

// Each side gets its own four vertices, 24 in all, because a cube corner needs a different normal
// for each of its three sides.
void BuildCube(Mesh& m) {
    Builder b{m};
    const Vector3 X{0.5f, 0, 0}, Y{0, 0.5f, 0}, Z{0, 0, 0.5f};
    b.Quad(Z, X, Y, {0, 0, 1});
    b.Quad(-Z, X, Y, {0, 0, -1});
    b.Quad(X, Z, Y, {1, 0, 0});
    b.Quad(-X, Z, Y, {-1, 0, 0});
    b.Quad(Y, X, Z, {0, 1, 0});
    b.Quad(-Y, X, Z, {0, -1, 0});
}

// A sphere of radius 0.5 whose middle band is stretched by `stretch` (a capsule when > 0).
void BuildRound(Mesh& m, float stretch, int rings = 16, int segments = 24) {
    Builder b{m};
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * r / rings;  // 0 at the top
        float y = 0.5f * std::cos(phi), rad = 0.5f * std::sin(phi);
        // Rings 0 to 8 of 16 move up and 9 to 16 move down, so the band between 8 and 9 becomes
        // the straight side. A stretch of 0.5 gives a height of 2.
        float shift = stretch > 0 ? (r <= rings / 2 ? stretch : -stretch) : 0;
        // Runs to segments inclusive: the last column repeats the first one's positions with u =
        // 1, so the picture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float th = 2 * kPi * s / segments;
            Vector3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
            b.Add({rad * std::cos(th), y + shift, rad * std::sin(th)}, n,
                  {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // a and c are the same column on neighbouring rings, with segments + 1 vertices to a
            // ring.
            int a = r * (segments + 1) + s, c = a + segments + 1;
            // The shape is centred on the origin, so the sum of two opposite corners points
            // outwards.
            Vector3 out = m.vertices[a] + m.vertices[c + 1];
            // At the poles one side of the cell shrinks to a point, so only one of its two
            // triangles has any area; the other is left out.
            if (r > 0) b.Tri(a, c, a + 1, out);
            if (r < rings - 1) b.Tri(a + 1, c, c + 1, out);
        }
}

void BuildCylinder(Mesh& m, int segments = 24) {
    Builder b{m};
    for (int s = 0; s < segments; ++s) {
        float t0 = 2 * kPi * s / segments, t1 = 2 * kPi * (s + 1) / segments;
        Vector3 n0{std::cos(t0), 0, std::sin(t0)}, n1{std::cos(t1), 0, std::sin(t1)};
        int a = b.Add({0.5f * n0.x, -1, 0.5f * n0.z}, n0, {static_cast<float>(s) / segments, 0});
        int c = b.Add({0.5f * n0.x, 1, 0.5f * n0.z}, n0, {static_cast<float>(s) / segments, 1});
        int d = b.Add({0.5f * n1.x, 1, 0.5f * n1.z}, n1, {static_cast<float>(s + 1) / segments, 1});
        int e = b.Add({0.5f * n1.x, -1, 0.5f * n1.z}, n1, {static_cast<float>(s + 1) / segments, 0});
        // Points out through the middle of this side strip, which is enough for Tri to choose the
        // winding.
        Vector3 out = n0 + n1;
        b.Tri(a, c, d, out);
        b.Tri(a, d, e, out);
        // One wedge of the bottom and top caps. They need vertices of their own because their
        // normals point along y, not sideways.
        for (float y : {-1.0f, 1.0f}) {
            Vector3 n{0, y, 0};
            int ctr = b.Add({0, y, 0}, n, {0.5f, 0.5f});
            int p = b.Add({0.5f * n0.x, y, 0.5f * n0.z}, n, {0.5f + 0.5f * n0.x, 0.5f + 0.5f * n0.z});
            int q = b.Add({0.5f * n1.x, y, 0.5f * n1.z}, n, {0.5f + 0.5f * n1.x, 0.5f + 0.5f * n1.z});
            b.Tri(ctr, p, q, n);
        }
    }
}

void BuildPlane(Mesh& m, int cells, float size, Vector3 normal) {
    Builder b{m};
    // The normal also picks the layout: with a z part the grid stands in the xy plane, otherwise
    // it lies flat in xz.
    bool isQuad = normal.z != 0;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            float u = static_cast<float>(i) / cells, v = static_cast<float>(j) / cells;
            // On the flat grid x and z fall as u and v rise; on the upright one x and y rise with
            // them.
            Vector3 p = isQuad ? Vector3{(u - 0.5f) * size, (v - 0.5f) * size, 0}
                               : Vector3{(0.5f - u) * size, 0, (0.5f - v) * size};
            b.Add(p, normal, {u, v});
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // A row holds cells + 1 vertices, so c is the vertex one row further on. Ten cells
            // make 121 vertices and 200 triangles.
            int a = j * (cells + 1) + i, c = a + cells + 1;
            b.Tri(a, c, c + 1, normal);
            b.Tri(a, c + 1, a + 1, normal);
        }
}

}  // namespace

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    // Sizes as the editor's built-in shapes: unit cube and sphere, 2-high
    // cylinder and capsule, 10 x 10 plane facing up, unit quad facing -z.
    auto m = std::make_shared<Mesh>();
    switch (type) {
        case PrimitiveType::Cube: BuildCube(*m); m->name = "Cube"; break;
        case PrimitiveType::Sphere: BuildRound(*m, 0); m->name = "Sphere"; break;
        case PrimitiveType::Capsule: BuildRound(*m, 0.5f); m->name = "Capsule"; break;
        case PrimitiveType::Cylinder: BuildCylinder(*m); m->name = "Cylinder"; break;
        case PrimitiveType::Plane: BuildPlane(*m, 10, 10, {0, 1, 0}); m->name = "Plane"; break;
        case PrimitiveType::Quad: BuildPlane(*m, 1, 1, {0, 0, -1}); m->name = "Quad"; break;
    }
    m->RecalculateBounds();
    return m;
}

// Reads v, vt, vn and f lines and passes over other tags. Every face corner becomes a vertex of
// its own, so faces share none. Returns null when no triangle came out.
std::shared_ptr<Mesh> Mesh::FromObj(const std::string& text) {
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> tex;
    auto m = std::make_shared<Mesh>();
    bool hasNormals = true;
    std::istringstream in(text);
    std::string line;
    // OBJ counts from 1, and negative numbers count back from the latest entry: with 8 positions,
    // 1 gives 0 and -1 gives 7. A 0 gives -1, which the range checks reject.
    auto index = [](int i, size_t count) { return i < 0 ? static_cast<int>(count) + i : i - 1; };
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string tag;
        ls >> tag;
        if (tag == "v") {
            Vector3 v;
            ls >> v.x >> v.y >> v.z;
            pos.push_back(v);
        } else if (tag == "vt") {
            Vector2 t;
            ls >> t.x >> t.y;
            tex.push_back(t);
        } else if (tag == "vn") {
            Vector3 n;
            ls >> n.x >> n.y >> n.z;
            nrm.push_back(n);
        } else if (tag == "f") {
            std::vector<int> face;
            std::string corner;
            while (ls >> corner) {
                int vi = 0, ti = 0, ni = 0;
                char* end = nullptr;
                vi = static_cast<int>(std::strtol(corner.c_str(), &end, 10));
                // Takes "7", "7/2", "7//3" and "7/2/3". A part left out stays 0, which means not
                // given.
                if (*end == '/') {
                    char* p = end + 1;
                    if (*p != '/') ti = static_cast<int>(std::strtol(p, &end, 10));
                    else end = p;
                    if (*end == '/') ni = static_cast<int>(std::strtol(end + 1, &end, 10));
                }
                int v = index(vi, pos.size());
                // A corner without a valid position is dropped, and the face goes on with the
                // others.
                if (v < 0 || v >= static_cast<int>(pos.size())) continue;
                m->vertices.push_back(pos[v]);
                int t = ti ? index(ti, tex.size()) : -1;
                m->uv.push_back(t >= 0 && t < static_cast<int>(tex.size()) ? tex[t] : Vector2{});
                int n = ni ? index(ni, nrm.size()) : -1;
                if (n >= 0 && n < static_cast<int>(nrm.size())) m->normals.push_back(nrm[n]);
                else {
                    // One missing normal is enough to have all of them recalculated below,
                    // including those read from the text. The zero pushed here keeps the lists in
                    // step until then.
                    hasNormals = false;
                    m->normals.push_back({});
                }
                face.push_back(m->vertexCount() - 1);
            }
            // Cuts the face into a fan from its first corner: four corners give 0 1 2 and 0 2 3,
            // and fewer than three give nothing. This suits convex faces.
            for (size_t k = 2; k < face.size(); ++k) m->triangles.insert(m->triangles.end(), {face[0], face[k - 1], face[k]});
        }
    }
    if (m->triangles.empty()) return nullptr;
    if (!hasNormals) m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

// Makes .obj files loadable as Mesh through Resources, so it has to run before the first such
// load. An unreadable file gives null silently, one without faces gives null and a warning.
void RegisterMeshLoader() {
    Resources::RegisterLoader<Mesh>({".obj"}, [](const std::string& file) -> std::shared_ptr<Asset> {
        std::string text;
        if (!Files::ReadAll(file, text)) return nullptr;
        auto mesh = Mesh::FromObj(text);
        if (!mesh) Log::Warning("No faces in the mesh file " + file);
        return mesh;
    });
}

}  // namespace Engine
