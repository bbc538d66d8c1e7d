/*
 * Defines SDL's functions under SDL's own names, so the engine includes the usual header and calls
 * them as if it were linked to the library. Calls go through the one LazyLibrary that SdlLibrary()
 * holds, and each forwarding line adds one function to that route. SDL_GetError is written out by
 * hand because its fallback is a text found at run time, not a constant. All of this is compiled
 * only with LUMORA_HAVE_SDL2.
 */
#if defined(LUMORA_HAVE_SDL2)
// The SDL2 functions the engine calls, each forwarded to the library opened on
// first use. Without the library each gives SDL's own failure value, and
// SDL_GetError() says why, so the callers' usual error paths report it.
#include "engine/platform/SdlLibrary.h"

#include <SDL.h>

#include <string>

namespace Engine {

// The object is built on the first call and shared by every forwarder, so no order of static
// initialisation across source files matters.
LazyLibrary& SdlLibrary() {
    static LazyLibrary library("libSDL2-2.0.so.0", "LUMORA_SDL2_LIBRARY",
                               "no window, audio output or off-screen drawing in this run");
    return library;
}

}  // namespace Engine

// Variadic because the parameter lists contain commas. The library is written with its namespace
// since the lines below expand outside Engine.
#define LUMORA_SDL_FORWARD(...) LUMORA_LAZY_FORWARD(Engine::SdlLibrary(), __VA_ARGS__)

// The columns are return type, name, parameters, the arguments passed on, and the value given
// without the library. The parameters and arguments must agree in order. The last column is void()
// where nothing is returned; elsewhere it has to read as failure or "nothing there": 0 from
// SDL_PollEvent, for example, ends an event loop at once.
LUMORA_SDL_FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
LUMORA_SDL_FORWARD(void, SDL_QuitSubSystem, (Uint32 flags), (flags), void())
LUMORA_SDL_FORWARD(Uint32, SDL_WasInit, (Uint32 flags), (flags), 0)
LUMORA_SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
LUMORA_SDL_FORWARD(const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)
LUMORA_SDL_FORWARD(const char*, SDL_GetCurrentAudioDriver, (void), (), nullptr)

extern "C" const char* SDL_GetError(void) {
    // Looked up once and kept, null included. The cast takes its type from this very declaration,
    // so the signature cannot drift from SDL's header.
    static const auto real = Engine::SdlLibrary().Available()
                                 ? reinterpret_cast<decltype(&SDL_GetError)>(Engine::SdlLibrary().Find("SDL_GetError"))
                                 : nullptr;
    if (real) return real();
    // Held in a static string because the caller receives a bare pointer, which has to stay valid
    // after the return.
    static const std::string why = Engine::SdlLibrary().Error();
    // With no error text recorded a fixed sentence stands in, so this fallback never returns null
    // or an empty text.
    return why.empty() ? "SDL_GetError is missing from SDL2" : why.c_str();
}

// Windows and GL contexts.
LUMORA_SDL_FORWARD(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
                   (title, x, y, w, h, flags), nullptr)
LUMORA_SDL_FORWARD(void, SDL_DestroyWindow, (SDL_Window * window), (window), void())
LUMORA_SDL_FORWARD(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h), void())
LUMORA_SDL_FORWARD(void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h), void())
LUMORA_SDL_FORWARD(Uint32, SDL_GetWindowID, (SDL_Window * window), (window), 0)
LUMORA_SDL_FORWARD(SDL_Window*, SDL_GetWindowFromID, (Uint32 id), (id), nullptr)
LUMORA_SDL_FORWARD(SDL_Window*, SDL_GetKeyboardFocus, (void), (), nullptr)
LUMORA_SDL_FORWARD(int, SDL_GetDisplayDPI, (int display, float* ddpi, float* hdpi, float* vdpi),
                   (display, ddpi, hdpi, vdpi), -1)
LUMORA_SDL_FORWARD(int, SDL_ShowSimpleMessageBox, (Uint32 flags, const char* title, const char* message, SDL_Window* window),
                   (flags, title, message, window), -1)
LUMORA_SDL_FORWARD(void, SDL_GL_ResetAttributes, (void), (), void())
LUMORA_SDL_FORWARD(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)
LUMORA_SDL_FORWARD(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)
LUMORA_SDL_FORWARD(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context), void())
LUMORA_SDL_FORWARD(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context), -1)
LUMORA_SDL_FORWARD(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)
LUMORA_SDL_FORWARD(void, SDL_GL_SwapWindow, (SDL_Window * window), (window), void())
LUMORA_SDL_FORWARD(void, SDL_DisableScreenSaver, (void), (), void())
LUMORA_SDL_FORWARD(void, SDL_EnableScreenSaver, (void), (), void())
LUMORA_SDL_FORWARD(SDL_bool, SDL_IsScreenSaverEnabled, (void), (), SDL_TRUE)
LUMORA_SDL_FORWARD(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h), void())

// Events and text input.
LUMORA_SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
LUMORA_SDL_FORWARD(int, SDL_PushEvent, (SDL_Event * event), (event), -1)
LUMORA_SDL_FORWARD(void, SDL_StartTextInput, (void), (), void())
LUMORA_SDL_FORWARD(void, SDL_StopTextInput, (void), (), void())

// Audio output.
LUMORA_SDL_FORWARD(SDL_AudioDeviceID, SDL_OpenAudioDevice,
                   (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                    int allowedChanges),
                   (device, iscapture, desired, obtained, allowedChanges), 0)
LUMORA_SDL_FORWARD(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pauseOn), (dev, pauseOn), void())
LUMORA_SDL_FORWARD(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev), void())
// Threads of ours that called SDL let go of its per-thread records.
LUMORA_SDL_FORWARD(void, SDL_TLSCleanup, (void), (), void())

#endif
