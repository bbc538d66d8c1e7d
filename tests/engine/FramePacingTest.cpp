#include <gtest/gtest.h>

#include "engine/FramePacing.h"

using namespace std::chrono;

TEST(FramePacing, AStallIsNotCaughtUpWithBackToBackFrames) {
    const steady_clock::time_point t0{};
    const auto frame = microseconds(16667);
    struct Case {
        microseconds now;   // when the frame that started at t0 ended
        microseconds next;  // when the next one starts
    };
    const Case cases[] = {
        {microseconds(5000), microseconds(16667)},    // a quick frame waits for its slot
        {microseconds(16667), microseconds(16667)},   // exactly on time
        {microseconds(250000), microseconds(250000)}, // after a stall: at once, then paced from there
    };
    for (const auto& c : cases) EXPECT_EQ(Engine::NextFrameStart(t0, t0 + c.now, frame), t0 + c.next) << c.now.count();
    // The frames after the stall keep their pace instead of running back to back.
    auto afterStall = Engine::NextFrameStart(t0, t0 + milliseconds(250), frame);
    EXPECT_EQ(Engine::NextFrameStart(afterStall, afterStall + milliseconds(1), frame), afterStall + frame);
}
