// The renderer on the GPU (llvmpipe here): colours read back from targets,
// keyword variants, per-object materials, batching, re-uploads, and the game
// refusing to start without any OpenGL context.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/wait.h>

#include "UiTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Gpu.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"

using namespace Engine;
using namespace UiTest;

namespace {

// Drivers round differently: colours match within a few steps.
::testing::AssertionResult Near(Color32 got, Color32 want, int tolerance = 3) {
    // The worst channel decides. The 8-bit channels are widened to int before the subtraction, so
    // 0 - 2 is -2 and does not wrap round to 254.
    int d = std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b), std::abs(got.a - want.a)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    // The casts to int make the channels print as numbers; a uint8_t would be streamed as a
    // character.
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                         << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
                                         << int(want.b) << "," << int(want.a) << ")";
}

class GpuRenderTest : public UiFixture {
protected:
    // Makes a camera with a square target of its own, so that a test can render and read pixels
    // without the screen. It stands at z = -3 and sees the objects around the origin, so a smaller
    // z is nearer to it. The blue background has no red or green, which sets it apart from what
    // the tests draw.
    Camera* MakeCamera(int size) {
        auto* go = GameObject::Create("Camera");
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color(0, 0, 1, 1);
        cam->targetTexture = std::make_shared<RenderTexture>(size, size, 24);
        go->transform().set_position({0, 0, -3});
        return cam;
    }
    // Makes a primitive whose pixels show the given colour itself, whatever the lights. The shader
    // and colour are set through material(), which belongs to this renderer alone, so two objects
    // made here do not affect each other.
    static GameObject* Unlit(PrimitiveType type, Color c, Vector3 pos, Vector3 scale = {1, 1, 1}) {
        auto* go = CreatePrimitive(type);
        go->transform().set_position(pos);
        go->transform().set_localScale(scale);
        auto m = go->GetComponent<MeshRenderer>()->material();
        m->shader = Shader::Find("Unlit/Color");
        m->set_color(c);
        return go;
    }
};

TEST_F(GpuRenderTest, CameraIntoATargetGivesTheExpectedColoursAtChosenPixels) {
    Camera* cam = MakeCamera(64);
    // Left a red cube, right a green one behind a half-transparent white quad.
    Unlit(PrimitiveType::Cube, {1, 0, 0, 1}, {-0.9f, 0, 0}, {0.8f, 0.8f, 0.8f});
    Unlit(PrimitiveType::Cube, {0, 1, 0, 1}, {0.9f, 0, 0}, {0.8f, 0.8f, 0.8f});
    // The veil is nearer to the camera than the green cube and narrower, so the cube shows both
    // beside it and through it. Half white over green gives 0.5 * 1 + 0.5 * 0 = 0.5 in red and
    // blue, which is 128, while green stays at 255.
    auto* veil = Unlit(PrimitiveType::Quad, {1, 1, 1, 0.5f}, {0.9f, 0, -1}, {0.6f, 0.6f, 1});
    veil->GetComponent<MeshRenderer>()->material()->shader = Shader::Find("Unlit/Transparent");
    // A quad with vertex colours: red at its bottom, blue at its top.
    auto* painted = Unlit(PrimitiveType::Quad, Color::White(), {0, 1.0f, 0}, {0.5f, 0.5f, 1});
    auto mesh = painted->GetComponent<MeshFilter>()->mesh();
    for (const Vector3& v : mesh->vertices) mesh->colors.push_back(v.y < 0 ? Color(1, 0, 0) : Color(0, 0, 1));
    // The colours were pushed straight into the mesh's vector, so the mesh has to be told that its
    // data changed before it is drawn.
    mesh->MarkChanged();
    cam->Render();
    auto pic = cam->targetTexture->ToTexture2D();
    auto at = [&](int x, int y) {  // y from the bottom
        Color c = pic->GetPixel(x, y);
        // Adding 0.5 before the cast rounds to the nearest step instead of cutting off: 0.5 * 255
        // + 0.5 is 128.
        auto b = [](float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); };
        return Color32{b(c.r), b(c.g), b(c.b), b(c.a)};
    };
    EXPECT_TRUE(Near(at(2, 2), {0, 0, 255, 255}));                // the clear colour
    EXPECT_TRUE(Near(at(32 - 17, 32), {255, 0, 0, 255}));         // the red cube
    EXPECT_TRUE(Near(at(32 + 13, 32), {0, 255, 0, 255}));         // the green cube left of the veil
    EXPECT_TRUE(Near(at(32 + 19, 32), {128, 255, 128, 255}, 4));  // through the veil: half white
    // Two rows inside the painted quad, the first nearer its bottom. Colours blend between the
    // vertices, so the checks ask only which channel is stronger, not for exact values.
    Color32 low = at(32, 32 + 15), high = at(32, 32 + 22);
    EXPECT_GT(low.r, low.b);   // vertex colours follow the vertices
    EXPECT_GT(high.b, high.r);
}

TEST_F(GpuRenderTest, LightingIsPerPixelAndFollowsTheLightsDirection) {
    Camera* cam = MakeCamera(64);
    auto* light = GameObject::Create("Sun")->AddComponent<Light>();
    light->transform().set_localEulerAngles({0, 90, 0});  // shining towards +x: the sphere's left side is lit
    auto* ball = CreatePrimitive(PrimitiveType::Sphere);
    ball->transform().set_localScale({2, 2, 2});
    cam->Render();
    auto pic = cam->targetTexture->ToTexture2D();
    // Three points along the middle row: near the lit left edge, between it and the centre, and on
    // the far right side that the light does not reach.
    float lit = pic->GetPixel(14, 32).r, dark = pic->GetPixel(50, 32).r, mid = pic->GetPixel(24, 32).r;
    EXPECT_GT(lit, 0.8f);
    EXPECT_NEAR(dark, RenderSettings::ambientLight.r, 0.05f);  // ambient only
    EXPECT_GT(lit, mid);
    EXPECT_GT(mid, dark + 0.1f);  // shading varies across a face, not per vertex only
    // Lights reach only the layers in their culling mask.
    light->cullingMask = ~(1 << 5);
    ball->layer = 5;
    auto* other = GameObject::Create("Other")->AddComponent<Light>();
    other->transform().set_localEulerAngles({0, -90, 0});  // towards -x: lights the right side
    other->cullingMask = 1 << 5;
    cam->Render();
    pic = cam->targetTexture->ToTexture2D();
    EXPECT_NEAR(pic->GetPixel(14, 32).r, RenderSettings::ambientLight.r, 0.05f);
    EXPECT_GT(pic->GetPixel(50, 32).r, 0.8f);
}

TEST_F(GpuRenderTest, KeywordVariantsChangeWhatAPassAndAMeshDraw) {
    // The pass draws _Tint, or red when MAKE_RED is defined, so the colour read back tells which
    // variant ran.
    Shader::RegisterPass("Test/Keyword", 0, std::string(R"(
        in vec2 v_uv;
        uniform vec4 _Tint;
        out vec4 fragColor;
        void main() {
        #ifdef MAKE_RED
            fragColor = vec4(1.0, 0.0, 0.0, 1.0);
        #else
            fragColor = _Tint;
        #endif
        }
    )"));
    auto dest = std::make_shared<RenderTexture>(8, 8, 0);
    Material m("Test/Keyword");
    m.SetColor("_Tint", {0, 0, 1, 1});
    Graphics::Blit(nullptr, dest.get(), &m, 0);
    EXPECT_TRUE(Near(dest->PixelAt(4, 4), {0, 0, 255, 255}));
    m.EnableKeyword("MAKE_RED");
    Graphics::Blit(nullptr, dest.get(), &m, 0);
    EXPECT_TRUE(Near(dest->PixelAt(4, 4), {255, 0, 0, 255}));
    // The material's own keyword goes off first, so the red that follows can only come from the
    // global one.
    m.DisableKeyword("MAKE_RED");
    Shader::EnableKeyword("MAKE_RED");  // a global keyword reaches every material
    Graphics::Blit(nullptr, dest.get(), &m, 0);
    EXPECT_TRUE(Near(dest->PixelAt(4, 4), {255, 0, 0, 255}));
    // A global keyword outlives this test, so it has to be turned off again or later draws would
    // pick the red variant.
    Shader::DisableKeyword("MAKE_RED");

    // A mesh shader of its own with a variant; globals fill what the material lacks.
    Shader::RegisterProgram("Test/Glow", "", R"(
        uniform vec4 _GlowColor;
        uniform float _Strength;
        out vec4 fragColor;
        void main() {
        #ifdef _GLOW
            fragColor = vec4(_GlowColor.rgb * _Strength, 1.0);
        #else
            fragColor = vec4(0.0, 0.0, 0.0, 1.0);
        #endif
        }
    )");
    // The material never gets a _Strength, so the value has to come from here. If globals were not
    // filled in, the uniform would stay 0 and the glow checked at the end would be black instead
    // of green.
    Shader::SetGlobalFloat("_Strength", 1.0f);
    Camera* cam = MakeCamera(16);
    auto* cube = CreatePrimitive(PrimitiveType::Cube);
    auto mat = cube->GetComponent<MeshRenderer>()->material();
    mat->shader = Shader::Find("Test/Glow");
    mat->SetColor("_GlowColor", {0, 1, 0, 1});
    cam->Render();
    EXPECT_TRUE(Near(cam->targetTexture->PixelAt(8, 8), {0, 0, 0, 255}));
    // Only the keyword changes between the two renders: black before, and _GlowColor * 1 = green
    // after.
    mat->EnableKeyword("_GLOW");
    cam->Render();
    EXPECT_TRUE(Near(cam->targetTexture->PixelAt(8, 8), {0, 255, 0, 255}));
}

TEST_F(GpuRenderTest, ChangingOneObjectsMaterialNeverChangesAnothers) {
    Camera* cam = MakeCamera(64);
    auto* a = Unlit(PrimitiveType::Cube, Color::White(), {-0.9f, 0, 0}, {0.8f, 0.8f, 0.8f});
    auto* b = CreatePrimitive(PrimitiveType::Cube);
    b->transform().set_position({0.9f, 0, 0});
    b->transform().set_localScale({0.8f, 0.8f, 0.8f});
    // Both share one material to begin with.
    auto shared = std::make_shared<Material>("Unlit/Color");
    // This replaces the material that Unlit gave to the first cube, so both cubes really draw with
    // the same object.
    a->GetComponent<MeshRenderer>()->set_sharedMaterial(shared);
    b->GetComponent<MeshRenderer>()->set_sharedMaterial(shared);
    cam->Render();
    Color32 before = cam->targetTexture->PixelAt(32 + 17, 32);
    EXPECT_TRUE(Near(before, {255, 255, 255, 255}));
    // Asking for material() gives this renderer a copy of its own, and the shared one that the
    // other cube still uses stays white. Setting a colour on the shared material instead would
    // turn both cubes red.
    a->GetComponent<MeshRenderer>()->material()->set_color({1, 0, 0, 1});
    a->GetComponent<MeshRenderer>()->material()->EnableKeyword("_ANY");
    cam->Render();
    EXPECT_TRUE(Near(cam->targetTexture->PixelAt(32 - 17, 32), {255, 0, 0, 255}));
    // Exact equality instead of Near: the same cube drawn twice by the same driver has no rounding
    // difference to allow for.
    EXPECT_EQ(cam->targetTexture->PixelAt(32 + 17, 32), before);
}

TEST_F(GpuRenderTest, ImagesAndTextsDrawInAFewBatchesAndChangedPicturesAreSentAgain) {
    Screen::SetResolution(320, 200);
    auto* canvas = MakeCanvas();
    auto picture = std::make_shared<Texture2D>(4, 4);
    picture->Fill(Color(1, 0, 0, 1));
    auto sprite = Sprite::Create(picture);
    // A grid of 10 by 6 cells, 30 units apart, which share one sprite. Cell 37 is in column 7 and
    // row 3, at (60, 0). Images and labels alternate in the tree, so drawing them one by one would
    // take 120 draws.
    for (int i = 0; i < 60; ++i) {
        auto* img = MakeImage("Cell", canvas, {-150.0f + (i % 10) * 30, -90.0f + (i / 10) * 30}, {20, 20});
        img->sprite = sprite;
        auto* label = MakeElement("Label", img->gameObject(), {0, 0}, {30, 14})->AddComponent<Text>();
        label->text = std::to_string(i);
        label->fontSize = 10;
    }
    Graphics::RenderFrame();
    // One picture, one glyph page, white for plain fills: one draw for the canvas.
    EXPECT_LE(Graphics::drawCallsLastFrame(), 2);
    Vector2 cell = At(-150, -90);
    // Eight pixels left of the cell's centre, still inside its half width of 10. Subtracting from
    // 200 turns a height measured from the bottom into a row counted from the top, as PixelAt
    // expects.
    Color32 shown = Graphics::screen().PixelAt(static_cast<int>(cell.x) - 8, 200 - static_cast<int>(cell.y));
    EXPECT_TRUE(Near(shown, {255, 0, 0, 255}));
    // The sprite and the image stay the same objects and only the pixels change. Fill has to mark
    // the texture itself, since nothing else here says that it must be sent again.
    picture->Fill(Color(0, 1, 0, 1));
    Graphics::RenderFrame();
    shown = Graphics::screen().PixelAt(static_cast<int>(cell.x) - 8, 200 - static_cast<int>(cell.y));
    EXPECT_TRUE(Near(shown, {0, 255, 0, 255}));
}

TEST_F(GpuRenderTest, CpuEditsOfATargetReachTheGpuAndGpuDrawsReachTheCpu) {
    auto rt = std::make_shared<RenderTexture>(4, 4, 0);
    rt->Clear(false, true, Color(0, 0, 1, 1));
    EXPECT_TRUE(Near(rt->PixelAt(1, 1), {0, 0, 255, 255}));
    rt->pixels()[0] = Color32{255, 255, 0, 255};  // top-left
    // pixels() gives direct access to the copy on the CPU, so a write to it goes unnoticed without
    // this call, and the blit below would still find blue in the corner.
    rt->MarkChanged();
    auto copy = std::make_shared<RenderTexture>(4, 4, 0);
    Graphics::Blit(rt.get(), copy.get());
    EXPECT_TRUE(Near(copy->PixelAt(0, 0), {255, 255, 0, 255}));
    // The rest of the picture has to survive the edit: the clear was done on the GPU, so its
    // colour must be in the CPU copy before that copy is sent back.
    EXPECT_TRUE(Near(copy->PixelAt(3, 3), {0, 0, 255, 255}));
    // A copy to another size is bilinear: half way between the two halves.
    auto halves = std::make_shared<Texture2D>(2, 1);
    // Only the left texel is set; the right one keeps the white it was created with. The centre of
    // target pixel 1 lies at 1.5 / 4 = 0.375, a quarter of the way from the left texel's centre
    // (0.25) to the right one's (0.75), which gives 64. Pixel 2 is three quarters of the way and
    // gives 191.
    halves->SetPixel(0, 0, Color::Black());
    auto wide = std::make_shared<RenderTexture>(4, 1, 0);
    Graphics::Blit(halves.get(), wide.get());
    EXPECT_NEAR(wide->PixelAt(1, 0).r, 64, 3);
    EXPECT_NEAR(wide->PixelAt(2, 0).r, 191, 3);
}

// A renderer that moves its mesh by bones, as a skinned renderer will.
class BonedRenderer : public MeshRenderer {
public:
    // The renderer hands out a pointer to this vector, so a matrix changed here takes part in the
    // next render without a further call.
    std::vector<Matrix4x4> bones;
    const std::vector<Matrix4x4>* boneMatrices() const override { return &bones; }
};

TEST_F(GpuRenderTest, SkinnedMeshesMoveByTheirBonesInTheVertexStage) {
    Camera* cam = MakeCamera(64);
    cam->orthographic = true;
    cam->orthographicSize = 2;  // 16 pixels per unit
    auto mesh = Mesh::CreatePrimitive(PrimitiveType::Quad);  // 1 x 1, centred
    // One bind pose for each bone. As identities they leave the vertices as they are, so a bone's
    // matrix alone tells where its vertices go.
    mesh->bindposes = {Matrix4x4::Identity(), Matrix4x4::Identity()};
    mesh->boneWeights.resize(mesh->vertices.size());
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        // The left edge follows bone 0, the right edge bone 1.
        BoneWeight& bw = mesh->boneWeights[i];
        bw.boneIndex = {static_cast<uint16_t>(mesh->vertices[i].x < 0 ? 0 : 1), 0, 0, 0};
        bw.weight = {1, 0, 0, 0};
    }
    ASSERT_TRUE(mesh->NormalizeBoneWeights());
    auto* go = GameObject::Create("Skinned");
    go->AddComponent<MeshFilter>()->sharedMesh = mesh;
    auto* r = go->AddComponent<BonedRenderer>();
    r->material()->shader = Shader::Find("Unlit/Color");
    r->material()->set_color({1, 0, 0, 1});
    r->bones = {Matrix4x4::Identity(), Matrix4x4::Identity()};
    cam->Render();
    // Looks along the middle row. The background has no red, so a value above 200 means that the
    // quad covers the pixel.
    auto red = [&](int x) { return cam->targetTexture->PixelAt(x, 32).r > 200; };
    // The quad reaches half a unit, 8 pixels, from the centre: 6 is inside and 12 outside.
    EXPECT_TRUE(red(32 + 6));
    EXPECT_FALSE(red(32 + 12));
    // Bone 1 moves one unit right: the quad stretches to 1.5 units right of the centre.
    r->bones[1] = Matrix4x4::Translate({1, 0, 0});
    cam->Render();
    EXPECT_TRUE(red(32 - 6));
    EXPECT_TRUE(red(32 + 20));
    EXPECT_FALSE(red(32 + 28));
}

TEST_F(GpuRenderTest, EveryWeightedBoneSlotMovesTheVertexWhereverItSits) {
    // The vertex stage blends only as many slots as the mesh uses, heaviest
    // first, with the weights scaled to sum to 1: weights in any slot, and
    // weights that do not sum to 1, must move the vertex as the bones say.
    // Each skinned quad is drawn against a plain quad moved on the CPU.
    Camera* cam = MakeCamera(64);
    cam->orthographic = true;
    cam->orthographicSize = 2;  // 16 pixels per unit
    // Bone 0 stays put, bone 1 moves right and bone 2 moves up. The directions differ, so mixing
    // up two bones or their weights changes the picture.
    const std::vector<Matrix4x4> bones = {Matrix4x4::Identity(), Matrix4x4::Translate({1, 0, 0}),
                                          Matrix4x4::Translate({0, 0.75f, 0})};
    // The bones and weights given to the right edge. For "lighter first" the edge moves by 0.75 *
    // 1 to the right and 0.25 * 0.75 = 0.1875 up. For "sum below one" the weights 0.3 and 0.3 are
    // scaled to 0.5 each, so it moves 0.5 right and 0.375 up.
    struct Case {
        const char* name;
        std::array<uint16_t, 4> bone;
        std::array<float, 4> weight;
    } cases[] = {
        {"first slot", {1, 0, 0, 0}, {1, 0, 0, 0}},
        {"last slot only", {0, 0, 0, 1}, {0, 0, 0, 1}},
        {"two late slots", {0, 0, 2, 1}, {0, 0, 0.5f, 0.5f}},
        {"lighter first", {2, 1, 0, 0}, {0.25f, 0.75f, 0, 0}},
        {"sum below one", {1, 2, 0, 0}, {0.3f, 0.3f, 0, 0}},
        {"bone past the matrices", {1, 70, 0, 0}, {0.5f, 0.5f, 0, 0}},
    };
    auto* go = GameObject::Create("Skinned");
    auto* filter = go->AddComponent<MeshFilter>();
    auto* r = go->AddComponent<BonedRenderer>();
    r->material()->shader = Shader::Find("Unlit/Color");
    r->material()->set_color({1, 0, 0, 1});
    r->bones = bones;
    for (const Case& c : cases) {
        auto skinned = Mesh::CreatePrimitive(PrimitiveType::Quad);
        auto moved = Mesh::CreatePrimitive(PrimitiveType::Quad);
        skinned->bindposes = {Matrix4x4::Identity(), Matrix4x4::Identity(), Matrix4x4::Identity()};
        skinned->boneWeights.resize(skinned->vertices.size());
        for (size_t i = 0; i < skinned->vertices.size(); ++i) {
            if (skinned->vertices[i].x < 0) continue;  // the left edge stays on bone 0
            skinned->boneWeights[i].boneIndex = c.bone;
            // The weights go in as they are, without NormalizeBoneWeights, so sorting and scaling
            // them is left to the drawing under test.
            skinned->boneWeights[i].weight = c.weight;
            Vector3 p{}, v = skinned->vertices[i];
            // The sum counts only bones that have a matrix. In the last case bone 70 has none, so
            // 0.5 remains and bone 1 gets 0.5 / 0.5 = 1, its whole movement. Dividing by the full
            // sum of 1 would move the edge only half way and pull the quad towards the origin.
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                if (c.bone[k] < bones.size()) sum += c.weight[k];
            for (int k = 0; k < 4; ++k)
                if (c.bone[k] < bones.size()) p += bones[c.bone[k]].MultiplyPoint3x4(v) * (c.weight[k] / sum);
            moved->vertices[i] = p;
        }
        // The loop above skips the left vertices, so they get their full weight in the first slot
        // here.
        for (size_t i = 0; i < skinned->vertices.size(); ++i)
            if (skinned->vertices[i].x < 0) skinned->boneWeights[i].weight = {1, 0, 0, 0};
        moved->MarkChanged();
        // Both meshes go through the same object, material and camera, so a difference in the
        // pictures can come only from the skinning. The moved mesh has no bone weights and is
        // drawn as plain geometry, although the renderer still offers its bones.
        filter->sharedMesh = moved;
        cam->Render();
        // This has to be a copy, because the second render draws into the same target.
        const std::vector<Color32> expected = cam->targetTexture->pixels();
        filter->sharedMesh = skinned;
        cam->Render();
        int differing = 0, red = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            // Red alone is enough to compare, since the quad is pure red and the background has
            // none. A step of up to 8 is put down to rounding.
            differing += std::abs(expected[i].r - cam->targetTexture->pixels()[i].r) > 8;
            red += expected[i].r > 200;
        }
        EXPECT_EQ(differing, 0) << c.name;
        // Guards against two empty pictures that agree. The plain quad covers 16 * 16 = 256
        // pixels; an edge moved 0.5 to the right makes it 24 * 16 = 384.
        EXPECT_GT(red, 16 * 16) << c.name << ": the moved quad is larger than the plain one";
    }
}

TEST_F(GpuRenderTest, AnUnchangedFrameIsNotDrawnAgainAndEveryKindOfChangeIsSeen) {
    Screen::SetResolution(64, 48);
    auto* camGo = GameObject::Create("Main Camera");
    // This camera has no target texture, so it draws to the screen, which is what
    // RenderFrameIfChanged watches.
    camGo->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    camGo->transform().set_position({0, 0, -3});
    auto* cube = CreatePrimitive(PrimitiveType::Cube);
    auto* canvas = MakeCanvas();
    auto picture = std::make_shared<Texture2D>(2, 2);
    auto* img = MakeImage("Picture", canvas, {-20, 0}, {10, 10});
    img->sprite = Sprite::Create(picture);
    auto* label = MakeElement("Label", canvas, {10, 10}, {40, 20})->AddComponent<Text>();
    label->text = "Hi";
    // The first call has to draw, as nothing has been shown yet; the second finds nothing new and
    // returns false.
    ASSERT_TRUE(Graphics::RenderFrameIfChanged());
    EXPECT_FALSE(Graphics::RenderFrameIfChanged());
    const int drawn = Graphics::framesRendered();
    // The changes add up, as none is taken back, so their order matters: the image is hidden only
    // after its colour and picture have been changed while it could still be seen.
    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"image colour", [&] { img->color = Color(1, 0, 0, 1); }},
        {"picture pixels", [&] { picture->Fill(Color(0, 1, 0, 1)); }},
        {"text", [&] { label->text = "Ho"; }},
        {"element moved", [&] { label->rectTransform()->anchoredPosition = {12, 10}; }},
        {"material colour", [&] { cube->GetComponent<MeshRenderer>()->material()->set_color({0, 0, 1, 1}); }},
        {"object turned", [&] { cube->transform().set_localEulerAngles({0, 20, 0}); }},
        {"camera moved", [&] { camGo->transform().set_position({0, 0.5f, -3}); }},
        {"a global", [&] { Shader::SetGlobalFloat("_Wind", 1); }},
        {"a light", [&] { GameObject::Create("Sun")->AddComponent<Light>(); }},
        {"hidden", [&] { img->gameObject()->SetActive(false); }},
        {"drawn over", [&] { Graphics::Blit(picture.get(), &Graphics::screen()); }},
    };
    // Each change must cause one drawing and no more. The second call would catch a change that is
    // noticed but never marked as drawn, which would have every later frame drawn again.
    for (const Change& c : changes) {
        c.apply();
        EXPECT_TRUE(Graphics::RenderFrameIfChanged()) << c.what;
        EXPECT_FALSE(Graphics::RenderFrameIfChanged()) << c.what;
    }
    // One frame for each change: the calls that returned false must not have counted, nor the blit
    // in the last change.
    EXPECT_EQ(Graphics::framesRendered(), drawn + static_cast<int>(std::size(changes)));
}

TEST_F(GpuRenderTest, ASecondStartLoadsItsProgramsInsteadOfCompilingAndDrawsTheSame) {
#if defined(__SANITIZE_ADDRESS__)
    // The software driver, unloaded between the two starts, keeps blocks the
    // leak checker can then no longer name; held loaded, they match its
    // suppression like every other run's.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
#endif
    TestSupport::TempDir cache;
    Gpu::SetProgramCacheFolder(cache.path() + "/shaders");
    // Clears the folder setting however the test ends, including the early returns of a failed
    // ASSERT or a skip. It is declared after the temporary folder and so destroyed before it,
    // which means the setting never names a folder that is already gone.
    struct Restore {
        ~Restore() { Gpu::SetProgramCacheFolder(""); }
    } restore;
    Camera* cam = MakeCamera(32);
    Unlit(PrimitiveType::Cube, {1, 0.5f, 0, 1}, {0, 0, 0}, {0.8f, 0.8f, 0.8f});
    CreatePrimitive(PrimitiveType::Sphere)->transform().set_position({0.6f, 0.4f, -0.5f});  // lit
    auto draw = [&] {
        cam->Render();
        return cam->targetTexture->ToTexture2D();
    };
    // Each start is a new context that knows no program.
    struct Start {
        const char* what;
        std::function<void()> before;
        bool compiles;
    } starts[] = {
        {"first start", [] {}, true},
        {"second start", [] {}, false},
        {"damaged files", [&] {
             // Opening the files for output empties them, so only the junk is left. This start has
             // to compile again and also replace the files, because the next one is expected to
             // load.
             for (auto& f : std::filesystem::directory_iterator(cache.path() + "/shaders")) std::ofstream(f.path()) << "junk";
         }, true},
        {"after the damage", [] {}, false},
    };
    std::shared_ptr<Texture2D> first;
    for (const Start& st : starts) {
        SCOPED_TRACE(st.what);
        st.before();
        Gpu::Shutdown();
        ASSERT_TRUE(Gpu::Ensure());
        // The counters keep running across starts, so each start is judged by how far they rise
        // from here.
        const int compiled = Gpu::programsCompiled(), loaded = Gpu::programsLoadedFromCache();
        auto pic = draw();
        // The first picture is the reference for all later starts. It is also the earliest moment
        // to see whether the driver gives out program binaries: without files in the folder, the
        // starts that follow could not load anything.
        if (!first) {
            first = pic;
            const std::string folder = cache.path() + "/shaders";
            if (!std::filesystem::exists(folder) || std::filesystem::is_empty(folder))
                GTEST_SKIP() << "this driver keeps no program binaries";
        }
        // A start either compiles or loads, never both: a single program missing from the cache
        // would make the second start fail here.
        EXPECT_EQ(Gpu::programsCompiled() > compiled, st.compiles);
        EXPECT_EQ(Gpu::programsLoadedFromCache() > loaded, !st.compiles);
        // Every third pixel in both directions, 11 * 11 = 121 points, each allowed to differ by
        // 0.02, about 5 of 255 steps.
        for (int y = 0; y < 32; y += 3)
            for (int x = 0; x < 32; x += 3) {
                Color a = pic->GetPixel(x, y), b = first->GetPixel(x, y);
                ASSERT_NEAR(a.r, b.r, 0.02f) << x << "," << y;
                ASSERT_NEAR(a.g, b.g, 0.02f) << x << "," << y;
                ASSERT_NEAR(a.b, b.b, 0.02f) << x << "," << y;
            }
    }
}

TEST(GpuContextTest, TheGameSaysSoAndStopsWhenNoContextCanBeMade) {
#ifdef LUMORA_APP_EXE
    TestSupport::TempDir dir;
    std::string err = dir.path() + "/err.txt";
    // The made-up video driver name makes SDL fail in the child process only. Standard output is
    // thrown away and the error text goes to a file, so the message has to be on standard error to
    // be found.
    std::string cmd = "SDL_VIDEODRIVER=no-such-driver '" + std::string(LUMORA_APP_EXE) + "' --headless --frames 1 --data-dir '" +
                      dir.path() + "' >/dev/null 2>'" + err + "'";
    int status = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code, and WEXITSTATUS means something only
    // once WIFEXITED holds.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("cannot draw"), std::string::npos) << text.str();
#else
    GTEST_SKIP() << "built without the game";
#endif
}

TEST(GpuContextTest, AWindowUnderXvfbDrawsAndSavesItsScreenshot) {
#ifdef LUMORA_APP_EXE
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TestSupport::TempDir dir;
    std::string shot = dir.path() + "/window.png", log = dir.path() + "/log.txt";
    // Under AddressSanitizer the child is not leak-checked: SDL's D-Bus link and
    // the X server's GL driver (unloaded by exit, so no suppression can name
    // it) keep a few allocations; the GL paths themselves are leak-checked in
    // this process's tests.
    std::string cmd = "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" xvfb-run -a -s '-screen 0 1280x720x24' '" +
                      std::string(LUMORA_APP_EXE) + "' --frames 60 --data-dir '" +
                      dir.path() + "' --screenshot '" + shot + "' >'" + log + "' 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // xvfb-run passes on the exit code of the program it runs, so 0 here means that the game
    // itself ended well.
    ASSERT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // The log takes both output streams, so it does not matter which one the message is written
    // to.
    EXPECT_NE(text.str().find("Window opened at 1280x720"), std::string::npos) << text.str();
    auto picture = Texture2D::LoadFile(shot);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 1280);
    EXPECT_EQ(picture->height(), 720);
    // Something was drawn: a second into the run the loading screen is up, not one flat colour.
    int different = 0;
    // Counts the pixels that differ from the first one. A flat picture gives 0, and the 1000 asked
    // for is a small part of the 921600 in the window.
    for (const Color32& p : picture->pixels()) different += p == picture->pixels()[0] ? 0 : 1;
    EXPECT_GT(different, 1000);
#else
    GTEST_SKIP() << "built without the game";
#endif
}

}  // namespace
