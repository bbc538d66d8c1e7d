#pragma once
// Start-up: creates the persistent services in order and the persistent
// objects, then the first scene hands over to the menu.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace Project::App {

class DontDestroyPreloader {
public:
    // The start-up routine; runs once per process after the first scene's
    // objects exist and before any of them runs its first frame.
    static void Load();
    // Instantiates a packed object template as a root kept across scene loads.
    static Engine::GameObject* CreateDontDestroyPrefab(const std::string& path);
    static inline const char* ObjectName = "DontDestroyPreloader";
};

// In the first scene: waits half a second of game time, then loads the menu.
class FirstSceneController : public Engine::Component {
protected:
    void Start() override;

private:
    static Engine::Routine LoadStartScene(Engine::Ref<FirstSceneController> self);
};

}  // namespace Project::App
