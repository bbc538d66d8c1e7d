#pragma once
// When the frame loop starts its next frame.
#include <chrono>

namespace Engine {

// One frame after the previous start, or now when the loop has fallen behind
// (a slow frame, a stall): the frames after a stall are paced from now
// instead of running back to back to catch up with the missed ones.
inline std::chrono::steady_clock::time_point NextFrameStart(std::chrono::steady_clock::time_point previous,
                                                            std::chrono::steady_clock::time_point now,
                                                            std::chrono::steady_clock::duration frame) {
    auto next = previous + frame;
    return next < now ? now : next;
}

}  // namespace Engine
