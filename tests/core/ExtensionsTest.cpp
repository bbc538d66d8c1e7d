// Shared helpers: shuffling, disk-full errors, UI hit tests past joysticks,
// picture fitting, UI rectangles and their visibility, layer masks, and the sprite loader.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <algorithm>
#include <numeric>
#include <set>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "core/LayerMaskExtensions.h"
#include "core/MyExtensions.h"
#include "core/RendererExtensions.h"
#include "core/TextureLoader.h"
#include "engine/Log.h"
#include "engine/UiTestSupport.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

using namespace Project::App;
using Engine::GameObject;
using UiTest::At;

namespace {

// A list of n elements takes n − 1 draws, since the last element left has nothing to swap with.
// Sizes 0 and 1 take none, so an empty list must not lead to a draw from an empty range.
TEST(MyExtensionsTest, ShuffleDrawsOncePerSwapAndKeepsTheElements) {
    struct Case {
        int size;
        long draws;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {10, 9}};
    for (const Case& c : cases) {
        std::vector<int> list(c.size);
        std::iota(list.begin(), list.end(), 0);
        // The generator is shared and its counter keeps running, so the difference is compared,
        // not the total.
        const long before = MyExtensions::rnd.draws();
        MyExtensions::ShuffleList(list);
        EXPECT_EQ(MyExtensions::rnd.draws() - before, c.draws) << c.size;
        // Sorting gives back 0, 1, 2 and so on only if no element was lost or doubled.
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < c.size; ++i) EXPECT_EQ(sorted[i], i);
    }
    // Every order of three shows up: the swap index covers the whole unshuffled part.
    std::set<std::vector<int>> orders;
    // If an element could not stay in its own place, just two of the six orders would turn up.
    // With a fair shuffle, the chance that a given order is missing after 300 tries is (5/6)^300,
    // about 10^-24, so the test does not fail by bad luck.
    for (int i = 0; i < 300; ++i) {
        std::vector<int> l{1, 2, 3};
        MyExtensions::ShuffleList(l);
        orders.insert(l);
    }
    EXPECT_EQ(orders.size(), 6u);
}

TEST(MyExtensionsTest, DiskFullErrors) {
    EXPECT_TRUE(MyExtensions::IsDiskFull(std::system_error(ENOSPC, std::generic_category())));
    // A used-up quota counts as a full disk as well, here with a code from the system category
    // instead of the generic one.
    EXPECT_TRUE(MyExtensions::IsDiskFull(std::system_error(EDQUOT, std::system_category())));
    EXPECT_TRUE(MyExtensions::IsDiskFull(std::filesystem::filesystem_error(
        "write", std::error_code(ENOSPC, std::generic_category()))));
    // The value is too large for a positive int, so the cast turns it into a negative code; the
    // check has to match it in that form.
    EXPECT_TRUE(MyExtensions::IsDiskFull(std::system_error(static_cast<int>(0x80070070u), std::system_category())));
    EXPECT_TRUE(MyExtensions::IsDiskFull(std::system_error(static_cast<int>(0x80070027u), std::system_category())));
    EXPECT_FALSE(MyExtensions::IsDiskFull(std::system_error(EACCES, std::generic_category())));
    // The decision rests on the error code: an exception that carries none gives false, whatever
    // its message says.
    EXPECT_FALSE(MyExtensions::IsDiskFull(std::runtime_error("No space left on device")));
}

// Bit 0 is passed over: 1 | 128 gives 7, and with all bits set the answer is 1. Bit 0 alone gives
// −1, while an empty mask gives 0, so a result of 0 does not mean that layer 0 was set. Bit 31
// makes the mask negative, which must not end the search early.
TEST(LayerMaskExtensionsTest, FirstSetLayer) {
    struct Case {
        int mask, expected;
    } cases[] = {{0, 0}, {1, -1}, {(1 << 3) | (1 << 5), 3}, {1 | (1 << 7), 7}, {static_cast<int>(1u << 31), 31}, {-1, 1}};
    for (const Case& c : cases) EXPECT_EQ(LayerMaskExtensions::FirstSetLayer(c.mask), c.expected) << c.mask;
}

class ExtensionsUiTest : public UiTest::UiFixture {};

// The joystick spans x from −400 to −200 and the button from −330 to −270. At −360 the pointer
// meets the joystick alone, which is ignored; at −300 the button counts although the joystick lies
// under it; at (200, 200) there is nothing.
TEST_F(ExtensionsUiTest, PointerOverUiBesidesJoystick) {
    Engine::LayerMask::SetLayerName(9, "Joystick");
    GameObject* canvas = UiTest::MakeCanvas();
    auto* events = canvas->AddComponent<Engine::EventSystem>();
    Engine::Image* joystick = UiTest::MakeImage("Joystick", canvas, {-300, 0}, {200, 200});
    joystick->gameObject()->layer = 9;
    UiTest::MakeImage("Button", canvas, {-300, 0}, {60, 60});  // drawn over the joystick
    Step();
    struct Case {
        float x, y;
        bool expected;
    } cases[] = {{-360, 0, false}, {-300, 0, true}, {200, 200, false}};
    for (const Case& c : cases) {
        // The move is queued, so a step has to take it in before the hit test is asked.
        Engine::Input::QueueMouseMove(At(c.x, c.y));
        Step();
        EXPECT_EQ(MyExtensions::IsPointerOverUIBesidesJoystick(events), c.expected) << c.x;
    }
}

TEST_F(ExtensionsUiTest, SizeToParentCoversTheBox) {
    GameObject* canvas = UiTest::MakeCanvas();
    struct Case {
        int pw, ph;
        float shrink, rotation;
        float ew, eh;
    } cases[] = {
        {200, 100, 0, 0, 200, 100},
        {100, 200, 0, 0, 100, 200},
        {100, 100, 0.1f, 0, 90, 90},
        {200, 100, 0, 90, 200, 100},  // a square box stays square when swapped
    };
    for (const Case& c : cases) {
        // Made anew for each case, because SizeToParent writes its result into the same element
        // whose size served as the box.
        GameObject* go = UiTest::MakeElement("Picture", canvas, {0, 0}, {100, 100});
        go->transform().set_localEulerAngles({0, 0, c.rotation});
        auto* image = go->AddComponent<Engine::RawImage>();
        image->texture = std::make_shared<Engine::Texture2D>(c.pw, c.ph);
        Engine::Vector2 size = MyExtensions::SizeToParent(image, c.shrink);
        EXPECT_NEAR(size.x, c.ew, 1e-3f) << c.pw << "x" << c.ph;
        EXPECT_NEAR(size.y, c.eh, 1e-3f) << c.pw << "x" << c.ph;
        EXPECT_NEAR(go->GetComponent<Engine::RectTransform>()->size().x, c.ew, 1e-3f);
    }
    // A turned box: 200 x 100 turned a quarter covers as 100 x 200 would.
    GameObject* turned = UiTest::MakeElement("Turned", canvas, {0, 0}, {200, 100});
    turned->transform().set_localEulerAngles({0, 0, 90});
    auto* image = turned->AddComponent<Engine::RawImage>();
    image->texture = std::make_shared<Engine::Texture2D>(100, 100);
    // The box counts as 100 x 200, so the square picture has scales 1 and 2; the larger one gives
    // 200 x 200.
    Engine::Vector2 size = MyExtensions::SizeToParent(image, 0);
    EXPECT_NEAR(size.x, 200, 1e-3f);
    EXPECT_NEAR(size.y, 200, 1e-3f);
    // No picture: nothing to show.
    GameObject* empty = UiTest::MakeElement("Empty", canvas, {0, 0}, {100, 100});
    // Without a texture there are no proportions to work from, so the size is zero.
    size = MyExtensions::SizeToParent(empty->AddComponent<Engine::RawImage>(), 0);
    EXPECT_EQ(size.x, 0);
    EXPECT_EQ(size.y, 0);
}

TEST_F(ExtensionsUiTest, RectanglesAndVisibility) {
    GameObject* canvas = UiTest::MakeCanvas();
    auto* cam = GameObject::Create("Camera")->AddComponent<Engine::Camera>();
    auto* outer = UiTest::MakeElement("Outer", canvas, {0, 0}, {400, 400})->GetComponent<Engine::RectTransform>();
    auto* inner = UiTest::MakeElement("Inner", canvas, {50, 50}, {100, 100})->GetComponent<Engine::RectTransform>();
    auto* apart = UiTest::MakeElement("Apart", canvas, {500, 0}, {100, 100})->GetComponent<Engine::RectTransform>();
    // Half beyond the right edge of the 1280-wide screen.
    auto* half = UiTest::MakeElement("Half", canvas, {640, 0}, {200, 200})->GetComponent<Engine::RectTransform>();
    auto* gone = UiTest::MakeElement("Gone", canvas, {1000, 0}, {100, 100})->GetComponent<Engine::RectTransform>();

    Engine::Rect r = RendererExtensions::GetWorldRect(inner);
    // The rectangle starts at its lower corner: the screen centre (640, 360) plus the offset of 50
    // minus half the size of 50 lands on the centre again.
    EXPECT_NEAR(r.x, 640 + 0, 1e-3f);
    EXPECT_NEAR(r.y, 360 + 0, 1e-3f);
    EXPECT_NEAR(r.width, 100, 1e-3f);
    // The container comes first; swapping the arguments asks the opposite question.
    EXPECT_TRUE(RendererExtensions::Contains(outer, inner));
    EXPECT_FALSE(RendererExtensions::Contains(inner, outer));
    EXPECT_TRUE(RendererExtensions::RectOverlap(outer, inner));
    EXPECT_FALSE(RendererExtensions::RectOverlap(outer, apart));

    EXPECT_TRUE(RendererExtensions::IsFullyVisibleFrom(outer, cam));
    EXPECT_TRUE(RendererExtensions::IsVisibleFrom(half, cam));
    EXPECT_FALSE(RendererExtensions::IsFullyVisibleFrom(half, cam));
    // The element spans 540 to 740 and the screen ends at 640, both from the centre, so its two
    // left corners are inside. That is enough for visible, but not for fully visible.
    EXPECT_EQ(RendererExtensions::CountCornersVisibleFrom(half, cam), 2);
    EXPECT_FALSE(RendererExtensions::IsVisibleFrom(gone, cam));
}

TEST_F(ExtensionsUiTest, SpriteLoaderOneNewSpritePerFrame) {
    TextureLoader* loader = TextureLoader::Instance();
    std::vector<std::string> seen;
    loader->OnTextureLoad.Add([&](const std::string& path, int index, const std::shared_ptr<Engine::Sprite>& s) {
        EXPECT_TRUE(s);
        seen.push_back(std::to_string(index) + ":" + path);
    });
    Engine::LogCapture log;
    Engine::Coroutine run = loader->GetSpritesByPath({"Images/Dot", "Images/Missing", "Images/Dot"});
    EXPECT_EQ(seen, (std::vector<std::string>{"0:Images/Dot"}));  // the first at once, then a frame
    // Progress counts paths dealt with, not sprites loaded: 1 of 3 here, and 3 of 3 at the end
    // despite the missing one.
    EXPECT_NEAR(loader->LoadingProgress, 1.0f / 3, 1e-6f);
    Step(3);
    EXPECT_TRUE(run.IsDone());
    EXPECT_TRUE(log.Contains("Images/Missing Loading Sprite Error"));
    // The index is the position in the requested list, so the failed path leaves a gap at 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"0:Images/Dot", "2:Images/Dot"}));  // the cached one again
    EXPECT_FLOAT_EQ(loader->LoadingProgress, 1.0f);
    // Both requests for the same path share one stored sprite.
    EXPECT_EQ(loader->PiecesSprites.size(), 1u);

    // Unloading by path keeps the last few.
    loader->UnLoadSpritesByPath({"Images/Dot"});
    EXPECT_EQ(loader->PiecesSprites.size(), 1u);
    loader->UnLoadAllSprites();
    EXPECT_TRUE(loader->PiecesSprites.empty());
}

}  // namespace
