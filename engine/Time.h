#pragma once
// Game time (scaled), frame time and count, real time and the UTC clock.
#include <chrono>
#include <functional>

namespace Engine {

class Time {
public:
    using UtcClock = std::chrono::system_clock;
    using UtcTime = UtcClock::time_point;

    // Scaled game time since start-up, in seconds.
    static float time();
    static double timeAsDouble();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void set_timeScale(float s);
    static int frameCount();
    // The physics step (default 1/60 s): the frame loop runs as many fixed steps as game time allows.
    static float fixedDeltaTime();
    static void set_fixedDeltaTime(float seconds);
    // Real seconds since start-up (ignores the time scale; tests can drive it).
    static double realtimeSinceStartup();

    // UTC wall clock; tests replace it.
    static UtcTime UtcNow();
    static void SetUtcSource(std::function<UtcTime()> source);  // empty: the system clock
    static void SetRealtimeSource(std::function<double()> source);  // empty: steady clock

    // Frame driver (Runtime).
    static void BeginFrame(float unscaledDelta);
    static void Reset();
};

}  // namespace Engine
