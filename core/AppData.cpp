/*
 * Stores the player's balances in the wallet held by PrefsData and gives them back through getter
 * and setter pairs. Without a wallet the getters return 0 and the setters do nothing. A setter
 * writes the new value, saves the wallet and then raises its event, so listeners read the new
 * balance. Limits and recovery delays come from the default settings in PresetsData and read as 0
 * until those exist. Once updates are enabled, OnUpdate refills energy and likes when their saved
 * recovery times have passed.
 */
#include "core/AppData.h"

#include <algorithm>

#include "backend/SaveWebUserData.h"
#include "backend/WWWUtils.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "core/presets/ScenesConfig.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/services/RemoteSettings.h"
#include "world/GameEventType.h"

namespace Project::App {

using Utils::DateTime;

namespace {
// Null before the saved state exists (getters then read 0).
CurrencyPrefs* Wallet() { return PrefsData::IsAlive() ? &PrefsData::Instance()->Currency() : nullptr; }

// The pointer is borrowed from PresetsData. Callers fetch it again for each use and must handle
// null.
const DefaultSettingsPreset* Defaults() {
    if (!PresetsData::IsAlive()) return nullptr;
    return PresetsData::Instance()->DefaultSettings.get();
}
}  // namespace

void AppData::OnCreate() {
    StartTime = DateTime::UtcNow();
    // Subscribed before Fetch, so that the answer cannot arrive unheard. The handler captures
    // this, which is why the id is kept and the handler is removed on release.
    remoteSubscription_ = Engine::RemoteSettings::OnSettingsReceived().Add([this] { OnRemoteSettings(); });
    Engine::RemoteSettings::Fetch();
    // Warms up the server time; the answer is used by the downloads, not here.
    Utils::WWWUtils::Instance()->RequestServerTime();
}

void AppData::OnReleaseResource() { Engine::RemoteSettings::OnSettingsReceived().Remove(remoteSubscription_); }

void AppData::OnRemoteSettings() {
    // On Android the fetched value is ignored and IsParentalControl keeps the value it already
    // has.
    if (Engine::Application::platform() == Engine::RuntimePlatform::Android) return;
    // The gate guards a children's game: only an explicit "off" turns it off.
    if (Engine::RemoteSettings::HasKey("ParentalControl"))
        IsParentalControl = Engine::RemoteSettings::GetBool("ParentalControl", IsParentalControl);
}

int AppData::CurrencySoft() const {
    auto* w = Wallet();
    return w ? w->CurrencySoft : 0;
}

void AppData::CurrencySoft(int value) {
    auto* w = Wallet();
    if (!w) return;
    // Read before the overwrite, because a running contest sequence is credited with the
    // difference: going from 100 to 130 adds 30 to it, and spending down to 80 then takes 50 away.
    int old = w->CurrencySoft;
    w->CurrencySoft = value;
    w->Save();
    if (Utils::SaveWebUserData::IsAlive()) Utils::SaveWebUserData::Instance()->SaveAllUserData();
    OnCurrencySoftChange.Invoke();
    auto& sequence = PrefsData::Instance()->ContestSequence();
    if (sequence.IsStart && !sequence.IsComplete) {
        sequence.Currency += value - old;
        sequence.Save();
    }
}

int AppData::MaxHeartsCount() const {
    auto* d = Defaults();
    return d ? d->MaxHeartsCount : 0;
}

int AppData::CurrencyHearts() const {
    auto* w = Wallet();
    return w ? w->CurrencyHearts : 0;
}

void AppData::CurrencyHearts(int value) {
    auto* w = Wallet();
    if (!w) return;
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
    // its bounds are reversed. With no presets the limit is 0, so whatever is set is stored as 0.
    w->CurrencyHearts = std::clamp(value, 0, std::max(0, MaxHeartsCount()));
    w->Save();
    OnCurrencyHeartsChange.Invoke();
}

// This balance is not stored anywhere: it is recomputed from the goals of the event's current
// task, so it has no setter.
int AppData::GetCurrencyHard(GameEventType eventType) const {
    if (!PrefsData::IsAlive()) return 0;
    auto& all = PrefsData::Instance()->Tasks();
    auto it = all.find(eventType);
    if (it == all.end()) return 0;
    auto task = it->second->CurrentTask();
    // An applied task has been paid for: its currency is spent.
    if (!task || task->IsUnlockContent) return 0;
    // Only goals whose reward was taken count: with rewards 5 (taken), 10 (taken) and 3 (not
    // taken) the sum is 15.
    int sum = 0;
    for (auto& goal : task->Goals)
        if (goal->IsGetReward) sum += goal->Reward;
    return sum;
}

int AppData::CurrencyHard() const { return GetCurrencyHard(GameEventType::ColorRestoration); }
int AppData::CurrencyHard2() const { return GetCurrencyHard(GameEventType::YselleHouse); }

int AppData::MaxEnergy() const {
    auto* d = Defaults();
    return d ? d->MaxEnergy : 0;
}

int AppData::Energy() const {
    auto* w = Wallet();
    return w ? w->Energy : 0;
}

void AppData::Energy(int value) {
    auto* w = Wallet();
    if (!w) return;
    value = std::clamp(value, 0, std::max(0, MaxEnergy()));
    // Recovery runs only from empty. Any energy above 0 clears the timer, and reaching 0 starts
    // it. Setting 0 again restarts the full wait.
    if (value != 0) {
        w->EnergyRecoveryTime = DateTime();
    } else {
        auto* d = Defaults();
        w->EnergyRecoveryTime = DateTime::UtcNow().AddSeconds(d ? d->EnergyRecoveryTime : 0);
    }
    w->Energy = value;
    w->Save();
    OnEnergyChange.Invoke();
}

int AppData::MaxLikesCount() const {
    auto* d = Defaults();
    return d ? d->MaxLikesCount : 0;
}

int AppData::CurrencyLikes() const {
    auto* w = Wallet();
    return w ? w->CurrencyLike : 0;
}

void AppData::CurrencyLikes(int value) {
    auto* w = Wallet();
    if (!w) return;
    w->CurrencyLike = std::clamp(value, 0, std::max(0, MaxLikesCount()));
    auto* d = Defaults();
    // Each set restarts the wait, whatever the new count is, so the delay runs from the last
    // change. OnUpdate looks at this time only when no likes are left.
    w->LikesRecoveryTime = DateTime::UtcNow().AddSeconds(d ? d->LikesRecoveryTime : 0);
    w->Save();
    OnLikesChange.Invoke();
}

int AppData::LikesForLook() const {
    auto* w = Wallet();
    return w ? w->LikesForLook : 0;
}

void AppData::LikesForLook(int value) {
    auto* w = Wallet();
    // An unchanged value stops here, with no save and no event.
    if (!w || w->LikesForLook == value) return;
    w->LikesForLook = value;
    w->Save();
    OnLikesForLookChange.Invoke();
}

int AppData::DeliveredLikes() const {
    auto* w = Wallet();
    return w ? w->DeliveredLikesCount : 0;
}

void AppData::DeliveredLikes(int value) {
    auto* w = Wallet();
    if (!w) return;
    auto* d = Defaults();
    // A target of 0, which is also what missing presets give, turns the exchange off and the count
    // simply grows.
    int perHeart = d ? d->LikesForLikeSelf : 0;
    // Reaching or passing the target earns the heart, so a jump over it is not lost.
    if (perHeart > 0 && value >= perHeart) {
        // The count starts again from 0 and the surplus is not carried over: with a target of 20,
        // a value of 23 gives one heart and stores 0. At full hearts the setter's clamp absorbs
        // the extra one.
        value = 0;
        CurrencyHearts(CurrencyHearts() + 1);
        OnDeliveredLikesReload.Invoke();
    }
    Engine::Log::Info("DeliveredLikesCount = " + std::to_string(value));
    w->DeliveredLikesCount = value;
    w->Save();
}

bool AppData::InFairyRoom() const {
    if (!SceneLoader::IsAlive()) return false;
    return ScenesConfig::IsFairyRoomType(SceneLoader::Instance()->CurrentSceneType);
}

void AppData::TakeAction() { LastActionTime = Engine::Time::time(); }
void AppData::RegTapToInteractObject() { LastTapToInteractObjectsTime = Engine::Time::time(); }

void AppData::OnUpdate() {
    if (!updateEnabled_) return;
    auto* w = Wallet();
    if (!w) return;
    DateTime now = DateTime::UtcNow();
    // Energy comes back all at once. The IsZero test matters because a partly used balance has a
    // cleared timer, and the zero date would otherwise count as long past.
    if (w->Energy != MaxEnergy() && !w->EnergyRecoveryTime.IsZero() && now >= w->EnergyRecoveryTime)
        Energy(MaxEnergy());
    // Likes return in a step of 10, cut to the maximum, and only from empty: with a maximum of 25
    // the balance goes from 0 to 10 and stays there until it is spent. When the maximum reads 0,
    // an empty balance already equals it and nothing happens.
    if (w->CurrencyLike <= 0 && w->CurrencyLike != MaxLikesCount() && now >= w->LikesRecoveryTime) {
        auto* d = Defaults();
        w->LikesRecoveryTime = now.AddSeconds(d ? d->LikesRecoveryTime : 0);
        CurrencyLikes(w->CurrencyLike + 10);
    }
}

}  // namespace Project::App
