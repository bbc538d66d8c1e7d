#pragma once
// While a frame is checked for changes and drawn, no game code runs, so
// nothing moves: skinned parts work out their bone matrices once for the
// check and the draw, and the parts of one skeleton share its bones' world
// matrices. Outside such a frame (a camera rendered by hand after posing)
// every ask works them out again.
#include <cstdint>

namespace Engine {

class FramePose {
public:
    // Held by the renderer around one frame's check and draw; nests.
    class Still {
    public:
        Still();
        ~Still();
        Still(const Still&) = delete;
        Still& operator=(const Still&) = delete;
    };
    // The still frame being drawn now, 0 outside one.
    static uint64_t current();

    // Animators say when they moved a shown pose: such a frame always
    // differs from the last one, so the change check can be skipped.
    static void NoteMoved(int frame);
    static int lastMovedFrame();

    // Off: every ask works everything out again and every frame is checked,
    // the general path the fast ones are measured and tested against.
    static void SetEnabled(bool on);
    static bool enabled();
};

}  // namespace Engine
