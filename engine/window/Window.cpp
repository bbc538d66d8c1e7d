#include "engine/window/Window.h"

#include <cstdlib>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/GpuInternal.h"
#include "engine/render/Graphics.h"
#include "engine/window/FrameModules.h"

#ifdef LUMORA_HAVE_SDL2
#include <SDL.h>
#endif

namespace Engine {

namespace {
// Outlives the window: asked for before one opens, it applies once it does.
bool gKeepScreenOn = false;
}  // namespace

bool Window::keepScreenOn() { return gKeepScreenOn; }

#ifdef LUMORA_HAVE_SDL2
namespace {

struct State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool video = false;  // the window's own hold on SDL's video
    bool exposed = true;  // the window needs the frame shown even if it did not change
    int presentHook = -1;
};
State& S() {
    static State s;
    return s;
}

KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    switch (k) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        default: return KeyCode::None;
    }
}

void UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(S().window, &w, &h);
    if (w > 0 && h > 0) Screen::SetResolution(w, h);
}

// Window points to screen pixels with y up.
Vector2 ToScreen(int x, int y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(S().window, &ww, &wh);
    float sx = static_cast<float>(Screen::width()) / std::max(1, ww), sy = static_cast<float>(Screen::height()) / std::max(1, wh);
    return {x * sx, Screen::height() - y * sy};
}

void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: Application::Quit(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) S().exposed = true;
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::QueueMouseMove(ToScreen(e.motion.x, e.motion.y));
                if (e.motion.state & SDL_BUTTON_LMASK) Input::QueueTouch(0, TouchPhase::Moved, ToScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                Input::QueueMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, ToScreen(e.button.x, e.button.y));
                break;
            }
            case SDL_MOUSEWHEEL: Input::QueueMouseWheel({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)}); break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                Vector2 p{e.tfinger.x * Screen::width(), (1 - e.tfinger.y) * Screen::height()};
                TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                         : TouchPhase::Moved;
                // Real fingers count from 1: touch 0 is the mouse.
                Input::QueueTouch(1 + static_cast<int>(e.tfinger.fingerId % 1000), ph, p);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) {
                    // Held editing keys repeat as fresh presses.
                    KeyCode k = MapKey(e.key.keysym.sym);
                    if (k == KeyCode::Backspace || k == KeyCode::Delete || k == KeyCode::LeftArrow || k == KeyCode::RightArrow) {
                        Input::QueueKey(k, false);
                        Input::QueueKey(k, true);
                    }
                    break;
                }
                KeyCode k = MapKey(e.key.keysym.sym);
                if (k != KeyCode::None) Input::QueueKey(k, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_TEXTINPUT: Input::QueueText(e.text.text); break;
            default: break;
        }
    }
}

}  // namespace

bool Window::Open(const std::string& title, int width, int height) {
    EnsureFrameModules();
    if (S().window) return true;
    // An off-screen context made before the window goes; the window's replaces it.
    Gpu::Shutdown();
    // SDL would keep the screen on for as long as the game runs; it does so
    // only while a video screen asks (SetKeepScreenOn).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Warning(std::string("No display reachable (") + SDL_GetError() + "): running headless");
        Application::SetHeadless(true);
        return false;
    }
    // SDL falls back to drivers that draw nowhere; without an explicit choice
    // those mean there is no display to show the game on.
    S().video = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string drv = driver ? driver : "";
    if (!std::getenv("SDL_VIDEODRIVER") && drv != "x11" && drv != "wayland" && drv != "cocoa" && drv != "windows") {
        Log::Warning("No display reachable (video driver \"" + drv + "\"): running headless");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        S().video = false;
        Application::SetHeadless(true);
        return false;
    }
    // OpenGL 3.3 core where the driver has it, else OpenGL ES 3.0.
    for (bool es : {false, true}) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        S().window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
        if (S().window) S().context = SDL_GL_CreateContext(S().window);
        if (S().context) break;
        if (S().window) SDL_DestroyWindow(S().window);
        S().window = nullptr;
    }
    if (S().context && SDL_GL_MakeCurrent(S().window, S().context) == 0) {
        Gpu::AdoptWindowContext(S().window, S().context);
        if (!Gpu::HasContext()) {
            SDL_GL_DeleteContext(S().context);
            S().context = nullptr;
        }
    }
    if (!S().window || !S().context) {
        Log::Warning(std::string("Could not open the window with OpenGL (") + SDL_GetError() + "): running headless");
        Close();
        Application::SetHeadless(true);
        return false;
    }
    // Vsync where the driver offers it; the app loop's pacing caps the rate where it does not.
    if (SDL_GL_SetSwapInterval(1) != 0) Log::Info("No vsync: frames are paced by the loop");
    Application::SetHeadless(false);
    if (gKeepScreenOn) SDL_DisableScreenSaver();
    UpdateScreenSize();
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
    Input::set_simulateTouchWithMouse(true);
    Input::SetEventPump(Pump);
    SDL_StartTextInput();
    Graphics::SetRenderEveryFrame(true);
    // Registered after the renderer's hook, so it shows this frame's picture.
    S().presentHook = Runtime::AddStageHook(FrameStage::Render, [] { Present(); });
    Log::Info("Window opened at " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()));
    return true;
}

bool Window::isOpen() { return S().window != nullptr; }

void Window::Present() {
    State& s = S();
    if (!s.context) return;
    // An unchanged frame is still on the window.
    if (!Graphics::lastFrameChanged() && !s.exposed) return;
    s.exposed = false;
    RenderTexture& frame = Graphics::screen();
    if (!Gpu::BindTarget(frame)) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    // The frame is drawn into a target of its own (read-back and blurs need
    // one); showing it is one copy into the window's back buffer.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, frame.width(), frame.height(), 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                      frame.width() == w && frame.height() == h ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(s.window);
}

void Window::Close() {
    State& s = S();
    if (s.presentHook >= 0) Runtime::RemoveStageHook(s.presentHook);
    Input::SetEventPump(nullptr);
    if (s.context) {
        Gpu::ForgetWindowContext();
        SDL_GL_DeleteContext(s.context);
    }
    if (s.window) SDL_DestroyWindow(s.window);
    bool had = s.window != nullptr, video = s.video;
    s = State{};
    if (had) SDL_StopTextInput();
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    Graphics::SetRenderEveryFrame(false);
}

void Window::SetKeepScreenOn(bool on) {
    if (gKeepScreenOn == on) return;
    gKeepScreenOn = on;
    if (!S().window) return;
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}
bool Window::screenSaverAllowed() { return !S().window || SDL_IsScreenSaverEnabled() == SDL_TRUE; }

#else

void Window::SetKeepScreenOn(bool on) { gKeepScreenOn = on; }
bool Window::screenSaverAllowed() { return true; }

bool Window::Open(const std::string&, int, int) {
    EnsureFrameModules();
    Log::Warning("Built without SDL2: running headless");
    Application::SetHeadless(true);
    return false;
}
bool Window::isOpen() { return false; }
void Window::Close() {}
void Window::Present() {}

#endif

bool Window::SaveScreenshot(const std::string& file) {
    // Headless runs draw only on request, so this draws the final state.
    return Graphics::SaveScreenshot(file);
}

}  // namespace Engine
