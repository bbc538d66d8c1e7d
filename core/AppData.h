#pragma once
// Run-time state of the app and the single gateway to the player's balances:
// every change of coins, hearts, energy and likes goes through these setters,
// which clamp, save the wallet, run the recovery timers and raise events.
#include <string>
#include <vector>

#include "backend/DateTime.h"
#include "core/Singletons.h"
#include "engine/Event.h"
#include "engine/Math.h"

namespace Project::App {

class HighlightZone;
enum class GameEventType;

enum class RoomModeType { Default = 0, LookAndFind = 1, Multiplayer = 2 };

class AppData : public Core::DontDestroyMonoSingleton<AppData> {
public:
    using AppSingletonMarker = Core::AppSingletonAttribute;

    // Shared run-time flags; none of them is saved.
    bool IsParentalControl = true;
    std::string PlayerNickName;
    bool IsMiniGameActive = false;
    bool IsPlayingGreetingAnimation = false;
    HighlightZone* CurrentZone = nullptr;
    int CurSelectID = -1;
    int counter = 0;
    bool CinemaShow = false;
    bool CinemaNewItem = false;
    int CinemaShowItemId = -1;
    bool IsDeepLinkActivated = false;
    bool IsContestSequence = false;
    int MaxLikesForLook = 0;
    std::vector<std::string> SequenceItems;
    RoomModeType RoomMode = RoomModeType::Default;
    float LastActionTime = 0;
    // The room camera's pose when a door took the player into a house; leaving
    // the house puts the camera back there.
    Engine::Vector3 LastCameraPosition;
    Engine::Quaternion LastCameraRotation;
    float LastTapToInteractObjectsTime = 0;
    // When this run started (UTC), taken once; the daily rewards compare it
    // with their saved times. The zero date until AppData is created.
    Utils::DateTime StartTime;

    Engine::Event<> OnCurrencySoftChange, OnCurrencyHardChange, OnEnergyChange, OnLikesChange,
        OnLikesForLookChange, OnCurrencyHeartsChange, OnDeliveredLikesReload, OnTutorComplete, OnCutSceneStart,
        OnCutSceneEnd;

    int CurrencySoft() const;
    void CurrencySoft(int value);
    int CurrencyHearts() const;
    void CurrencyHearts(int value);
    int MaxHeartsCount() const;
    int CurrencyHard() const;
    int CurrencyHard2() const;
    int GetCurrencyHard(GameEventType eventType) const;
    int Energy() const;
    void Energy(int value);
    int MaxEnergy() const;
    int CurrencyLikes() const;
    void CurrencyLikes(int value);
    int MaxLikesCount() const;
    int LikesForLook() const;
    void LikesForLook(int value);
    int DeliveredLikes() const;
    void DeliveredLikes(int value);

    bool InFairyRoom() const;
    int GetNextCounter() { return ++counter; }
    void TakeAction();
    void RegTapToInteractObject();

    // Start-up switches the per-frame recovery work on once saved state is loaded.
    bool IsUpdateEnabled() const { return updateEnabled_; }
    void EnableUpdate() { updateEnabled_ = true; }

protected:
    void OnCreate() override;
    void OnReleaseResource() override;
    void OnUpdate() override;

private:
    void OnRemoteSettings();
    bool updateEnabled_ = false;
    int remoteSubscription_ = 0;
};

}  // namespace Project::App
