/*
 * Schedules, replaces and cancels local notifications, using the saved settings as the record of
 * which platform id belongs to which identifier. UpdateNotifications checks the player's setting
 * and the fire time, cancels the identifier's previous notification, sends the new one and saves
 * its id. Cancelling works from those stored ids, so PrefsData must exist before any of these
 * methods run.
 */
#include "core/NotificationManager.h"

#include "core/Localization.h"
#include "core/PrefsData.h"
#include "engine/Log.h"
#include "engine/platform/LocalNotifications.h"

namespace Project::App {

namespace {

void RegisterChannel(const std::string& identifier) {
    Engine::NotificationChannel channel;
    channel.id = identifier;
    channel.name = "Default Channel " + identifier;
    channel.description = "Generic notifications";
    channel.importance = 3;
    Engine::LocalNotifications::RegisterChannel(channel);
}

void CancelAllKnown() {
    for (auto& [identifier, id] : PrefsData::Instance()->Settings().AndroidNotificationIdByName) {
        Engine::LocalNotifications::CancelDisplayedNotification(id);
        Engine::LocalNotifications::CancelScheduledNotification(id);
    }
}

}  // namespace

void NotificationManager::Init() {
    isInit = true;
    if (!PrefsData::Instance()->Settings().IsNotification) CancelAllKnown();
    Engine::LocalNotifications::Poll();
}

void NotificationManager::UpdateNotifications(const std::string& textKey, Utils::DateTime fireTime,
                                              const std::string& identifier) {
    SettingsPrefs& settings = PrefsData::Instance()->Settings();
    if (!settings.IsNotification) {
        // The player said no: nothing new, and nothing left over either.
        RemoveNotifications(identifier);
        return;
    }
    // Callers pass UTC; a local value is converted rather than trusted.
    const Utils::DateTime fireUtc(
        fireTime.Kind() == Utils::DateTimeKind::Local ? fireTime.ToUniversalTime().Ticks() : fireTime.Ticks(),
        Utils::DateTimeKind::Utc);
    // A zero time becomes a delay of 0 and so leaves through the same early return as a past one,
    // before the pending notification is touched.
    int64_t delayTicks = fireTime.IsZero() ? 0 : fireUtc.Ticks() - Utils::DateTime::UtcNow().Ticks();
    std::string message = Localization::Instance() ? Localization::Instance()->GetValueByKey(textKey, textKey) : textKey;
    if (delayTicks <= 0) return;

    RegisterChannel(identifier);
    // Runs while the settings still hold the previous id; once AndroidAddId has stored the new id,
    // this call would cancel the notification just sent.
    RemoveNotifications(identifier);
    Engine::LocalNotification notification;
    notification.title = "";
    notification.text = message;
    notification.fireTime = fireUtc.ToTimePoint();
    int id = Engine::LocalNotifications::SendNotification(notification, identifier);
    settings.AndroidAddId(identifier, id);
    settings.Save();
}

void NotificationManager::RemoveNotifications(const std::string& identifier) {
    int id = PrefsData::Instance()->Settings().AndroidGetIDByName(identifier);
    // -1 means that no id is stored for this identifier. Cancelling leaves the stored id in place,
    // so a second call cancels the same id again.
    if (id == -1) return;
    Engine::LocalNotifications::CancelDisplayedNotification(id);
    Engine::LocalNotifications::CancelScheduledNotification(id);
}

void NotificationManager::OnNotificationSettingChanged(bool enabled) {
    if (!enabled) CancelAllKnown();
}

}  // namespace Project::App
