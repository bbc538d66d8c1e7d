// One 1280 x 720 frame: a full-screen canvas of 200 images and texts over a
// camera showing one lit mesh.
#include <benchmark/benchmark.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace Engine;

namespace {

void BuildScene() {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    camGo->transform().set_position({0, 0, -4});
    GameObject::Create("Sun")->AddComponent<Light>()->transform().set_localEulerAngles({50, -30, 0});
    auto* sphere = CreatePrimitive(PrimitiveType::Sphere);
    sphere->transform().set_localScale({3, 3, 3});
    sphere->GetComponent<MeshRenderer>()->material()->set_color({0.9f, 0.5f, 0.8f});

    auto* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};

    auto picture = std::make_shared<Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) picture->SetPixel(x, y, Color(x / 63.0f, y / 63.0f, 0.5f, (x + y) % 7 ? 1.0f : 0.5f));
    auto sprite = Sprite::Create(picture);

    // 20 columns x 10 rows of cells; each cell an image or a text, alternating.
    for (int i = 0; i < 200; ++i) {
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

}  // namespace

static void BM_RenderFrame1280x720(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    SceneManager::ClearRegistry();
    SceneManager::RegisterScene("Bench", nullptr);
    Runtime::Options o;
    o.fixedDeltaTime = 1.0f / 60.0f;
    o.virtualRealtime = true;
    Runtime::Start(o);
    Screen::SetResolution(1280, 720);
    BuildScene();
    Runtime::Step();
    Graphics::RenderFrame();  // warms the glyph cache
    for (auto _ : state) Graphics::RenderFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Runtime::Shutdown();
}
BENCHMARK(BM_RenderFrame1280x720)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
