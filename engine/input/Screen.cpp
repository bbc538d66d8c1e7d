/*
 * Holds the screen's size, density and safe area as plain globals that setters keep in a usable
 * range.
 */
#include "engine/input/Screen.h"

namespace Engine {

namespace {
int gWidth = 1280, gHeight = 720;
float gDpi = 96.0f;
Rect gSafe;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
float Screen::dpi() { return gDpi; }
// An area without width or height counts as unset; the answer is then built from the current size,
// so it follows SetResolution.
Rect Screen::safeArea() {
    if (gSafe.width <= 0 || gSafe.height <= 0) return Rect(0, 0, static_cast<float>(gWidth), static_cast<float>(gHeight));
    return gSafe;
}
void Screen::SetResolution(int width, int height) {
    gWidth = width > 0 ? width : 1;
    gHeight = height > 0 ? height : 1;
}
void Screen::SetDpi(float dpi) { gDpi = dpi > 0 ? dpi : 96.0f; }
void Screen::SetSafeArea(Rect area) { gSafe = area; }
void Screen::Reset() {
    gWidth = 1280;
    gHeight = 720;
    gDpi = 96.0f;
    gSafe = Rect();
}

}  // namespace Engine
