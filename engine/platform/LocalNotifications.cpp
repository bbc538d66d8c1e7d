/*
 * Holds channels, scheduled and displayed notifications in one static state and saves it as JSON
 * when they change. Calls that touch them run EnsureLoaded first, which reads the file once per
 * run or when the data folder moves. Poll, hooked in after each frame's update, moves due
 * notifications from the front of the sorted schedule to the displayed list, saves, then logs and
 * presents them. The state has no lock, so calls belong on the thread that runs the frame loop.
 */
#include "engine/platform/LocalNotifications.h"


#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/platform/Process.h"

namespace Engine {
namespace {

constexpr const char* kFileName = "notifications.json";
constexpr size_t kMaxDisplayed = 50;

struct State {
    bool loaded = false;
    // Not cleared by a reload, as the hooks stay registered and must not be added twice.
    bool hooksAdded = false;
    std::string loadedFrom;
    int nextId = 1;
    std::map<std::string, NotificationChannel> channels;
    std::vector<LocalNotification> scheduled;  // by fire time, then id
    std::vector<LocalNotification> displayed;
    LocalNotifications::Presenter presenter;
};

State& S() {
    static State s;
    return s;
}

// Fractions of a millisecond are cut off, so a reloaded notification can fall due slightly earlier
// than the time first given.
int64_t ToMs(Time::UtcTime t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}
Time::UtcTime FromMs(int64_t ms) {
    return Time::UtcTime(std::chrono::duration_cast<Time::UtcClock::duration>(std::chrono::milliseconds(ms)));
}

nlohmann::json ToJson(const LocalNotification& n) {
    return {{"id", n.id},       {"channelId", n.channelId}, {"title", n.title},
            {"text", n.text},   {"smallIcon", n.smallIcon}, {"fireTimeUtcMs", ToMs(n.fireTime)}};
}

// A missing or zero id refuses the entry. A missing fire time becomes the epoch, which makes the
// notification due at the next Poll. A field of the wrong type throws, and EnsureLoaded catches
// it.
bool FromJson(const nlohmann::json& j, LocalNotification& n) {
    if (!j.is_object() || !j.value("id", 0)) return false;
    n.id = j.value("id", 0);
    n.channelId = j.value("channelId", "");
    n.title = j.value("title", "");
    n.text = j.value("text", "");
    n.smallIcon = j.value("smallIcon", "");
    n.fireTime = FromMs(j.value("fireTimeUtcMs", int64_t{0}));
    return true;
}

// Poll relies on this order, as it looks only at the front. With equal times the lower id comes
// first: 4 before 7.
void Sort(std::vector<LocalNotification>& v) {
    std::stable_sort(v.begin(), v.end(), [](const LocalNotification& a, const LocalNotification& b) {
        return a.fireTime != b.fireTime ? a.fireTime < b.fireTime : a.id < b.id;
    });
}

// Written next to the old file and renamed over it, so a crash keeps one or the other whole.
void Persist() {
    auto& s = S();
    nlohmann::json j;
    j["nextId"] = s.nextId;
    j["channels"] = nlohmann::json::array();
    for (auto& [id, c] : s.channels)
        j["channels"].push_back({{"id", c.id},
                                 {"name", c.name},
                                 {"description", c.description},
                                 {"importance", c.importance},
                                 {"canShowBadge", c.canShowBadge},
                                 {"enableLights", c.enableLights},
                                 {"enableVibration", c.enableVibration},
                                 {"canBypassDnd", c.canBypassDnd}});
    j["scheduled"] = nlohmann::json::array();
    for (auto& n : s.scheduled) j["scheduled"].push_back(ToJson(n));
    j["displayed"] = nlohmann::json::array();
    for (auto& n : s.displayed) j["displayed"].push_back(ToJson(n));
    const std::string text = j.dump(1);
    const std::string file = LocalNotifications::FilePath();
    // Written whole or not at all, readable by the player only.
    if (!Files::WriteAllBytes(file, std::vector<uint8_t>(text.begin(), text.end()), nullptr, 0600))
        Log::Error("Cannot save the notifications to " + file);
}

void EnsureLoaded() {
    auto& s = S();
    const std::string file = LocalNotifications::FilePath();
    if (s.loaded && s.loadedFrom == file) return;
    // Marked as loaded before reading, so a missing or unreadable file leaves an empty state and
    // is not tried again on every call.
    s.loaded = true;
    s.loadedFrom = file;
    s.nextId = 1;
    s.channels.clear();
    s.scheduled.clear();
    s.displayed.clear();
    std::string text;
    if (!Files::ReadAll(file, text)) return;
    // With exceptions turned off, bad JSON comes back as a discarded value, which is tested next.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Unreadable notifications file " + file + "; starting empty");
        return;
    }
    // What was read before an exception is kept: if the third scheduled entry has a field of the
    // wrong type, the first two stay, and the rest of that list and the displayed list are
    // skipped.
    try {
        s.nextId = std::max(1, j.value("nextId", 1));
        for (auto& c : j.value("channels", nlohmann::json::array())) {
            if (!c.is_object()) continue;
            NotificationChannel ch;
            ch.id = c.value("id", "");
            ch.name = c.value("name", "");
            ch.description = c.value("description", "");
            ch.importance = c.value("importance", 3);
            ch.canShowBadge = c.value("canShowBadge", false);
            ch.enableLights = c.value("enableLights", false);
            ch.enableVibration = c.value("enableVibration", false);
            ch.canBypassDnd = c.value("canBypassDnd", false);
            if (!ch.id.empty()) s.channels[ch.id] = ch;
        }
        for (auto* list : {&s.scheduled, &s.displayed}) {
            const char* name = list == &s.scheduled ? "scheduled" : "displayed";
            for (auto& n : j.value(name, nlohmann::json::array())) {
                LocalNotification ln;
                if (FromJson(n, ln)) {
                    list->push_back(ln);
                    // Keeps new ids above those in the file: a stored nextId of 5 beside a
                    // notification with id 9 gives 10.
                    s.nextId = std::max(s.nextId, ln.id + 1);
                }
            }
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("Notifications file partly unreadable: ") + e.what());
    }
    // Runs after an exception as well, so the entries that were kept are in the order Poll needs.
    Sort(s.scheduled);
}

// notify-send wants a summary; a notification without a title uses its text as one.
void ShowOnDesktop(const LocalNotification& n) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus) return;
    // Searched for once per process; an empty result is remembered too.
    static const std::string tool = Process::FindProgram("notify-send");
    if (tool.empty()) return;
    // The "--" ends the options, so a title or text that starts with a dash is still taken as
    // text.
    std::vector<std::string> args = {"--app-name=" + std::string("Lumora"), "--"};
    if (n.title.empty()) {
        args.push_back(n.text);
    } else {
        args.push_back(n.title);
        args.push_back(n.text);
    }
    Process::Spawn(tool, args);
}

void AddHooks() {
    auto& s = S();
    if (s.hooksAdded) return;
    s.hooksAdded = true;
    // The same hook collects finished child processes, among them the notify-send ones started by
    // ShowOnDesktop.
    Runtime::AddStageHook(FrameStage::AfterUpdate, [] {
        LocalNotifications::Poll();
        Process::ReapFinished();
    });
    // The next run reads the file again, as a restarted app would.
    Runtime::AddResetHook([] { S().loaded = false; });
}

}  // namespace

std::string LocalNotifications::FilePath() {
    return (std::filesystem::path(Application::persistentDataPath()) / kFileName).string();
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    AddHooks();
    EnsureLoaded();
    if (channel.id.empty()) return;
    S().channels[channel.id] = channel;
    Persist();
}

// The pointer leads into the map. Registering other channels leaves it valid, and registering the
// same id changes what it points to; a reload clears the map and ends its life.
const NotificationChannel* LocalNotifications::GetChannel(const std::string& id) {
    EnsureLoaded();
    auto it = S().channels.find(id);
    return it == S().channels.end() ? nullptr : &it->second;
}

int LocalNotifications::SendNotification(LocalNotification notification, const std::string& channelId) {
    AddHooks();
    EnsureLoaded();
    auto& s = S();
    // Only a warning: the notification is scheduled all the same.
    if (!s.channels.count(channelId)) Log::Warning("Notification sent on an unregistered channel " + channelId);
    // Replaces any id the caller filled in. The raised counter is saved below, so a cancelled id
    // is not given out again after a restart.
    notification.id = s.nextId++;
    notification.channelId = channelId;
    s.scheduled.push_back(notification);
    Sort(s.scheduled);
    Persist();
    return notification.id;
}

void LocalNotifications::CancelScheduledNotification(int id) {
    EnsureLoaded();
    auto& v = S().scheduled;
    auto it = std::remove_if(v.begin(), v.end(), [id](const LocalNotification& n) { return n.id == id; });
    // Nothing matched, so the file is not rewritten.
    if (it == v.end()) return;
    v.erase(it, v.end());
    Persist();
}

void LocalNotifications::CancelDisplayedNotification(int id) {
    EnsureLoaded();
    auto& v = S().displayed;
    auto it = std::remove_if(v.begin(), v.end(), [id](const LocalNotification& n) { return n.id == id; });
    if (it == v.end()) return;
    v.erase(it, v.end());
    Persist();
}

void LocalNotifications::CancelAllNotifications() {
    EnsureLoaded();
    // Channels and the id counter are kept; only the two lists are emptied.
    S().scheduled.clear();
    S().displayed.clear();
    Persist();
}

std::vector<LocalNotification> LocalNotifications::Scheduled() {
    EnsureLoaded();
    return S().scheduled;
}

std::vector<LocalNotification> LocalNotifications::Displayed() {
    EnsureLoaded();
    return S().displayed;
}

void LocalNotifications::Poll() {
    AddHooks();
    EnsureLoaded();
    auto& s = S();
    const auto now = Time::UtcNow();
    std::vector<LocalNotification> due;
    // A fire time equal to now is due. The list is sorted, so the first later entry ends the
    // search.
    while (!s.scheduled.empty() && s.scheduled.front().fireTime <= now) {
        due.push_back(s.scheduled.front());
        s.scheduled.erase(s.scheduled.begin());
    }
    if (due.empty()) return;
    for (auto& n : due) {
        s.displayed.push_back(n);
        // Drops the oldest entry: the 51st notification pushes out the first.
        if (s.displayed.size() > kMaxDisplayed) s.displayed.erase(s.displayed.begin());
    }
    // Saved before anything is shown, so a crash in the presenter does not bring the same
    // notifications back at the next start. The loop below walks the local copy, which lets a
    // presenter send or cancel notifications without disturbing it.
    Persist();
    for (auto& n : due) {
        Log::Info("Notification #" + std::to_string(n.id) + " [" + n.channelId + "] " +
                  (n.title.empty() ? "" : n.title + ": ") + n.text);
        if (s.presenter) s.presenter(n);
        else ShowOnDesktop(n);
    }
}

void LocalNotifications::SetPresenter(Presenter presenter) { S().presenter = std::move(presenter); }

}  // namespace Engine
