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
};

}  // namespace Engine
