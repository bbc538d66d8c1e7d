#pragma once
// The desktop window: shows the rendered frame, feeds mouse (as touch 0),
// keyboard and text to Input, and closes cleanly. Without a reachable
// display the game goes on headless.
#include <string>

namespace Engine {

class Window {
public:
    // Opens a resizable window; false (and the app headless) when no display is reachable.
    static bool Open(const std::string& title, int width, int height);
    static bool isOpen();
    static void Close();
    // Shows the last rendered frame (the render stage calls it).
    static void Present();
    // Saves the last frame as PNG: renders one first when running headless.
    static bool SaveScreenshot(const std::string& file);
    // While set the screen never dims or locks (a video screen is up); cleared,
    // the desktop's own sleep setting applies again. Kept while no window is open.
    static void SetKeepScreenOn(bool on);
    static bool keepScreenOn();
    // Whether the desktop may blank the screen now (true without a window).
    static bool screenSaverAllowed();
};

}  // namespace Engine
