#pragma once
// The screen the game draws to: size in pixels, density and the safe area.
#include "engine/Math.h"

namespace Engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // Pixels, origin at the bottom-left; the whole screen unless a device cuts it.
    static Rect safeArea();

    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeArea(Rect area);  // an empty rect means the whole screen
    static void Reset();                 // 1280 x 720 at 96 dpi
};

}  // namespace Engine
