// The wardrobe, the salon's save popup and the wardrobe tutorial in a real
// window under a private Xvfb display: taps go in as SDL events and each step
// leaves a screenshot in the build folder ("wardrobe-window"). Skipped where
// Xvfb is not installed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>

#include "character/CharacterModel.h"
#include "character/ManagerMT.h"
#include "character/PopupLookSaveView.h"
#include "character/PopupWardrobeTutorialView.h"
#include "character/PopupWardrobeView.h"
#include "character/SalonGame.h"
#include "character/WardrobeController.h"
#include "character/WardrobeSkinsController.h"
#include "character/WardrobeStorageController.h"
#include "core/AppData.h"
#include "core/MenuFixture.h"
#include "core/PrefsData.h"
#include "core/popups/PopupManager.h"
#include "core/widgets/ToggleButton.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/window/Window.h"
#include "support/PrivateXvfb.h"
#include "world/PopupDailyRewards.h"
#include "world/PopupUnlockMethodView.h"
#include "world/RoomController.h"

using namespace Project::App;

namespace {

// One display serves the whole suite: started before its first test, selected by each test in
// SetUp and stopped after the last.
TestSupport::WindowSuite gDisplay;

// The test drives the frames itself: Wait, Tap, Shot and Load all step the engine, and a change
// made directly shows in a picture only after such a step. SetUp opens the window and boots the
// game, and SalonSave brings up the save popup from any scene.
class WardrobeWindowTest : public MenuTest::MenuFixture {
protected:
    static void SetUpTestSuite() { gDisplay.Start(); }
    static void TearDownTestSuite() { gDisplay.Stop(); }
    void SetUp() override {
        // A skip here leaves out the test body, but GoogleTest still calls TearDown, which
        // therefore has to cope with a test that opened no window.
        if (!gDisplay.running()) GTEST_SKIP() << "no Xvfb display";
        gDisplay.Use();
        MenuFixture::SetUp();
        shots_ = std::string(LUMORA_BINARY_DIR) + "/wardrobe-window";
        std::filesystem::create_directories(shots_);
        // The window is opened on the display chosen above and before Boot, so the game starts
        // with it already there.
        window_ = gDisplay.OpenWindow();
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(Boot());
    }
    // The fixture is taken down first, while the window is still open.
    void TearDown() override {
        MenuFixture::TearDown();
        Engine::Window::Close();
    }
    // The condition is never true, so the engine is stepped for the full time and the result means
    // nothing.
    void Wait(float seconds) { StepUntil([] { return false; }, seconds); }
    // Steps once first, so the picture includes the latest change. The counter keeps the files in
    // the order taken, starting with "1-salon-save-popup.png". A failed save is reported but does
    // not end the test.
    void Shot(const std::string& name) {
        Engine::Runtime::Step();
        const std::string file = shots_ + "/" + std::to_string(++shot_) + "-" + name + ".png";
        EXPECT_TRUE(Engine::Window::SaveScreenshot(file)) << file;
    }
    // A left click at the middle of the element, as the player's finger.
    void Tap(Engine::Component* element) {
        auto* rt = element->GetComponent<Engine::RectTransform>();
        // A fatal failure in a helper only returns from the helper; the test itself goes on.
        ASSERT_TRUE(rt);
        Engine::Vector3 c[4];
        rt->GetWorldCorners(c);
        const int x = static_cast<int>((c[0].x + c[2].x) / 2);
        // Corners 0 and 2 are opposite, so their mean is the middle. The UI counts y from the
        // bottom and SDL from the top: with a height of 720 and corners at 100 and 200, the middle
        // of 150 becomes 570.
        const int y = Engine::Screen::height() - static_cast<int>((c[0].y + c[2].y) / 2);
        // The pointer moves onto the element before the press, and each event gets its own step,
        // so press and release are not handled in the same frame.
        for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            if (type == SDL_MOUSEMOTION) {
                e.motion.windowID = SDL_GetWindowID(window_);
                e.motion.x = x;
                e.motion.y = y;
            } else {
                e.button.windowID = SDL_GetWindowID(window_);
                e.button.button = SDL_BUTTON_LEFT;
                e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                e.button.clicks = 1;
                e.button.x = x;
                e.button.y = y;
            }
            SDL_PushEvent(&e);
            Engine::Runtime::Step();
        }
        // Gives whatever the tap set off some time to play before the next shot or check.
        Wait(0.3f);
    }
    template <class T>
    static T* Popup() {
        // The cast relies on a popup being registered under its own type. The result can be null,
        // and a registered popup may be hidden, so callers that need it on screen also check
        // activeSelf.
        return static_cast<T*>(PopupManager::Instance()->GetRegisteredPopup(typeid(T)));
    }
    bool Load(SceneType type) {
        SceneLoader::Instance()->LoadScene(type);
        return StepUntil([] { return !SceneLoader::Instance()->IsLoading(); }, 30);
    }
    // The salon's way out, with its save popup.
    PopupLookSaveView* SalonSave() {
        // Every step that fails gives null, so callers need just one check. The picture is waited
        // for because the popup can be up before it has one.
        if (!Load(SceneType::Salon)) return nullptr;
        Wait(0.5f);
        auto* salon = Engine::FindObjectOfType<SalonController>();
        if (!salon) return nullptr;
        salon->OnBtnMenu(true);
        auto* save = Popup<PopupLookSaveView>();
        if (!save || !StepUntil([&] { return save->HasPicture(); }, 3)) return nullptr;
        Wait(1.5f);  // the row has scrolled to its slot
        return save;
    }

    SDL_Window* window_ = nullptr;
    std::string shots_;
    int shot_ = 0;
};

TEST_F(WardrobeWindowTest, SavedLooksClothesAndTheTutorialOnScreen) {
    // Two looks saved from the salon, with their real pictures.
    PopupLookSaveView* save = SalonSave();
    ASSERT_TRUE(save);
    Shot("salon-save-popup");
    Tap(save->saveButton.get());
    // Saving leaves the salon, and both conditions are needed: the loader alone could look idle
    // before the change of scene has begun.
    ASSERT_TRUE(StepUntil([] { return !SalonGame::IsAlive() && !SceneLoader::Instance()->IsLoading(); }, 30));
    save = SalonSave();
    ASSERT_TRUE(save);
    // The first look took slot 0, so the popup now offers slot 1.
    EXPECT_EQ(save->SelectedIndex(), 1);
    Shot("salon-save-popup-second-slot");
    // A filled slot offers replacing instead. The tap on slot 1 further down moves the choice
    // back, so the second save fills it and the first look stays.
    Tap(save->items[0].get());
    EXPECT_TRUE(save->replaceButton->gameObject()->activeSelf());
    Shot("salon-save-popup-replace");
    Tap(save->items[1].get());
    Tap(save->saveButton.get());
    ASSERT_TRUE(StepUntil([] { return !SalonGame::IsAlive() && !SceneLoader::Instance()->IsLoading(); }, 30));

    // The wardrobe: its tutorial points at the saved looks first.
    ASSERT_TRUE(Load(SceneType::Wardrobe));
    auto* tutorial = Popup<PopupWardrobeTutorialView>();
    ASSERT_TRUE(tutorial && tutorial->gameObject()->activeSelf());
    Wait(1.6f);
    Shot("wardrobe-tutorial-title");
    // Together with the wait before the title shot this makes 4.8 seconds, the same time the
    // room's tutorial gets at the end.
    Wait(3.2f);
    Shot("wardrobe-tutorial-hand");
    Tap(tutorial->wardrobeButton.get());
    EXPECT_TRUE(PrefsData::Instance()->Tutorial().IsWardrobeComplete);
    PopupWardrobeView* wardrobe = WardrobeController::Current->popup.get();
    WardrobeStorageController* storage = wardrobe->storageController.get();
    // Fatal, because the taps that follow use the items of the storage tab.
    ASSERT_EQ(PopupWardrobeView::CurrentTab, TabType::Storage);
    Wait(0.5f);
    Shot("wardrobe-storage-tab");
    // Slot 1 holds the second look saved above; the check after the deletion reads the same index.
    Tap(storage->View()->Items[1].get());
    Shot("wardrobe-storage-try-on");
    Tap(storage->View()->DeleteRoot->GetComponent<Engine::Button>());
    Shot("wardrobe-storage-delete-confirm");
    // The confirming button is found by its object name. If none matched, nothing would be tapped
    // and the check below would fail.
    for (auto* b : Popup<PopupCharacterAppearanceSlotDeleteView>()->gameObject()->GetComponentsInChildren<Engine::Button>())
        if (b->gameObject()->name() == "BtnYes") Tap(b);
    EXPECT_TRUE(WardrobeController::Current->model->GetCharactersPrefs()->SavedAppearances[1].IsEmpty());
    Tap(storage->View()->Items[2].get());
    Shot("wardrobe-storage-slot-for-sale");

    // The clothes: a set for coins, its purchase, worn.
    Tap(wardrobe->skinsTab.get());
    WardrobeSkinsController* skins = wardrobe->skinsController.get();
    Shot("wardrobe-clothes-tab");
    Tap(skins->View()->Items[1].get());
    Shot("wardrobe-clothes-try-on");
    // The coins come before the buy button is tapped, so the purchase has something to draw on.
    // Its outcome is not checked here, only pictured.
    AppData::Instance()->CurrencySoft(500);
    Tap(skins->View()->BuyBtn->GetComponent<Engine::Button>());
    Shot("wardrobe-clothes-buy-popup");
    Tap(Popup<PopupUnlockMethodView>()->buyRoot.get()->GetComponent<Engine::Button>());
    Shot("wardrobe-clothes-bought");

    // The room's half of the tutorial, once more from the start.
    PrefsData::Instance()->Tutorial().IsWardrobeComplete = false;
    // The flag is cleared before the load, so the room already finds the tutorial unfinished when
    // it starts.
    ASSERT_TRUE(Load(SceneType::RoomBase));
    // The daily rewards may or may not be up here, so they are closed only if shown.
    if (auto* daily = Popup<PopupDailyRewards>(); daily && daily->gameObject()->activeSelf()) daily->Close();
    tutorial = Popup<PopupWardrobeTutorialView>();
    // A missing popup counts as not shown, so the wait runs out and the assertion fails instead of
    // a null pointer being used.
    ASSERT_TRUE(StepUntil([&] { return tutorial && tutorial->gameObject()->activeSelf(); }, 3));
    Wait(4.8f);
    Shot("room-wardrobe-tutorial");
}

}  // namespace
