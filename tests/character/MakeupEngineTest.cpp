// The salon's makeup engine on a packed salon model: body layers composed on
// the GPU, colours quantised to 8 bits, hair colour layers and their likes,
// the salon's save holding copies, and the reset that reloads the model.
#include <gtest/gtest.h>

#include <algorithm>

#include "PackedFairies.h"
#include "character/CharacterModel.h"
#include "character/ManagerMT.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "engine/Application.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/model/Model.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

using namespace Project::App;
using Engine::Color;
using Engine::Color32;
using Engine::GameObject;

namespace {

// Each test gets a freshly made salon model in mt and a count of its change events. The model
// comes from the packed resources, so the base fixture has to load the presets and the saved state
// first.
class MakeupEngineTest : public TestSupport::PackedFairiesTest {
protected:
    void SetUp() override {
        PackedFairiesTest::SetUp();
        GameObject* go = Engine::Resources::Instantiate("Prefabs/Salon/Quilla");
        ASSERT_TRUE(go);
        // One frame passes before the manager is used, so the new object has gone through its
        // first step.
        Engine::Runtime::Step();
        mt = go->GetComponent<ManagerMT>();
        ASSERT_TRUE(mt);
        // Done before subscribing, so whatever the reset does is not counted in changes. With
        // false the saved look is not put on.
        mt->ResetModel(false, nullptr);
        mt->OnFairyChanged += [this] { ++changes; };
    }
    // How many pixels of the body texture differ from the picture by more than a little.
    int Differing(const Engine::Texture2D& before) {
        // Makes a picture of the current texture, so the comparison is not disturbed by later
        // repaints.
        auto now = mt->m_customRenderTexture->ToTexture2D();
        int n = 0;
        for (int y = 0; y < now->height(); ++y)
            for (int x = 0; x < now->width(); ++x) {
                Color32 a = now->PixelAt(x, y), b = before.PixelAt(x, y);
                // The differences of red, green and blue are added up and alpha is left out. A
                // pixel off by 8 in each channel gives 24 and does not count; 25 does.
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24) ++n;
            }
        return n;
    }
    // A plain pointer, no longer valid once the model is destroyed; tests that destroy or reload
    // the model go on with a new one.
    ManagerMT* mt = nullptr;
    int changes = 0;
};

TEST_F(MakeupEngineTest, LayerColoursAndTexturesRepaintTheBody) {
    ASSERT_EQ(mt->Makeups.size(), 6u);
    ASSERT_TRUE(mt->model->Animator);
    EXPECT_TRUE(mt->model->Animator->GetBool("IsSalon")) << "the salon pose from the first frame";
    EXPECT_EQ(mt->model->Animator->GetInteger("PaintPose_ID"), 1);
    ASSERT_TRUE(mt->m_customRenderTexture);
    EXPECT_EQ(mt->m_customRenderTexture->width(), 512);
    // The body's material shows the composed texture itself, so a repaint is visible without
    // assigning it again.
    EXPECT_EQ(mt->model->Render->material()->mainTexture().get(), mt->m_customRenderTexture.get());
    const int total = 512 * 512;
    auto start = mt->m_customRenderTexture->ToTexture2D();
    // The lip layer: a small part of the face changes colour, nothing else.
    mt->SetPartColor(PartType::Lip, {0, 0, 1, 1});
    const int lips = Differing(*start);
    EXPECT_GT(lips, 20);
    // A tenth of the 262144 pixels: more would mean that the lip colour spilled over the face or
    // body.
    EXPECT_LT(lips, total / 10);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(mt->isFairyChange);
    // The skin layer colours far more of the picture.
    auto afterLips = mt->m_customRenderTexture->ToTexture2D();
    mt->SetPartColor(PartType::Skin, {0.3f, 0.9f, 0.3f, 1});
    // Measured from the picture taken after the lips, so the lip pixels are not counted a second
    // time.
    EXPECT_GT(Differing(*afterLips), lips * 4);
    // Another lip texture moves the painted pixels.
    auto beforeTexture = mt->m_customRenderTexture->ToTexture2D();
    MakeupState& lip = *mt->MakeupByType.at(PartType::Lip);
    ASSERT_GE(lip.Preset->Textures.size(), 2u);
    lip.TextureData = lip.Preset->Textures[1];
    // The assignment above only changes the state; this call carries it into the layer and reports
    // the change.
    mt->UpdatePartTexture(lip);
    EXPECT_GT(Differing(*beforeTexture), 0);
    // One event for each of the three calls: lip colour, skin colour and lip texture.
    EXPECT_EQ(changes, 3);
}

TEST_F(MakeupEngineTest, TheLayerVariantsComposeAsTheGeneralShader) {
    // Merge picks a shader variant that samples only the layers with a
    // picture, and those of the body's size texel for texel; it must compose
    // what the general shader does: pictures of the body's size and smaller,
    // a layer without a picture between them, tints with alpha.
    auto noise = [](int w, int h, uint32_t seed) {
        // The pixels come from a fixed seed, so each run composes the same pictures and a
        // difference can be repeated. Alpha is noisy as well, which puts the blending of partly
        // clear pixels to work.
        auto t = std::make_shared<Engine::Texture2D>(w, h);
        for (auto& p : t->pixels()) {
            seed = seed * 1664525u + 1013904223u;
            p = Color32{static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16), static_cast<uint8_t>(seed >> 8),
                        static_cast<uint8_t>(seed >> 1)};
        }
        t->Apply();
        return t;
    };
    Engine::CustomRenderTexture body(16, 16);
    // Two layers match the body's 16 x 16, 7 x 5 is smaller, 32 x 8 differs in both directions,
    // and the third has no picture.
    const std::vector<std::shared_ptr<Engine::Texture>> layers = {noise(16, 16, 1), noise(7, 5, 2), nullptr, noise(16, 16, 3),
                                                                 noise(32, 8, 4)};
    const std::vector<Color32> tints = {{255, 255, 255, 255}, {200, 100, 50, 180}, {0, 255, 0, 255}, {90, 255, 255, 128},
                                        {255, 255, 255, 64}};
    MergeTextures::Merge(body, static_cast<int>(layers.size()), layers, tints);
    // Copied, because the Update below overwrites the body's pixels.
    const std::vector<Color32> merged = body.pixels();
    int variantKeywords = 0;
    for (const std::string& k : body.material->shaderKeywords()) {
        // True only when the keyword begins with BLEND_, so this counts the ones that choose the
        // variant.
        variantKeywords += k.rfind("BLEND_", 0) == 0;
        body.material->DisableKeyword(k);
    }
    EXPECT_EQ(variantKeywords, 2);
    // Composes again with the same layers and tints but with the keywords off, which gives the
    // general shader's result to compare with.
    body.Update();
    int worst = 0;
    for (size_t i = 0; i < merged.size(); ++i) {
        const Color32 a = merged[i], b = body.pixels()[i];
        worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
    }
    // The worst channel of the worst pixel, alpha included, may be one step of 255 apart, which
    // leaves room for rounding.
    EXPECT_LE(worst, 1);
}

TEST_F(MakeupEngineTest, AnAlmostEqualColourChangesNothing) {
    MakeupState& eye = *mt->MakeupByType.at(PartType::Eye);
    // The texture's own count of repaints, which shows a needless repaint even if the pixels came
    // out the same.
    const int updates = mt->m_customRenderTexture->updateCount;
    Color same = eye.Color;
    // Far less than one step of 8 bits, which is about 0.0039, so the colour sent to the shader
    // could hardly differ.
    same.r += 5e-6f;
    mt->SetPartColor(PartType::Eye, same);
    mt->SetPartColor(PartType::Hair, {1, 0, 0, 1});  // no body layer of that type
    EXPECT_EQ(mt->m_customRenderTexture->updateCount, updates);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(mt->isFairyChange);
}

TEST_F(MakeupEngineTest, ColoursReachTheShaderAsEightBitsWithHalvesToEven) {
    // Values are clamped to 0..1, multiplied by 255 and rounded: 0.5 gives 127.5 and goes to 128,
    // 0.2 gives 51, while -1 and 2 end at 0 and 255.
    struct Case {
        float in;
        uint8_t out;
    } cases[] = {{0.5f, 128}, {-1.0f, 0}, {2.0f, 255}, {1.0f, 255}, {0.2f, 51}, {0.0f, 0}};
    for (auto& c : cases) EXPECT_EQ(ManagerMT::Quantize({c.in, c.in, c.in, c.in}).r, c.out) << c.in;
    // 127.5 / 255 is exactly one half: it goes to the even 128; 0.5 / 255 goes to 0.
    EXPECT_EQ(ManagerMT::Quantize({0.5f / 255.0f, 0, 0, 0}).r, 0);
    mt->SetPartColor(PartType::Blush, {0.5f, 0.2f, 1, 1});
    // Blush is the layer with index 2, the same number that ends the shader property _BaseColor2
    // below.
    const Color32 sent = mt->colorAdditive[2];
    EXPECT_EQ(sent.r, 128);
    EXPECT_EQ(sent.g, 51);
    // The shader gets 128 / 255, about 0.50196, and not the 0.5 that was asked for.
    EXPECT_NEAR(mt->m_customRenderTexture->material->GetColor("_BaseColor2").r, 128 / 255.0f, 1e-6);
}

TEST_F(MakeupEngineTest, HairLayersAndTheirLikesCountEachColourOnce) {
    const int n = mt->GetLayerCount();
    auto* hair = mt->model->Hairs[static_cast<size_t>(mt->hairsIndex)].Renderer.get();
    ASSERT_TRUE(hair);
    // The number of extra layers is read from the hair material, so it depends on the hairstyle
    // worn.
    EXPECT_EQ(n, static_cast<int>(hair->sharedMaterial()->GetFloat("_LayerColor")));
    ASSERT_GE(n, 1);
    // One more than the layer count: index 0 is the base colour and 1 to n are the layers, which
    // is why the loop below includes n.
    EXPECT_EQ(mt->hairsColors.size(), static_cast<size_t>(n + 1));
    auto palette = PresetsData::Instance()->GetPaletteByType(PartType::Hair);
    ASSERT_TRUE(palette && palette->Colors.size() >= 2);
    const Color a = palette->Colors[0].Color, b = palette->Colors[1].Color;
    const int la = palette->Colors[0].Likes(), lb = palette->Colors[1].Likes();
    // All layers get one dark colour first, so the base count is taken from a known state and the
    // palette colours are added to that.
    for (int layer = 0; layer <= n; ++layer) mt->SetHairColor(layer, {0.01f, 0.02f, 0.03f, 1});
    const int base = mt->GetLikesCount();
    mt->SetHairColor(0, a);
    mt->SetHairColor(1, a);
    EXPECT_EQ(mt->GetLikesCount(), base + la) << "one colour on two layers counts once";
    mt->SetHairColor(1, b);
    EXPECT_EQ(mt->GetLikesCount(), base + la + lb);
    EXPECT_TRUE(SameColor(hair->material()->GetColor("_Color1"), b));
}

TEST_F(MakeupEngineTest, TheSavedLookHoldsCopiesThatOutliveTheModel) {
    mt->SetPartColor(PartType::Lip, {0.9f, 0.1f, 0.2f, 1});
    mt->SetHairs(1);
    mt->SaveProgress();
    // A reference to the record in the prefs, so the test sees it after the model is gone and can
    // also change it further down.
    auto& look = PrefsData::Instance()->Characters().ByCharacterName.at("QuillaPose1").CurrentAppearance;
    EXPECT_EQ(look.HairsIndex, 1);
    ASSERT_EQ(look.MakeupByType.size(), 7u);
    GameObject::Destroy(mt->gameObject());
    // The destroyed model goes away with this step; the look is read only afterwards, so it cannot
    // be leaning on the model's states.
    Engine::Runtime::Step();
    EXPECT_TRUE(SameColor(look.MakeupByType.at(PartType::Lip).Color, {0.9f, 0.1f, 0.2f, 1}));
    // A new salon model puts the saved look back on.
    GameObject* again = Engine::Resources::Instantiate("Prefabs/Salon/Quilla");
    Engine::Runtime::Step();
    auto* next = again->GetComponent<ManagerMT>();
    // With true the saved look is applied, unlike the reset in SetUp.
    next->ResetModel(true, nullptr);
    EXPECT_TRUE(SameColor(next->MakeupByType.at(PartType::Lip)->Color, {0.9f, 0.1f, 0.2f, 1}));
    EXPECT_EQ(next->hairsIndex, 1);
    // Out-of-range indices from saved data are ignored.
    look.HairsIndex = 42;
    look.NailsMeshId = 42;
    next->ResetModel(true, nullptr);
    // Hairstyle 1 was worn before this reset, so 0 shows that the model falls back to its first
    // one and does not keep the last.
    EXPECT_EQ(next->hairsIndex, 0);
    EXPECT_EQ(next->model->Nails.CurrentMeshId, 0);
}

TEST_F(MakeupEngineTest, RevertReloadsTheSalonModelBehindTheLoadingScreen) {
    EXPECT_EQ(ManagerMT::SalonPrefabPath(*mt->model->Preset), "Prefabs/Salon/Quilla");
    mt->SetPartColor(PartType::Lip, {0, 0, 1, 1});
    // Turns false once the manager is destroyed, which the plain pointer mt could not tell.
    Engine::Ref<ManagerMT> old(mt);
    mt->Revert();
    ManagerMT* fresh = nullptr;
    for (int i = 0; i < 3000 && !fresh; ++i) {
        Engine::Runtime::Step();
        // Current may still be the old manager while it lives, so the new one is accepted only
        // after the old is gone.
        if (!old && ManagerMT::Current) fresh = ManagerMT::Current.get();
    }
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->gameObject()->name(), "Quilla(Clone)");
    EXPECT_NEAR(fresh->gameObject()->transform().position().y, fresh->model->Preset->SpawnPosition.y, 1e-5);
    EXPECT_TRUE(fresh->enabled());
    EXPECT_FALSE(fresh->isFairyChange);
    const auto& lip = *fresh->MakeupByType.at(PartType::Lip);
    // Back to the preset's default: the blue set before Revert was neither kept nor reloaded.
    EXPECT_TRUE(SameColor(lip.Color, lip.Preset->DefaultColor));
}

}  // namespace
