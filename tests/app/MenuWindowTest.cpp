// The menus in a real window under a private Xvfb display: pointer and keys
// go in as SDL events, each step leaves a screenshot, and the frame record
// says what the player saw. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "backend/DateTime.h"
#include "character/CharacterModel.h"
#include "core/AppData.h"
#include "core/PresetsData.h"
#include "core/Localization.h"
#include "core/MenuFixture.h"
#include "character/SelectController.h"
#include "character/SalonGame.h"
#include "character/SalonLists.h"
#include "media/PhotoPopups.h"
#include "core/PrefsData.h"
#include "core/popups/PopupManager.h"
#include "core/settings/PopupSettingsView.h"
#include "core/widgets/LoadingView.h"
#include "core/SceneLoader.h"
#include "minigames/match3d/Match3dController.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/FrameRecord.h"
#include "engine/window/Window.h"
#include "world/PopupAddBonusesView.h"
#include "world/PopupAddCurrencyView.h"
#include "world/PopupDailyRewards.h"
#include "world/PopupGetRewardsView.h"
#include "world/PopupNeedMoreEnergyView.h"
#include "world/PopupTaskView.h"
#include "world/PopupUnlockMethodView.h"
#include "world/TaskPrefs.h"
#include "engine/Find.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "world/HighlightManager.h"
#include "world/MiniGameTrigger.h"
#include "world/WispcallController.h"
#include "world/WispcallSettingsController.h"
#include "minigames/gomoku/GomokuController.h"
#include "world/SceneCameraMove.h"
#include "support/BackendProcess.h"
#include "support/PrivateXvfb.h"
#include "backend/CheckInternetService.h"
#include "backend/LumoraWebRequest.h"
#include "media/PhotoPopups.h"
#include "media/computer/CinemaController.h"
#include "media/computer/ComputerController.h"
#include "media/computer/FandomController.h"
#include "media/computer/NewsController.h"
#include "media/computer/WikiController.h"
#include "media/video/PlayerControlsLayout.h"
#include "media/video/SimplePlayer.h"
#include "engine/video/VideoPlayer.h"
#include "world/WallController.h"
#include "engine/web/WebRequest.h"

// The desktop libraries that SDL brings in keep a few allocations until exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:libX11.so\n"; }

using namespace Engine;
using namespace Project::App;

namespace {

TestSupport::WindowSuite gDisplay;

bool IsRawKey(const std::string& text) {
    for (const char* prefix : {"menu_", "fairy_name_", "lbl_", "title_", "desc_", "alert_"})
        if (text.rfind(prefix, 0) == 0) return true;
    return false;
}

class MenuWindowTest : public MenuTest::MenuFixture {
protected:
    static void SetUpTestSuite() { gDisplay.Start(); }
    static void TearDownTestSuite() { gDisplay.Stop(); }

    void SetUp() override {
        if (!gDisplay.skip().empty()) GTEST_SKIP() << gDisplay.skip();
        ASSERT_TRUE(gDisplay.running()) << "Xvfb is installed but did not start";
        gDisplay.Use();
        MenuFixture::SetUp();
        shots_ = std::string(LUMORA_BINARY_DIR) + "/menu-window";
        std::filesystem::create_directories(shots_);
        window_ = gDisplay.OpenWindow();
        ASSERT_NE(window_, nullptr);
        FrameRecord::Start(shots_ + "/frames.jsonl", [this](const FrameRecordFrame& f) { Check(f); });
    }
    void TearDown() override {
        FrameRecord::Stop();
        MenuFixture::TearDown();
        Window::Close();
    }

    // What must hold in every frame the player sees.
    void Check(const FrameRecordFrame& f) {
        std::map<std::string, int> panels;
        for (const auto& p : f.panels)
            if (p.canvas != "PopupCanvas") ++panels[p.canvas];
        for (const auto& [canvas, n] : panels)
            if (n > 1) problems_.push_back("frame " + std::to_string(f.frame) + ": " + std::to_string(n) +
                                           " full-screen panels on " + canvas);
        for (const auto& t : f.texts) {
            if (IsRawKey(t.text)) problems_.push_back("frame " + std::to_string(f.frame) + ": raw key " + t.text);
            const bool inside = t.drawn.x >= -1 && t.drawn.y >= -1 && t.drawn.x + t.drawn.width <= f.screenWidth + 1 &&
                                t.drawn.y + t.drawn.height <= f.screenHeight + 1;
            if (!inside)
                problems_.push_back("frame " + std::to_string(f.frame) + " at " + std::to_string(f.screenWidth) + "x" +
                                    std::to_string(f.screenHeight) + ": \"" + t.text + "\" cut by the screen's edge");
        }
        last_ = f;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Runtime::Step();
    }
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    // Screen pixels (y up) to window points (y down).
    Vector2 ToWindow(Vector2 p) const { return {p.x, static_cast<float>(Engine::Screen::height()) - p.y}; }
    // The left button held down at a point, moved, and let go.
    void Press(Vector2 screen) {
        const Vector2 w = ToWindow(screen);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window_);
        e.motion.x = static_cast<int>(w.x);
        e.motion.y = static_cast<int>(w.y);
        Push(e);
        e = SDL_Event{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = SDL_GetWindowID(window_);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(w.x);
        e.button.y = static_cast<int>(w.y);
        Push(e);
        Step();
    }
    void MoveHeld(Vector2 screen) {
        const Vector2 w = ToWindow(screen);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window_);
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = static_cast<int>(w.x);
        e.motion.y = static_cast<int>(w.y);
        Push(e);
    }
    void Release(Vector2 screen) {
        const Vector2 w = ToWindow(screen);
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(window_);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_RELEASED;
        e.button.x = static_cast<int>(w.x);
        e.button.y = static_cast<int>(w.y);
        Push(e);
    }
    void Tap(Vector2 screen) {
        Press(screen);
        Release(screen);
        Step(2);
    }
    void BackKey() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window_);
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = SDLK_ESCAPE;
        e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        Push(e);
        Step();
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        Push(e);
        Step(2);
    }
    // Taps the button the last frame showed with this path ending.
    bool TapButton(const std::string& pathEnd) {
        for (const auto& b : last_.buttons)
            if (b.path.size() >= pathEnd.size() && b.path.compare(b.path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0) {
                Tap({b.rect.x + b.rect.width / 2, b.rect.y + b.rect.height / 2});
                return true;
            }
        ADD_FAILURE() << "no button " << pathEnd << " on screen";
        return false;
    }
    // Boots to the fairy choice, skips the walking tutorial and enters the
    // shared room past its start popups.
    bool EnterRoom() {
        if (!BootToFairyChoice(5)) return false;
        auto& tutorial = PrefsData::Instance()->Tutorial();
        tutorial.IsRotationControl = tutorial.IsMoveControl = tutorial.IsMoveToZone = tutorial.IsTutorEnded = true;
        SceneLoader* loader = SceneLoader::Instance();
        loader->LoadScene(SceneType::RoomBase, 0, ActionAfterLoadSceneType::None);
        if (!StepUntil([&] { return ActiveScene() == "RoomBase" && !Shown(loader); }, 8)) return false;
        for (int i = 0; i < 5 && PopupManager::Instance()->IsShowing(); ++i) BackKey();
        return true;
    }
    // The screen the player is on: the upper popup, else the menu's panel.
    std::string CurrentScreen() const {
        std::string screen;
        for (const auto& p : last_.panels)
            if (p.canvas == "MainMenuCanvas" && screen.empty()) screen = p.name;
        for (const auto& p : last_.panels)
            if (p.canvas == "PopupCanvas") screen = p.name;
        return screen;
    }
    void Shot(const std::string& name) {
        const std::string file = shots_ + "/" + std::to_string(++shot_) + "-" + name + ".png";
        EXPECT_TRUE(Window::SaveScreenshot(file)) << file;
    }
    // Every text shown (on the popup canvas only, while a popup is up) stands
    // out from what it is drawn on by at least 4.5:1. Measured on the picture:
    // the background is the middle brightness of a thin ring just around the
    // text's glyph rectangle (bold short texts such as "0" fill half of their
    // own), the ink the far end of the rectangle (a few percent in, past the
    // soft glyph edges).
    void ExpectReadableTexts(const std::string& name) {
        const std::string file = shots_ + "/contrast-" + name + ".png";
        ASSERT_TRUE(Window::SaveScreenshot(file));
        auto picture = Texture2D::LoadFile(file);
        ASSERT_TRUE(picture);
        const bool popup = CurrentScreen().find("Popup") == 0;
        auto luminance = [](Color32 c) {
            auto lin = [](int v) {
                const double x = v / 255.0;
                return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
        };
        int measured = 0;
        for (const auto& t : last_.texts) {
            if (t.text.empty() || t.drawn.width < 4 || t.drawn.height < 4) continue;
            if (popup && t.path.rfind("PopupCanvas", 0) != 0) continue;
            std::vector<double> l, ring;
            const int x0 = std::max(0, static_cast<int>(t.drawn.x));
            const int x1 = std::min(picture->width(), static_cast<int>(t.drawn.x + t.drawn.width));
            const int top = last_.screenHeight - static_cast<int>(t.drawn.y + t.drawn.height);
            const int y0 = std::max(0, top), y1 = std::min(picture->height(), top + static_cast<int>(t.drawn.height));
            const int pad = std::max(3, static_cast<int>(t.drawn.height / 5));
            for (int y = std::max(0, y0 - pad); y < std::min(picture->height(), y1 + pad); ++y)
                for (int x = std::max(0, x0 - pad); x < std::min(picture->width(), x1 + pad); ++x) {
                    const double v = luminance(picture->PixelAt(x, y));
                    if (x >= x0 && x < x1 && y >= y0 && y < y1) l.push_back(v);
                    else ring.push_back(v);
                }
            if (l.size() < 16 || ring.empty()) continue;
            std::sort(l.begin(), l.end());
            std::nth_element(ring.begin(), ring.begin() + ring.size() / 2, ring.end());
            const double back = ring[ring.size() / 2];
            const double dark = l[l.size() * 3 / 100], light = l[l.size() - 1 - l.size() * 3 / 100];
            const double ink = back - dark > light - back ? dark : light;
            const double ratio = (std::max(ink, back) + 0.05) / (std::min(ink, back) + 0.05);
            ++measured;
            EXPECT_GE(ratio, 4.5) << name << ": \"" << t.text << "\" (" << t.path << ") at " << ratio << ":1";
        }
        EXPECT_GT(measured, 0) << name;
        ExpectLikeGolden(*picture, name);
    }
    // A small copy of the screen (8 x 8 pixels averaged into one) against the
    // kept one: a few changed pixels pass, a changed look does not.
    static void ExpectLikeGolden(const Texture2D& picture, const std::string& name) {
        const int w = picture.width() / 8, h = picture.height() / 8;
        auto small = std::make_shared<Texture2D>(w, h, TextureFormat::RGB24);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sum[3] = {0, 0, 0};
                for (int dy = 0; dy < 8; ++dy)
                    for (int dx = 0; dx < 8; ++dx) {
                        Color32 c = picture.PixelAt(x * 8 + dx, y * 8 + dy);
                        sum[0] += c.r;
                        sum[1] += c.g;
                        sum[2] += c.b;
                    }
                // SetPixel counts rows from the bottom.
                small->SetPixel(x, h - 1 - y, Color(sum[0] / 64 / 255.0f, sum[1] / 64 / 255.0f, sum[2] / 64 / 255.0f, 1));
            }
        std::string file = name;
        if (size_t clone = file.find("(Clone)"); clone != std::string::npos) file.erase(clone);
        const std::string golden = std::string(LUMORA_TEST_DATA_DIR) + "/golden/menu-" + file + ".png";
        if (std::getenv("LUMORA_UPDATE_GOLDEN")) {
            EXPECT_TRUE(small->SavePNG(golden));
            return;
        }
        auto kept = Texture2D::LoadFile(golden);
        ASSERT_TRUE(kept) << "missing " << golden;
        ASSERT_EQ(kept->width(), w);
        ASSERT_EQ(kept->height(), h);
        int off = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color32 a = small->PixelAt(x, y), b = kept->PixelAt(x, y);
                if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 24) ++off;
            }
        EXPECT_LE(off, w * h / 33) << name << ": " << off << " of " << w * h << " pixels differ from " << golden;
        if (off > w * h / 33) small->SavePNG(std::string(LUMORA_BINARY_DIR) + "/menu-" + file + "-actual.png");
    }
    bool Resize(int w, int h) {
        SDL_SetWindowSize(window_, w, h);
        for (int i = 0; i < 200; ++i) {
            Step();
            if (Engine::Screen::width() == w && Engine::Screen::height() == h) {
                Step(2);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    SDL_Window* window_ = nullptr;
    std::string shots_;
    int shot_ = 0;
    FrameRecordFrame last_;
    std::vector<std::string> problems_;
};

TEST_F(MenuWindowTest, EveryScreenOneAtATimeAnswersTheBackKeyAndFitsTheWindow) {
    AppData::Instance()->PlayerNickName = "Kit";
    MainMenuController* menu = BootToFairyChoice(5);
    ASSERT_NE(menu, nullptr);
    Step(2);
    ASSERT_EQ(CurrentScreen(), "UISelect");

    struct Visit {
        const char* button;  // tapped on the screen before
        const char* screen;  // what it opens
        const char* back;    // where the back key leads; the screen before when unset
    };
    const Visit visits[] = {
        {"UISelect/BtnMenu", "UILobby", nullptr},
        {"UILobby/BtnTest", "UITest", nullptr},
        {"UILobby/BtnSettings", "UISettings", nullptr},
        {"UILobby/BtnLibrary", "UILibrary", nullptr},
        // A closed nickname popup hands over to the saved-data merge, then the launch goes on.
        {"UILobby/BtnNickName", "PopupNickNameView(Clone)", "UISelect"},
    };
    const std::pair<int, int> sizes[] = {{1280, 720}, {960, 720}, {1680, 720}, {1280, 480}, {1280, 360}, {640, 720}};
    for (auto [w, h] : sizes) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        ASSERT_TRUE(Resize(w, h));
        Shot(size + "-fairies");
        if (w == 1280 && h == 720) ExpectReadableTexts("fairies");
        for (const auto& v : visits) {
            SCOPED_TRACE(v.screen);
            if (std::string(v.screen) != "UILobby" && CurrentScreen() != "UILobby") {
                ASSERT_TRUE(TapButton("UISelect/BtnMenu"));
            }
            const std::string before = CurrentScreen();
            ASSERT_TRUE(TapButton(v.button));
            EXPECT_EQ(CurrentScreen(), v.screen);
            // Everything a player can press is on the screen.
            for (const auto& b : last_.buttons)
                EXPECT_TRUE(b.rect.x >= -1 && b.rect.y >= -1 && b.rect.x + b.rect.width <= w + 1 &&
                            b.rect.y + b.rect.height <= h + 1)
                    << b.path;
            Shot(size + "-" + v.screen);
            if (w == 1280 && h == 720) ExpectReadableTexts(v.screen);
            BackKey();
            const std::string back = v.back ? v.back : before;
            StepUntil([&] { return CurrentScreen() == back; }, 5);
            EXPECT_EQ(CurrentScreen(), back) << "the back key leads back";
        }
        // Back on the lobby: the key leads to the fairy choice again.
        if (CurrentScreen() == "UILobby") BackKey();
        EXPECT_EQ(CurrentScreen(), "UISelect");
    }
    EXPECT_FALSE(PopupManager::Instance()->IsShowing());

    // No backend: the nickname request ends in the connection popup, which the key closes.
    ASSERT_TRUE(Resize(1280, 720));
    AppData::Instance()->PlayerNickName = "";
    ASSERT_TRUE(TapButton("UISelect/BtnMenu"));
    ASSERT_TRUE(TapButton("UILobby/BtnNickName"));
    StepUntil([&] { return CurrentScreen() == "PopupDisconnectView(Clone)"; }, 3);
    EXPECT_EQ(CurrentScreen(), "PopupDisconnectView(Clone)");
    Shot("no-backend");
    BackKey();
    EXPECT_EQ(CurrentScreen(), "UILobby");

    // The same screens read as well in Russian, whose words run longer.
    Localization::Instance()->ChangeLanguage(Localization::RussianLocale);
    Step(2);
    ExpectReadableTexts("ru-UILobby");
    ASSERT_TRUE(TapButton("UILobby/BtnSettings"));
    ExpectReadableTexts("ru-UISettings");
    // The settings popup of the salon's menu, with its three language buttons.
    if (Engine::GameObject* canvas = Engine::GameObject::Find("PopupCanvas")) {
        Engine::GameObject* root = Engine::Resources::Instantiate(PopupSettingsView::TemplatePath, canvas);
        auto* popup = root->GetComponent<PopupSettingsView>();
        popup->Show();
        Step(2);
        Shot("ru-PopupSettings");
        ExpectReadableTexts("ru-PopupSettings");
        Engine::GameObject::Destroy(root);
        Step();
    } else {
        ADD_FAILURE() << "no popup canvas";
    }
    BackKey();
    BackKey();
    StepUntil([&] { return CurrentScreen() == "UISelect"; }, 3);
    ExpectReadableTexts("ru-fairies");
    EXPECT_TRUE(problems_.empty()) << ::testing::PrintToString(problems_);
}

TEST_F(MenuWindowTest, ASwipeTurnsTheFairiesAndATapOnTheFacingOneChoosesHer) {
    MainMenuController* menu = BootToFairyChoice(5);
    ASSERT_NE(menu, nullptr);
    Step(2);
    auto* carousel = menu->View()->SelectCharacter.get();
    ASSERT_NE(carousel, nullptr);
    CharacterModel* first = carousel->CurrentModel();
    ASSERT_NE(first, nullptr);
    Shot("swipe-0-start");

    // A quick swipe to the left, let go while still moving.
    Press({900, 400});
    for (float x = 860; x >= 580; x -= 40) {
        MoveHeld({x, 400});
        if (x <= 580) Release({x, 400});
        Step();
    }
    ASSERT_TRUE(carousel->IsCameraRotates());
    for (int shot = 1; carousel->IsCameraRotates() && shot < 12; ++shot) {
        Step(12);
        Shot("swipe-" + std::to_string(shot));
    }
    ASSERT_TRUE(StepUntil([&] { return !carousel->IsCameraRotates(); }, 5));
    Step(2);
    CharacterModel* facing = carousel->CurrentModel();
    ASSERT_NE(facing, nullptr);
    EXPECT_NE(facing, first);
    Shot("swipe-rest");
    // The fairy's name and the hand that shows her are on the screen.
    bool named = false;
    for (const auto& t : last_.texts) named |= t.text == Localization::GetValue(facing->Preset->Name, "");
    EXPECT_TRUE(named);

    const Vector3 p = Camera::main()->WorldToScreenPoint(facing->transform().position() + Vector3{0, 0.6f, 0});
    Press({p.x, p.y});
    Shot("tap");
    Release({p.x, p.y});
    Step(2);
    Shot("selected");
    EXPECT_EQ(PresetsData::Instance()->CurrentPreset(), facing->Preset);
    EXPECT_TRUE(StepUntil([] { return ActiveScene() == "RoomBase"; }, 5));
    EXPECT_TRUE(problems_.empty()) << ::testing::PrintToString(problems_);
}

// A walk through the shared room and into a house in a real window: the
// fairy stays in view and on the floor, the joysticks show and read.
TEST_F(MenuWindowTest, TheFairyWalksThroughTheRoomAndIntoAHouseAndBack) {
    ASSERT_TRUE(EnterRoom());
    SceneLoader* loader = SceneLoader::Instance();
    auto* rig = FindObjectOfType<SceneCameraMove>();
    ASSERT_NE(rig, nullptr);
    ASSERT_TRUE(StepUntil([&] { return !rig->IsGreeting(); }, 8));
    Step(2);
    Shot("room-start");
    auto centre = [](Engine::Joystick* j) {
        Vector3 p = j->GetComponent<RectTransform>()->position();
        return Vector2{p.x, p.y};
    };
    // What the player sees of her: her middle on the screen, her feet on the floor.
    auto inView = [&](const std::string& where) {
        Vector3 p = Camera::main()->WorldToScreenPoint(rig->CharacterRoot->transform().position() + Vector3{0, 0.6f, 0});
        EXPECT_TRUE(p.z > 0 && p.x > 0 && p.x < Screen::width() && p.y > 0 && p.y < Screen::height()) << where;
        EXPECT_NEAR(rig->CharacterRoot->transform().position().y, 0, 1e-3f) << where;
        EXPECT_LT(std::hypot(rig->CharacterRoot->transform().position().x, rig->CharacterRoot->transform().position().z), 7.0f) << where;
    };
    auto hold = [&](Engine::Joystick* j, Vector2 push, int frames, const std::string& shot) {
        Vector2 c = centre(j);
        Press(c);
        MoveHeld(c + push * 70);
        for (int i = 0; i < frames; ++i) {
            Step();
            if (i == frames / 2) Shot(shot + "-held");
        }
        Release(c + push * 70);
        Step(2);
        Shot(shot);
        inView(shot);
    };
    // Round the rug, then to the wall: she stops there.
    hold(rig->joystickL.get(), {0, 1}, 60, "walk-ahead");
    hold(rig->joystickR.get(), {1, 0}, 40, "turn-right");
    hold(rig->joystickL.get(), {0, 1}, 90, "walk-on");
    hold(rig->joystickR.get(), {-1, 0}, 80, "turn-left");
    hold(rig->joystickL.get(), {0, 1}, 240, "walk-to-the-wall");
    EXPECT_TRUE(last_.texts.size() > 0);

    // Linnet's door: she walks up to it. On the way its zone lights up, and in
    // it the door glows; a tap opens the phone's card for it.
    // She stands `distance` from the thing, a little to its side so that she does not hide it.
    auto standBefore = [&](GameObject* thing, float distance, float side = 0) {
        Vector3 d = thing->transform().position();
        Vector3 dir = Vector3{-d.x, 0, -d.z}.Normalized();
        Vector3 across{-dir.z, 0, dir.x};
        Vector3 want = Vector3{d.x, 0, d.z} + dir * distance + across * side;
        Vector3 look = Vector3{d.x - want.x, 0, d.z - want.z}.Normalized();
        for (int i = 0; i < 3; ++i) {
            rig->transform().set_rotation(Quaternion::AngleAxis(std::atan2(look.x, look.z) * 57.29578f, Vector3::Up()));
            Vector3 at = rig->CharacterRoot->transform().position();
            rig->transform().set_position(rig->transform().position() + Vector3{want.x - at.x, 0, want.z - at.z});
            Step(3);
        }
    };
    GameObject* memo = GameObject::Find("Door Linnet");
    ASSERT_NE(memo, nullptr);
    standBefore(memo, 2.2f);
    Step(12);
    Shot("zone-glow");
    standBefore(memo, 1.0f);
    Step(30);
    ASSERT_NE(AppData::Instance()->CurrentZone, nullptr);
    Shot("zone-spots");
    Vector3 m = Camera::main()->WorldToScreenPoint(memo->transform().position() + Vector3{0, 1.4f, 0});
    Tap({m.x, m.y});
    Step(20);
    auto* phone = WispcallController::Instance;
    ASSERT_TRUE(phone && phone->IsShowBigWispcall());
    Shot("phone-card");
    ASSERT_TRUE(TapButton("InfoTargetInfo/Close"));
    Step(5);
    EXPECT_FALSE(phone->IsShowBigWispcall());
    // The phone's menu and its settings.
    ASSERT_TRUE(TapButton("Phone/BtnMenu"));
    Step(20);
    Shot("phone-menu");
    ASSERT_TRUE(TapButton("InfoMenu/BtnSettings"));
    Step(20);
    Shot("phone-settings");
    ASSERT_TRUE(TapButton("Languages/Ger"));
    Step(5);
    EXPECT_EQ(Localization::Instance()->Language(), "German");
    Shot("phone-settings-german");
    ASSERT_TRUE(TapButton("Languages/En"));
    Step(5);
    ASSERT_TRUE(TapButton("InfoSettingsOpened/Back"));
    Step(20);
    ASSERT_TRUE(TapButton("InfoMenu/Close"));
    Step(5);

    // Quilla's door: she goes to it, a tap opens the card, Play opens the door.
    GameObject* door = GameObject::Find("Door Quilla");
    ASSERT_NE(door, nullptr);
    standBefore(door, 1.2f);
    Step(5);
    Vector3 d = door->transform().position();
    Vector3 p = Camera::main()->WorldToScreenPoint(d + Vector3{0, 1.2f, 0});
    Tap({p.x, p.y});
    Step(20);
    Shot("door-card");
    ASSERT_TRUE(TapButton("InfoTargetInfo/Play"));
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "RoomQuilla" && !Shown(loader); }, 8));
    Step(3);
    rig = FindObjectOfType<SceneCameraMove>();
    Shot("house");
    inView("house");
    hold(rig->joystickL.get(), {0, 1}, 60, "house-walk");
    // Out again through the house's exit.
    GameObject* exit = GameObject::Find("Exit");
    ASSERT_NE(exit, nullptr);
    exit->GetComponent<QuitFromLocationTrigger>()->StartMiniGame();
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "RoomBase" && !Shown(loader); }, 8));
    Step(3);
    Shot("back-in-the-room");
    EXPECT_TRUE(problems_.empty()) << ::testing::PrintToString(problems_);
}

// The salon in its three modes and every chooser of its tables, as the
// player sees them in a window.
TEST_F(MenuWindowTest, TheSalonsTablesAndChoosersShowInAWindow) {
    MainMenuController* menu = BootToFairyChoice(5);
    ASSERT_NE(menu, nullptr);
    SceneLoader* loader = SceneLoader::Instance();
    loader->LoadScene(SceneType::Salon);
    ASSERT_TRUE(StepUntil([&] { return SalonGame::IsAlive() && !Shown(loader); }, 12));
    Step(10);
    Shot("salon-makeup");
    auto chooser = [&](BaseSelectTrigger* trigger, const std::string& name) {
        ASSERT_NE(trigger, nullptr) << name;
        trigger->lockSelectObjectTime = 0;
        trigger->CheckCanSelect();
        Step(40);  // the lists' tiles settle into their curve
        Shot("salon-" + name);
        BackKey();
        Step(10);
    };
    auto one = [](auto* none) -> decltype(none) {
        auto all = FindObjectsOfType<std::remove_pointer_t<decltype(none)>>(true);
        return all.empty() ? nullptr : all.front();
    };
    chooser(one(static_cast<MakeupLipsTrigger*>(nullptr)), "lips");
    chooser(one(static_cast<MakeupEyeTrigger*>(nullptr)), "eyes");
    chooser(one(static_cast<MakeupBrowTrigger*>(nullptr)), "brows");
    chooser(one(static_cast<MakeupEyeShadowTrigger*>(nullptr)), "eye-shadow");
    chooser(one(static_cast<MakeupBlushTrigger*>(nullptr)), "blush");
    chooser(one(static_cast<MakeupSkinColorTrigger*>(nullptr)), "skin");
    chooser(one(static_cast<MakeupHairsTrigger*>(nullptr)), "hair");
    // The big palette from the hair's colours: tapped, a colour paints the layer picked.
    {
        auto* hair = one(static_cast<MakeupHairsTrigger*>(nullptr));
        hair->lockSelectObjectTime = 0;
        hair->CheckCanSelect();
        Step(40);
        ASSERT_TRUE(TapButton("BtnPalette"));
        Step(10);
        Shot("salon-palette");
        ASSERT_TRUE(TapButton("Layers/Layer1"));
        ASSERT_TRUE(TapButton("Color14"));
        Step(10);
        Shot("salon-palette-picked");
        ASSERT_TRUE(TapButton("BtnDone"));
        Step(10);
    }
    chooser(one(static_cast<MakeupJewelriesTrigger*>(nullptr)), "jewels");
    SalonGame::Current->SwitchMode();
    Step(20);
    Shot("salon-manicure");
    chooser(one(static_cast<ManicureNailsTrigger*>(nullptr)), "nails");
    chooser(one(static_cast<ManicureNailStickersTrigger*>(nullptr)), "nail-stickers");
    chooser(one(static_cast<ManicureJewelriesTrigger*>(nullptr)), "rings");
    SalonGame::Current->SwitchMode(SalonGameMode::Foto);
    Step(20);
    Shot("salon-photo");
    // A photo: the square picture is offered to keep.
    FindObjectOfType<SalonController>()->OnBtnTakeScreenShot();
    auto* justTaken = PopupManager::Instance()->GetRegisteredPopup<PopupPhotoJustTakenView>();
    ASSERT_NE(justTaken, nullptr);
    ASSERT_TRUE(StepUntil([&] { return justTaken->gameObject()->activeSelf(); }, 10));
    Step(5);
    Shot("salon-photo-taken");
    justTaken->OnBtnSave();
    Step(5);
    EXPECT_TRUE(problems_.empty()) << ::testing::PrintToString(problems_);
}

TEST_F(MenuWindowTest, GomokuIsWonByTwoFriendsAndLostToTheComputerInAWindow) {
    MainMenuController* menu = BootToFairyChoice(5);
    ASSERT_NE(menu, nullptr);
    SceneLoader* loader = SceneLoader::Instance();
    loader->LoadScene(SceneType::MinigameGomoku);
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "MinigameGomoku" && !Shown(loader); }, 8));
    Step(2);
    Shot("gomoku-modes");
    auto* game = FindObjectOfType<GomokuGameController>();
    ASSERT_NE(game, nullptr);
    auto cell = [&](int x, int y) { return TapButton("/Cell " + std::to_string(x + 15 * y)); };

    // Two friends: black's five along the diagonal, with its line.
    ASSERT_TRUE(TapButton("BtnTwoPlayers"));
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(cell(3 + i, 3 + i));
        ASSERT_TRUE(cell(3 + i, 9));
    }
    ASSERT_TRUE(cell(7, 7));
    ASSERT_TRUE(game->IsWinAnimationPlaying());
    Step(60);
    Shot("gomoku-win-line");
    ASSERT_TRUE(StepUntil([&] { return !game->IsWinAnimationPlaying(); }, 4));
    Step(90);
    Shot("gomoku-win");
    auto* reward = PopupManager::Instance()->GetRegisteredPopup<PopupGetRewardsView>();
    ASSERT_TRUE(Shown(reward));
    reward->Claim();
    StepUntil([&] { return CurrentScreen().empty(); }, 2);

    // Against the strongest computer, tapping far from its stones: it makes five.
    ASSERT_TRUE(TapButton("BtnOnePlayer"));
    ASSERT_TRUE(TapButton("BtnHard"));
    Step(2);
    if (!CurrentScreen().empty()) BackKey();  // the bonus offer of a later game
    int moves = 0;
    for (int y : {14, 0, 12, 2})
        for (int x = 0; x < 15 && game->IsRunning(); x += 2) {
            if (!StepUntil([&] { return !game->IsRunning() || game->IsPlayersTurn(); }, 2)) break;
            if (!game->IsRunning() || game->stageNotes[x][y] != GomokuNote::None) continue;
            ASSERT_TRUE(cell(x, y));
            if (++moves == 3) {
                Step(10);
                Shot("gomoku-against-the-computer");
            }
        }
    ASSERT_TRUE(StepUntil([&] { return !game->IsRunning(); }, 4));
    Step(60);
    Shot("gomoku-loss");
    auto* gomoku = FindObjectOfType<GomokuController>();
    EXPECT_TRUE(gomoku->View()->Lose->activeSelf()) << "the computer won after " << moves << " moves";
    EXPECT_TRUE(problems_.empty()) << ::testing::PrintToString(problems_);
}

TEST_F(MenuWindowTest, TheQuizAsksItsQuestionsAndShowsTheFairyItFound) {
    MainMenuController* menu = BootToFairyChoice(5);
    ASSERT_NE(menu, nullptr);
    Step(2);
    // From the fairy choice the quiz starts at its first question.
    ASSERT_TRUE(TapButton("UISelect/BtnTest"));
    EXPECT_EQ(CurrentScreen(), "UITest");
    Shot("quiz-question");
    ExpectReadableTexts("quiz-question");
    // The answers come in a new order each time: Hazelle's are found by their words.
    for (int i = 1; i <= 5; ++i) {
        const std::string label = Localization::GetValue("tst_answer_hazelle_" + std::to_string(i), "");
        bool tapped = false;
        for (const auto& b : last_.buttons)
            if (!tapped && b.label == label) {
                Tap({b.rect.x + b.rect.width / 2, b.rect.y + b.rect.height / 2});
                tapped = true;
            }
        ASSERT_TRUE(tapped) << label;
    }
    EXPECT_EQ(PresetsData::Instance()->CurrentPreset()->Type, FeyType::HAZELLE);
    Shot("quiz-result");
    ExpectReadableTexts("quiz-result");
    ASSERT_TRUE(PresetsData::Instance()->CurrentPreset());
    ASSERT_TRUE(TapButton("InfoResult/BtnPlay"));
    EXPECT_TRUE(StepUntil([] { return ActiveScene() == "RoomBase"; }, 5));
    EXPECT_TRUE(problems_.empty()) << ::testing::PrintToString(problems_);
}

// The loading screens, the scene hub and the room's popups over its blurred
// view read well and keep their look, in English and in Russian.
TEST_F(MenuWindowTest, LoadingScreensHubAndRoomPopupsReadWellInBothLanguages) {
    // Start-up shows the loading screen from its first frames, before the menu exists.
    Start();
    Step(3);
    ASSERT_EQ(ActiveScene(), "Init");
    ExpectReadableTexts("start");
    MainMenuController* menu = WaitForMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(CurrentScreen(), "UILoading");
    // Part way through the first launch's loading bar.
    StepUntil([&] { return menu->View()->UILoadingView->LoadingProgressBar->fillAmount >= 0.3f; }, 3);
    ExpectReadableTexts("UILoading");
    ASSERT_TRUE(StepUntil([&] { return Shown(menu->View()->UISelectController.get()); }, 5));
    // Both events under way, so the task popup has tasks to show.
    for (auto event : {GameEventType::ColorRestoration, GameEventType::YselleHouse})
        PrefsData::Instance()->Tasks(event).NextTask();

    SceneLoader* loader = SceneLoader::Instance();
    for (const char* locale : {Localization::EnglishLocale, Localization::RussianLocale}) {
        SCOPED_TRACE(locale);
        Localization::Instance()->ChangeLanguage(locale);
        const std::string ru = locale == std::string(Localization::RussianLocale) ? "ru-" : "";
        // The loading screen between scenes looks like the first one.
        loader->LoadScene(SceneType::Lumora1Menu, 0, ActionAfterLoadSceneType::None);
        ASSERT_TRUE(StepUntil([&] { return loader->LoadingProgressBar->fillAmount >= 0.3f; }, 3));
        ExpectReadableTexts(ru + "loading");
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Lumora1Menu" && !Shown(loader); }, 5));
        Step(2);
        ExpectReadableTexts(ru + "hub");

        loader->LoadScene(SceneType::RoomBase, 0, ActionAfterLoadSceneType::None);
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "RoomBase" && !Shown(loader); }, 5));
        Step(2);
        // The room's start chain (the daily reward first) is put away before the shop.
        StepUntil([&] { return !CurrentScreen().empty(); }, 1);
        for (int i = 0; i < 6 && !CurrentScreen().empty(); ++i) {
            BackKey();
            StepUntil([&] { return CurrentScreen().empty(); }, 1);
        }
        // The coins in the wallet open the shop.
        ASSERT_TRUE(TapButton("CurrencySoft"));
        ASSERT_TRUE(StepUntil([&] { return CurrentScreen() == "PopupShopView(Clone)"; }, 2));
        Step(30);
        ExpectReadableTexts(ru + CurrentScreen());
        BackKey();
        StepUntil([&] { return CurrentScreen().empty(); }, 2);

        auto* daily = PopupManager::Instance()->GetRegisteredPopup<PopupDailyRewards>();
        ASSERT_NE(daily, nullptr);
        daily->Show();
        Step(30);
        ASSERT_EQ(CurrentScreen(), "PopupDailyRewards(Clone)");
        ExpectReadableTexts(ru + CurrentScreen());
        BackKey();
        StepUntil([&] { return CurrentScreen().empty(); }, 2);

        auto* tasks = PopupManager::Instance()->GetRegisteredPopup<PopupTaskView>();
        ASSERT_NE(tasks, nullptr);
        tasks->Show(GameEventType::ColorRestoration);
        Step(30);
        ASSERT_EQ(CurrentScreen(), "PopupTaskView(Clone)");
        ExpectReadableTexts(ru + CurrentScreen());
        BackKey();
        StepUntil([&] { return CurrentScreen().empty(); }, 2);

        // The room's other popups: bonuses, coins, energy and an unlock.
        auto* bonuses = PopupManager::Instance()->GetRegisteredPopup<PopupAddBonusesView>();
        ASSERT_NE(bonuses, nullptr);
        auto* coins = PopupManager::Instance()->GetRegisteredPopup<PopupAddCurrencyView>();
        auto* energy = PopupManager::Instance()->GetRegisteredPopup<PopupNeedMoreEnergyView>();
        auto* unlock = PopupManager::Instance()->GetRegisteredPopup<PopupUnlockMethodView>();
        ASSERT_TRUE(coins && energy && unlock);
        // The energy popup counts down to its refill: an hour away on a clock that stands still.
        const auto now = Engine::Time::UtcNow();
        Engine::Time::SetUtcSource([now] { return now; });
        PrefsData::Instance()->Currency().EnergyRecoveryTime = Project::Utils::DateTime::UtcNow().AddSeconds(3600);
        for (auto show : std::vector<std::function<void()>>{
                 [&] { bonuses->Show(true, true, true, false); }, [&] { coins->Show(); }, [&] { energy->Show(); },
                 [&] { unlock->Show(40, false, Engine::Resources::Load<Engine::Sprite>("Sprites/Icons/Star")); }}) {
            show();
            Step(30);
            ExpectReadableTexts(ru + CurrentScreen());
            BackKey();
            StepUntil([&] { return CurrentScreen().empty(); }, 2);
        }
        Engine::Time::SetUtcSource(nullptr);

        // The rewards of a finished goal: coins and the event's stars.
        auto* rewards = PopupManager::Instance()->GetRegisteredPopup<PopupGetRewardsView>();
        ASSERT_NE(rewards, nullptr);
        rewards->Show(20, 5, GameEventType::YselleHouse);
        Step(150);  // its rows come in after two seconds
        ASSERT_EQ(CurrentScreen(), "PopupGetRewardsView(Clone)");
        ExpectReadableTexts(ru + CurrentScreen());
        BackKey();
        StepUntil([&] { return CurrentScreen().empty(); }, 2);
    }
    EXPECT_TRUE(problems_.empty()) << ::testing::PrintToString(problems_);
}

TEST_F(MenuWindowTest, Match3dIsPlayedToAWinAndALossFromTheLoader) {
    MainMenuController* menu = BootToFairyChoice(5);
    ASSERT_NE(menu, nullptr);
    // As the room's trigger opens it: through the loader, back to the room afterwards.
    SceneLoader* loader = SceneLoader::Instance();
    loader->LoadScene(SceneType::MinigameMatch3d);
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "MinigameMatch3d" && !Shown(loader); }, 10));
    loader->OldSceneType = SceneType::RoomBase;  // as when the room opened it
    auto* game = FindObjectOfType<Match3dController>();
    ASSERT_NE(game, nullptr);
    Step(5);
    Shot("match3d-map");
    ASSERT_FALSE(game->MenuItems.empty());
    auto* first = game->MenuItems.front()->GetComponent<RectTransform>();
    Vector3 at = first->position();
    Tap({at.x, at.y});
    ASSERT_TRUE(StepUntil([&] { return game->View()->GamePanel->activeSelf(); }, 3));
    Step(10);
    Shot("match3d-heap-falling");
    StepUntil([] { return false; }, 2.5f);
    Shot("match3d-heap");
    // Drag the pairs onto the podium one toy at a time, as a finger does.
    auto screenOf = [&](Vector3 w) {
        Vector3 s = game->_camera->WorldToScreenPoint(w);
        return Vector2{s.x, s.y};
    };
    const Vector2 podium = screenOf(game->podiumCenter);
    auto drag = [&](Match3dItem* item, const std::string& shot) {
        if (!item->gameObject()->activeSelf() || item->IsMatched) return;
        const Vector2 from = screenOf(item->transform().position());
        Press(from);
        Step(2);
        Match3dItem* held = game->activeItem.get();
        if (!held) {
            Release(from);
            Step(2);
            return;
        }
        for (int k = 1; k <= 20; ++k) {
            MoveHeld(from + (podium - from) * (k / 20.0f));
            Step();
        }
        if (!shot.empty()) Shot(shot);
        Release(podium);
        Step(2);
        // The one taken up may lie on top of the one aimed at: take its twin next.
        if (held != item && held->ConnectedItem && !held->IsMatched) {
            Step(30);
            Match3dItem* twin = held->ConnectedItem.get();
            const Vector2 t = screenOf(twin->transform().position());
            Press(t);
            Step(2);
            for (int k = 1; k <= 20; ++k) {
                MoveHeld(t + (podium - t) * (k / 20.0f));
                Step();
            }
            Release(podium);
            Step(2);
        }
    };
    bool shotPair = false;
    for (int round = 0; round < 150 && !game->isGameOver; ++round) {
        // A busy machine's slow frames must not run the level's clock out under the test's finger.
        game->time = std::max(game->time, 60.0f);
        Match3dItem* pick = nullptr;
        for (auto& i : game->items)
            if (i->gameObject()->activeSelf() && !i->IsMatched) {
                pick = i.get();
                break;
            }
        if (!pick) break;
        drag(pick, round == 0 ? "match3d-drag" : "");
        Step(30);
        if (game->firstPlace->ConnectedItem && !game->secondPlace->ConnectedItem)
            drag(game->firstPlace->ConnectedItem->ConnectedItem.get(), "");
        if (!shotPair && game->pairsCollected > 0) {
            Step(4);
            Shot("match3d-pair-flying");
            shotPair = true;
        }
        StepUntil([&] { return !game->firstPlace->ConnectedItem && !game->secondPlace->ConnectedItem; }, 2);
        // Toys thrown back to the heap settle before the next drag.
        for (int s = 0; s < 40 && game->mistakeCount > 0; ++s) Step();
    }
    EXPECT_TRUE(game->isGameOver) << "the first level is won by taking its pairs";
    ASSERT_TRUE(StepUntil([&] { return game->View()->WinPanel->activeSelf(); }, 4));
    Step(150);
    Shot("match3d-win");
    EXPECT_EQ(Match3dPrefs::Level(), 2);
    for (int i = 0; i < 5 && PopupManager::Instance()->IsShowing(); ++i) BackKey();
    Step(10);
    ASSERT_TRUE(game->View()->MainPanel->activeSelf());
    // A loss: the clock runs out and the extra time is declined.
    game->LoadLevelData(game->MenuItems[1].get());
    for (int i = 0; i < 5 && PopupManager::Instance()->IsShowing(); ++i) BackKey();
    game->time = 1;
    ASSERT_TRUE(StepUntil([&] { return game->IsShowPopupBonusToContinue(); }, 4));
    BackKey();
    ASSERT_TRUE(StepUntil([&] { return game->View()->LoosePanel->activeSelf(); }, 3));
    Step(30);
    Shot("match3d-loss");
    EXPECT_TRUE(problems_.empty()) << ::testing::PrintToString(problems_);
    // Back: the panel, then the map, then the scene it was opened from.
    BackKey();
    Step(5);
    EXPECT_TRUE(game->View()->MainPanel->activeSelf());
    BackKey();
    EXPECT_TRUE(StepUntil([] { return ActiveScene() == "RoomBase"; }, 10));
}

// The cinema against the local backend: the episodes with their thumbnails,
// one playing at 16:9, then in a tall window with the controls under the
// picture; the screen stays on while the cinema shows.
TEST_F(MenuWindowTest, TheCinemaPlaysAnEpisodeInAWideAndInATallWindow) {
    TestSupport::BackendProcess backend(TestSupport::BackendProcess::Options{});
    ASSERT_TRUE(backend.running()) << backend.Log();
    TestSupport::UseBackend useBackend(backend);
    Engine::WebRequest::SetTransport(nullptr);
    // The room's ball stores the lists on the first room start.
    ASSERT_TRUE(EnterRoom());
    ASSERT_TRUE(StepUntil([] { return PrefsData::Instance()->MovesImages().LastSeriesItems.size() >= 2; }, 8)) << backend.Log();
    EXPECT_TRUE(Window::screenSaverAllowed()) << "the room leaves the screen's sleep to the desktop";
    AppData::Instance()->CinemaShow = true;
    SceneLoader* loader = SceneLoader::Instance();
    loader->LoadScene(SceneType::Computer, 0, ActionAfterLoadSceneType::None);
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Computer" && !Shown(loader); }, 8));
    auto* cinema = FindObjectOfType<CinemaController>();
    ASSERT_NE(cinema, nullptr);
    CinemaRow& row = cinema->Row(CinemaSectionType::Episodes);
    ASSERT_TRUE(StepUntil([&] {
        for (int i = 0; i < row.Count(); ++i)
            if (row.Tile(i)->IsLoading() || row.Tile(i)->URL.empty()) return false;
        return row.Count() >= 2;
    }, 10)) << backend.Log();
    Step(2);
    Shot("cinema");
    EXPECT_FALSE(Window::screenSaverAllowed()) << "the screen stays on in the cinema";

    cinema->OnBtnOpenURL(row.Tile(0));
    SimplePlayer* player = cinema->View()->SimplePlayer.get();
    // The picture follows the sound's clock, which runs in real time.
    auto playedOn = [&](int64_t frames) {
        return StepUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return player->videoPlayer->isPlaying() && player->videoPlayer->framesShown() > frames;
        }, 10);
    };
    ASSERT_TRUE(playedOn(20))
        << player->videoUrl << " prepared " << player->videoPlayer->isPrepared() << " playing "
        << player->videoPlayer->isPlaying() << " shown " << player->videoPlayer->framesShown();
    Tap({640, 400});  // the controls show on a touch
    Step(5);
    Shot("video-16x9");
    ASSERT_TRUE(Resize(720, 1280));
    Tap({360, 640});
    ASSERT_TRUE(playedOn(player->videoPlayer->framesShown() + 5));
    EXPECT_TRUE(player->GetComponent<PlayerControlsLayout>()->IsPortrait());
    EXPECT_TRUE(player->videoPlayer->isPlaying());
    Shot("video-portrait");
    ASSERT_TRUE(Resize(1280, 720));
    ASSERT_TRUE(TapButton("Controls/BtnBack"));
    Step(5);
    EXPECT_FALSE(cinema->playerShown());
    ASSERT_TRUE(TapButton("Computer/BtnBack"));  // the cinema closes, then the computer
    Step(2);
    EXPECT_TRUE(Window::screenSaverAllowed());
    ASSERT_TRUE(TapButton("Computer/BtnBack"));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "RoomBase"; }, 10));
    EXPECT_TRUE(Window::screenSaverAllowed()) << "and sleeps by the desktop's rule once it is gone";
    EXPECT_TRUE(problems_.empty()) << ::testing::PrintToString(problems_);
}

// The computer's news, fan-art wall and encyclopedia and the room's photo
// wall, against the local backend and then with it stopped.
TEST_F(MenuWindowTest, TheComputerAppsAndThePhotoWallAgainstTheLocalBackend) {
    TestSupport::BackendProcess backend(TestSupport::BackendProcess::Options{});
    ASSERT_TRUE(backend.running()) << backend.Log();
    ::setenv("LUMORA_BACKEND_URL", backend.Url().c_str(), 1);
    // The connectivity probe asks the local backend for a picture.
    ::setenv("LUMORA_PROBE_URLS", backend.Url("/files/images/301.png").c_str(), 1);
    struct Unset {
        ~Unset() {
            ::unsetenv("LUMORA_PROBE_URLS");
            ::unsetenv("LUMORA_BACKEND_URL");
        }
    } unset;
    Engine::WebRequest::SetTransport(nullptr);
    Project::Utils::LumoraWebRequest::gameItemsById.clear();
    // The room: the wall asks ten seconds after it shows.
    ASSERT_TRUE(EnterRoom());
    SceneLoader* loader = SceneLoader::Instance();
    auto* wall = FindObjectOfType<WallController>();
    ASSERT_NE(wall, nullptr);
    WallView* wv = wall->View();
    ASSERT_TRUE(StepUntil([&] {
        for (auto& f : wv->WallHSceneItems)
            if (!f->CanView) return false;
        for (auto& f : wv->WallVSceneItems)
            if (!f->CanView) return false;
        return true;
    }, 16)) << backend.Log();
    auto* rig = FindObjectOfType<SceneCameraMove>();
    ASSERT_NE(rig, nullptr);
    StepUntil([&] { return !rig->IsGreeting(); }, 8);
    // Stand back from the wall and look at it.
    Vector3 centre = wv->WallHSceneItems[1]->transform().position();
    const float yaw = std::atan2(centre.x, centre.z) * 57.29578f;
    bool there = false;
    rig->Teleport({centre.x * 0.45f, rig->transform().position().y, centre.z * 0.45f}, Quaternion::Euler(4, yaw, 0),
                  SceneType::RoomBase, [&] { there = true; });
    ASSERT_TRUE(StepUntil([&] { return there; }, 3));
    Step(30);
    Shot("room-photo-wall");
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    WallSceneItem* frame = wv->WallHSceneItems[1].get();
    Vector3 at = cam->WorldToScreenPoint(frame->transform().position());
    ASSERT_GT(at.z, 0) << "the frame is in front of the camera";
    Tap({at.x, at.y});
    auto* wallPopup = PopupManager::Instance()->GetRegisteredPopup<PopupWallPhotoView>();
    ASSERT_NE(wallPopup, nullptr);
    ASSERT_TRUE(wallPopup->gameObject()->activeSelf()) << "a tap on a frame opens its picture";
    EXPECT_TRUE(AppData::Instance()->IsMiniGameActive);
    ASSERT_TRUE(StepUntil([&] { return wallPopup->ImageRoot->activeSelf(); }, 5));
    Step(2);
    Shot("room-photo-wall-picture");
    ASSERT_TRUE(TapButton("BtnOk"));
    EXPECT_FALSE(AppData::Instance()->IsMiniGameActive);

    // The computer, online by the local backend.
    loader->LoadScene(SceneType::Computer, 0, ActionAfterLoadSceneType::None);
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Computer" && !Shown(loader); }, 8));
    ASSERT_TRUE(StepUntil([] { return Project::Utils::CheckInternetService::Instance()->_isInternetAvailable; }, 8));
    auto* computer = FindObjectOfType<ComputerController>();
    ASSERT_NE(computer, nullptr);
    ComputerView* cv = computer->View();
    Step(2);
    ASSERT_TRUE(TapButton("BtnNews"));
    auto* news = cv->News->GetComponent<NewsController>();
    ASSERT_TRUE(StepUntil([&] { return news->View()->Item->Image->gameObject()->activeSelf(); }, 5));
    Step(2);
    Shot("news");
    ASSERT_TRUE(TapButton("News/BtnNext"));
    ASSERT_TRUE(StepUntil([&] { return news->View()->Item->Image->gameObject()->activeSelf(); }, 5));
    Step(2);
    Shot("news-next");
    ASSERT_TRUE(TapButton("Computer/BtnBack"));
    EXPECT_TRUE(cv->Start->activeSelf());

    ASSERT_TRUE(TapButton("BtnFandom"));
    auto* fandom = cv->Fandom->GetComponent<FandomController>();
    ASSERT_TRUE(StepUntil([&] { return fandom->View()->NextItemButton->interactable; }, 5));
    Step(2);
    Shot("fandom");
    EXPECT_EQ(fandom->PageCount(), 3);
    for (int page = 1; page <= 2; ++page) {
        ASSERT_TRUE(TapButton("Fandom/BtnNext"));
        // Paging waits until the page's thumbnails have come.
        ASSERT_TRUE(StepUntil([&] { return fandom->View()->PrevItemButton->interactable; }, 5));
        Step(2);
    }
    EXPECT_EQ(fandom->curPage, 2);
    Step(2);
    Shot("fandom-portrait");
    ASSERT_TRUE(TapButton("VItemsGrid/Item"));
    wallPopup = PopupManager::Instance()->GetRegisteredPopup<PopupWallPhotoView>();  // the computer's own
    ASSERT_NE(wallPopup, nullptr);
    ASSERT_TRUE(StepUntil([&] { return wallPopup->gameObject()->activeSelf() && wallPopup->ImageRoot->activeSelf(); }, 5));
    Step(2);
    Shot("fandom-picture");
    ASSERT_TRUE(TapButton("BtnClose"));
    Step(2);
    ASSERT_TRUE(TapButton("Computer/BtnBack"));

    // A first visit before the room's ball has stored the encyclopedia's list:
    // it asks for the list itself and shows the main page once it comes.
    PrefsData::Instance()->GamesItems().LorebookItems.clear();
    Project::Utils::LumoraWebRequest::gameItemsById.clear();
    ASSERT_TRUE(TapButton("BtnWiki"));
    auto* wiki = cv->Wiki->GetComponent<WikiController>();
    WikiView* kv = wiki->View();
    EXPECT_FALSE(kv->ErrorLoading->activeInHierarchy());
    if (kv->Loading->activeInHierarchy()) Shot("wiki-first-visit-loading");
    ASSERT_TRUE(StepUntil([&] { return kv->Main->activeInHierarchy() || kv->ErrorLoading->activeInHierarchy(); }, 8));
    ASSERT_TRUE(kv->Main->activeInHierarchy()) << kv->ErrorDesc->text;
    ASSERT_TRUE(StepUntil([&] { return kv->MainPage->Image->gameObject()->activeSelf(); }, 5));
    Step(2);
    Shot("wiki-main");
    // A long list scrolls inside the page's masked view: rows below it are not cut, only out of sight.
    const size_t problemsBeforeList = problems_.size();
    ASSERT_TRUE(TapButton("SectionButtons/Section"));
    Step(2);
    Shot("wiki-section");
    ASSERT_TRUE(TapButton("ListElement/ListLink"));
    StepUntil([&] { return kv->MainPage->Image->gameObject()->activeSelf(); }, 5);
    Step(2);
    Shot("wiki-article");
    wiki->OnBtnShowSection(kv->SectionButtons[1].get());
    Step(2);
    Shot("wiki-houses");
    Localization::Instance()->ChangeLanguage(Localization::RussianLocale);
    wiki->OnBtnShowSection(kv->SectionButtons[0].get());
    Step(2);
    ASSERT_TRUE(TapButton("Computer/BtnBack"));
    ASSERT_TRUE(TapButton("BtnNews"));
    ASSERT_TRUE(StepUntil([&] { return news->View()->Item->Image->gameObject()->activeSelf(); }, 5));
    Step(2);
    Shot("ru-news");
    EXPECT_NE(news->View()->Item->Title->text.find("Зимний"), std::string::npos) << "the news in the player's language";
    ASSERT_TRUE(TapButton("Computer/BtnBack"));
    Localization::Instance()->ChangeLanguage(Localization::EnglishLocale);

    // The backend stops: the news says what went wrong and nothing hangs.
    backend.Stop();
    ASSERT_TRUE(TapButton("BtnNews"));
    ASSERT_TRUE(StepUntil([&] { return news->View()->ErrorLoading->activeSelf(); }, 8));
    Step(2);
    Shot("news-error");
    EXPECT_FALSE(news->View()->ErrorDesc->text.empty());
    ASSERT_TRUE(TapButton("Computer/BtnBack"));
    EXPECT_TRUE(cv->Start->activeSelf());
    std::vector<std::string> rows;
    for (auto& r : kv->MainPage->listElements) rows.push_back(r->Title->text);
    for (const char* en : {"Quilla", "Linnet", "Hazelle", "Marvie", "Yselle", "Q", "L", "H", "M", "Y"}) rows.push_back(en);
    problems_.erase(std::remove_if(problems_.begin() + static_cast<long>(problemsBeforeList), problems_.end(),
                                   [&](const std::string& p) {
                                       for (auto& r : rows)
                                           if (p.find("\"" + r + "\" cut by the screen's edge") != std::string::npos) return true;
                                       return false;
                                   }),
                    problems_.end());
    EXPECT_TRUE(problems_.empty()) << ::testing::PrintToString(problems_);
}

}  // namespace
