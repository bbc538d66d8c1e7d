#pragma once
// The game's local notifications: one pending notification per identifier,
// each on a channel named after it. The platform's id of each one is kept in
// the saved settings, so it can be replaced or cancelled after a restart.
#include <string>

#include "backend/DateTime.h"
#include "core/Singletons.h"

namespace Project::App {

class NotificationManager : public Core::DontDestroyMonoSingleton<NotificationManager> {
public:
    static constexpr const char* EnergyRefilled = "_notification_01";
    static constexpr const char* ContestEnd = "notification_contest_end";
    static constexpr const char* LikesRecover = "notification_likes_recover";
    static constexpr const char* ContestEnding = "notification_contest_ending";
    static constexpr const char* NotInContest = "notification_not_in_contest";
    static constexpr const char* ContestStart = "notification_contest_start";

    bool isInit = false;

    // Called once at start-up. When the player turned notifications off, whatever
    // is still pending from an earlier run is cancelled.
    void Init();
    bool IsInitialized() const { return isInit; }

    // Schedules the translation of textKey (the key itself without one) for the
    // UTC fireTime under identifier, replacing that identifier's pending one. A
    // zero or past fire time schedules nothing and leaves the pending one alone.
    // With notifications turned off nothing is scheduled and the pending one is cancelled.
    void UpdateNotifications(const std::string& textKey, Utils::DateTime fireTime, const std::string& identifier);
    // Cancels the shown and the scheduled notification last stored for identifier.
    void RemoveNotifications(const std::string& identifier);
    std::string GetNotifications() { return ""; }

    // The settings screens call this when the player switches notifications;
    // off cancels every pending notification.
    void OnNotificationSettingChanged(bool enabled);
};

}  // namespace Project::App
