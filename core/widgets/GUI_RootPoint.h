/*
 * Places the anchors at start and again late in each frame, so they follow changes of screen shape
 * or camera size.
 */
#pragma once
// Anchors at the edges and corners of an orthographic camera's view.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"

namespace Project::App {

class GUI_RootPoint : public Engine::Component {
public:
    struct RootGuiElementsSet {
        Engine::Ref<Engine::GameObject> Point_Top_Left, Point_Top_Right, Point_Down_Left, Point_Down_Right;
        Engine::Ref<Engine::GameObject> Point_Top_Center, Point_Down_Center, Point_Rigth_Center, Point_Left_Center;
    };
    // Without a camera, Place leaves the anchors where they are.
    Engine::Ref<Engine::Camera> _camera;
    RootGuiElementsSet RootGuiElements;

    void Place();

protected:
    void Start() override { Place(); }
    // Late, so camera changes made in Update already count.
    void LateUpdate() override { Place(); }
};

}  // namespace Project::App
