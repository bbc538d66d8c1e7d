/*
 * Writes playback requests to the log and reads event names of the form "stopped(0.5)":
 * CompareEvent tells the kind by its prefix and GetProgress takes out the number. No state is
 * kept, so the calls need no order.
 */
#include "media/video/OVVideoPlayer.h"

#include <charconv>
#include <regex>

#include "engine/Log.h"

namespace Project::App {

void OVVideoPlayer::SetAirPlayActiveMessage(const std::string& message) {
    Engine::Log::Info("[OVVideoPlayer] set AirPlay message: " + message);
}

void OVVideoPlayer::SetFailedToPlayMessage(const std::string& title, const std::string& message) {
    Engine::Log::Info("[OVVideoPlayer] set failed to play message: " + title + " - " + message);
}

void OVVideoPlayer::Play(const std::string& url, const std::string&) { Engine::Log::Info("[OVVideoPlayer] play: " + url); }

void OVVideoPlayer::Seek(float progress) {
    char number[32];
    // to_chars ignores the locale, so the decimal mark stays a dot; on an error the logged number
    // is empty.
    auto [end, ec] = std::to_chars(number, number + sizeof number, progress);
    Engine::Log::Info("[OVVideoPlayer] seek: " + std::string(number, ec == std::errc() ? end : number));
}

void OVVideoPlayer::Stop() { Engine::Log::Info("[OVVideoPlayer] stop"); }

float OVVideoPlayer::GetPlayingProgress() {
    Engine::Log::Info("[OVVideoPlayer] return playing progress 0");
    return 0;
}

// A prefix test, because an event may carry a value: "stopped(0.5)" matches "stopped".
bool OVVideoPlayer::CompareEvent(const std::string& eventName, const std::string& eventConstant) {
    return eventName.rfind(eventConstant, 0) == 0;
}

// The pattern requires a dot, so "failed(0.25)" gives 0.25 and "stopped(1)" gives none.
std::optional<float> OVVideoPlayer::GetProgress(const std::string& eventName) {
    static const std::regex pattern(R"((stopped|failed)\((\d*\.\d*)\))");
    std::smatch m;
    if (!std::regex_search(eventName, m, pattern)) return std::nullopt;
    const std::string number = m[2].str();
    float value = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // A lone "." passes the pattern but is no number, so it is refused here.
    if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return value;
}

}  // namespace Project::App
