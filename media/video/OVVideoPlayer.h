#pragma once
// A native full-screen player's wrapper. There is no native player on our
// platforms: each operation only writes its log line.
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace Project::App {

class CinemaController;

class OVVideoPlayer {
public:
    static constexpr const char* eventNext = "next";
    static constexpr const char* eventPrevious = "previous";
    static constexpr const char* eventFinished = "finished";
    static constexpr const char* eventStopped = "stopped";
    static constexpr const char* eventFailed = "failed";

    static void SetAirPlayActiveMessage(const std::string& message);
    static void SetFailedToPlayMessage(const std::string& title, const std::string& message);
    static void Play(const std::string& url, const std::string& title);
    static void Seek(float progress);
    static void Stop();
    static float GetPlayingProgress();
    static bool CompareEvent(const std::string& eventName, const std::string& eventConstant);
    // The number in "stopped(0.5)" or "failed(0.5)"; none when there is none.
    static std::optional<float> GetProgress(const std::string& eventName);
};

// Would receive the native player's events for the cinema; there are none.
class OVVideoPlayerEvents : public Engine::Component {
public:
    Engine::Ref<CinemaController> Controller;
};

}  // namespace Project::App
