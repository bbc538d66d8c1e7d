// Sliced and tiled images, quarter and half radial fills, and sprite borders read beside the pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "UiTestSupport.h"
#include "engine/Application.h"
#include "engine/Resources.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Selectable.h"

using namespace Engine;
using namespace UiTest;

namespace {

class SlicedImageTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Screen::SetResolution(100, 100);
        canvas = MakeCanvas();
    }
    // An 8 x 8 picture: a red ring two pixels wide round a green middle.
    static std::shared_ptr<Sprite> Ring() {
        auto tex = std::make_shared<Texture2D>(8, 8);
        tex->filterMode = FilterMode::Point;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                bool edge = x < 2 || x > 5 || y < 2 || y > 5;
                tex->SetPixel(x, y, edge ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1));
            }
        tex->Apply();
        auto s = Sprite::Create(tex);
        s->border = {2, 2, 2, 2};
        return s;
    }
    static char Kind(Color32 c) {
        if (c.r > 200 && c.g < 60) return 'R';
        if (c.g > 200 && c.r < 60) return 'G';
        if (c.r > 200 && c.g > 200) return 'W';
        if (c.r < 60 && c.g < 60 && c.b < 60) return '.';
        return '?';
    }
    // Kinds of the pixels of one row from the top, columns x0..x1.
    static std::string Row(int y, int x0, int x1) {
        std::string s;
        for (int x = x0; x <= x1; ++x) s += Kind(Graphics::screen().PixelAt(x, y));
        return s;
    }
    static char At(int x, int yFromTop) { return Kind(Graphics::screen().PixelAt(x, yFromTop)); }
    GameObject* canvas = nullptr;
};

TEST_F(SlicedImageTest, SlicedKeepsItsEdgesAndStretchesTheMiddle) {
    auto* img = MakeImage("Frame", canvas, {0, 0}, {100, 60});
    img->sprite = Ring();
    img->type = Image::Type::Sliced;
    Graphics::RenderFrame();
    // Rows 20..79 hold the image: two red columns at either side, green between.
    EXPECT_EQ(Row(50, 0, 3), "RRGG");
    EXPECT_EQ(Row(50, 96, 99), "GGRR");
    EXPECT_EQ(At(50, 20), 'R');
    EXPECT_EQ(At(50, 21), 'R');
    EXPECT_EQ(At(50, 22), 'G');
    EXPECT_EQ(At(50, 79), 'R');
    EXPECT_EQ(At(50, 77), 'G');
    EXPECT_EQ(At(50, 19), '.');

    // Pictures drawn at half their size: edges of one unit.
    img->pixelsPerUnitMultiplier = 2;
    Graphics::RenderFrame();
    EXPECT_EQ(Row(50, 0, 2), "RGG");
    // Twice the size: edges of four.
    img->pixelsPerUnitMultiplier = 0.5f;
    Graphics::RenderFrame();
    EXPECT_EQ(Row(50, 0, 5), "RRRRGG");

    // Without its middle only the ring is drawn.
    img->pixelsPerUnitMultiplier = 1;
    img->fillCenter = false;
    Graphics::RenderFrame();
    EXPECT_EQ(Row(50, 0, 3), "RR..");

    // Smaller than its edges: they shrink alike and meet, nothing spills out.
    img->fillCenter = true;
    img->GetComponent<RectTransform>()->sizeDelta = {2, 60};
    Graphics::RenderFrame();
    EXPECT_EQ(Row(50, 48, 51), ".RR.");
}

TEST_F(SlicedImageTest, WithoutBordersSlicedDrawsAsSimple) {
    auto* img = MakeImage("Plain", canvas, {0, 0}, {100, 100});
    img->sprite = Ring();
    img->sprite->border = {};
    img->type = Image::Type::Sliced;
    Graphics::RenderFrame();
    // The 8-pixel picture stretched: its 2-pixel ring becomes 25 pixels.
    EXPECT_EQ(At(10, 50), 'R');
    EXPECT_EQ(At(30, 50), 'G');
}

TEST_F(SlicedImageTest, TiledRepeatsAtTheSpriteSizeAndCutsTheLastTile) {
    auto tex = std::make_shared<Texture2D>(4, 1);
    tex->filterMode = FilterMode::Point;
    tex->SetPixel(0, 0, Color::White());
    tex->SetPixel(1, 0, Color::White());
    tex->SetPixel(2, 0, Color::Black());
    tex->SetPixel(3, 0, Color::Black());
    tex->Apply();
    auto* img = MakeImage("Stripes", canvas, {-41, 0}, {18, 10});  // columns 0..17
    img->sprite = Sprite::Create(tex);
    img->type = Image::Type::Tiled;
    Graphics::RenderFrame();
    EXPECT_EQ(Row(50, 0, 19), "WW..WW..WW..WW..WW..");

    // With borders the edges stay and only the middle repeats.
    img->sprite = Ring();
    img->GetComponent<RectTransform>()->sizeDelta = {12, 10};
    img->GetComponent<RectTransform>()->anchoredPosition = {-44, 0};  // columns 0..11
    Graphics::RenderFrame();
    EXPECT_EQ(Row(50, 0, 12), "RRGGGGGGGGRR.");
}

TEST_F(SlicedImageTest, QuarterAndHalfRadialFills) {
    auto* img = MakeImage("Dial", canvas, {0, 0}, {100, 100}, Color::White());
    img->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        // Pixels (x, y from the top) expected filled and empty.
        int inX, inY, outX, outY;
    };
    const Case cases[] = {
        // About the bottom-left corner, half way: clockwise starts up the left edge.
        {Image::FillMethod::Radial90, 0, true, 0.5f, 10, 30, 70, 90},
        {Image::FillMethod::Radial90, 0, false, 0.5f, 70, 90, 10, 30},
        // About the top-right corner, a small sweep clockwise starts down the right edge.
        {Image::FillMethod::Radial90, 2, true, 0.2f, 95, 60, 40, 60},
        // About the bottom edge: clockwise from the left, half way fills the left half.
        {Image::FillMethod::Radial180, 0, true, 0.5f, 25, 50, 75, 50},
        {Image::FillMethod::Radial180, 0, false, 0.5f, 75, 50, 25, 50},
        // About the left edge: clockwise from the top fills the upper half.
        {Image::FillMethod::Radial180, 1, true, 0.5f, 50, 25, 50, 75},
        // Nearly full leaves only a sliver at the end of the sweep.
        {Image::FillMethod::Radial180, 0, true, 0.9f, 50, 10, 98, 95},
    };
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->fillAmount = c.amount;
        Graphics::RenderFrame();
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                        << (c.clockwise ? " clockwise " : " anticlockwise ") << c.amount);
        EXPECT_EQ(At(c.inX, c.inY), 'W');
        EXPECT_EQ(At(c.outX, c.outY), '.');
    }
    img->fillMethod = Image::FillMethod::Radial90;
    img->fillAmount = 1;
    Graphics::RenderFrame();
    EXPECT_EQ(At(1, 1), 'W');
    EXPECT_EQ(At(98, 98), 'W');
}

TEST_F(SlicedImageTest, AButtonShowsItsPressedSpriteWhileHeldDown) {
    auto* img = MakeImage("Button", canvas, {0, 0}, {40, 40});
    auto idle = Ring(), down = Ring();
    img->sprite = idle;
    auto* button = img->gameObject()->AddComponent<Button>();
    button->targetGraphic = img;
    button->pressedSprite = down;
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    Input::SimulateMouseDown(UiTest::At(0, 0));
    Step();
    EXPECT_EQ(img->sprite, down);
    Input::SimulateMouseUp(UiTest::At(0, 0));
    Step();
    EXPECT_EQ(img->sprite, idle);
    EXPECT_EQ(clicks, 1);
    // A sprite set while held down is kept on release.
    auto other = Ring();
    Input::SimulateMouseDown(UiTest::At(0, 0));
    Step();
    img->sprite = other;
    Input::SimulateMouseUp(UiTest::At(0, 0));
    Step();
    EXPECT_EQ(img->sprite, other);
}

TEST_F(SlicedImageTest, BordersComeFromTheFileBesideThePictures) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("lumora-borders-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "SpriteBorders.json") << R"({"Sprites/Test/Frame": [4, 5, 6, 7],
        "Sprites/Test/Negative": [-1, 0, 0, 0], "Sprites/Test/Short": [1, 2], "Sprites/Test/Words": ["a", 1, 1, 1]})";
    EXPECT_EQ(SpriteBorderFor((dir / "Frame.png").string()), Vector4(4, 5, 6, 7));
    for (const char* bad : {"Negative.png", "Short.png", "Words.png", "Missing.png"})
        EXPECT_EQ(SpriteBorderFor((dir / bad).string()), Vector4()) << bad;
    fs::path broken = dir / "broken";
    fs::create_directories(broken);
    std::ofstream(broken / "SpriteBorders.json") << "{ not json";
    EXPECT_EQ(SpriteBorderFor((broken / "Frame.png").string()), Vector4());
    EXPECT_EQ(SpriteBorderFor((dir / "none" / "Frame.png").string()), Vector4());
    fs::remove_all(dir);

    // The game's skin loads with its edges.
    Application::SetResourcesPath(LUMORA_RESOURCES_DIR);
    auto button = Resources::Load<Sprite>("Sprites/UI/Button Pink");
    ASSERT_TRUE(button);
    EXPECT_GT(button->border.x, 0);
    EXPECT_EQ(button->border, SpriteBorderFor(Resources::FindFile("Sprites/UI/Button Pink", {".png"})));
    auto icon = Resources::Load<Sprite>("Sprites/Icons/Coin");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->border, Vector4());
}

}  // namespace
