// The render-texture manager's blur, picture resizing, and the blurred
// backdrop behind a popup, checked in the drawn frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/BlurredBackground.h"
#include "core/RTManager.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupTemplates.h"
#include "engine/Resources.h"
#include "engine/UiTestSupport.h"
#include "engine/render/Graphics.h"

using namespace Project::App;
using Engine::Color32;
using Engine::GameObject;

namespace {

// Adds two source pictures to the UI fixture: a hard edge, on which smoothing is easy to see, and
// noise, on which any wrong weight or offset changes many pixels.
class BlurredBackdropTest : public UiTest::UiFixture {
protected:
    static std::shared_ptr<Engine::RenderTexture> Edge(int w, int h) {
        // Black on the left half, white on the right.
        auto rt = std::make_shared<Engine::RenderTexture>(w, h, 0);
        // Pixels are stored row by row, so (x, y) is at y * w + x. For w = 40 the columns 0 to 19
        // are black and 20 to 39 white.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                rt->pixels()[y * w + x] = x < w / 2 ? Color32{0, 0, 0, 255} : Color32{255, 255, 255, 255};
        return rt;
    }
    static std::shared_ptr<Engine::RenderTexture> Noise(int w, int h, uint32_t seed) {
        auto rt = std::make_shared<Engine::RenderTexture>(w, h, 0);
        for (auto& p : rt->pixels()) {
            // A linear congruential step whose unsigned overflow wraps by definition, so one seed
            // gives the same picture on every run and a failure can be repeated. The colours come
            // from the upper bytes because the low bits of such a generator repeat after short
            // periods.
            seed = seed * 1664525u + 1013904223u;
            p = Color32{static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16), static_cast<uint8_t>(seed >> 8), 255};
        }
        rt->MarkChanged();
        return rt;
    }
};

TEST_F(BlurredBackdropTest, FullScreenTargetIsReusedUntilTheScreenSizeChanges) {
    RTManager* manager = RTManager::Instance();
    auto first = manager->GetFullScreenTarget();
    auto second = manager->GetFullScreenTarget();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->width(), Engine::Screen::width());
    EXPECT_FALSE(first->hasDepth());
    // The blurred screenshot is drawn into the shared target and not into a new one, so a caller
    // that keeps the pointer shares it with whoever asks next.
    EXPECT_EQ(manager->MakeBlurredScreenShot(), first);

    Engine::Screen::SetResolution(720, 1280);  // rotated
    auto rotated = manager->GetFullScreenTarget();
    // The old target is still held by first, so a different pointer proves that a new one was
    // made.
    EXPECT_NE(rotated, first);
    EXPECT_EQ(rotated->width(), 720);
    EXPECT_EQ(rotated->height(), 1280);
    EXPECT_EQ(manager->GetFullScreenTarget(), rotated);
}

TEST_F(BlurredBackdropTest, EachRoundWidensTheRadiusThroughBothPasses) {
    std::vector<std::pair<int, float>> seen;
    for (int pass = 0; pass < 2; ++pass)
        Engine::Shader::RegisterPass("Test/RecordRadius", pass, [&seen, pass](const Engine::ShaderPassContext& c) {
            seen.emplace_back(pass, c.material->GetFloat("_Radius"));
        });
    RTManager* manager = RTManager::Instance();
    // The manager keeps its material between calls, so the real one is set aside and put back
    // after the recording.
    auto saved = manager->blurMaterial;
    manager->blurMaterial = std::make_shared<Engine::Material>("Test/RecordRadius");
    manager->blurIterations = 3;
    manager->blurInterpolation = 0.5f;
    manager->Blur(Edge(8, 2));
    manager->blurMaterial = saved;
    // Round i, counted from 1, uses a radius of i * blurInterpolation: 0.5, 1.0 and 1.5, each for
    // pass 0 and then pass 1. Multiples of 0.5 are exact in binary, so the floats can be compared
    // for equality.
    EXPECT_EQ(seen, (std::vector<std::pair<int, float>>{{0, 0.5f}, {1, 0.5f}, {0, 1.0f}, {1, 1.0f}, {0, 1.5f}, {1, 1.5f}}));
}

TEST_F(BlurredBackdropTest, BlurSoftensAnEdgeAndKeepsFlatAreas) {
    RTManager* manager = RTManager::Instance();
    ASSERT_TRUE(manager->blurMaterial);
    EXPECT_EQ(manager->blurMaterial->shader->name, RTManager::BlurShaderName);
    manager->blurIterations = 2;
    manager->blurInterpolation = 1.0f;
    auto rt = Edge(40, 40);
    manager->Blur(rt);
    auto at = [&](int x, int y) { return rt->PixelAt(x, y).r; };
    // Two rounds with interpolation 1 use radii 1 and 2, which together reach 3 columns. The
    // outermost columns are much further than that from the edge at 20, so they must keep pure
    // black and white.
    EXPECT_EQ(at(0, 20), 0);
    EXPECT_EQ(at(39, 20), 255);
    // Worked through by hand, radius 1 turns columns 19 and 20 into 85 and 170. Radius 2 then
    // averages five columns, which puts 17, 18, 19 and 20 at about 17, 51, 102 and 153, so the two
    // sides of the edge stay either side of 128.
    EXPECT_GT(at(19, 20), 0);
    EXPECT_LT(at(19, 20), 128);
    EXPECT_GT(at(20, 20), 128);
    EXPECT_LT(at(20, 20), 255);
    EXPECT_LT(at(17, 20), at(18, 20));  // a ramp, rising towards white
    EXPECT_EQ(at(20, 0), at(20, 39));   // vertical pass: the columns stay even
}

TEST_F(BlurredBackdropTest, TheGpuPassesWeighAsTheBoxBlurDoes) {
    // A picture of noise through pass 0 (across) with a fractional radius,
    // against the box arithmetic worked out here, edges repeating.
    RTManager::RegisterBlurShader();
    const int w = 16, h = 6;
    auto rt = Noise(w, h, 7);
    const std::vector<Color32> before = rt->pixels();
    auto out = std::make_shared<Engine::RenderTexture>(w, h, 0);
    for (float radius : {1.0f, 2.5f}) {
        Engine::Material m(RTManager::BlurShaderName);
        m.SetFloat("_Radius", radius);
        Engine::Graphics::Blit(rt.get(), out.get(), &m, 0);
        // The radius splits into whole pixels and a rest: 1.0 gives whole 1 and reach 1, while 2.5
        // gives whole 2 and reach 3, the outermost pixel being only partly covered.
        const int whole = static_cast<int>(radius), reach = radius > whole ? whole + 1 : whole;
        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum = 0, total = 0;
                for (int k = -reach; k <= reach; ++k) {
                    // Pixels within the whole part count fully and the outermost one by the rest.
                    // For radius 2.5 that is five weights of 1 and two of 0.5, a total of 6.
                    float weight = std::abs(k) <= whole ? 1.0f : radius - whole;
                    // Clamping repeats the border pixel: at x = 0 with k = -2 column 0 is read
                    // again. The total therefore stays the same for every pixel of the row.
                    sum += weight * before[y * w + std::clamp(x + k, 0, w - 1)].r;
                    total += weight;
                }
                worst = std::max(worst, std::abs(out->PixelAt(x, y).r - static_cast<int>(std::lround(sum / total))));
            }
        // Two levels of slack leave room for the shader and lround to round differently.
        EXPECT_LE(worst, 2) << "radius " << radius;
    }
}

TEST_F(BlurredBackdropTest, TheVariantForOneReachBlursAsTheGeneralShader) {
    // SetBlurRadius picks a shader made for its reach; for every radius (whole,
    // fractional, below one pixel, changed on the same material) it must blur
    // exactly as the shader that reads the radius per pixel.
    RTManager::RegisterBlurShader();
    const int w = 13, h = 9;
    auto rt = Noise(w, h, 11);
    auto general = std::make_shared<Engine::RenderTexture>(w, h, 0);
    auto fixed = std::make_shared<Engine::RenderTexture>(w, h, 0);
    Engine::Material variant(RTManager::BlurShaderName);
    // The radii go up and down on one material on purpose, so that a reach left behind by the
    // previous radius would show as a second keyword or a wrong picture.
    for (float radius : {2.0f, 0.5f, 1.0f, 3.25f, 0.0f, 7.0f}) {
        RTManager::SetBlurRadius(variant, radius);
        int reachKeywords = 0;
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for the prefix. Each match adds 1.
        for (const std::string& k : variant.shaderKeywords()) reachKeywords += k.rfind("BLUR_REACH=", 0) == 0;
        EXPECT_EQ(reachKeywords, 1) << "radius " << radius;
        Engine::Material plain(RTManager::BlurShaderName);
        plain.SetFloat("_Radius", radius);
        for (int pass = 0; pass < 2; ++pass) {
            // Both passes read the untouched noise instead of each other's output, so a difference
            // is reported for the pass that causes it.
            Engine::Graphics::Blit(rt.get(), general.get(), &plain, pass);
            Engine::Graphics::Blit(rt.get(), fixed.get(), &variant, pass);
            const auto& a = general->pixels();
            const auto& b = fixed->pixels();
            int worst = 0;
            for (size_t i = 0; i < a.size(); ++i)
                worst = std::max({worst, std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)});
            // No slack here, unlike the comparison with hand-worked arithmetic: a switch between
            // the two shaders must not be visible at all.
            EXPECT_EQ(worst, 0) << "radius " << radius << ", pass " << pass;
        }
    }
}

TEST_F(BlurredBackdropTest, ResizeImageFitsAndResamples) {
    // The expected sizes follow from the smaller of the two ratios, capped at 1. For 2000x1000 in
    // 4000x200 the ratios are 2 and 0.2, so 0.2 wins and gives 400x200. For 300x200 in 1000x1000
    // both are above 1, so the size stays.
    struct Case {
        int w, h;
        Engine::Vector2 max;
        int ew, eh;
    } cases[] = {
        {2000, 1000, {1000, 1000}, 1000, 500},
        {2000, 1000, {4000, 200}, 400, 200},
        {300, 200, {1000, 1000}, 300, 200},  // small enough already
    };
    for (const Case& c : cases) {
        Engine::Texture2D picture(c.w, c.h);
        RTManager::ResizeImage(picture, c.max);
        EXPECT_EQ(picture.width(), c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(picture.height(), c.eh) << c.w << "x" << c.h;
    }
    // The picture itself survives: red on the left, blue on the right.
    Engine::Texture2D picture(200, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) picture.pixels()[y * 200 + x] = x < 100 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255};
    // 200x100 becomes 100x50, so row 25 is the middle. Columns 5 and 95 come from around 10 and
    // 190, well away from the colour border at 100, where resampling mixes the two.
    RTManager::ResizeImage(picture, {100, 100});
    ASSERT_EQ(picture.width(), 100);
    EXPECT_EQ(picture.PixelAt(5, 25).r, 255);
    EXPECT_EQ(picture.PixelAt(95, 25).b, 255);
    EXPECT_EQ(picture.PixelAt(95, 25).a, 255);
}

TEST_F(BlurredBackdropTest, ScreenShotsHaveTheScreensSize) {
    RTManager* manager = RTManager::Instance();
    auto shot = manager->MakeScreenShot();
    EXPECT_EQ(shot->width(), Engine::Screen::width());
    EXPECT_EQ(shot->format(), Engine::TextureFormat::RGB24);
    // The picture starts at 10x10, so that matching the screen afterwards shows that the call sets
    // the size and does not depend on what it is given.
    std::shared_ptr<Engine::Texture2D> picture = std::make_shared<Engine::Texture2D>(10, 10);
    manager->MakeBlurredScreenShot(picture);
    EXPECT_EQ(picture->width(), Engine::Screen::width());
    EXPECT_EQ(picture->height(), Engine::Screen::height());
}

// Builds a full-size backdrop with its picture on a child object, so the picture can be switched
// off while the backdrop stays on. The root is left inactive, which lets the component get its
// image and autoActivate before the tests activate it.
GameObject* MakeBackdrop(GameObject* canvas, bool autoActivate) {
    return GameObject::Build(
        "Backdrop",
        [autoActivate](GameObject& root) {
            Engine::EnsureRectTransform(&root)->StretchToParent();
            auto* backdrop = root.AddComponent<BlurredBackground>();
            backdrop->autoActivate = autoActivate;
            GameObject* imageGo = GameObject::Create("Image", &root);
            Engine::EnsureRectTransform(imageGo)->StretchToParent();
            backdrop->image = imageGo->AddComponent<Engine::RawImage>();
            root.SetActive(false);
        },
        canvas);
}

TEST_F(BlurredBackdropTest, BackdropWithoutAutoActivateWaitsForShowBackground) {
    GameObject* canvas = UiTest::MakeCanvas();
    GameObject* go = MakeBackdrop(canvas, false);
    auto* backdrop = go->GetComponent<BlurredBackground>();
    go->SetActive(true);
    Step(2);
    EXPECT_FALSE(backdrop->image->gameObject()->activeSelf());
    EXPECT_FALSE(backdrop->background);
    // The picture is expected only after the next step, not straight after this call.
    backdrop->ShowBackground();
    Step();
    EXPECT_TRUE(backdrop->image->gameObject()->activeSelf());
    // The backdrop shows the manager's own full-screen target and not a copy, so it needs no
    // texture of its own.
    EXPECT_EQ(backdrop->background, RTManager::Instance()->fullscreenTarget());
    EXPECT_EQ(backdrop->image->texture, backdrop->background);
    backdrop->DiscardBackground();
    EXPECT_FALSE(backdrop->image->gameObject()->activeSelf());
    // Discarding only hides the picture; it must still hang under the backdrop, ready to be shown
    // again.
    EXPECT_EQ(backdrop->image->gameObject()->parent(), go);
}

TEST_F(BlurredBackdropTest, MessagePopupOverABlurredBackdropIsDrawn) {
    RegisterPopupTemplates();
    // Four stripes under everything.
    GameObject* scene = UiTest::MakeCanvas("SceneCanvas");
    const Engine::Color stripes[] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.8f, 0.3f, 1}, {0.2f, 0.3f, 0.9f, 1}, {0.95f, 0.85f, 0.2f, 1}};
    // The centres lie at -480, -160, 160 and 480 from the middle. At 320 wide each, the stripes
    // meet at x = 320, 640 and 960 of a 1280 wide frame.
    for (int i = 0; i < 4; ++i) UiTest::MakeImage("Stripe", scene, {-480.0f + 320 * i, 0}, {320, 720}, stripes[i]);
    GameObject* backdropCanvas = UiTest::MakeCanvas("BackdropCanvas");
    // The orders 10 and 20 put the backdrop above the stripes and the popup above both.
    backdropCanvas->GetComponent<Engine::Canvas>()->sortingOrder = 10;
    GameObject* popupCanvas = UiTest::MakeCanvas("PopupCanvas");
    popupCanvas->GetComponent<Engine::Canvas>()->sortingOrder = 20;
    GameObject* registry = GameObject::Build(
        "Popups",
        [](GameObject& root) {
            Engine::EnsureRectTransform(&root)->StretchToParent();
            root.AddComponent<LumoraPopupManager>();
            Engine::Resources::Instantiate(PopupDefaultView::TemplatePath, &root);
        },
        popupCanvas);
    ASSERT_NE(registry, nullptr);

    RTManager* manager = RTManager::Instance();
    manager->blurIterations = 4;
    GameObject* backdrop = MakeBackdrop(backdropCanvas, true);
    backdrop->SetActive(true);
    // The backdrop gets a frame of its own before the popup is shown, so the picture it blurs
    // holds the stripes and not the panel.
    Step();
    auto* popup = PopupManager::Instance()->GetRegisteredPopup<PopupDefaultView>();
    ASSERT_NE(popup, nullptr);
    popup->Show("Hello", "The backdrop is blurred", false, nullptr);
    Step();

    Engine::RenderTexture& frame = Engine::Graphics::shownFrame();
    EXPECT_TRUE(Engine::Graphics::SaveScreenshot(LUMORA_BINARY_DIR "/popup-over-blurred-backdrop.png"));
    // The panel sits in the middle, over the dim.
    const Color32 panel = frame.PixelAt(640, 360 - 100);
    EXPECT_NEAR(panel.r, 255, 2);
    EXPECT_NEAR(panel.g, 237, 2);
    EXPECT_NEAR(panel.b, 250, 2);
    // Far from the edges the stripe shows, halved by the dim.
    const Color32 flat = frame.PixelAt(160, 40);
    EXPECT_NEAR(flat.r, 0.9 * 255 / 2, 3);
    EXPECT_NEAR(flat.g, 0.2 * 255 / 2, 3);
    // At the edge between the first two stripes the colours run into each other.
    const Color32 left = frame.PixelAt(318, 40), right = frame.PixelAt(321, 40);
    EXPECT_LT(left.r, flat.r - 5);
    EXPECT_GT(left.g, flat.g + 5);
    EXPECT_GT(right.r, 0.2 * 255 / 2 + 5);
}

}  // namespace
