/*
 * Keeps one clock state for the whole program and answers every time query from it. BeginFrame
 * moves the state forward once per call, so the frame times and the count hold still between
 * calls, while real time and UTC are read anew at each query from a replaceable source or the
 * system's clocks.
 */
#include "engine/Time.h"

namespace Engine {
namespace {
struct TimeState {
    double time = 0, unscaledTime = 0;
    float deltaTime = 0, unscaledDelta = 0, timeScale = 1, fixedDeltaTime = 1.0f / 60.0f;
    int frameCount = 0;
    std::function<Time::UtcTime()> utcSource;
    std::function<double()> realtimeSource;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
// Built on first use, which also sets the start of real time until Reset moves it.
TimeState& S() {
    static TimeState s;
    return s;
}
}  // namespace

float Time::time() { return static_cast<float>(S().time); }
double Time::timeAsDouble() { return S().time; }
float Time::deltaTime() { return S().deltaTime; }
float Time::unscaledTime() { return static_cast<float>(S().unscaledTime); }
float Time::unscaledDeltaTime() { return S().unscaledDelta; }
float Time::timeScale() { return S().timeScale; }
void Time::set_timeScale(float s) { S().timeScale = s < 0 ? 0 : s; }
int Time::frameCount() { return S().frameCount; }
float Time::fixedDeltaTime() { return S().fixedDeltaTime; }
void Time::set_fixedDeltaTime(float seconds) { S().fixedDeltaTime = seconds > 1e-4f ? seconds : 1e-4f; }

double Time::realtimeSinceStartup() {
    auto& s = S();
    if (s.realtimeSource) return s.realtimeSource();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start).count();
}

Time::UtcTime Time::UtcNow() {
    auto& s = S();
    if (s.utcSource) return s.utcSource();
    return UtcClock::now();
}

void Time::SetUtcSource(std::function<UtcTime()> source) { S().utcSource = std::move(source); }
void Time::SetRealtimeSource(std::function<double()> source) { S().realtimeSource = std::move(source); }

void Time::BeginFrame(float unscaledDelta) {
    auto& s = S();
    s.unscaledDelta = unscaledDelta;
    // A time scale of 0.5 turns a 0.02 s frame into 0.01 s of game time; at 0 game time stands
    // still while unscaled time runs on.
    s.deltaTime = unscaledDelta * s.timeScale;
    s.unscaledTime += unscaledDelta;
    s.time += s.deltaTime;
    s.frameCount++;
}

// Sources set for UTC and real time survive a reset.
void Time::Reset() {
    auto& s = S();
    s.time = s.unscaledTime = 0;
    s.deltaTime = s.unscaledDelta = 0;
    s.timeScale = 1;
    s.fixedDeltaTime = 1.0f / 60.0f;
    s.frameCount = 0;
    s.start = std::chrono::steady_clock::now();
}

}  // namespace Engine
