// Preview pictures of looks: the centred square of the screen, halved, from
// the model's own preview camera; PNG files that never overwrite each other,
// and a failed write that is reported, not stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "PackedFairies.h"
#include "character/CharacterModel.h"
#include "character/CharacterPreviewTaker.h"
#include "character/ManagerMT.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/model/Model.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using namespace Project::App;
using Engine::Color;
using Engine::GameObject;
namespace fs = std::filesystem;

namespace {

class PreviewPictureTest : public TestSupport::PackedFairiesTest {
protected:
    void TearDown() override {
        Engine::Screen::Reset();
        EngineTest::TearDown();
    }
    static std::shared_ptr<Engine::Texture2D> Plain(int w, int h) {
        auto t = std::make_shared<Engine::Texture2D>(w, h);
        t->Fill({1, 0.5f, 0, 1});
        t->Apply();
        return t;
    }
};

TEST_F(PreviewPictureTest, CaptureCutsTheCentredSquareAndHalvesIt) {
    // A camera seeing a green band in the middle and red at the sides of a 1920 x 1080 screen.
    GameObject* camGo = GameObject::Create("PreviewCamera");
    camGo->transform().set_position({0, 0, -5});
    auto* cam = camGo->AddComponent<Engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5.4f;  // 10.8 units high: 100 pixels per unit
    cam->clearFlags = Engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = {1, 0, 0, 1};
    camGo->SetActive(false);
    auto green = std::make_shared<Engine::Material>("Unlit/Color");
    green->set_color({0, 1, 0, 1});
    GameObject* band = Engine::CreatePrimitive(Engine::PrimitiveType::Quad, "Band");
    band->transform().set_localScale({10.8f, 10.8f, 1});  // exactly the centred square
    band->GetComponent<Engine::MeshRenderer>()->set_sharedMaterial(green);

    GameObject* holder = GameObject::Create("Taker");
    auto* taker = holder->AddComponent<CharacterPreviewTaker>();
    taker->renderCamera = cam;
    auto picture = taker->Capture(1920, 1080);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 540);
    EXPECT_EQ(picture->height(), 540);
    // x 420..1500 is all band: every edge of the picture is green, none red.
    for (auto [x, y] : {std::pair{1, 270}, {538, 270}, {270, 1}, {270, 538}, {270, 270}}) {
        auto c = picture->PixelAt(x, y);
        EXPECT_LT(c.r, 40) << x << "," << y;
        EXPECT_GT(c.g, 200) << x << "," << y;
    }
    EXPECT_FALSE(camGo->activeSelf()) << "the camera is off again";
    auto* target = taker->fullscreenRT.get();
    taker->Capture(1920, 1080);
    EXPECT_EQ(taker->fullscreenRT.get(), target) << "one target per screen size";
    taker->Capture(1280, 720);
    EXPECT_EQ(taker->fullscreenRT->width(), 1280);
}

TEST_F(PreviewPictureTest, TheSquareIsCutAndHalvedAsTheCpuScalesIt) {
    // A camera filling the screen with a picture of noise; the capture (cut
    // and halved on the GPU) against the same screen cut and scaled on the
    // CPU, for wide screens of even and odd heights and a screen narrower
    // than it is high (the square's sides stay white).
    auto noise = std::make_shared<Engine::Texture2D>(37, 23);
    uint32_t seed = 5;
    for (auto& p : noise->pixels()) {
        seed = seed * 1664525u + 1013904223u;
        p = Engine::Color32{static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16), static_cast<uint8_t>(seed >> 8),
                            static_cast<uint8_t>(128 + (seed >> 25))};
    }
    noise->filterMode = Engine::FilterMode::Point;
    noise->Apply();
    GameObject* camGo = GameObject::Create("PreviewCamera");
    camGo->transform().set_position({0, 0, -5});
    auto* cam = camGo->AddComponent<Engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 0.5f;
    cam->clearFlags = Engine::CameraClearFlags::SolidColor;
    camGo->SetActive(false);
    auto mat = std::make_shared<Engine::Material>("Unlit/Texture");
    mat->set_mainTexture(noise);
    GameObject* quad = Engine::CreatePrimitive(Engine::PrimitiveType::Quad, "Noise");
    quad->transform().set_localScale({3, 1, 1});
    quad->GetComponent<Engine::MeshRenderer>()->set_sharedMaterial(mat);
    auto* taker = GameObject::Create("Taker")->AddComponent<CharacterPreviewTaker>();
    taker->renderCamera = cam;
    for (auto [w, h] : {std::pair{96, 54}, {101, 41}, {40, 60}}) {
        auto picture = taker->Capture(w, h);
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->width(), h / 2);
        ASSERT_EQ(picture->height(), h / 2);
        Engine::Texture2D square(h, h);
        taker->fullscreenRT->ReadPixelsInto(square, Engine::Rect(static_cast<float>((w - h) / 2), 0, static_cast<float>(h),
                                                                 static_cast<float>(h)), 0, 0);
        auto expected = Engine::Texture2D::Scaled(square, h / 2, h / 2);
        int worst = 0;
        for (int y = 0; y < h / 2; ++y)
            for (int x = 0; x < h / 2; ++x) {
                auto a = picture->PixelAt(x, y), b = expected->PixelAt(x, y);
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
            }
        EXPECT_LE(worst, 1) << w << " x " << h;
    }
    auto narrow = taker->Capture(40, 60);
    EXPECT_EQ(narrow->PixelAt(0, 15), (Engine::Color32{255, 255, 255, 255})) << "left of the screen";
    EXPECT_NE(narrow->PixelAt(15, 15), (Engine::Color32{255, 255, 255, 255})) << "the screen itself";
}

TEST_F(PreviewPictureTest, TakeScreenshotAnswersAtTheEndOfTheFrame) {
    Engine::Screen::SetResolution(1920, 1080);
    GameObject* go = Engine::Resources::Instantiate("Prefabs/Models/Quilla");
    ASSERT_TRUE(go);
    auto* taker = go->GetComponent<CharacterPreviewTaker>();
    ASSERT_TRUE(taker && taker->renderCamera);
    std::shared_ptr<Engine::Texture2D> got;
    go->GetComponent<ManagerMT>()->ResetModel(false, nullptr);
    GameObject::Create("Sun")->AddComponent<Engine::Light>();
    taker->TakeScreenshot([&](std::shared_ptr<Engine::Texture2D> t) { got = t; });
    EXPECT_FALSE(got);
    Engine::Runtime::Step();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width(), 540);
    // The fairy stands in the middle of her picture: its centre is not the background.
    auto centre = got->PixelAt(270, 300), corner = got->PixelAt(3, 3);
    EXPECT_GT(std::abs(centre.r - corner.r) + std::abs(centre.g - corner.g) + std::abs(centre.b - corner.b), 30);
}

TEST_F(PreviewPictureTest, SavedPicturesAreDistinctPngFiles) {
    auto picture = Plain(8, 8);
    Engine::LogCapture log;
    std::string first = CharacterPreviewTaker::SaveScreenshot(*picture);
    std::string second = CharacterPreviewTaker::SaveScreenshot(*picture);
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second) << "two saves in one millisecond keep both files";
    EXPECT_EQ(first.rfind(CharacterPreviewTaker::PathToPreviews() + "/Screenshot ", 0), 0u);
    EXPECT_EQ(first.substr(first.size() - 4), ".png");
    for (auto& p : {first, second}) {
        std::ifstream in(p, std::ios::binary);
        char magic[4] = {};
        in.read(magic, 4);
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << p;
        EXPECT_TRUE(log.Contains("Saved preview at " + p));
    }
    // The look's record finds the file again.
    EXPECT_TRUE(Preview(first).HasFile());
}

TEST_F(PreviewPictureTest, FailedWriteReturnsNoPath) {
    fs::remove_all(CharacterPreviewTaker::PathToPreviews());
    std::ofstream(Engine::Application::persistentDataPath() + "/CharacterPreviews") << "not a folder";
    Engine::LogCapture log;
    EXPECT_EQ(CharacterPreviewTaker::SaveScreenshot(*Plain(4, 4)), "");
    EXPECT_FALSE(log.Contains("Saved preview at"));
    EXPECT_TRUE(log.Contains("Preview not saved"));
}

}  // namespace
