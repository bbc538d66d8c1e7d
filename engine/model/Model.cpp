/*
 * Turns glTF files, text or binary, into Model objects and builds GameObject trees from them.
 * Parse runs tinygltf with its own file and picture callbacks, then Convert copies the result into
 * engine form: nodes and roots first, then textures, materials, meshes, skins, clips and the
 * animator controller, since later steps use the indices and paths of earlier ones. The file's x
 * axis is mirrored along the way, so points, rotations, bind poses, winding and animation keys
 * must all be flipped alike. BuildInto later creates the objects in two passes, the tree and then
 * the renderers, so that bones exist when skins refer to them.
 */
#include "engine/model/Model.h"
#include "engine/Files.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include "engine/Log.h"
#include "engine/model/SkinnedMeshRenderer.h"
#include "engine/model/Template.h"
#include "engine/render/Renderer.h"

namespace Engine {

namespace {

using nlohmann::json;

// Mirrors x: right-handed file to left-handed engine.
Vector3 FlipPoint(const double* v) { return {-static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])}; }
// Mirroring x keeps the turn about x and reverses the turns about y and z: 90 degrees about y, (0,
// 0.707, 0, 0.707), becomes -90 degrees, (0, -0.707, 0, 0.707).
Quaternion FlipRotation(float x, float y, float z, float w) { return Quaternion{x, -y, -z, w}.Normalized(); }
Matrix4x4 FlipMatrix(const Matrix4x4& m) {
    // S * M * S with S = diag(-1, 1, 1, 1).
    Matrix4x4 r = m;
    // Just the entries with exactly one index equal to 0 change sign. The x translation m[0][3] is
    // negated, while m[0][0] is hit by both mirrors and keeps its sign.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if ((i == 0) != (j == 0)) r.m[i][j] = -m.m[i][j];
    return r;
}

// A window onto bytes owned by the tinygltf model, so it must not outlive that model. The fields
// are to be trusted just after View has returned true.
struct AccessorView {
    const uint8_t* data = nullptr;
    size_t count = 0, stride = 0;
    int componentType = 0, components = 0;
    bool normalized = false;
};

// Accessor types not listed here give 0, which makes View refuse them.
int ComponentsOf(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR: return 1;
        case TINYGLTF_TYPE_VEC2: return 2;
        case TINYGLTF_TYPE_VEC3: return 3;
        case TINYGLTF_TYPE_VEC4: return 4;
        case TINYGLTF_TYPE_MAT4: return 16;
        default: return 0;
    }
}

size_t ComponentSize(int ct) {
    switch (ct) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
        case TINYGLTF_COMPONENT_TYPE_INT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
        default: return 0;
    }
}

// A checked view of an accessor's elements; false when it points outside its buffer.
bool View(const tinygltf::Model& m, int index, AccessorView& out) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) return false;
    const auto& acc = m.accessors[static_cast<size_t>(index)];
    // An accessor without a buffer view has no bytes to point at and is refused.
    if (acc.bufferView < 0 || acc.bufferView >= static_cast<int>(m.bufferViews.size())) return false;
    const auto& bv = m.bufferViews[static_cast<size_t>(acc.bufferView)];
    if (bv.buffer < 0 || bv.buffer >= static_cast<int>(m.buffers.size())) return false;
    const auto& buf = m.buffers[static_cast<size_t>(bv.buffer)];
    out.components = ComponentsOf(acc.type);
    out.componentType = acc.componentType;
    size_t elem = ComponentSize(acc.componentType) * static_cast<size_t>(out.components);
    if (elem == 0) return false;
    // A byte stride of 0 means the elements are packed, so the element size is the step.
    out.stride = bv.byteStride ? bv.byteStride : elem;
    out.count = acc.count;
    out.normalized = acc.normalized;
    size_t start = bv.byteOffset + acc.byteOffset;
    if (out.count > 0) {
        // The last element needs its own size and not a full stride. Ten float VEC3s at stride 16
        // need 16 * 9 + 12 = 156 bytes after the start. The end is checked against both the buffer
        // and the view, because a view may be shorter than its buffer.
        size_t need = start + out.stride * (out.count - 1) + elem;
        if (need > buf.data.size() || acc.byteOffset + out.stride * (out.count - 1) + elem > bv.byteLength) return false;
    }
    out.data = buf.data.data() + start;
    return true;
}

// Reads one component as a float, scaling normalized integers to 0..1 or -1..1. There is no bounds
// check: i must be below count and c below components. memcpy is used because the bytes need not
// be aligned for the type.
float ReadComponent(const AccessorView& v, size_t i, int c) {
    const uint8_t* p = v.data + v.stride * i + ComponentSize(v.componentType) * static_cast<size_t>(c);
    switch (v.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            std::memcpy(&f, p, 4);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return v.normalized ? *p / 255.0f : *p;
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            auto s = static_cast<int8_t>(*p);
            // Signed bytes reach -128, and -128 / 127 is a little below -1, hence the clamp.
            return v.normalized ? std::max(s / 127.0f, -1.0f) : s;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t u;
            std::memcpy(&u, p, 2);
            return v.normalized ? u / 65535.0f : u;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t s;
            std::memcpy(&s, p, 2);
            return v.normalized ? std::max(s / 32767.0f, -1.0f) : s;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t u;
            std::memcpy(&u, p, 4);
            return static_cast<float>(u);
        }
        default: return 0;
    }
}

// Indices are read as integers and not through ReadComponent, because a float cannot hold each
// integer above 16777216: vertex 16777217 would come back as its neighbour.
uint32_t ReadIndex(const AccessorView& v, size_t i) {
    const uint8_t* p = v.data + v.stride * i;
    switch (v.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *p;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t u;
            std::memcpy(&u, p, 2);
            return u;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t u;
            std::memcpy(&u, p, 4);
            return u;
        }
        default: return 0;
    }
}

// Copies a decoded picture into an engine texture, widening it to four channels. A missing, empty
// or too short picture gives null, which callers treat as no texture.
std::shared_ptr<Texture2D> MakeTexture(const tinygltf::Model& m, const tinygltf::Texture& t) {
    if (t.source < 0 || t.source >= static_cast<int>(m.images.size())) return nullptr;
    const auto& img = m.images[static_cast<size_t>(t.source)];
    if (img.width <= 0 || img.height <= 0 || img.component <= 0 || img.image.empty()) return nullptr;
    int bytesPer = img.bits == 16 ? 2 : 1;
    size_t need = static_cast<size_t>(img.width) * img.height * img.component * bytesPer;
    // The pixel loop below indexes without checks, so the byte count is compared with the full
    // size first.
    if (img.image.size() < need) return nullptr;
    auto tex = std::make_shared<Texture2D>(img.width, img.height);
    tex->name = img.name;
    auto& px = tex->pixels();
    // Both the file's pictures and ours hold the top row first.
    for (size_t i = 0; i < px.size(); ++i) {
        uint8_t c[4] = {0, 0, 0, 255};
        // Of a 16-bit channel just the second byte is kept, the high one in little-endian order:
        // 0x80FF becomes 0x80. Channels past the fourth are ignored.
        for (int k = 0; k < img.component && k < 4; ++k)
            c[k] = img.image[(i * img.component + k) * bytesPer + (bytesPer == 2 ? 1 : 0)];
        // One or two channels mean grey, so the first is copied to green and blue. That overwrites
        // c[1], where the alpha of a two-channel picture was, so the next line reads the alpha
        // from the source again.
        if (img.component <= 2) c[1] = c[2] = c[0], c[3] = img.component == 2 ? c[1] : 255;
        if (img.component == 2) c[3] = img.image[(i * 2 + 1) * bytesPer + (bytesPer == 2 ? 1 : 0)];
        px[i] = {c[0], c[1], c[2], c[3]};
    }
    if (t.sampler >= 0 && t.sampler < static_cast<int>(m.samplers.size())) {
        int f = m.samplers[static_cast<size_t>(t.sampler)].magFilter;
        if (f == TINYGLTF_TEXTURE_FILTER_NEAREST) tex->filterMode = FilterMode::Point;
    }
    tex->Apply();
    return tex;
}

// Fewer than three numbers give white, and a missing fourth gives 1. MakeMaterial uses it for
// vectors too, so a vector of three numbers gets w = 1.
Color ColorOf(const json& j) {
    Color c = Color::White();
    if (j.is_array() && j.size() >= 3) {
        c.r = j[0].get<float>();
        c.g = j[1].get<float>();
        c.b = j[2].get<float>();
        c.a = j.size() >= 4 ? j[3].get<float>() : 1.0f;
    }
    return c;
}

// Builds a material from the standard glTF fields first and the engine's own "extras" afterwards,
// so where both set the same property the extras win.
std::shared_ptr<Material> MakeMaterial(const tinygltf::Model& m, const tinygltf::Material& gm,
                                       const std::vector<std::shared_ptr<Texture2D>>& textures) {
    // With exceptions turned off, broken JSON parses to a discarded value, which is not an object
    // and so becomes an empty one on the next line.
    json extras = gm.extras_json_string.empty() ? json::object() : json::parse(gm.extras_json_string, nullptr, false);
    if (!extras.is_object()) extras = json::object();
    std::string shader = extras.value("shader", std::string());
    if (shader.empty()) {
        shader = gm.extensions.count("KHR_materials_unlit") ? "Unlit/Texture" : "Standard";
        // An unlit material with alpha mode BLEND ends up as "Unlit/Transparent", a lit one as
        // "Transparent". A shader named in the extras skips this choice altogether.
        if (gm.alphaMode == "BLEND") shader = gm.extensions.count("KHR_materials_unlit") ? "Unlit/Transparent" : "Transparent";
    }
    auto mat = std::make_shared<Material>(shader);
    mat->name = gm.name;
    const auto& f = gm.pbrMetallicRoughness.baseColorFactor;
    if (f.size() >= 4)
        mat->SetColor("_Color", {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                                 static_cast<float>(f[3])});
    // Gives null both for an index out of range and for a picture that failed to decode; the
    // shader property is then left unset.
    auto texAt = [&](int index) -> std::shared_ptr<Texture2D> {
        return index >= 0 && index < static_cast<int>(textures.size()) ? textures[static_cast<size_t>(index)] : nullptr;
    };
    if (auto t = texAt(gm.pbrMetallicRoughness.baseColorTexture.index)) mat->SetTexture("_MainTex", t);
    if (gm.alphaMode == "BLEND") mat->renderQueue = 3000;
    (void)m;
    try {
        // Each section held in a local: iterating a temporary's items would read freed memory.
        const json floats = extras.value("floats", json::object()), colors = extras.value("colors", json::object()),
                   vectors = extras.value("vectors", json::object()), texs = extras.value("textures", json::object());
        for (auto& [k, v] : floats.items()) mat->SetFloat(k, v.get<float>());
        for (auto& [k, v] : colors.items()) mat->SetColor(k, ColorOf(v));
        for (auto& [k, v] : vectors.items()) {
            Color c = ColorOf(v);
            mat->SetVector(k, {c.r, c.g, c.b, c.a});
        }
        for (auto& [k, v] : texs.items())
            if (auto t = texAt(v.get<int>())) mat->SetTexture(k, t);
        for (auto& k : extras.value("keywords", json::array())) mat->EnableKeyword(k.get<std::string>());
        // Read last so that an explicit queue replaces the 3000 set for blended materials.
        if (extras.contains("renderQueue")) mat->renderQueue = extras["renderQueue"].get<int>();
    } catch (const std::exception& e) {
        // A value of the wrong kind ends the reading of the extras but not the model. What was
        // applied before it stays on the material.
        Log::Warning("Material " + gm.name + ": bad extras ignored (" + e.what() + ")");
    }
    return mat;
}

// Splits a 4x4 matrix into position, rotation and scale for a node. The parts are worked out in
// the file's axes and mirrored at the end.
void DecomposeMatrix(const std::vector<double>& mv, ModelNode& n) {
    // Column-major in the file.
    auto at = [&](int r, int c) { return static_cast<float>(mv[static_cast<size_t>(c * 4 + r)]); };
    Vector3 t{at(0, 3), at(1, 3), at(2, 3)};
    Vector3 cx{at(0, 0), at(1, 0), at(2, 0)}, cy{at(0, 1), at(1, 1), at(2, 1)}, cz{at(0, 2), at(1, 2), at(2, 2)};
    // The scale of an axis is the length of its column. A zero column is not divided, which would
    // fill the rotation with NaN.
    Vector3 s{cx.Magnitude(), cy.Magnitude(), cz.Magnitude()};
    if (s.x > 0) cx = cx / s.x;
    if (s.y > 0) cy = cy / s.y;
    if (s.z > 0) cz = cz / s.z;
    // Rotation matrix to quaternion.
    float m00 = cx.x, m11 = cy.y, m22 = cz.z, tr = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by the largest quaternion component available, so k stays well away from
    // 0. For the identity the trace is 3, k is 4, and the result is (0, 0, 0, 1).
    if (tr > 0) {
        float k = std::sqrt(tr + 1.0f) * 2;
        q = {(cy.z - cz.y) / k, (cz.x - cx.z) / k, (cx.y - cy.x) / k, 0.25f * k};
    } else if (m00 > m11 && m00 > m22) {
        float k = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * k, (cy.x + cx.y) / k, (cz.x + cx.z) / k, (cy.z - cz.y) / k};
    } else if (m11 > m22) {
        float k = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(cy.x + cx.y) / k, 0.25f * k, (cz.y + cy.z) / k, (cz.x - cx.z) / k};
    } else {
        float k = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(cz.x + cx.z) / k, (cz.y + cy.z) / k, 0.25f * k, (cx.y - cy.x) / k};
    }
    double tv[3] = {t.x, t.y, t.z};
    n.position = FlipPoint(tv);
    n.rotation = FlipRotation(q.x, q.y, q.z, q.w);
    n.scale = s;
}

// Merges the triangle primitives of one glTF mesh into a single vertex list, with one submesh and
// one entry in mats per primitive kept. Returns false with a reason for bad positions or indices,
// which makes the whole model fail.
bool ReadMesh(const tinygltf::Model& gm, const tinygltf::Mesh& src, Mesh& mesh, std::vector<int>& mats,
              std::string& error) {
    for (const auto& prim : src.primitives) {
        // Mode -1 is tinygltf's value for a mode not given, which glTF defines as triangles. A
        // skipped primitive adds neither a submesh nor a material, so the two lists stay in step.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
        auto pos = prim.attributes.find("POSITION");
        if (pos == prim.attributes.end()) continue;
        AccessorView pv;
        if (!View(gm, pos->second, pv) || pv.components != 3) {
            error = "mesh " + src.name + ": bad positions";
            return false;
        }
        // The file numbers vertices from 0 in each primitive; base moves them to their place in
        // the merged list.
        const size_t base = mesh.vertices.size();
        for (size_t i = 0; i < pv.count; ++i)
            mesh.vertices.push_back({-ReadComponent(pv, i, 0), ReadComponent(pv, i, 1), ReadComponent(pv, i, 2)});
        auto attr = [&](const char* name, int comps, AccessorView& v) {
            auto it = prim.attributes.find(name);
            // An attribute counts just when it has one element per position. That keeps the reads
            // by vertex index inside its data, and a mismatched attribute is handled as absent.
            return it != prim.attributes.end() && View(gm, it->second, v) && v.components >= comps &&
                   v.count == pv.count;
        };
        AccessorView av;
        bool hasNormals = attr("NORMAL", 3, av);
        // Normals are filled for each vertex, with zeros where the primitive has none, so the
        // array stays as long as the vertex list.
        mesh.normals.resize(base);
        for (size_t i = 0; i < pv.count; ++i)
            mesh.normals.push_back(hasNormals ? Vector3{-ReadComponent(av, i, 0), ReadComponent(av, i, 1),
                                                        ReadComponent(av, i, 2)}
                                              : Vector3{});
        bool hasUv = attr("TEXCOORD_0", 2, av);
        mesh.uv.resize(base);
        // The file puts v = 0 at the top of the picture, the engine at the bottom, so v = 0.25
        // becomes 0.75.
        for (size_t i = 0; i < pv.count; ++i)
            mesh.uv.push_back(hasUv ? Vector2{ReadComponent(av, i, 0), 1.0f - ReadComponent(av, i, 1)} : Vector2{});
        bool hasColors = attr("COLOR_0", 3, av);
        // The colour array is created when the first coloured primitive turns up. If 100 vertices
        // came before it, resize gives them white; later primitives without colours add white as
        // well, so the array still matches the vertices.
        if (hasColors || !mesh.colors.empty()) {
            mesh.colors.resize(base, Color::White());
            for (size_t i = 0; i < pv.count; ++i)
                mesh.colors.push_back(hasColors ? Color{ReadComponent(av, i, 0), ReadComponent(av, i, 1),
                                                        ReadComponent(av, i, 2),
                                                        av.components >= 4 ? ReadComponent(av, i, 3) : 1.0f}
                                                : Color::White());
        }
        AccessorView jv, wv;
        bool skinned = attr("JOINTS_0", 4, jv) && attr("WEIGHTS_0", 4, wv);
        // Follows the same scheme as the colours: earlier and later unskinned vertices get default
        // BoneWeights to keep the arrays aligned.
        if (skinned || !mesh.boneWeights.empty()) {
            mesh.boneWeights.resize(base);
            for (size_t i = 0; i < pv.count; ++i) {
                BoneWeight bw;
                if (skinned)
                    for (int k = 0; k < 4; ++k) {
                        // The clamp comes before the cast, since converting a float outside the
                        // range of uint16_t is undefined.
                        float j = std::clamp(ReadComponent(jv, i, k), 0.0f, 65535.0f);
                        bw.boneIndex[static_cast<size_t>(k)] = static_cast<uint16_t>(j);
                        // Negative weights become 0. Bringing the sum to 1 waits for Convert,
                        // where the number of bones in the skin is known.
                        bw.weight[static_cast<size_t>(k)] = std::max(0.0f, ReadComponent(wv, i, k));
                    }
                mesh.boneWeights.push_back(bw);
            }
        }
        SubMesh sm;
        sm.indexStart = static_cast<int>(mesh.triangles.size());
        auto addTri = [&](uint32_t a, uint32_t b, uint32_t c) {
            // A triangle that names a vertex past the primitive's own is dropped, so it can
            // neither read outside the mesh nor touch another primitive's vertices.
            if (a >= pv.count || b >= pv.count || c >= pv.count) return;
            // Mirroring turns the winding round.
            mesh.triangles.insert(mesh.triangles.end(), {static_cast<int>(base + a), static_cast<int>(base + c),
                                                         static_cast<int>(base + b)});
        };
        if (prim.indices >= 0) {
            AccessorView iv;
            if (!View(gm, prim.indices, iv) || iv.components != 1) {
                error = "mesh " + src.name + ": bad indices";
                return false;
            }
            // Leftover indices are ignored: seven indices make two triangles. With base 100, the
            // file's 0, 1, 2 is stored as 100, 102, 101.
            for (size_t i = 0; i + 2 < iv.count; i += 3) addTri(ReadIndex(iv, i), ReadIndex(iv, i + 1), ReadIndex(iv, i + 2));
        } else {
            for (uint32_t i = 0; i + 2 < pv.count; i += 3) addTri(i, i + 1, i + 2);
        }
        sm.indexCount = static_cast<int>(mesh.triangles.size()) - sm.indexStart;
        mesh.subMeshes.push_back(sm);
        mats.push_back(prim.material);
    }
    bool anyNormal = false;
    for (auto& n : mesh.normals) anyNormal = anyNormal || n.SqrMagnitude() > 0;
    // Normals are computed just when no primitive supplied one of nonzero length. This has to
    // follow the loop, as it needs the finished triangles.
    if (!anyNormal) mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    return true;
}

// Turns node channels into tracks addressed by node path, and curves from the extras into float
// tracks. A channel with a bad index, an unknown target or unusable data is left out while the
// rest of the clip still loads. The model's parents and roots must already be set, because
// NodePath walks them.
std::shared_ptr<AnimationClip> ReadAnimation(const tinygltf::Model& gm, const tinygltf::Animation& a,
                                             const Model& model) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = a.name;
    for (const auto& ch : a.channels) {
        if (ch.sampler < 0 || ch.sampler >= static_cast<int>(a.samplers.size())) continue;
        if (ch.target_node < 0 || ch.target_node >= static_cast<int>(model.nodes.size())) continue;
        const auto& s = a.samplers[static_cast<size_t>(ch.sampler)];
        AnimationTrack track;
        if (ch.target_path == "translation") track.property = CurveProperty::Position;
        else if (ch.target_path == "rotation") track.property = CurveProperty::Rotation;
        else if (ch.target_path == "scale") track.property = CurveProperty::Scale;
        else continue;
        track.path = model.NodePath(ch.target_node);
        track.interpolation = s.interpolation == "STEP" ? CurveInterpolation::Step : CurveInterpolation::Linear;
        AccessorView in, out;
        if (!View(gm, s.input, in) || !View(gm, s.output, out) || in.components != 1) continue;
        bool cubic = s.interpolation == "CUBICSPLINE";
        size_t keys = in.count;
        // A cubic sampler stores three outputs per key: in-tangent, value, out-tangent. Too few
        // outputs drop the channel before anything is read past the end.
        if (out.count < keys * (cubic ? 3 : 1)) continue;
        for (size_t k = 0; k < keys; ++k) {
            track.times.push_back(ReadComponent(in, k, 0));
            // For a cubic curve key 2 is output element 7. The tangents are not used, so such a
            // curve plays as straight lines between its keys.
            size_t o = cubic ? k * 3 + 1 : k;  // the value between the tangents
            Vector4 v{ReadComponent(out, o, 0), ReadComponent(out, o, 1), ReadComponent(out, o, 2),
                      out.components >= 4 ? ReadComponent(out, o, 3) : 0.0f};
            // Keys are mirrored as the rest pose of the nodes is. Scale needs no change, since
            // mirroring an axis leaves the lengths along it alone.
            if (track.property == CurveProperty::Position) v.x = -v.x;
            if (track.property == CurveProperty::Rotation) {
                Quaternion q = FlipRotation(v.x, v.y, v.z, v.w);
                v = {q.x, q.y, q.z, q.w};
            }
            track.values.push_back(v);
        }
        clip->tracks.push_back(std::move(track));
    }
    if (!a.extras_json_string.empty()) {
        json extras = json::parse(a.extras_json_string, nullptr, false);
        if (extras.is_object()) {
            try {
                clip->loop = extras.value("loop", false);
                // Held in a local because items() refers to the object it iterates.
                const json floats = extras.value("floats", json::object());
                for (auto& [name, curve] : floats.items()) {
                    AnimationTrack t;
                    t.property = CurveProperty::Float;
                    t.floatName = name;
                    t.interpolation = curve.value("interpolation", std::string("LINEAR")) == "STEP"
                                          ? CurveInterpolation::Step
                                          : CurveInterpolation::Linear;
                    auto times = curve.at("times").get<std::vector<float>>();
                    auto values = curve.at("values").get<std::vector<float>>();
                    // If the two lists differ in length, the surplus is ignored: four times and
                    // three values make three keys.
                    for (size_t i = 0; i < std::min(times.size(), values.size()); ++i) {
                        t.times.push_back(times[i]);
                        t.values.push_back({values[i], 0, 0, 0});
                    }
                    clip->tracks.push_back(std::move(t));
                }
            } catch (const std::exception& e) {
                Log::Warning("Animation " + a.name + ": bad extras ignored (" + e.what() + ")");
            }
        }
    }
    // The length is first taken from the tracks; a "length" in the extras is applied after it so
    // that the file's number has the last word, for example to hold a pose past the final key.
    clip->RecalculateLength();
    if (!a.extras_json_string.empty()) {
        json extras = json::parse(a.extras_json_string, nullptr, false);
        if (extras.is_object() && extras.contains("length") && extras["length"].is_number())
            clip->length = extras["length"].get<float>();
    }
    return clip;
}

// Builds the engine model, or returns null with a reason when the node tree or a mesh is unusable.
// Smaller troubles, such as a lost picture or a bad material index, are replaced by null or -1 so
// that indices into the lists keep their meaning.
std::shared_ptr<Model> Convert(const tinygltf::Model& gm, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Model> {
        if (error) *error = why;
        return nullptr;
    };
    auto model = std::make_shared<Model>();
    model->nodes.resize(gm.nodes.size());
    for (size_t i = 0; i < gm.nodes.size(); ++i) {
        const auto& src = gm.nodes[i];
        ModelNode& n = model->nodes[i];
        // Unnamed nodes get a name from their index, because animation tracks find nodes by name
        // path.
        n.name = src.name.empty() ? "Node" + std::to_string(i) : src.name;
        n.mesh = src.mesh >= 0 && src.mesh < static_cast<int>(gm.meshes.size()) ? src.mesh : -1;
        n.skin = src.skin >= 0 && src.skin < static_cast<int>(gm.skins.size()) ? src.skin : -1;
        n.extras = src.extras_json_string;
        // The matrix is taken first, so separate translation, rotation or scale values override
        // their part of it when a file has both.
        if (src.matrix.size() == 16) DecomposeMatrix(src.matrix, n);
        if (src.translation.size() == 3) n.position = FlipPoint(src.translation.data());
        if (src.rotation.size() == 4)
            n.rotation = FlipRotation(static_cast<float>(src.rotation[0]), static_cast<float>(src.rotation[1]),
                                      static_cast<float>(src.rotation[2]), static_cast<float>(src.rotation[3]));
        if (src.scale.size() == 3)
            n.scale = {static_cast<float>(src.scale[0]), static_cast<float>(src.scale[1]), static_cast<float>(src.scale[2])};
        for (int c : src.children) {
            if (c < 0 || c >= static_cast<int>(gm.nodes.size()) || c == static_cast<int>(i))
                return fail("node " + n.name + " has a bad child");
            // A child already claimed is refused, and that includes one listed twice by the same
            // node. Later code relies on each node having one parent at most.
            if (model->nodes[static_cast<size_t>(c)].parent >= 0) return fail("a node has two parents");
            model->nodes[static_cast<size_t>(c)].parent = static_cast<int>(i);
            n.children.push_back(c);
        }
    }
    // A cycle would leave nodes that never reach a root.
    for (size_t i = 0; i < model->nodes.size(); ++i) {
        int p = static_cast<int>(i);
        for (size_t steps = 0; p >= 0; ++steps) {
            // In a tree of n nodes a walk to the root visits at most n of them, so more steps mean
            // that a node came round again. Without this check NodePath would loop forever on such
            // a file.
            if (steps > model->nodes.size()) return fail("the node tree has a cycle");
            p = model->nodes[static_cast<size_t>(p)].parent;
        }
    }
    // With no default scene the first is used; if the index names no scene, the nodes without a
    // parent become the roots.
    int sceneIndex = gm.defaultScene >= 0 ? gm.defaultScene : 0;
    if (sceneIndex < static_cast<int>(gm.scenes.size())) {
        const auto& sc = gm.scenes[static_cast<size_t>(sceneIndex)];
        // A scene entry that is out of range, has a parent or is repeated is passed over, so
        // BuildInto creates no node twice.
        for (int r : sc.nodes)
            if (r >= 0 && r < static_cast<int>(model->nodes.size()) && model->nodes[static_cast<size_t>(r)].parent < 0 &&
                std::find(model->roots.begin(), model->roots.end(), r) == model->roots.end())
                model->roots.push_back(r);
        model->sceneExtras = sc.extras_json_string;
    } else {
        for (size_t i = 0; i < model->nodes.size(); ++i)
            if (model->nodes[i].parent < 0) model->roots.push_back(static_cast<int>(i));
    }
    // A null texture is still pushed, because materials refer to textures by position.
    for (auto& t : gm.textures) model->textures.push_back(MakeTexture(gm, t));
    for (auto& m : gm.materials) model->materials.push_back(MakeMaterial(gm, m, model->textures));
    for (auto& src : gm.meshes) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = src.name;
        std::vector<int> mats;
        std::string why;
        if (!ReadMesh(gm, src, *mesh, mats, why)) return fail(why);
        // An index past the material list becomes -1, the same mark as no material, and BuildInto
        // then uses its fallback.
        for (int& m : mats)
            if (m >= static_cast<int>(model->materials.size())) m = -1;
        model->meshes.push_back(mesh);
        model->meshMaterials.push_back(mats);
    }
    for (auto& s : gm.skins) {
        ModelSkin skin;
        for (int j : s.joints)
            skin.joints.push_back(j >= 0 && j < static_cast<int>(model->nodes.size()) ? j : -1);
        skin.skeleton = s.skeleton >= 0 && s.skeleton < static_cast<int>(model->nodes.size()) ? s.skeleton : -1;
        if (skin.joints.size() > static_cast<size_t>(kMaxSkinBones))
            Log::Warning("Skin " + s.name + " has " + std::to_string(skin.joints.size()) + " bones; the GPU bends by the first " +
                         std::to_string(kMaxSkinBones));
        model->skins.push_back(skin);
    }
    // Bind poses go with the mesh; the first skin that uses a mesh gives them.
    for (auto& n : model->nodes) {
        if (n.mesh < 0 || n.skin < 0) continue;
        auto& mesh = model->meshes[static_cast<size_t>(n.mesh)];
        // A mesh shared by several skinned nodes keeps the bind poses of the first, and its
        // weights are not normalized a second time.
        if (!mesh->bindposes.empty()) continue;
        const auto& s = gm.skins[static_cast<size_t>(n.skin)];
        AccessorView iv;
        // The matrices are used just when there is one per joint. Otherwise each joint gets a
        // default Matrix4x4, so the list still has an entry for each bone.
        bool have = s.inverseBindMatrices >= 0 && View(gm, s.inverseBindMatrices, iv) && iv.components == 16 &&
                    iv.count >= s.joints.size();
        for (size_t j = 0; j < s.joints.size(); ++j) {
            Matrix4x4 m;
            if (have)
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c) m.m[r][c] = ReadComponent(iv, j, c * 4 + r);
            mesh->bindposes.push_back(FlipMatrix(m));
        }
        // Weights that name bones past the skin's own are dropped, the rest sum to 1.
        if (mesh->isSkinned() && !mesh->NormalizeBoneWeights())
            Log::Warning("Mesh " + mesh->name + " has vertices that no bone moves");
    }
    // Clips come after the roots are known, because their track paths leave out a single root's
    // name.
    for (auto& a : gm.animations) model->clips.push_back(ReadAnimation(gm, a, *model));
    if (!model->sceneExtras.empty()) {
        json extras = json::parse(model->sceneExtras, nullptr, false);
        if (extras.is_object() && extras.contains("animator")) {
            std::string why;
            model->animatorController = AnimatorController::FromJson(extras["animator"], &why);
            // A broken controller costs just the controller; the pointer stays null, and LoadFile
            // may still find one beside the file.
            if (!model->animatorController) Log::Warning("Model animator ignored: " + why);
        }
    }
    return model;
}

bool LoadImageCallback(tinygltf::Image* image, const int index, std::string* err, std::string* warn, int w, int h,
                       const unsigned char* bytes, int size, void* user) {
    // Pictures decode through the engine's own PNG/JPEG path.
    (void)w, (void)h, (void)user, (void)warn;
    // Decodes into a temporary texture and hands tinygltf plain 8-bit RGBA. On failure the image
    // keeps no pixels, which MakeTexture later turns into a null texture.
    std::vector<uint8_t> data(bytes, bytes + size);
    auto tex = Texture2D::FromBytes(data);
    if (!tex) {
        if (err) *err += "picture " + std::to_string(index) + " is not PNG or JPEG; ";
        return true;  // the model still loads, without that picture
    }
    image->width = tex->width();
    image->height = tex->height();
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image.resize(static_cast<size_t>(tex->width()) * tex->height() * 4);
    std::memcpy(image->image.data(), tex->data(), image->image.size());
    return true;
}

// Files a model names (buffers, pictures) are read only from inside the
// model's own folder: a name with ".." or an absolute path reads nothing.
bool InsideFolder(const std::string& file, const std::string& folder) {
    // An empty folder refuses each file. LoadBinary passes one, so a model loaded from memory must
    // carry its buffers and pictures within itself.
    if (folder.empty()) return false;
    std::error_code ec;
    // Both paths are resolved before they are compared, links and ".." included. For folder /m/fox
    // the name /m/fox/../a.bin becomes /m/a.bin, whose relative path starts with ".." and is
    // refused.
    auto base = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return false;
    auto full = std::filesystem::weakly_canonical(file, ec);
    if (ec) return false;
    auto rel = full.lexically_relative(base);
    // An empty relative path means that the two have no common root, as with different drives.
    return !rel.empty() && *rel.begin() != ".." && rel.is_relative();
}
// The untyped pointer is the one Parse hands to SetFsCallbacks and must point to a std::string
// with the model's folder.
bool ModelFileExists(const std::string& file, void* folder) {
    std::error_code ec;
    return InsideFolder(file, *static_cast<const std::string*>(folder)) && std::filesystem::is_regular_file(file, ec);
}
// Names stay as written: no home folder or environment variable is filled in.
std::string ModelExpandPath(const std::string& path, void*) { return path; }
bool ModelReadFile(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* folder) {
    if (!InsideFolder(file, *static_cast<const std::string*>(folder))) {
        if (err) *err += "refused to read outside the model's folder: " + file + "; ";
        return false;
    }
    if (!Files::ReadAll(file, *out)) {
        if (err) *err += "cannot read " + file + "; ";
        return false;
    }
    return true;
}
bool ModelWriteFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are never written; ";
    return false;
}

std::shared_ptr<Model> Parse(const std::vector<uint8_t>& bytes, const std::string& baseDir, bool binary,
                             std::string* error) {
    tinygltf::TinyGLTF loader;
    // The callbacks keep the address of this copy, so it has to live until loading is done.
    std::string folder = baseDir;
    loader.SetFsCallbacks({ModelFileExists, ModelExpandPath, ModelReadFile, ModelWriteFile, &folder});
    // Without this option tinygltf leaves extras_json_string empty, and the shader names,
    // keywords, float curves, clip lengths and animator taken from the extras would be lost.
    loader.SetStoreOriginalJSONForExtrasAndExtensions(true);
    loader.SetImageLoader(LoadImageCallback, nullptr);
    tinygltf::Model gm;
    std::string err, warn;
    // A damaged file can make the glTF library throw (an empty buffer it
    // indexes, say): that is a model that does not load, not the caller's problem.
    try {
        bool ok = binary ? loader.LoadBinaryFromMemory(&gm, &err, &warn, bytes.data(),
                                                       static_cast<unsigned>(bytes.size()), baseDir)
                         : loader.LoadASCIIFromString(&gm, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<unsigned>(bytes.size()), baseDir);
        if (!ok) {
            if (error) *error = err.empty() ? "not a glTF model" : err;
            return nullptr;
        }
        if (!warn.empty()) Log::Warning("glTF: " + warn);
        // Conversion runs inside the try as well, so a JSON type error thrown there also ends as a
        // null model with a message.
        return Convert(gm, error);
    } catch (const std::exception& e) {
        if (error) *error = std::string("damaged glTF model: ") + e.what();
        return nullptr;
    }
}

// For fox.glb this looks for fox.animator.json. No such file is the normal case and gives null
// without a word; a file that does not parse is logged.
std::shared_ptr<AnimatorController> ControllerBeside(const std::string& file) {
    std::filesystem::path p(file);
    p.replace_extension(".animator.json");
    std::string text;
    if (!Files::ReadAll(p.string(), text)) return nullptr;
    std::string why;
    auto c = AnimatorController::FromText(text, &why);
    if (!c) Log::Warning("Animator controller " + p.string() + " ignored: " + why);
    return c;
}

}  // namespace

std::shared_ptr<Model> Model::LoadBinary(const std::vector<uint8_t>& glb, std::string* error) {
    return Parse(glb, "", true, error);
}

std::shared_ptr<Model> Model::LoadFile(const std::string& file, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!Files::ReadAll(file, bytes)) {
        if (error) *error = "cannot open " + file;
        return nullptr;
    }
    // The format is decided by the first four bytes and not by the extension, so a binary model
    // named .gltf still loads.
    bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    auto model = Parse(bytes, std::filesystem::path(file).parent_path().string(), binary, error);
    // A controller inside the model comes first; the neighbouring file is tried just when there is
    // none.
    if (model && !model->animatorController) model->animatorController = ControllerBeside(file);
    return model;
}

std::shared_ptr<Model> Model::Load(const std::string& resourcePath) {
    // The loader must be known to Resources before the lookup; later calls return at once.
    RegisterModelLoaders();
    return Resources::Load<Model>(resourcePath);
}

// Collects names from the node up to the root and joins them in reverse. The result has to match
// the hierarchy that BuildInto makes, as animation tracks find their targets by it.
std::string Model::NodePath(int node) const {
    std::vector<std::string> parts;
    for (int n = node; n >= 0; n = nodes[static_cast<size_t>(n)].parent) {
        // A single root becomes the built object itself, so its name is not part of the path: Hips
        // under Body under the root Fox is "Body/Hips", and Fox is "". With several roots each
        // path starts with its root's name.
        if (SingleRoot() && n == roots[0]) break;
        parts.push_back(nodes[static_cast<size_t>(n)].name);
    }
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) out += (out.empty() ? "" : "/") + *it;
    return out;
}

// Returns the first clip of that name, or null if there is none.
std::shared_ptr<AnimationClip> Model::FindClip(const std::string& clipName) const {
    for (auto& c : clips)
        if (c && c->name == clipName) return c;
    return nullptr;
}

std::string Model::RootName() const {
    if (SingleRoot()) return nodes[static_cast<size_t>(roots[0])].name;
    return name.empty() ? "Model" : name;
}

// Fills an existing object with the model's hierarchy, renderers and animator. If given,
// nodeObjects receives one entry per node in the model's order, null for nodes that the chosen
// scene does not reach.
void Model::BuildInto(GameObject& root, std::vector<GameObject*>* nodeObjects) const {
    std::vector<GameObject*> objs(nodes.size(), nullptr);
    std::function<void(int, GameObject*)> make = [&](int index, GameObject* parent) {
        const ModelNode& n = nodes[static_cast<size_t>(index)];
        // A null parent marks the single root: no object is made for it, and its transform and
        // mesh go onto the object passed in.
        GameObject* go = parent ? GameObject::Create(n.name, parent) : &root;
        objs[static_cast<size_t>(index)] = go;
        Transform& t = go->transform();
        t.set_localPosition(n.position);
        t.set_localRotation(n.rotation);
        t.set_localScale(n.scale);
        for (int c : n.children) make(c, go);
    };
    if (SingleRoot()) make(roots[0], nullptr);
    else
        for (int r : roots) make(r, &root);
    // Renderers once every bone exists.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const ModelNode& n = nodes[i];
        GameObject* go = objs[i];
        if (!go || n.mesh < 0) continue;
        const auto& mesh = meshes[static_cast<size_t>(n.mesh)];
        std::vector<std::shared_ptr<Material>> mats;
        for (int m : meshMaterials[static_cast<size_t>(n.mesh)]) {
            if (m >= 0) mats.push_back(materials[static_cast<size_t>(m)]);
            else {
                // One "Standard" material is shared by all submeshes without their own, across
                // models, so a change to it shows on each of them.
                static std::shared_ptr<Material> fallback = std::make_shared<Material>("Standard");
                mats.push_back(fallback);
            }
        }
        if (n.skin >= 0) {
            auto* smr = go->AddComponent<SkinnedMeshRenderer>();
            smr->set_sharedMesh(mesh);
            // Materials and meshes are shared with the model and not copied, so instances of one
            // model use the same ones.
            smr->sharedMaterials = mats;
            const ModelSkin& skin = skins[static_cast<size_t>(n.skin)];
            std::vector<Transform*> bones;
            // A bone that does not exist is passed as null to keep the others at the positions the
            // weights expect.
            for (int j : skin.joints) bones.push_back(j >= 0 && objs[static_cast<size_t>(j)] ? &objs[static_cast<size_t>(j)]->transform() : nullptr);
            smr->set_bones(bones);
            // The root bone is the skin's skeleton node if it names one, else its first joint; a
            // skin with no joints gets none.
            int rb = skin.skeleton >= 0 ? skin.skeleton : (skin.joints.empty() ? -1 : skin.joints[0]);
            if (rb >= 0 && objs[static_cast<size_t>(rb)]) smr->set_rootBone(&objs[static_cast<size_t>(rb)]->transform());
        } else {
            go->AddComponent<MeshFilter>()->sharedMesh = mesh;
            go->AddComponent<MeshRenderer>()->sharedMaterials = mats;
        }
    }
    if (!clips.empty() || animatorController) {
        // An Animator already on the object is reused, and its clips stay unless one of the
        // model's has the same name. Among the model's own clips of one name the last replaces the
        // others.
        auto* anim = root.GetComponent<Animator>();
        if (!anim) anim = root.AddComponent<Animator>();
        for (auto& c : clips)
            if (c) anim->clips[c->name] = c;
        if (animatorController) anim->set_runtimeAnimatorController(animatorController);
    }
    if (nodeObjects) *nodeObjects = std::move(objs);
}

GameObject* Model::Instantiate(const std::string& objectName, GameObject* parent) const {
    // The lambda holds a shared pointer so that the model lives as long as the build callback
    // does. The model itself must be owned by a shared_ptr, or shared_from_this throws.
    auto self = std::const_pointer_cast<Model>(shared_from_this());
    return GameObject::Build(objectName.empty() ? RootName() : objectName,
                             [self](GameObject& root) { self->BuildInto(root); }, parent);
}

// Hooks .glb and .gltf files into Resources, and the template source along with them. The flag is
// set before the work, so repeated calls, such as those from Model::Load, do nothing.
void RegisterModelLoaders() {
    static bool done = false;
    if (done) return;
    done = true;
    Resources::RegisterLoader<Model>({".glb", ".gltf"}, [](const std::string& file) -> std::shared_ptr<Asset> {
        std::string why;
        auto m = Model::LoadFile(file, &why);
        // LoadFile reports its reason through a string, and this is where it reaches the log; the
        // null result is passed on to Resources.
        if (!m) Log::Error("Cannot read the model " + file + ": " + why);
        return m;
    });
    RegisterTemplateSource();
}

}  // namespace Engine
