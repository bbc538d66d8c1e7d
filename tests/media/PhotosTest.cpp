// The photo service, its popups and the gallery, in the booted game.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include "core/AppData.h"
#include "core/MenuFixture.h"
#include "core/popups/PopupManager.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Selectable.h"
#include "media/GalleryController.h"
#include "media/PhotoPopups.h"
#include "media/ScreenshotsController.h"
#include "online/PopupParentalControlView.h"

using namespace Engine;
using namespace Project::App;
namespace fs = std::filesystem;

namespace {

// Shared fixture for tests that run the booted game. It replaces the system share sheet with a
// recorder and offers helpers that take photos, seed old ones and run frames until background work
// ends. Tests call Boot() themselves, so they can put files on disk before the service starts.
class PhotosTest : public MenuTest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // The hook captures this and reports success for each file, so a test can read what was
        // shared without any system dialog. TearDown has to clear it, or it would keep pointing at
        // a destroyed fixture.
        Platform::SetFileSharer([this](const std::string& file, const std::string&, const std::string&) {
            shared.push_back(file);
            return true;
        });
    }
    void TearDown() override {
        // The sharer and the file writer are set through static calls and outlive a single test.
        // Both are reset before the base teardown so the next test starts with the normal ones.
        Platform::SetFileSharer(nullptr);
        ScreenshotsController::SetFileWriter(nullptr);
        Screen::Reset();
        MenuFixture::TearDown();
    }
    // Saves and photo work on workers: frames go on in real time until it holds.
    static bool WaitFor(const std::function<bool()>& condition, double seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the clock, so one that already holds returns without
        // running a frame. On timeout the result is false and the caller decides whether that is
        // fatal.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Runtime::Step();
            // The short sleep gives worker threads time to run and keeps the loop from spinning at
            // full speed.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // With a culling mask of 0 the camera draws no layer, so each pixel of the photo is the
    // background colour and can be predicted. The object is left inactive, the state a test later
    // expects to find again after the shot.
    static Camera* SolidCamera(Color color) {
        GameObject* go = GameObject::Create("PhotoCamera");
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = color;
        cam->cullingMask = 0;
        go->SetActive(false);
        return cam;
    }
    // Outcome of one request. done is set by either callback, and diskFull tells the failure
    // apart; path and textures stay empty unless the success callback ran.
    struct Taken {
        std::string path;
        ScreenshotsController::TexturePtr full, preview;
        bool done = false, diskFull = false;
    };
    // Turns the asynchronous request into a blocking call. Both callbacks write to the local t, so
    // the wait has to come before the return.
    Taken Take(Camera* cam, bool isSquare = true, bool needSave = true) {
        Taken t;
        ScreenshotsController::Instance()->TakeScreenshot(
            {cam}, isSquare, needSave,
            [&t](const std::string& path, ScreenshotsController::TexturePtr full, ScreenshotsController::TexturePtr preview) {
                t = {path, full, preview, true, false};
            },
            [&t] { t.done = t.diskFull = true; });
        EXPECT_TRUE(WaitFor([&] { return t.done; }));
        return t;
    }
    // Small JPEG previews (and their full images) as a player's earlier photos.
    static void SeedPhotos(int count) {
        // Seeding can run before Boot(), so the folders may not exist yet.
        fs::create_directories(ScreenshotsController::PreviewsFolder());
        fs::create_directories(ScreenshotsController::ScreenshotsFolder());
        Texture2D picture(8, 6);
        picture.Fill(Color(0.9f, 0.4f, 0.6f, 1));
        const auto bytes = picture.EncodeToJPG();
        for (int i = 0; i < count; ++i) {
            // A preview and its full image share one file name in two folders, which is how one
            // path leads to the other. Starting at 100 keeps the last field three digits wide,
            // like real milliseconds: 100 photos get 100 to 199.
            const std::string name = "Screenshot 01-01-2026-10-00-00-" + std::to_string(100 + i) + ".jpg";
            Files::WriteAllBytes(ScreenshotsController::PreviewsFolder() + name, bytes);
            Files::WriteAllBytes(ScreenshotsController::ScreenshotsFolder() + name, bytes);
        }
    }
    static ScreenshotsController* Service() { return ScreenshotsController::Instance(); }
    // Paths handed to the share hook, in call order. googletest builds a new fixture for each
    // test, so it starts empty.
    std::vector<std::string> shared;
};

TEST(PhotoNames, LocalTimeWithMillisecondsAndTheSquareCrop) {
    const char* old = std::getenv("TZ");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable. The old zone is put back below, or the variable is removed if it was not set.
    const std::string saved = old ? old : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // 2026-12-30 02:08:08.042 UTC
    const auto t = std::chrono::system_clock::time_point(std::chrono::milliseconds(1798596488042LL));
    EXPECT_EQ(ScreenshotsController::FileNameAt(t), "Screenshot 30-12-2026-02-08-08-042.jpg");
    if (old) ::setenv("TZ", saved.c_str(), 1); else ::unsetenv("TZ");
    ::tzset();

    // A square crop takes the short side and centres it on the long one: (1920 - 1080) / 2 = 420.
    // An odd remainder rounds down, so 1001 by 600 gives 401 / 2 = 200. Without the square flag
    // the whole screen is kept.
    struct Case {
        int w, h;
        bool square;
        Rect crop;
    } cases[] = {{1920, 1080, true, {420, 0, 1080, 1080}},
                 {1080, 1920, true, {0, 420, 1080, 1080}},
                 {1001, 600, true, {200, 0, 600, 600}},
                 {1920, 1080, false, {0, 0, 1920, 1080}}};
    for (const auto& c : cases) EXPECT_EQ(ScreenshotsController::CropFor(c.w, c.h, c.square), c.crop) << c.w << "x" << c.h;
}

TEST_F(PhotosTest, ASquarePhotoOfAWideScreenIsSavedWithItsQuarterPreview) {
    ASSERT_TRUE(Boot());
    EXPECT_EQ(Service()->LoadingProgress(), 1.0f) << "no photos yet: loaded at once";
    Screen::SetResolution(1920, 1080);
    Camera* cam = SolidCamera(Color(0.2f, 0.6f, 1.0f, 1));
    Taken a = Take(cam);
    ASSERT_FALSE(a.diskFull);
    ASSERT_TRUE(a.full && a.preview);
    // The square side is the screen height, 1080, and the preview is a quarter of it, 270.
    EXPECT_EQ(a.full->width(), 1080);
    EXPECT_EQ(a.full->height(), 1080);
    EXPECT_EQ(a.preview->width(), 270);
    EXPECT_EQ(a.preview->height(), 270);
    // Expected channels come from the camera colour: 1.0 is 255 and 0.2 * 255 is 51. The tolerance
    // of 2 leaves room for rounding.
    const Color32 px = a.full->PixelAt(540, 540);
    EXPECT_NEAR(px.b, 255, 2);
    EXPECT_NEAR(px.r, 51, 2);
    EXPECT_FALSE(cam->gameObject()->activeSelf()) << "the photo camera goes back to sleep";

    const std::string name = fs::path(a.path).filename().string();
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(Screenshot \d{2}-\d{2}-\d{4}-\d{2}-\d{2}-\d{2}-\d{3}\.jpg)"))) << name;
    EXPECT_EQ(a.path, ScreenshotsController::ScreenshotsFolder() + name);
    const std::string preview = ScreenshotsController::PreviewsFolder() + name;
    EXPECT_TRUE(fs::exists(a.path));
    EXPECT_TRUE(fs::exists(preview));
    EXPECT_EQ(Service()->PreviewOf(preview), a.preview);
    auto onDisk = Texture2D::LoadFile(preview);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->width(), 270);

    // Two photos right after each other keep two names.
    Screen::SetResolution(160, 90);
    std::vector<std::string> names;
    // Both requests go out before another frame runs, so the second name is chosen while the first
    // photo may still be in progress.
    for (int i = 0; i < 2; ++i) ScreenshotsController::Instance()->TakeScreenshot(
        {cam}, true, true, [&](const std::string& p, auto, auto) { names.push_back(p); });
    ASSERT_TRUE(WaitFor([&] { return names.size() == 2; }));
    EXPECT_NE(names[0], names[1]);
    // One photo from the first part and two from the loop.
    EXPECT_EQ(Service()->Previews().size(), 3u);

    // Without saving: the pictures only, nothing on disk or in the list.
    const size_t files = std::distance(fs::directory_iterator(ScreenshotsController::PreviewsFolder()), {});
    Taken unsaved = Take(cam, true, false);
    EXPECT_EQ(unsaved.path, "");
    ASSERT_TRUE(unsaved.full);
    // The short side of the 160 by 90 screen.
    EXPECT_EQ(unsaved.full->width(), 90);
    EXPECT_EQ(Service()->Previews().size(), 3u);
    EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(ScreenshotsController::PreviewsFolder()), {})), files);
}

TEST_F(PhotosTest, AFullDiskKeepsNeitherHalfAndLosesNoEarlierPhoto) {
    ASSERT_TRUE(Boot());
    Screen::SetResolution(160, 90);
    Camera* cam = SolidCamera(Color(1, 0.5f, 0.5f, 1));
    // Taken with the normal writer, so there is an earlier photo that the failed save must leave
    // alone.
    Taken first = Take(cam);
    ASSERT_FALSE(first.diskFull);
    // The full image fits, its preview does not.
    ScreenshotsController::SetFileWriter([](const std::string& path, const std::vector<uint8_t>& bytes, int& error) {
        // Only preview writes fail, with the error code for a full disk. The full image goes
        // through the real writer, so it does reach the disk and the service has to take it back.
        if (path.find("/Previews/") != std::string::npos) {
            error = ENOSPC;
            return false;
        }
        return Files::WriteAllBytes(path, bytes);
    });
    Taken second = Take(cam);
    EXPECT_TRUE(second.diskFull);
    EXPECT_TRUE(second.path.empty()) << "no callback for a photo that was not saved";
    // One file in each folder is the first photo; a second one here would be a full image left
    // without its preview.
    EXPECT_EQ(std::distance(fs::directory_iterator(ScreenshotsController::ScreenshotsFolder()), {}), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(ScreenshotsController::PreviewsFolder()), {}), 1);
    EXPECT_TRUE(fs::exists(first.path));
    EXPECT_EQ(Service()->Previews().size(), 1u);
}

TEST_F(PhotosTest, PreviewsLoadAtStartUpUpToTheLimitAndRemoveByEitherPath) {
    // Files must be in place before Boot(), since the service reads them at start-up. The count is
    // the limit itself, so the list comes up full and one removal is enough to free space.
    SeedPhotos(ScreenshotsController::limitScreenshots);
    auto* menu = Boot();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(WaitFor([] { return Service()->LoadingProgress() >= 1.0f; }));
    EXPECT_EQ(Service()->Previews().size(), 100u);
    EXPECT_FALSE(Service()->IsFreeSpace());

    // Kept as a copy, because the removal below changes the list it comes from.
    const std::string preview = Service()->Previews()[0].first;
    const std::string full = ScreenshotsController::FullPathOf(preview);
    // Removal by the full image's path must delete both files; further down the same is done with
    // the preview's path.
    Service()->RemoveScreenshot(full);
    EXPECT_TRUE(Service()->IsFreeSpace());
    EXPECT_FALSE(fs::exists(preview));
    EXPECT_FALSE(fs::exists(full));
    Service()->RemoveScreenshot(preview);  // gone already: nothing happens
    Service()->RemoveScreenshot("/elsewhere/x.jpg");
    EXPECT_EQ(Service()->Previews().size(), 99u);
    const std::string other = Service()->Previews()[0].first;
    Service()->RemoveScreenshot(other);
    EXPECT_FALSE(fs::exists(ScreenshotsController::FullPathOf(other)));
    EXPECT_EQ(Service()->Previews().size(), 98u);

    // Viewing six photos holds the last five full images.
    std::vector<std::string> viewed;
    for (int i = 0; i < 6; ++i) {
        bool got = false;
        viewed.push_back(Service()->Previews()[i].first);
        // got turns true only for a real texture, so a failed load ends in a timeout. Waiting for
        // each photo before asking for the next fixes the order in which they are held.
        Service()->GetFullScreenByPreviewPath(viewed.back(), [&](ScreenshotsController::TexturePtr t) { got = t != nullptr; });
        ASSERT_TRUE(WaitFor([&] { return got; }));
    }
    ASSERT_EQ(Service()->Screenshots().size(), 5u);
    // The first photo viewed was dropped to make room for the sixth, so the oldest one held is the
    // second. This list is keyed by full path, while viewed holds preview paths.
    EXPECT_EQ(Service()->Screenshots()[0].first, ScreenshotsController::FullPathOf(viewed[1]));
}

TEST_F(PhotosTest, TheJustTakenPopupKeepsAPhotoOnlyAfterSave) {
    ASSERT_TRUE(Boot());
    Screen::SetResolution(160, 90);
    auto* popup = PopupManager::Instance()->GetRegisteredPopup<PopupPhotoJustTakenView>();
    ASSERT_TRUE(popup);
    Camera* cam = SolidCamera(Color::White());
    // The photo is already on disk and in the list when the popup opens, so closing without saving
    // has to delete it. Discarding comes first, which also shows that the popup can be used again.
    for (bool save : {false, true}) {
        Taken t = Take(cam);
        const std::string preview = ScreenshotsController::PreviewPathOf(t.path);
        popup->Show(t.path, t.full);
        Runtime::Step();
        EXPECT_TRUE(popup->IsShow);
        EXPECT_TRUE(popup->mask->activeSelf());
        if (save) popup->OnBtnSave(); else popup->Close();
        EXPECT_FALSE(popup->gameObject()->activeSelf());
        EXPECT_EQ(fs::exists(t.path), save);
        EXPECT_EQ(fs::exists(preview), save);
        EXPECT_EQ(Service()->PreviewOf(preview) != nullptr, save);
    }
}

class GalleryTest : public PhotosTest {
protected:
    // Opens the gallery from the menu and runs one frame before handing back its controller.
    GalleryController* OpenGallery(MainMenuController* menu) {
        menu->ShowGallery();
        Runtime::Step();
        return menu->View()->UIGalleryController.get();
    }
};

TEST_F(GalleryTest, TilesFullViewSwipesAndDeletion) {
    SeedPhotos(3);
    auto* menu = Boot();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(WaitFor([] { return Service()->LoadingProgress() >= 1.0f; }));
    GalleryController* gallery = OpenGallery(menu);
    ASSERT_TRUE(gallery && Shown(gallery));
    GalleryView* v = gallery->View();
    ASSERT_EQ(gallery->Tiles().size(), 3u);
    EXPECT_TRUE(v->FullRoot->activeSelf());
    EXPECT_FALSE(v->EmtyRoot->activeSelf());

    // The middle photo: both neighbours, the preview at once, then the full image.
    GaleryItem* middle = gallery->Tiles()[1].get();
    middle->OnClick();
    EXPECT_TRUE(v->PreviewRoot->activeSelf());
    EXPECT_TRUE(v->PreviewPrev->interactable);
    EXPECT_TRUE(v->PreviewNext->interactable);
    // The tile's own preview is shown first, so a different texture in the large image means the
    // full one has arrived.
    ASSERT_TRUE(WaitFor([&] { return v->PreviewImg->texture && v->PreviewImg->texture != middle->Preview->texture; }));

    // Swipes: 0.5 cm does nothing, a tap while dragging leaves the menu, 1 cm left turns to the next.
    Screen::SetDpi(254);  // 100 pixels a centimetre
    PointerEventData drag;
    // Distances are measured from the press at x = 600: 550 is 50 pixels or 0.5 cm, 480 is 120
    // pixels or 1.2 cm to the left, and 720 is the same to the right.
    drag.pressPosition = {600, 300};
    drag.position = {550, 300};
    gallery->OnPreviewStartDrag(drag);
    gallery->TogglePreviewMenu();
    EXPECT_FALSE(v->PreviewMenu->activeSelf());
    gallery->OnPreviewEndDrag(drag);
    EXPECT_EQ(gallery->CurrentItem(), middle);
    drag.position = {480, 300};
    gallery->OnPreviewStartDrag(drag);
    gallery->OnPreviewEndDrag(drag);
    EXPECT_EQ(gallery->CurrentItem(), gallery->Tiles()[2].get());
    // The third photo is the last, so there is nothing to turn to.
    EXPECT_FALSE(v->PreviewNext->interactable);
    drag.position = {720, 300};
    gallery->OnPreviewStartDrag(drag);
    gallery->OnPreviewEndDrag(drag);
    EXPECT_EQ(gallery->CurrentItem(), middle);
    // The same call that was ignored during the drag works once the drag has ended.
    gallery->TogglePreviewMenu();
    EXPECT_TRUE(v->PreviewMenu->activeSelf());

    // Deleting the middle photo moves on to the third.
    auto* confirm = PopupManager::Instance()->GetRegisteredPopup<PopupPhotoDeleteView>();
    ASSERT_TRUE(confirm);
    // The pointer and the path are taken before the deletion, because the tile list shrinks and
    // its indexes shift.
    GaleryItem* third = gallery->Tiles()[2].get();
    const std::string middlePath = middle->Path;
    gallery->DeletePreview();
    ASSERT_TRUE(confirm->IsShow);
    confirm->OnBtnYes();
    EXPECT_FALSE(fs::exists(middlePath));
    EXPECT_EQ(gallery->Tiles().size(), 2u);
    EXPECT_EQ(gallery->CurrentItem(), third);
    // The removed tile is switched off and kept, so middle can still be read here and compared at
    // the end.
    EXPECT_FALSE(middle->gameObject()->activeSelf());

    // Deleting the others closes the full view on the empty note.
    gallery->DeletePreview();
    confirm->OnBtnYes();
    gallery->DeletePreview();
    confirm->OnBtnYes();
    EXPECT_TRUE(gallery->Tiles().empty());
    EXPECT_FALSE(v->PreviewRoot->activeSelf());
    EXPECT_TRUE(v->EmtyRoot->activeSelf());
    EXPECT_FALSE(v->FullRoot->activeSelf());
    EXPECT_TRUE(Service()->Previews().empty());

    // A photo taken now reuses a freed tile.
    Screen::SetResolution(160, 90);
    Take(SolidCamera(Color::White()));
    gallery->OnBtnBack();
    gallery = OpenGallery(menu);
    ASSERT_EQ(gallery->Tiles().size(), 1u);
    // Either freed tile will do; the test does not depend on which one is handed out first.
    EXPECT_TRUE(gallery->Tiles()[0].get() == middle || gallery->Tiles()[0].get() == third);
}

TEST_F(GalleryTest, SharingWaitsForTheParentalGate) {
    SeedPhotos(1);
    auto* menu = Boot();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(WaitFor([] { return Service()->LoadingProgress() >= 1.0f; }));
    AppData::Instance()->IsParentalControl = true;
    GalleryController* gallery = OpenGallery(menu);
    ASSERT_EQ(gallery->Tiles().size(), 1u);
    gallery->Tiles()[0]->OnClick();
    auto* gate = PopupManager::Instance()->GetRegisteredPopup<PopupParentalControlView>();
    ASSERT_TRUE(gate);
    // Must exist before sharing starts, so that the message is caught.
    LogCapture log;
    gallery->SharePreview();
    EXPECT_TRUE(gate->IsShow);
    EXPECT_TRUE(shared.empty());
    // Each character becomes its digit, so '7' is passed as 7. The last correct digit closes the
    // gate and shares at once, with no confirm button and no extra frame.
    for (char c : gate->Password) gate->OnBtnNumber(c - '0');
    EXPECT_FALSE(gate->gameObject()->activeSelf());
    ASSERT_EQ(shared.size(), 1u);
    // The tile holds the preview's path, but the file shared is the full image. The log line names
    // the preview.
    EXPECT_EQ(shared[0], ScreenshotsController::FullPathOf(gallery->Tiles()[0]->Path));
    EXPECT_TRUE(log.Contains("ShareScreenshot = " + gallery->Tiles()[0]->Path));
}

}  // namespace
