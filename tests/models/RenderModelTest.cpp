// The GPU side on llvmpipe: a skinned model bent by its bone, the room glow,
// the faded look, the blend passes of the body texture and the off-screen capture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ArmModel.h"
#include "TestSupport.h"
#include "engine/model/Model.h"
#include "engine/model/SkinnedMeshRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"

using namespace Engine;

namespace {

class RenderModel : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Start();
        auto* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform().set_position({0, 0, -5});
        cam_ = go->AddComponent<Camera>();
        cam_->orthographic = true;
        cam_->orthographicSize = 3;
        cam_->clearFlags = CameraClearFlags::SolidColor;
        cam_->backgroundColor = Color::Black();
        cam_->targetTexture = std::make_shared<RenderTexture>(120, 120, 24);
        // Full ambient and a light of no strength: colours come out as the materials say.
        RenderSettings::ambientLight = Color::White();
        GameObject::Create("Sun")->AddComponent<Light>()->intensity = 0;
    }
    void TearDown() override {
        RenderSettings::ambientLight = {0.25f, 0.25f, 0.27f, 1.0f};
        for (const char* n : {"_HighlightColor", "_HighlightScanColor"}) Shader::SetGlobalColor(n, Color::Clear());
        Shader::SetGlobalInt("_ZoneCount", 0);
        EngineTest::TearDown();
    }
    // The rendered colour where a world point lands.
    Color32 At(Vector3 world) {
        Vector3 s = cam_->WorldToScreenPoint(world);
        const Texture& t = *cam_->targetTexture;
        return t.PixelAt(static_cast<int>(s.x), t.height() - 1 - static_cast<int>(s.y));
    }
    GameObject* Quad(const std::string& name, Vector3 at, float size, std::shared_ptr<Material> m) {
        GameObject* q = CreatePrimitive(PrimitiveType::Quad, name);
        q->transform().set_position(at);
        q->transform().set_localScale({size, size, 1});
        q->GetComponent<MeshRenderer>()->set_sharedMaterial(std::move(m));
        return q;
    }
    Camera* cam_ = nullptr;
};

void ExpectColor(Color32 got, int r, int g, int b, int tolerance = 12) {
    EXPECT_NEAR(got.r, r, tolerance);
    EXPECT_NEAR(got.g, g, tolerance);
    EXPECT_NEAR(got.b, b, tolerance);
}

TEST_F(RenderModel, SkinnedModelGlowAndHueShowTheirColours) {
    std::string error;
    auto model = Model::LoadBinary(ModelTest::ArmGlb(false), &error);
    ASSERT_TRUE(model) << error;
    model->meshes[0]->colors.clear();  // plain material colours
    model->meshes[0]->MarkChanged();
    GameObject* arm = model->Instantiate();
    // Turned to face the camera; the hand bends the top of the strip to the camera's left.
    arm->transform().set_position({0, -1.5f, 0});
    arm->transform().set_rotation(Quaternion::AngleAxis(180, Vector3::Up()));
    arm->transform().Find("Hips/Hand")->set_localRotation(Quaternion::AngleAxis(-90, Vector3::Forward()));

    auto glow = std::make_shared<Material>("Lumora/Room");
    glow->set_color({0.5f, 0.5f, 0.5f, 1});
    glow->EnableKeyword("_USEGLOW_USE");
    auto plain = std::make_shared<Material>(*glow);
    plain->DisableKeyword("_USEGLOW_USE");
    plain->EnableKeyword("_USEGLOW_NONE");
    Quad("Glowing", {1.5f, 1.5f, 0}, 2, glow);
    Quad("Plain", {-1.5f, 1.5f, 0}, 2, plain);
    Shader::SetGlobalColor("_HighlightColor", {0, 1, 0, 1});
    Shader::SetGlobalColor("_HighlightScanColor", {1, 1, 1, 1});
    Shader::SetGlobalInt("_ZoneCount", 1);
    Shader::SetGlobalFloatArray("_ZoneRadius", {0.6f});
    Shader::SetGlobalVectorArray("_ZoneObjectPosition", {{1.5f, 1.5f, 0, 2}});

    auto hue = std::make_shared<Material>("Lumora/Hue");
    hue->set_color({1, 0, 0, 1});
    hue->EnableKeyword("_USEHUE_USE");
    hue->SetVector("_Hue", {1.0f / 3.0f, 0.5f, 0.5f, 0.5f});
    auto faded = std::make_shared<Material>(*hue);
    faded->SetVector("_Hue", {0, 0, 0.25f, 0.5f});
    auto keep = std::make_shared<Material>(*hue);
    keep->SetVector("_Hue", {0, 0.5f, 0.5f, 0.5f});
    Quad("Shifted", {2.3f, -0.5f, 0}, 0.8f, hue);
    Quad("Faded", {2.3f, -1.5f, 0}, 0.8f, faded);
    Quad("Kept", {2.3f, -2.5f, 0}, 0.8f, keep);

    cam_->Render();
    if (const char* dump = std::getenv("LUMORA_DUMP_RENDER")) cam_->targetTexture->ToTexture2D()->SavePNG(dump);
    // The lower half of the strip: red material times its orange picture.
    ExpectColor(At({0, -1.0f, 0}), 255, 0, 0);
    // The bent upper half (blue) lies sideways now, and nothing is where it stood.
    ExpectColor(At({-0.6f, -0.5f, 0}), 0, 0, 255);
    ExpectColor(At({0, 0.2f, 0}), 0, 0, 0);
    // Glow: grey plus the highlight's green, and the ring of the zone point brighter still.
    ExpectColor(At({1.5f, 1.5f, 0}), 128, 217, 128, 16);
    Color32 ring = At({1.5f + 0.6f, 1.5f, 0});
    EXPECT_GT(ring.r, 200);
    ExpectColor(At({-1.5f, 1.5f, 0}), 128, 128, 128);
    // Hue: a third of a turn makes red green; no saturation at half brightness, mid grey; defaults keep it.
    ExpectColor(At({2.3f, -0.5f, 0}), 0, 255, 0);
    ExpectColor(At({2.3f, -1.5f, 0}), 128, 128, 128, 16);
    ExpectColor(At({2.3f, -2.5f, 0}), 255, 0, 0);
}

std::shared_ptr<Texture2D> Plain(Color c) {
    auto t = std::make_shared<Texture2D>(4, 4);
    t->Fill(c);
    t->Apply();
    return t;
}

TEST_F(RenderModel, BodyTextureBlendsLayersAndItself) {
    auto body = std::make_shared<CustomRenderTexture>(8, 8);
    body->material = std::make_shared<Material>("CustomRenderTexture/Blend2Textures");
    auto& m = *body->material;
    m.SetColor("_BaseColor0", Color::White());
    m.SetTexture("_BaseColorMap0", Plain({1, 0, 0, 1}));
    m.SetColor("_BaseColor1", {0, 0, 1, 0.5f});  // tint with half strength
    m.SetTexture("_BaseColorMap1", Plain(Color::White()));
    m.SetColor("_BaseColor2", {0, 1, 0, 1});  // no picture: adds nothing
    body->Update();
    ExpectColor(body->PixelAt(4, 4), 128, 0, 128, 3);

    auto layered = std::make_shared<CustomRenderTexture>(8, 8);
    layered->material = std::make_shared<Material>("CustomRenderTexture/BlendTextures");
    auto& b = *layered->material;
    b.SetTexture("_BaseColorMap0", layered);
    b.SetTexture("_BaseColorMap1", Plain({0, 1, 0, 1}));
    b.EnableKeyword("_ONLYADDITIVE_ON");
    layered->Update();
    ExpectColor(layered->PixelAt(2, 2), 0, 255, 0, 3);
    // Double buffered: the texture reads what it held and lays the next layer over it.
    layered->doubleBuffered = true;
    b.DisableKeyword("_ONLYADDITIVE_ON");
    b.EnableKeyword("_ONLYADDITIVE_OFF");
    b.SetTexture("_BaseColorMap1", Plain({0, 0, 1, 0.5f}));
    layered->Update();
    ExpectColor(layered->PixelAt(2, 2), 0, 128, 128, 3);
    layered->Update();
    ExpectColor(layered->PixelAt(2, 2), 0, 64, 191, 3);
    EXPECT_EQ(layered->updateCount, 3);
    // A clone has its own pixels and the same material.
    auto copy = layered->Clone();
    EXPECT_EQ(copy->material, layered->material);
    ExpectColor(copy->PixelAt(2, 2), 0, 64, 191, 3);
    // Released, the material no longer holds the texture it read from.
    std::weak_ptr<CustomRenderTexture> gone = layered;
    layered->Release();
    EXPECT_FALSE(b.GetTexture("_BaseColorMap0"));
    layered.reset();
    EXPECT_TRUE(gone.expired());
}

TEST_F(RenderModel, MeshesWithoutColoursAndUnsetPicturesDrawAsWhiteOnes) {
    // Quicker variants stand in for what reads as white (a mesh without
    // vertex colours, an unset picture, an unset layer mask); each must draw
    // what the white ones draw, and a mask that is set must still show.
    struct Case {
        const char* name;
        bool colours, mainTex, mask;
        Color maskColor;
        bool same;
    } cases[] = {
        {"white vertex colours", true, false, false, {}, true},
        {"white picture", false, true, false, {}, true},
        {"empty mask", false, false, true, Color::Clear(), true},
        {"all of them", true, true, true, Color::Clear(), true},
        {"a mask that paints layer 1", false, false, true, {1, 0, 0, 0}, false},
    };
    auto draw = [&](const Case* c) {
        auto m = std::make_shared<Material>("Lumora/Fairy");
        m->set_color({0.9f, 0.6f, 0.3f, 1});
        m->SetFloat("_LayerColor", 1);
        m->SetColor("_Color1", {0, 0, 1, 1});
        if (c && c->mainTex) m->set_mainTexture(Plain(Color::White()));
        if (c && c->mask) m->SetTexture("_LayerMask", Plain(c->maskColor));
        GameObject* q = Quad("Fairy", {0, 0, 0}, 2, m);
        auto mesh = Mesh::CreatePrimitive(PrimitiveType::Quad);
        if (c && c->colours) mesh->colors.assign(mesh->vertices.size(), Color::White());
        mesh->MarkChanged();
        q->GetComponent<MeshFilter>()->sharedMesh = mesh;
        cam_->Render();
        std::vector<Color32> px = cam_->targetTexture->pixels();
        q->SetActive(false);
        return px;
    };
    const std::vector<Color32> plain = draw(nullptr);
    ExpectColor(plain[60 * 120 + 60], 230, 153, 77, 3);
    for (const Case& c : cases) {
        const std::vector<Color32> got = draw(&c);
        int differing = 0;
        for (size_t i = 0; i < got.size(); ++i)
            differing += std::abs(got[i].r - plain[i].r) + std::abs(got[i].g - plain[i].g) + std::abs(got[i].b - plain[i].b) > 3;
        if (c.same) EXPECT_EQ(differing, 0) << c.name;
        else EXPECT_GT(differing, 1000) << c.name;
    }
}

TEST_F(RenderModel, CameraCapturedOffScreenIntoASquarePicture) {
    // A landscape target with a 32-bit depth buffer, as the preview pictures use.
    auto rt = std::make_shared<RenderTexture>(160, 90, 32);
    cam_->targetTexture = rt;
    auto green = std::make_shared<Material>("Unlit/Color");
    green->set_color({0, 1, 0, 1});
    Quad("Centre", {0, 0, 0}, 1, green);
    cam_->Render();
    cam_->targetTexture = nullptr;
    RenderTexture::active = rt.get();
    Texture2D square(90, 90);
    square.ReadPixels(Rect((160 - 90) / 2.0f, 0, 90, 90), 0, 0);
    RenderTexture::active = nullptr;
    square.Apply();
    ExpectColor(Color32{square.PixelAt(45, 45)}, 0, 255, 0);
    ExpectColor(Color32{square.PixelAt(2, 2)}, 0, 0, 0);
    auto half = Texture2D::Scaled(square, 45, 45);
    EXPECT_EQ(half->width(), 45);
    ExpectColor(half->PixelAt(22, 22), 0, 255, 0);
}

TEST_F(RenderModel, ParticlesDrawAsSoftDotsFacingTheCamera) {
    auto* go = GameObject::Create("Sparkles");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startSpeed = 0;
    ps->main.startSize = 1.5f;
    ps->main.startColor = {1, 0.8f, 0.2f, 1};
    ps->shape.shapeType = ParticleSystemShapeType::Point;
    ps->emission.rateOverTime = 0;
    go->AddComponent<ParticleSystemRenderer>();
    Runtime::Step();
    ps->Emit(1);
    cam_->Render();
    // Bright and tinted in the middle, fading out towards the dot's edge, nothing beyond.
    Color32 mid = At({0, 0, 0});
    EXPECT_GT(mid.r, 200);
    EXPECT_GT(mid.g, 140);
    EXPECT_LT(mid.b, 90);
    Color32 edge = At({0.6f, 0, 0});
    EXPECT_LT(edge.r, mid.r);
    ExpectColor(At({1.2f, 0, 0}), 0, 0, 0);
}

}  // namespace
