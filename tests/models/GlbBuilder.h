/*
 * Assembles a glTF model in memory over one binary buffer and serialises it to GLB bytes. The
 * typed array helpers share one path, which appends the bytes, records a view over them and then
 * an accessor on that view. The index handed back is what primitives, skins and samplers refer to,
 * and it stays valid as the model grows because the helpers append and never remove. A node must
 * be added before it can be linked, and it reaches the scene as a root or below one.
 */
#pragma once
// Writes small glTF binaries for tests: buffers, accessors, nodes, skins and
// animations, without a modelling tool.
#include <tiny_gltf.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace ModelTest {

class GlbBuilder {
public:
    tinygltf::Model m;

    GlbBuilder() {
        m.asset.version = "2.0";
        m.buffers.emplace_back();
        m.scenes.emplace_back();
        m.defaultScene = 0;
    }

    // The count is in elements, not floats: nine floats passed as VEC3 are 36 bytes and count 3.
    int Floats(const std::vector<float>& data, int type, int count) {
        return Accessor(data.data(), data.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT, type, count);
    }
    int Vec3(const std::vector<float>& xyz) { return Floats(xyz, TINYGLTF_TYPE_VEC3, static_cast<int>(xyz.size() / 3)); }
    int Vec4(const std::vector<float>& v) { return Floats(v, TINYGLTF_TYPE_VEC4, static_cast<int>(v.size() / 4)); }
    int Vec2(const std::vector<float>& v) { return Floats(v, TINYGLTF_TYPE_VEC2, static_cast<int>(v.size() / 2)); }
    int Scalars(const std::vector<float>& v) { return Floats(v, TINYGLTF_TYPE_SCALAR, static_cast<int>(v.size())); }
    int Mat4(const std::vector<float>& v) { return Floats(v, TINYGLTF_TYPE_MAT4, static_cast<int>(v.size() / 16)); }
    int Indices(const std::vector<uint16_t>& idx) {
        return Accessor(idx.data(), idx.size() * 2, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                        static_cast<int>(idx.size()));
    }
    // Four joint slots belong to each vertex, so eight bytes make two elements.
    int Joints(const std::vector<uint8_t>& j) {
        return Accessor(j.data(), j.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4,
                        static_cast<int>(j.size() / 4));
    }

    // An empty translation or rotation means the glTF default, no offset and no turn.
    int Node(const std::string& name, std::vector<double> t = {}, std::vector<double> r = {}) {
        tinygltf::Node n;
        n.name = name;
        n.translation = std::move(t);
        n.rotation = std::move(r);
        m.nodes.push_back(n);
        return static_cast<int>(m.nodes.size()) - 1;
    }
    void Child(int parent, int child) { m.nodes[static_cast<size_t>(parent)].children.push_back(child); }
    void Root(int node) { m.scenes[0].nodes.push_back(node); }
    void Extras(int node, const std::string& json) { m.nodes[static_cast<size_t>(node)].extras = Parse(json); }

    int Material(const std::string& name, std::vector<double> color, const std::string& extras = "") {
        tinygltf::Material mat;
        mat.name = name;
        mat.pbrMetallicRoughness.baseColorFactor = std::move(color);
        if (!extras.empty()) mat.extras = Parse(extras);
        m.materials.push_back(mat);
        return static_cast<int>(m.materials.size()) - 1;
    }

    // A picture stored inside the file.
    int Texture(const std::vector<uint8_t>& png) {
        int view = View(png.data(), png.size());
        tinygltf::Image img;
        img.bufferView = view;
        img.mimeType = "image/png";
        m.images.push_back(img);
        tinygltf::Texture t;
        t.source = static_cast<int>(m.images.size()) - 1;
        m.textures.push_back(t);
        return static_cast<int>(m.textures.size()) - 1;
    }

    std::vector<uint8_t> Write() {
        tinygltf::TinyGLTF writer;
        std::ostringstream out;
        // The two flags switch pretty printing off and the binary container on.
        writer.WriteGltfSceneToStream(&m, out, false, true);
        std::string s = out.str();
        return {s.begin(), s.end()};
    }

    static tinygltf::Value Parse(const std::string& json);

private:
    int View(const void* data, size_t bytes) {
        // Padding comes first so that the new data starts on a four-byte boundary, as float
        // accessors need: after 6 bytes of indices the next view begins at 8.
        auto& buf = m.buffers[0].data;
        while (buf.size() % 4) buf.push_back(0);
        size_t offset = buf.size();
        buf.resize(offset + bytes);
        std::memcpy(buf.data() + offset, data, bytes);
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = offset;
        v.byteLength = bytes;
        m.bufferViews.push_back(v);
        return static_cast<int>(m.bufferViews.size()) - 1;
    }
    int Accessor(const void* data, size_t bytes, int componentType, int type, int count) {
        tinygltf::Accessor a;
        // With a view of its own, the accessor can keep its byte offset at zero.
        a.bufferView = View(data, bytes);
        a.componentType = componentType;
        a.type = type;
        a.count = static_cast<size_t>(count);
        m.accessors.push_back(a);
        return static_cast<int>(m.accessors.size()) - 1;
    }
};

}  // namespace ModelTest
