#pragma once
// The local notification service: notifications scheduled for a UTC time on
// a channel, kept in the data folder so that they outlive a restart. A due
// notification is always written to the log and shown through the desktop's
// notification service (notify-send) when there is one.
#include <functional>
#include <string>
#include <vector>

#include "engine/Time.h"

namespace Engine {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // default
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    bool canBypassDnd = false;
};

struct LocalNotification {
    int id = 0;
    std::string channelId;
    std::string title;
    std::string text;
    std::string smallIcon;  // "" is the app's default icon
    Time::UtcTime fireTime{};
};

class LocalNotifications {
public:
    using Presenter = std::function<void(const LocalNotification&)>;

    static void RegisterChannel(const NotificationChannel& channel);
    // Null when the channel is unknown.
    static const NotificationChannel* GetChannel(const std::string& id);

    // Schedules the notification on the channel; returns its new id (ids are never reused).
    static int SendNotification(LocalNotification notification, const std::string& channelId);
    // Both do nothing for an unknown id.
    static void CancelScheduledNotification(int id);
    static void CancelDisplayedNotification(int id);
    static void CancelAllNotifications();

    static std::vector<LocalNotification> Scheduled();
    static std::vector<LocalNotification> Displayed();

    // Shows every notification that is due (the frame loop calls it).
    static void Poll();
    // Replaces the desktop presenter (tests); empty: the desktop's, when there is one.
    static void SetPresenter(Presenter presenter);
    // The file in the data folder that keeps the state.
    static std::string FilePath();
};

}  // namespace Engine
