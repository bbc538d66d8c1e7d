// Frames at 1280 x 720 on the GPU (Mesa's llvmpipe where there is no
// graphics card): the menu frame (a full-screen canvas of 200 images and
// texts over a camera showing one lit mesh) and a 3D frame (50,000 lit
// triangles in 100 objects, then a full-screen two-pass blur). Each frame is
// waited for, so the time is the GPU's as well as ours.
#include <benchmark/benchmark.h>
#include "BenchEngine.h"

#include <cmath>

#include "core/RTManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Gpu.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace Engine;

namespace {

void Start() {
    Bench::StartEngine();
    Screen::SetResolution(1280, 720);
}

// Both scenes get their view and light here, so the sun is made with the camera and a caller adds
// only its own objects. The position is the one thing the two scenes vary.
Camera* MakeCamera(Vector3 position) {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    camGo->transform().set_position(position);
    GameObject::Create("Sun")->AddComponent<Light>()->transform().set_localEulerAngles({50, -30, 0});
    return cam;
}

void BuildMenu() {
    MakeCamera({0, 0, -4});
    auto* sphere = CreatePrimitive(PrimitiveType::Sphere);
    sphere->transform().set_localScale({3, 3, 3});
    sphere->GetComponent<MeshRenderer>()->material()->set_color({0.9f, 0.5f, 0.8f});

    auto* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // The same size as the screen set in Start, so the canvas is laid out at a scale of one and
    // the cell positions below can be read as pixels.
    scaler->referenceResolution = {1280, 720};

    auto picture = std::make_shared<Texture2D>(64, 64);
    // Red grows with x and green with y. Every seventh diagonal is half transparent, so the sprite
    // has to be blended and not just copied.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) picture->SetPixel(x, y, Color(x / 63.0f, y / 63.0f, 0.5f, (x + y) % 7 ? 1.0f : 0.5f));
    auto sprite = Sprite::Create(picture);

    // 20 columns x 10 rows of cells; each cell an image or a text, alternating.
    for (int i = 0; i < 200; ++i) {
        // Cells are 64 x 72 apart, so 20 x 10 of them fill 1280 x 720. Anchored to the top left
        // with y going down: i = 47 gives column 7, row 2 and the position (480, -180). As a row
        // has an even number of cells, images and texts alternate by column.
        int col = i % 20, row = i / 20;
        auto* go = GameObject::Create("Cell", canvasGo);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->sizeDelta = {60, 64};
        rt->anchoredPosition = {32.0f + col * 64, -36.0f - row * 72};
        if (i % 2 == 0) {
            auto* img = go->AddComponent<Image>();
            img->sprite = sprite;
            img->color = Color(1, 1, 1, row % 3 ? 1.0f : 0.7f);
        } else {
            auto* t = go->AddComponent<Text>();
            t->text = "Fairy " + std::to_string(i);
            t->fontSize = 14;
            t->alignment = TextAnchor::MiddleCenter;
        }
    }
}

// A round mesh of exactly 500 triangles (11 rings, 25 segments).
std::shared_ptr<Mesh> Ball() {
    // Each of the 25 segments has two triangles per ring, less one at each pole: 25 * (11 * 2 - 2)
    // = 500. Report is given this number as a constant, so change both together.
    const int rings = 11, segments = 25;
    const float pi = 3.14159265f;
    auto m = std::make_shared<Mesh>();
    // Both loops include their end value: the last column repeats the first one's positions to
    // close the seam, which makes 12 * 26 = 312 vertices.
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            float phi = pi * r / rings, th = 2 * pi * s / segments;
            Vector3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
            m->vertices.push_back(n * 0.5f);
            m->normals.push_back(n);
        }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // A row holds segments + 1 vertices, so c lies right below a: r = 1, s = 2 gives a =
            // 28 and c = 54.
            int a = r * (segments + 1) + s, c = a + segments + 1;
            // At the first ring a and a + 1 are both on the pole, and at the last ring c and c + 1
            // are. The triangle using both would have no area, so it is left out.
            if (r > 0) m->triangles.insert(m->triangles.end(), {a, a + 1, c});
            if (r < rings - 1) m->triangles.insert(m->triangles.end(), {a + 1, c + 1, c});
        }
    m->RecalculateBounds();
    return m;
}

void BuildWorld() {
    MakeCamera({0, 0, -14});
    auto mesh = Ball();
    for (int i = 0; i < 100; ++i) {
        auto* go = GameObject::Create("Ball");
        go->AddComponent<MeshFilter>()->sharedMesh = mesh;
        auto* r = go->AddComponent<MeshRenderer>();
        r->material()->set_color(Color(0.3f + (i % 7) * 0.1f, 0.5f, 1.0f - (i % 5) * 0.15f));
        // A 10 x 10 grid centred on the view, where i / 10 is a whole-number division: i = 37
        // lands at (5.5, -1.95, 0.5).
        go->transform().set_position({(i % 10 - 4.5f) * 2.2f, (i / 10 - 4.5f) * 1.3f, (i % 3) * 0.5f});
    }
}

// The library divides a kIsRate counter by the measured time, so passing the iteration count gives
// frames per second. Zero triangles leaves that counter out.
void Report(benchmark::State& state, int draws, long triangles = 0) {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = draws;
    if (triangles) state.counters["triangles"] = static_cast<double>(triangles);
}

}  // namespace

static void BM_RenderFrame1280x720(benchmark::State& state) {
    Start();
    BuildMenu();
    Runtime::Step();
    Graphics::RenderFrame();  // warms the glyph atlas, uploads and programs
    // Waits for the warm-up work too, or the first timed frame would pay for it. Step stays
    // outside the loop, so only drawing is timed.
    Gpu::Finish();
    for (auto _ : state) {
        Graphics::RenderFrame();
        Gpu::Finish();
    }
    Report(state, Graphics::drawCallsLastFrame());
    Runtime::Shutdown();
}
// Real time, because waiting for the GPU may use little CPU time.
BENCHMARK(BM_RenderFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_World3DFrameWithBlur1280x720(benchmark::State& state) {
    Start();
    BuildWorld();
    // Comes before the material, which looks the shader up by name.
    Project::App::RTManager::RegisterBlurShader();
    Material blur(Project::App::RTManager::BlurShaderName);
    Project::App::RTManager::SetBlurRadius(blur, 2.0f);  // as the game sets it
    auto temp = std::make_shared<RenderTexture>(1280, 720, 0);
    Runtime::Step();
    // The blur goes through temp because a pass can't read the picture it is writing: pass 0 fills
    // temp from the screen, pass 1 writes it back.
    auto frame = [&] {
        Graphics::RenderFrame();
        Graphics::Blit(&Graphics::screen(), temp.get(), &blur, 0);
        Graphics::Blit(temp.get(), &Graphics::screen(), &blur, 1);
        Gpu::Finish();
    };
    frame();
    for (auto _ : state) frame();
    // The two blits are added by hand to the count of the frame.
    Report(state, Graphics::drawCallsLastFrame() + 2, 100L * 500);
    Runtime::Shutdown();
}
BENCHMARK(BM_World3DFrameWithBlur1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
