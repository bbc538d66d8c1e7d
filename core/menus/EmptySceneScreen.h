#pragma once
// What a scene without content of its own shows: its title, a line that the
// place is still being built, and a way back to the menu (a button and the
// back key), so that no launch ends on an empty screen.
#include "engine/Component.h"
#include "engine/Scene.h"

namespace Project::App {

class EmptySceneScreen : public Engine::Component {
public:
    // Back to the menu scene.
    void OnBtnBack();

    // Builds the scene: its root object named after it, and the screen.
    static void BuildScene(Engine::Scene& scene);

protected:
    void Update() override;
};

}  // namespace Project::App
