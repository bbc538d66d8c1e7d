#pragma once
// The doors between the shared room and the houses. Entering a house stores
// the room camera's pose; leaving it puts the camera back before the room
// loads. Until the phone card offers them, a tap on a door next to the fairy
// opens it at once (StartMiniGame is what the card's Play will call).
#include "core/SceneType.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace Project::App {

class LocationTriggerBase : public Engine::Component {
public:
    // How near the fairy must stand for a tap to count.
    float MinDistance = 3.2f;
    Engine::Vector3 mouseDownPosition;

    virtual void StartMiniGame() = 0;
    // The tap rules shared by both doors: no mini-game, no greeting, no popup, the pointer
    // not over UI (joysticks excepted) and the fairy near enough.
    bool CanTap() const;

protected:
    void Update() override;

private:
    bool pressed_ = false;
};

class MoveToLocationTrigger : public LocationTriggerBase {
public:
    SceneType MoveToScene = SceneType::None;
    bool IsLock = false;
    void StartMiniGame() override;
};

class QuitFromLocationTrigger : public LocationTriggerBase {
public:
    void StartMiniGame() override;
};

}  // namespace Project::App
