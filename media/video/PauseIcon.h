#pragma once
// The play/pause button's icon: the play picture while the player was paused
// by the user or the app, the pause picture otherwise.
#include "engine/Component.h"
#include "engine/Object.h"

namespace Engine {
class GameObject;
}

namespace Project::App {

class SimplePlayer;

class PauseIcon : public Engine::Component {
public:
    Engine::Ref<SimplePlayer> p1;
    Engine::Ref<Engine::GameObject> playImage;
    Engine::Ref<Engine::GameObject> pauseImage;

protected:
    void Update() override;
};

}  // namespace Project::App
