/*
 * Runs game tests against a real SDL window, with one display for a whole suite and a new window
 * for each test. Mouse puts events in SDL's queue, and Tap and DragTo step frames between them so
 * that the game sees each stage. ScreenOf supplies the points they take, and Shot saves what the
 * window shows under the folder a derived class names.
 */
#pragma once
// A real window for the picture games' tests (on a private Xvfb; skipped
// without one): the mouse as SDL events and screenshots under a folder of the build.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../minigames/MiniGameFixture.h"
#include "core/popups/PopupDisconnectView.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Window.h"
#include "minigames/MiniGamePopups.h"
#include "minigames/PopupBonusYouNeedView.h"
#include "support/PrivateXvfb.h"

namespace PictureWindowTest {

using namespace Project::App;

class PictureWindowFixture : public MiniGameTest::MiniGameFixture {
protected:
    // Under the build folder: where the screenshots go.
    virtual std::string ShotsFolder() const = 0;
    static void SetUpTestSuite() { display.Start(); }
    static void TearDownTestSuite() { display.Stop(); }
    void SetUp() override {
        // GoogleTest still calls TearDown after a skip here, so TearDown has to cope with a setup
        // that stopped early.
        if (!display.skip().empty()) GTEST_SKIP() << display.skip();
        ASSERT_TRUE(display.running()) << "Xvfb is installed but did not start";
        display.Use();
        MiniGameFixture::SetUp();
        shots_ = std::string(LUMORA_BINARY_DIR) + "/" + ShotsFolder();
        std::filesystem::create_directories(shots_);
        window_ = display.OpenWindow();
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        MiniGameFixture::TearDown();
        Engine::Window::Close();
        ::unsetenv("LUMORA_BACKEND_URL");
    }
    // `held` matters for motion only; a button event takes its state from its type.
    void Mouse(Uint32 type, Engine::Vector2 screen, bool held) {
        SDL_Event e{};
        // UI points count y from the bottom and SDL from the top of the 720 high window, so y =
        // 330 becomes 390.
        const int x = static_cast<int>(screen.x), y = static_cast<int>(720 - screen.y);
        if (type == SDL_MOUSEMOTION) {
            e.type = type;
            e.motion.windowID = SDL_GetWindowID(window_);
            e.motion.state = held ? SDL_BUTTON_LMASK : 0;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.type = type;
            e.button.windowID = SDL_GetWindowID(window_);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    void Tap(Engine::Vector2 p) {
        Mouse(SDL_MOUSEMOTION, p, false);
        Mouse(SDL_MOUSEBUTTONDOWN, p, true);
        // A frame between press and release keeps them from arriving in the same one.
        Step();
        Mouse(SDL_MOUSEBUTTONUP, p, false);
        Step(2);
    }
    // Holds at `from`, moves in steps to `to` and lets go there.
    void DragTo(Engine::Vector2 from, Engine::Vector2 to) {
        Mouse(SDL_MOUSEMOTION, from, false);
        Mouse(SDL_MOUSEBUTTONDOWN, from, true);
        Step();
        // Eighths of the way: a drag from x = 100 to 180 passes 110, 120 and so on, and k = 8
        // lands exactly on `to`.
        for (int k = 1; k <= 8; ++k) {
            Mouse(SDL_MOUSEMOTION, {from.x + (to.x - from.x) * k / 8, from.y + (to.y - from.y) * k / 8}, true);
            Step();
        }
        // The button stays down while the pointer rests on the target, so the release comes from a
        // standstill.
        Step(10);
        Mouse(SDL_MOUSEBUTTONUP, to, false);
        Step(2);
    }
    static Engine::Vector2 ScreenOf(Engine::GameObject* go) {
        // The object must have a RectTransform, whose position is taken directly as window pixels.
        const Engine::Vector3 p = go->GetComponent<Engine::RectTransform>()->position();
        return {p.x, p.y};
    }
    static Engine::Vector2 ScreenOf(Engine::Component* c) { return ScreenOf(c->gameObject()); }
    void Shot(const std::string& name) {
        Step();
        EXPECT_TRUE(Engine::Window::SaveScreenshot(shots_ + "/" + name + ".png"));
    }
    void CloseOffers() {
        if (auto* offer = Popup<PopupBonusYouNeedView>(); Shown(offer)) offer->Close();
        if (auto* p = Popup<PopupDisconnectView>(); Shown(p)) p->Close();
        Step(2);
    }

    // Inline, so this header can define it: one display object shared by the fixtures derived from
    // this class.
    static inline TestSupport::WindowSuite display;
    std::string shots_;
    SDL_Window* window_ = nullptr;
};

}  // namespace PictureWindowTest
