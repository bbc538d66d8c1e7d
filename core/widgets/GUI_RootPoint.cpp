/*
 * Computes the half extents of the camera's view and moves each anchor that is set to its edge or
 * corner.
 */
#include "core/widgets/GUI_RootPoint.h"

#include "engine/input/Screen.h"

namespace Project::App {

void GUI_RootPoint::Place() {
    Engine::Camera* cam = _camera.get();
    if (!cam) return;
    const float o = cam->orthographicSize;
    // Half height times aspect: 1920x1080 with size 5 gives about 8.89. Positions are local to
    // each anchor's parent.
    const float x = static_cast<float>(Engine::Screen::width()) / Engine::Screen::height() * o;
    auto put = [](const Engine::Ref<Engine::GameObject>& point, float px, float py) {
        if (Engine::GameObject* g = point.get()) g->transform().set_localPosition({px, py, 2});
    };
    auto& e = RootGuiElements;
    put(e.Point_Top_Left, -x, o);
    put(e.Point_Top_Right, x, o);
    put(e.Point_Down_Left, -x, -o);
    put(e.Point_Down_Right, x, -o);
    put(e.Point_Top_Center, 0, o);
    put(e.Point_Down_Center, 0, -o);
    put(e.Point_Rigth_Center, x, 0);
    put(e.Point_Left_Center, -x, 0);
}

}  // namespace Project::App
