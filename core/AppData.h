#pragma once
// Run-time state of the app and the gateway to the player's balances.
#include "core/Singletons.h"
#include "engine/Event.h"

namespace Project::App {

enum class RoomModeType { Default = 0, LookAndFind = 1, Multiplayer = 2 };

class AppData : public Core::DontDestroyMonoSingleton<AppData> {
public:
    using AppSingletonMarker = Core::AppSingletonAttribute;

    bool IsParentalControl = true;
    std::string PlayerNickName;
    bool IsMiniGameActive = false;
    RoomModeType RoomMode = RoomModeType::Default;

    // Start-up switches the per-frame recovery work on once saved state is loaded.
    bool IsUpdateEnabled() const { return updateEnabled_; }
    void EnableUpdate() { updateEnabled_ = true; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    bool updateEnabled_ = false;
};

}  // namespace Project::App
