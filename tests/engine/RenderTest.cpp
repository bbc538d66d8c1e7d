// The software renderer: a golden test scene, render targets, materials, shader passes, pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "UiTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/GUI.h"
#include "engine/window/Window.h"
#include "engine/Log.h"
#include "engine/Resources.h"

using namespace Engine;
using namespace UiTest;

namespace {

const std::string kGolden = std::string(LUMORA_TEST_DATA_DIR) + "/golden/render_scene.png";

class RenderTest : public UiFixture {
protected:
    Camera* MakeCamera(Color background) {
        auto* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = background;
        go->transform().set_position({0, 0, -3});
        return cam;
    }
    static Color32 At32(const Texture& t, int x, int yFromTop) { return t.PixelAt(x, yFromTop); }
};

// The small scene kept as a golden picture: a lit cube behind a canvas with a
// plain, a filled, a textured image and a text.
void BuildGoldenScene(Camera* cam) {
    cam->fieldOfView = 50;
    auto* light = GameObject::Create("Sun")->AddComponent<Light>();
    light->transform().set_localEulerAngles({50, -30, 0});
    auto* cube = CreatePrimitive(PrimitiveType::Cube);
    cube->transform().set_localEulerAngles({30, 45, 0});
    auto* r = cube->GetComponent<MeshRenderer>();
    r->material()->set_color({1.0f, 0.55f, 0.1f});

    auto* canvas = MakeCanvas();
    MakeImage("Panel", canvas, {-34, 18}, {20, 20}, {0.2f, 0.8f, 0.3f, 1});
    auto* dial = MakeImage("Dial", canvas, {34, 18}, {20, 20}, {1, 1, 0.2f, 1});
    dial->type = Image::Type::Filled;
    dial->fillMethod = Image::FillMethod::Radial360;
    dial->fillOrigin = 2;
    dial->fillAmount = 0.7f;
    auto checker = std::make_shared<Texture2D>(2, 2);
    checker->filterMode = FilterMode::Point;
    checker->SetPixel(0, 0, Color::Black());
    checker->SetPixel(1, 1, Color::Black());
    auto* raw = MakeElement("Checker", canvas, {34, -18}, {16, 16})->AddComponent<RawImage>();
    raw->texture = checker;
    auto* text = MakeElement("Label", canvas, {-30, -20}, {36, 20})->AddComponent<Text>();
    text->text = "Hi!";
    text->fontSize = 14;
    text->alignment = TextAnchor::MiddleCenter;
    auto* half = MakeImage("Veil", canvas, {0, -26}, {96, 12}, {1, 1, 1, 1});
    half->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
}

TEST_F(RenderTest, SceneMatchesTheGoldenPicture) {
    Screen::SetResolution(96, 64);
    BuildGoldenScene(MakeCamera({0.15f, 0.2f, 0.35f, 1}));
    Graphics::RenderFrame();
    auto frame = Graphics::screen().ToTexture2D(TextureFormat::RGB24);

    if (std::getenv("LUMORA_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(std::filesystem::path(kGolden).parent_path());
        ASSERT_TRUE(frame->SavePNG(kGolden));
        GTEST_SKIP() << "golden picture written to " << kGolden;
    }
    auto golden = Texture2D::LoadFile(kGolden);
    ASSERT_TRUE(golden) << "missing " << kGolden;
    ASSERT_EQ(golden->width(), frame->width());
    ASSERT_EQ(golden->height(), frame->height());
    // Small differences (rounding, font hinting) are fine; a wrong shape is not.
    int off = 0;
    for (size_t i = 0; i < frame->pixels().size(); ++i) {
        Color32 a = frame->pixels()[i], b = golden->pixels()[i];
        int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        if (d > 24) ++off;
    }
    EXPECT_LE(off, static_cast<int>(frame->pixels().size() / 100)) << off << " pixels differ";
    if (off > static_cast<int>(frame->pixels().size() / 100))
        frame->SavePNG(std::string(LUMORA_BINARY_DIR) + "/render_scene_actual.png");  // for a look

    // A few pixels that say what the picture is, independent of the file.
    Color32 bg = frame->PixelAt(2, 2);
    EXPECT_EQ(bg.b, 89);                          // the camera's clear colour
    Color32 centre = frame->PixelAt(48, 28);      // the cube, lit orange
    EXPECT_GT(centre.r, centre.b + 60);
    Color32 panel = frame->PixelAt(14, 14);       // the green panel
    EXPECT_GT(panel.g, 180);
    EXPECT_LT(panel.r, 80);
}

TEST_F(RenderTest, CanvasGroupsMasksAndFills) {
    Screen::SetResolution(100, 100);
    auto* canvas = MakeCanvas();
    // A red square seen through a mask of its left half, in a half-transparent group.
    auto* mask = MakeElement("Mask", canvas, {-25, 0}, {50, 100});
    mask->AddComponent<RectMask2D>();
    auto* red = MakeImage("Red", mask, {25, 0}, {100, 100}, {1, 0, 0, 1});
    red->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Graphics::RenderFrame();
    const Texture& f = Graphics::screen();
    EXPECT_EQ(At32(f, 25, 50).r, 128);  // half red over black
    EXPECT_EQ(At32(f, 75, 50).r, 0);    // masked away

    // Filled horizontally to 30%: only the left 30 columns.
    red->gameObject()->GetComponent<CanvasGroup>()->alpha = 1;
    mask->GetComponent<RectMask2D>()->set_enabled(false);
    red->type = Image::Type::Filled;
    red->fillMethod = Image::FillMethod::Horizontal;
    red->fillAmount = 0.3f;
    Graphics::RenderFrame();
    EXPECT_EQ(At32(f, 25, 50).r, 255);
    EXPECT_EQ(At32(f, 35, 50).r, 0);
}

TEST_F(RenderTest, CameraRendersIntoATextureAndReadsBack) {
    auto* cam = MakeCamera({0, 0, 1, 1});
    cam->targetTexture = std::make_shared<RenderTexture>(32, 32, 24);
    auto* cube = CreatePrimitive(PrimitiveType::Cube);
    cube->GetComponent<MeshRenderer>()->material()->shader = Shader::Find("Unlit/Color");
    cube->GetComponent<MeshRenderer>()->material()->set_color({1, 0, 0, 1});
    // A second cube behind the first: the depth buffer keeps it hidden.
    auto* back = CreatePrimitive(PrimitiveType::Cube);
    back->transform().set_position({0, 0, 2});
    back->transform().set_localScale({3, 3, 1});
    back->GetComponent<MeshRenderer>()->material()->shader = Shader::Find("Unlit/Color");
    back->GetComponent<MeshRenderer>()->material()->set_color({0, 1, 0, 1});
    cam->Render();
    auto pic = cam->targetTexture->ToTexture2D();
    EXPECT_EQ(pic->GetPixel(16, 16), Color(1, 0, 0, 1));
    EXPECT_EQ(pic->GetPixel(8, 16), Color(0, 1, 0, 1));  // the bigger cube around it
    EXPECT_EQ(pic->GetPixel(0, 0), Color(0, 0, 1, 1));
    // Culling by layer.
    cube->layer = 3;
    cam->cullingMask = ~(1 << 3);
    cam->Render();
    EXPECT_EQ(cam->targetTexture->ToTexture2D()->GetPixel(16, 16), Color(0, 1, 0, 1));
}

TEST_F(RenderTest, ObjectMaterialsAreTheirOwn) {
    auto* a = CreatePrimitive(PrimitiveType::Sphere);
    auto* b = CreatePrimitive(PrimitiveType::Sphere);
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();
    ASSERT_EQ(ra->sharedMaterial(), rb->sharedMaterial());
    ra->material()->set_color({1, 0, 0, 1});
    ra->material()->EnableKeyword("_GLOW");
    EXPECT_NE(ra->sharedMaterial(), rb->sharedMaterial());
    EXPECT_EQ(rb->sharedMaterial()->color(), Color::White());
    EXPECT_FALSE(rb->sharedMaterial()->IsKeywordEnabled("_GLOW"));
    EXPECT_EQ(ra->material(), ra->material());  // one copy, made once
    // Globals fill in what a material does not set.
    Shader::SetGlobalFloat("_Wind", 0.5f);
    EXPECT_EQ(rb->sharedMaterial()->GetFloat("_Wind"), 0.5f);
    rb->material()->SetFloat("_Wind", 2);
    EXPECT_EQ(rb->material()->GetFloat("_Wind"), 2);
}

TEST_F(RenderTest, NamedShaderPassesDriveBlitsAndCustomTextures) {
    Shader::RegisterPass("Test/Tint", 0, [](const ShaderPassContext& c) {
        Color tint = c.material->GetColor("_Tint");
        for (int y = 0; y < c.dest->height(); ++y)
            for (int x = 0; x < c.dest->width(); ++x) {
                Color s = c.source ? c.source->Sample((x + 0.5f) / c.dest->width(), (y + 0.5f) / c.dest->height())
                                   : Color::White();
                Color t = s * tint;
                auto b = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
                c.dest->pixels()[y * c.dest->width() + x] = {b(t.r), b(t.g), b(t.b), b(t.a)};
            }
    });
    Shader::RegisterPass("Test/Tint", 1, [](const ShaderPassContext& c) {
        // Blends over what the target held: averages with the previous contents.
        for (size_t i = 0; i < c.dest->pixels().size(); ++i) {
            Color32 a = c.dest->pixels()[i], p = c.previous->pixels()[i];
            c.dest->pixels()[i] = {static_cast<uint8_t>((a.r + p.r) / 2), static_cast<uint8_t>((a.g + p.g) / 2),
                                   static_cast<uint8_t>((a.b + p.b) / 2), 255};
        }
    });
    auto src = std::make_shared<Texture2D>(4, 4);
    auto dst = std::make_shared<RenderTexture>(4, 4, 0);
    Material m("Test/Tint");
    m.SetColor("_Tint", {1, 0, 0, 1});
    Graphics::Blit(src.get(), dst.get(), &m, 0);
    EXPECT_EQ(dst->PixelAt(1, 1), (Color32{255, 0, 0, 255}));
    Graphics::Blit(src.get(), dst.get());  // no material: a copy
    EXPECT_EQ(dst->PixelAt(1, 1), (Color32{255, 255, 255, 255}));

    CustomRenderTexture crt(4, 4);
    crt.material = std::make_shared<Material>("Test/Tint");
    crt.material->SetColor("_Tint", {0, 0, 1, 1});
    crt.Update();
    EXPECT_EQ(crt.PixelAt(0, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(crt.updateCount, 1);
    EXPECT_EQ(Shader::Find("Test/Tint")->passCount(), 2);
}

// A picture's size is checked from its header: one wider or taller than the
// limit is refused without being decoded, whatever its file size.
TEST_F(RenderTest, PicturesBeyondTheSideLimitAreRefusedFromTheHeader) {
    const int limit = 4096;  // as the backend takes them
    struct Case {
        int w, h;
        bool jpeg, loads;
    };
    const Case cases[] = {{limit, 1, false, true}, {limit + 1, 1, false, false}, {1, limit + 1, false, false},
                          {limit + 1, 2, true, false}, {2, limit, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.jpeg ? " JPEG" : " PNG"));
        Texture2D t(c.w, c.h);
        auto bytes = c.jpeg ? t.EncodeToJPG(50) : t.EncodeToPNG();
        Engine::LogCapture log;
        auto loaded = Texture2D::FromBytes(bytes);
        EXPECT_EQ(loaded != nullptr, c.loads);
        EXPECT_EQ(log.Contains("refused: at most"), !c.loads);
    }
    // Only a header, claiming 8000x8000: refused before anything is allocated.
    std::vector<uint8_t> header = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                   0, 0, 0x1f, 0x40, 0, 0, 0x1f, 0x40, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    Engine::LogCapture log;
    EXPECT_FALSE(Texture2D::FromBytes(header));
    EXPECT_TRUE(log.Contains("Picture of 8000x8000 refused"));
}

TEST_F(RenderTest, PicturesEncodeDecodeAndScale) {
    Texture2D t(2, 1);
    t.SetPixel(0, 0, Color::Black());
    t.SetPixel(1, 0, Color::White());
    auto png = Texture2D::FromBytes(t.EncodeToPNG());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->GetPixels32(), t.GetPixels32());
    auto jpg = Texture2D::FromBytes(t.EncodeToJPG(95));
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->width(), 2);
    EXPECT_FALSE(Texture2D::FromBytes({1, 2, 3}));  // not a picture
    Texture2D keep(1, 1);
    EXPECT_FALSE(keep.LoadImage({'x'}));
    EXPECT_EQ(keep.width(), 1);

    // Bilinear: the middle of a 4-wide copy blends the two pixels.
    auto wide = Texture2D::Scaled(t, 4, 1);
    auto row = wide->GetPixels32();
    EXPECT_EQ(row[0].r, 0);
    EXPECT_EQ(row[3].r, 255);
    EXPECT_NEAR(row[1].r, 64, 1);
    EXPECT_NEAR(row[2].r, 191, 1);
    EXPECT_EQ(Texture2D::Scaled(t, 2, 1)->GetPixels32(), t.GetPixels32());  // same size: exact

    // Reading a region of a target into a picture, y from the bottom.
    RenderTexture rt(4, 4, 0);
    rt.Clear(false, true, Color(0, 1, 0, 1));
    Texture2D dest(4, 4, TextureFormat::RGB24);
    dest.Fill(Color::Black());
    rt.ReadPixelsInto(dest, Rect(0, 0, 2, 2), 2, 2);
    EXPECT_EQ(dest.GetPixel(3, 3), Color(0, 1, 0, 1));
    EXPECT_EQ(dest.GetPixel(0, 0), Color::Black());
    RenderTexture::active = &rt;
    Texture2D whole(4, 4);
    whole.ReadPixels(Rect(0, 0, 4, 4), 0, 0);
    RenderTexture::active = nullptr;
    EXPECT_EQ(whole.GetPixel(0, 0), Color(0, 1, 0, 1));
}

TEST_F(RenderTest, HeadlessScreenshotDrawsTheFinalState) {
    Screen::SetResolution(40, 30);
    MakeImage("Full", MakeCanvas(), {0, 0}, {40, 30}, {1, 0, 1, 1});
    Step();
    EXPECT_EQ(Graphics::framesRendered(), 0);  // headless: nothing drawn unasked
    TestSupport::TempDir dir;
    std::string file = dir.path() + "/shot.png";
    ASSERT_TRUE(Window::SaveScreenshot(file));
    auto shot = Texture2D::LoadFile(file);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 40);
    EXPECT_EQ(shot->GetPixel(20, 15), Color(1, 0, 1, 1));
}

}  // namespace

namespace {

TEST_F(RenderTest, PacksLoadPicturesAndMeshesByPath) {
    // A tiny picture written by the engine itself, then found by Resources.
    auto sprite = Resources::Load<Sprite>("Images/Dot");
    ASSERT_TRUE(sprite);
    ASSERT_TRUE(sprite->texture);
    EXPECT_EQ(sprite->rect.width, 2);
    EXPECT_EQ(Resources::Load<Texture2D>("Images/Dot")->GetPixel(1, 1), Color(1, 0, 0, 1));
    EXPECT_FALSE(Resources::Load<Texture2D>("Images/Missing"));

    auto mesh = Resources::Load<Mesh>("Meshes/Tri");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->triangles.size(), 9u);  // the quad as two triangles, plus one
    EXPECT_EQ(mesh->vertexCount(), 7);
    EXPECT_EQ(mesh->uv[2], Vector2(1, 1));
    EXPECT_EQ(mesh->bounds().max(), Vector3(3, 1, 0));
    EXPECT_NEAR(std::fabs(mesh->normals[0].z), 1, 1e-5f);
    EXPECT_FALSE(Mesh::FromObj("v 0 0 0\n"));  // no faces
}

}  // namespace

namespace {

int BrightPixels(const Texture& t) {
    int n = 0;
    for (const Color32& p : t.pixels())
        if (p.r > 200 && p.g > 200 && p.b > 200) ++n;
    return n;
}

TEST_F(RenderTest, WorldTextShowsUnlessSomethingIsInFront) {
    auto* cam = MakeCamera({0, 0, 0, 1});
    cam->targetTexture = std::make_shared<RenderTexture>(64, 64, 24);
    auto* label = GameObject::Create("NickName")->AddComponent<TextMesh>();
    label->text = "Wyn";
    label->anchor = TextAnchor::MiddleCenter;
    label->alignment = TextAlignment::Center;
    cam->Render();
    int shown = BrightPixels(*cam->targetTexture);
    EXPECT_GT(shown, 20);
    // Centred on its anchor: as much ink left of the middle as right of it.
    int left = 0, right = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (cam->targetTexture->PixelAt(x, y).r > 200) (x < 32 ? left : right)++;
    EXPECT_NEAR(left, right, shown / 4);

    label->characterSize = 2;  // bigger in the world, bigger on screen
    cam->Render();
    EXPECT_GT(BrightPixels(*cam->targetTexture), shown * 2);

    auto* wall = CreatePrimitive(PrimitiveType::Cube);
    wall->transform().set_position({0, 0, -1});
    wall->GetComponent<MeshRenderer>()->material()->set_color({0.2f, 0.2f, 0.2f, 1});
    cam->Render();
    EXPECT_EQ(BrightPixels(*cam->targetTexture), 0);
}

}  // namespace

namespace {

TEST_F(RenderTest, DebugLabelsLastOneFrame) {
    Screen::SetResolution(120, 40);
    GUI::Label(Rect(2, 2, 116, 30), "FPS: 60.00", Color::White(), 14);
    Graphics::RenderFrame();
    EXPECT_GT(BrightPixels(Graphics::screen()), 20);
    Step();  // the end of the frame forgets them
    EXPECT_EQ(GUI::pendingCount(), 0);
    Graphics::RenderFrame();
    EXPECT_EQ(BrightPixels(Graphics::screen()), 0);
}

}  // namespace

namespace {

TEST(MeshSkinTest, BoneWeightsNormaliseAndDropBonesPastTheBindPoses) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.bindposes.resize(2);
    EXPECT_FALSE(m.isSkinned());
    m.boneWeights.resize(3);
    m.boneWeights[0].boneIndex = {0, 1, 0, 0};
    m.boneWeights[0].weight = {3, 1, 0, 0};
    m.boneWeights[1].boneIndex = {1, 7, 0, 0};  // bone 7 does not exist
    m.boneWeights[1].weight = {0.5f, 0.5f, 0, 0};
    m.boneWeights[2].weight = {0, 0, 0, 0};      // nothing moves it
    ASSERT_TRUE(m.isSkinned());
    uint64_t before = m.version();
    EXPECT_FALSE(m.NormalizeBoneWeights());
    EXPECT_GT(m.version(), before);
    EXPECT_FLOAT_EQ(m.boneWeights[0].weight[0], 0.75f);
    EXPECT_FLOAT_EQ(m.boneWeights[0].weight[1], 0.25f);
    EXPECT_FLOAT_EQ(m.boneWeights[1].weight[0], 1.0f);
    EXPECT_FLOAT_EQ(m.boneWeights[1].weight[1], 0.0f);
    EXPECT_EQ(m.boneWeights[1].boneIndex[1], 0);
    EXPECT_FLOAT_EQ(m.boneWeights[2].weight[0], 1.0f);  // follows the first bone
    // A copy (an object's own mesh) keeps the skin.
    Mesh copy(m);
    EXPECT_TRUE(copy.isSkinned());
    EXPECT_EQ(copy.bindposes.size(), 2u);
}

}  // namespace
