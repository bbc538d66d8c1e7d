// Ten skinned fairies of about 10,000 triangles with 60-bone skeletons,
// animated by their animators and drawn at 1280 x 720; and the animation
// update alone.
#include <benchmark/benchmark.h>
#include "BenchEngine.h"
#include <epoxy/gl.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/input/Screen.h"
#include "engine/model/Model.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"

using namespace Engine;

namespace {

constexpr int kBones = 60;
// Sixty bands of quads need 61 rings to bound them, so the top ring has no bone of its own.
constexpr int kRings = kBones + 1;
constexpr int kSides = 84;  // 60 x 84 quads: 10,080 triangles

// A body in the shape of a bent tube: one chain of bones up the middle, each
// ring of vertices weighted between its two nearest bones, and a clip that
// sways every bone.
std::shared_ptr<Model> MakeFairy() {
    // Node 0 is the root and bone b becomes node b + 1. The children, joints and track paths below
    // all count on that offset.
    auto model = std::make_shared<Model>();
    model->name = "BenchFairy";
    const float step = 2.0f / kBones;
    ModelNode root;
    root.name = "Fairy";
    model->nodes.push_back(root);
    for (int b = 0; b < kBones; ++b) {
        ModelNode n;
        n.name = "Bone" + std::to_string(b);
        n.parent = b == 0 ? 0 : b;
        n.position = {0, b == 0 ? 0 : step, 0};
        // The bone's node index is written down before the node is pushed, so it must equal the
        // size of the list at that moment: bone 0 goes in as node 1. The parent is already there
        // because bones are added from the bottom up.
        model->nodes[static_cast<size_t>(n.parent)].children.push_back(b + 1);
        model->nodes.push_back(n);
    }
    ModelNode body;
    body.name = "Body";
    body.parent = 0;
    body.mesh = 0;
    body.skin = 0;
    // The size before the push is the index the body is about to get, here 61. It hangs from the
    // root beside the bone chain, and its mesh and skin 0 are the first entries pushed further
    // down.
    model->nodes[0].children.push_back(static_cast<int>(model->nodes.size()));
    model->nodes.push_back(body);
    model->roots = {0};

    auto mesh = std::make_shared<Mesh>();
    for (int r = 0; r < kRings; ++r) {
        float y = r * step, radius = 0.25f + 0.1f * std::sin(r * 0.3f);
        for (int s = 0; s < kSides; ++s) {
            float a = s * 6.2831853f / kSides;
            mesh->vertices.push_back({std::cos(a) * radius, y, std::sin(a) * radius});
            mesh->normals.push_back({std::cos(a), 0, std::sin(a)});
            mesh->uv.push_back({static_cast<float>(s) / kSides, static_cast<float>(r) / kRings});
            BoneWeight w;
            // Ring 10 takes bones 10 and 9. At the ends both picks fall on one bone, 0 for ring 0
            // and 59 for ring 60, and the weights still add up to 1.
            int b0 = std::min(r, kBones - 1), b1 = std::max(0, r - 1);
            w.boneIndex = {static_cast<uint16_t>(b0), static_cast<uint16_t>(b1), 0, 0};
            w.weight = {0.7f, 0.3f, 0, 0};
            mesh->boneWeights.push_back(w);
        }
    }
    for (int r = 0; r < kBones; ++r)
        for (int s = 0; s < kSides; ++s) {
            // The modulo closes the tube: in ring 0, side 83 gives a = 83, b = 0, c = 167, d = 84.
            // The two triangles share the edge from b to c.
            int a = r * kSides + s, b = r * kSides + (s + 1) % kSides, c = a + kSides, d = b + kSides;
            mesh->triangles.insert(mesh->triangles.end(), {a, c, b, b, c, d});
        }
    // Bone b rests b steps above the root, so its bind pose moves it back down by the same height.
    // A change to the node positions above must be matched here.
    for (int b = 0; b < kBones; ++b) mesh->bindposes.push_back(Matrix4x4::Translate({0, -b * step, 0}));
    mesh->RecalculateBounds();
    model->meshes.push_back(mesh);
    model->meshMaterials.push_back({0});
    auto mat = std::make_shared<Material>("Lumora/Fairy");
    mat->set_color({0.95f, 0.7f, 0.85f, 1});
    model->materials.push_back(mat);
    ModelSkin skin;
    // The joints follow the order of the bind poses and of the bone indices in the vertex weights;
    // all three lists must stay in step.
    for (int b = 0; b < kBones; ++b) skin.joints.push_back(b + 1);
    skin.skeleton = 1;
    model->skins.push_back(skin);

    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Sway";
    clip->loop = true;
    for (int b = 0; b < kBones; ++b) {
        AnimationTrack t;
        t.property = CurveProperty::Rotation;
        t.path = model->NodePath(b + 1);
        // Nine keys a quarter of a second apart span two seconds. 8 x 0.785 is nearly a full turn
        // of the sine, so the last key meets the first and the loop has no visible jump, while b *
        // 0.2 lets each bone lag its neighbour.
        for (int k = 0; k <= 8; ++k) {
            t.times.push_back(k * 0.25f);
            Quaternion q = Quaternion::AngleAxis(4.0f * std::sin(k * 0.785f + b * 0.2f), Vector3::Forward());
            t.values.push_back({q.x, q.y, q.z, q.w});
        }
        clip->tracks.push_back(std::move(t));
    }
    clip->RecalculateLength();
    model->clips.push_back(clip);
    // The state refers to the clip by the name given above, so the two must change together.
    model->animatorController = AnimatorController::FromText(R"({"states": [{"name": "Sway", "clip": "Sway", "loop": true}]})");
    return model;
}

// Ten instances of one model stand side by side from x = -4.5 to 4.5, centred on the camera. The
// animators are returned so that the benchmarks can step them by hand.
std::vector<Animator*> BuildScene() {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    camGo->transform().set_position({0, 1, -6});
    GameObject::Create("Sun")->AddComponent<Light>()->transform().set_localEulerAngles({50, -30, 0});
    auto model = MakeFairy();
    std::vector<Animator*> animators;
    for (int i = 0; i < 10; ++i) {
        GameObject* f = model->Instantiate();
        f->transform().set_position({-4.5f + i, 0, 0});
        auto* a = f->GetComponent<Animator>();
        a->set_enabled(false);  // driven by the benchmark
        animators.push_back(a);
    }
    return animators;
}

void StartEngine() {
    Bench::StartEngine();
    Screen::SetResolution(1280, 720);
}

}  // namespace

static void BM_TenSkinnedFairiesFrame1280x720(benchmark::State& state) {
    StartEngine();
    auto animators = BuildScene();
    // One step and one finished frame go by before the clock starts, which keeps first-use work
    // out of the measured frames.
    Runtime::Step();
    Graphics::RenderFrame();
    glFinish();
    for (auto _ : state) {
        // A fixed step gives every iteration the same advance however slow the machine is; 120
        // iterations play the clip through once.
        for (Animator* a : animators) a->Update(1.0f / 60.0f);
        Graphics::RenderFrame();
        glFinish();  // the frame is done when the GPU is
    }
    state.counters["drawCalls"] = Graphics::drawCallsLastFrame();
    // The library may call this function several times while it settles on an iteration count, so
    // each call has to shut down the engine it started.
    Runtime::Shutdown();
}
// Wall-clock time is needed because the CPU time of this thread would miss work that glFinish
// merely waits for.
BENCHMARK(BM_TenSkinnedFairiesFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_TenFairiesAnimationUpdate(benchmark::State& state) {
    StartEngine();
    auto animators = BuildScene();
    Runtime::Step();
    for (auto _ : state)
        for (Animator* a : animators) a->Update(1.0f / 60.0f);
    Runtime::Shutdown();
}
// One iteration covers all ten animators, so the time for one fairy is a tenth of the figure.
BENCHMARK(BM_TenFairiesAnimationUpdate)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
