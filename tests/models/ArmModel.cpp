/*
 * Builds small GLB files in memory, so that model tests know the vertices, bones and keys
 * beforehand. ArmGlb and SleeveGlb each fill a GlbBuilder with materials and nodes, let AddStrip
 * and AddSkin add the same two-bone strip, and turn it all into bytes with Write at the end. The
 * builder's calls return indices, and the file links its parts by them. The strip's joint numbers
 * 0 and 1 point into the list given to AddSkin, so that list has to be hips first, then hand.
 */
#include "ArmModel.h"

#include "GlbBuilder.h"
#include "engine/render/Texture.h"

namespace ModelTest {

// ArmGlb splices this text into the scene's extras, so it has to remain one complete JSON object.
// Wave needs both conditions: the trigger with any ActionID but 1 leaves the arm in Idle.
const char* const kArmController = R"({
  "parameters": [
    {"name": "ActionID", "type": "Int"},
    {"name": "UseAction", "type": "Trigger"},
    {"name": "LerpPos", "type": "Float"},
    {"name": "IsFly", "type": "Bool", "default": true}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": "Idle", "loop": true},
    {"name": "Wave", "clip": "Wave"}
  ],
  "transitions": [
    {"from": "Idle", "to": "Wave", "duration": 0,
     "conditions": [{"parameter": "UseAction", "mode": "If"},
                    {"parameter": "ActionID", "mode": "Equals", "threshold": 1}]},
    {"from": "Wave", "to": "Idle", "exitTime": 1.0, "duration": 0.25}
  ]
})";

namespace {

// Rows of two vertices at y = 0, 1, 2 (x = -0.1 and 0.1 in the file).
void AddStrip(GlbBuilder& b, int mat0, int mat1, std::vector<int>& outPrims, int& meshIndex) {
    std::vector<float> pos = {-0.1f, 0, 0, 0.1f, 0, 0, -0.1f, 1, 0, 0.1f, 1, 0, -0.1f, 2, 0, 0.1f, 2, 0};
    std::vector<float> nrm(18, 0);
    for (int i = 0; i < 6; ++i) nrm[static_cast<size_t>(i * 3 + 2)] = 1;
    // The picture's v runs downwards, so the bottom row at y = 0 has v = 1 and the top row at y =
    // 2 has v = 0.
    std::vector<float> uv = {0, 1, 1, 1, 0, 0.5f, 1, 0.5f, 0, 0, 1, 0};
    std::vector<float> col = {1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 1};
    // Four joint slots per vertex, with all the weight on the first: the rows at y = 0 and 1
    // follow joint 0, the row at y = 2 joint 1, so turning the hand bends the upper quad alone.
    std::vector<uint8_t> joints = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::vector<float> weights = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    int p = b.Vec3(pos), n = b.Vec3(nrm), t = b.Vec2(uv), c = b.Vec4(col), j = b.Joints(joints), w = b.Vec4(weights);
    tinygltf::Mesh mesh;
    mesh.name = "Strip";
    // Counter-clockwise seen from +z, as the file's convention has it.
    const std::vector<std::vector<uint16_t>> quads = {{0, 1, 3, 0, 3, 2}, {2, 3, 5, 2, 5, 4}};
    int mats[2] = {mat0, mat1};
    for (int q = 0; q < 2; ++q) {
        tinygltf::Primitive prim;
        // Both primitives share the six vertices and differ in indices and material; vertices 2
        // and 3 belong to both quads.
        prim.attributes = {{"POSITION", p}, {"NORMAL", n}, {"TEXCOORD_0", t}, {"COLOR_0", c}, {"JOINTS_0", j}, {"WEIGHTS_0", w}};
        prim.indices = b.Indices(quads[static_cast<size_t>(q)]);
        prim.material = mats[q];
        prim.mode = TINYGLTF_MODE_TRIANGLES;
        mesh.primitives.push_back(prim);
        outPrims.push_back(q);
    }
    b.m.meshes.push_back(mesh);
    meshIndex = static_cast<int>(b.m.meshes.size()) - 1;
}

void AddSkin(GlbBuilder& b, std::vector<int> joints, int skeleton) {
    tinygltf::Skin skin;
    skin.joints = std::move(joints);
    skin.skeleton = skeleton;
    // Column-major: the hand's inverse bind moves down by one.
    skin.inverseBindMatrices = b.Mat4({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,  //
                                       1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1});
    b.m.skins.push_back(skin);
}

}  // namespace

std::vector<uint8_t> ArmGlb(bool withController, const std::string& rootExtras, const std::string& propsExtras) {
    GlbBuilder b;
    auto png = Engine::Texture2D(2, 2);
    png.Fill({1, 0.5f, 0, 1});
    int tex = b.Texture(png.EncodeToPNG());
    int red = b.Material("Red", {1, 0, 0, 1},
                         R"({"shader": "Lumora/Fairy", "floats": {"_LayerColor": 2}, "colors": {"_Color1": [0, 1, 0, 1]},
                             "keywords": ["_USEGLOW_NONE"]})");
    b.m.materials[static_cast<size_t>(red)].pbrMetallicRoughness.baseColorTexture.index = tex;
    int blue = b.Material("Blue", {0, 0, 1, 1});

    int arm = b.Node("Arm");
    int hips = b.Node("Hips");
    // One above the hips, which matches the -1 in the second inverse bind matrix: in the bind pose
    // the two cancel out and the strip keeps its shape.
    int hand = b.Node("Hand", {0, 1, 0});
    int body = b.Node("Body");
    b.Root(arm);
    b.Child(arm, hips);
    b.Child(hips, hand);
    b.Child(arm, body);
    if (!rootExtras.empty()) b.Extras(arm, rootExtras);
    if (!propsExtras.empty()) {
        int props = b.Node("Props", {0, 0, 2});
        int inner = b.Node("Marker", {0, 3, 0});
        b.Child(arm, props);
        b.Child(props, inner);
        b.Extras(props, propsExtras);
    }
    std::vector<int> prims;
    int mesh;
    AddStrip(b, red, blue, prims, mesh);
    b.m.nodes[static_cast<size_t>(body)].mesh = mesh;
    // Set before AddSkin has run: 0 is the index the file's first skin will get.
    b.m.nodes[static_cast<size_t>(body)].skin = 0;
    AddSkin(b, {hips, hand}, hips);

    // Wave: the hand turns 90 degrees about the file's +z over a second, the
    // hips jump up by 0.5 at 1 s (step keys), and LerpPos goes 0 -> 1 -> 0.
    {
        tinygltf::Animation a;
        a.name = "Wave";
        // The sine and cosine of 45 degrees, so the quaternion (0, 0, s, s) is a turn of 90
        // degrees about z.
        const float s = 0.70710678f;
        int times = b.Scalars({0, 1});
        tinygltf::AnimationSampler rot;
        rot.input = times;
        rot.output = b.Vec4({0, 0, 0, 1, 0, 0, s, s});
        rot.interpolation = "LINEAR";
        tinygltf::AnimationSampler step;
        step.input = times;
        step.output = b.Vec3({0, 0, 0, 0, 0.5f, 0});
        step.interpolation = "STEP";
        a.samplers = {rot, step};
        tinygltf::AnimationChannel c0;
        c0.sampler = 0;
        c0.target_node = hand;
        c0.target_path = "rotation";
        tinygltf::AnimationChannel c1;
        c1.sampler = 1;
        c1.target_node = hips;
        c1.target_path = "translation";
        a.channels = {c0, c1};
        // Core glTF channels move nodes or morph weights and nothing else, so the curve of an
        // animator parameter travels in the clip's extras.
        a.extras = GlbBuilder::Parse(R"({"floats": {"LerpPos": {"times": [0, 0.5, 1], "values": [0, 1, 0]}}})");
        b.m.animations.push_back(a);
    }
    {
        tinygltf::Animation a;
        a.name = "Idle";
        tinygltf::AnimationSampler rot;
        rot.input = b.Scalars({0, 0.5f});
        // Two identical keys hold the hand unturned and give the clip its length of half a second.
        rot.output = b.Vec4({0, 0, 0, 1, 0, 0, 0, 1});
        a.samplers = {rot};
        tinygltf::AnimationChannel c0;
        c0.sampler = 0;
        c0.target_node = hand;
        c0.target_path = "rotation";
        a.channels = {c0};
        a.extras = GlbBuilder::Parse(R"({"loop": true})");
        b.m.animations.push_back(a);
    }
    if (withController)
        b.m.scenes[0].extras = GlbBuilder::Parse(std::string(R"({"animator": )") + kArmController + "}");
    return b.Write();
}

std::vector<uint8_t> SleeveGlb() {
    GlbBuilder b;
    int mat = b.Material("Sleeve", {1, 1, 1, 1});
    int sleeve = b.Node("Sleeve");
    int hips = b.Node("Hips");
    int hand = b.Node("Hand", {0, 1, 0});
    b.Root(sleeve);
    b.Child(sleeve, hips);
    b.Child(hips, hand);
    std::vector<int> prims;
    int mesh;
    AddStrip(b, mat, mat, prims, mesh);
    // The strip hangs on the root itself here, where the arm has a Body node of its own.
    b.m.nodes[static_cast<size_t>(sleeve)].mesh = mesh;
    b.m.nodes[static_cast<size_t>(sleeve)].skin = 0;
    AddSkin(b, {hips, hand}, hips);
    return b.Write();
}

}  // namespace ModelTest
