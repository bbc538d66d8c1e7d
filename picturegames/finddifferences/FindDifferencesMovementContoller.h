#pragma once
// Pan and zoom of the two find-the-differences pictures, always together:
// two fingers (or the wheel) zoom, one finger drags while zoomed in; a
// zoomed-out picture glides home and a zoomed-in one back within its edges.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/EventSystem.h"

namespace Engine {
class RectTransform;
}

namespace Project::App {

class FindDifferencesMovementContoller : public Engine::Component,
                                         public Engine::IDragHandler,
                                         public Engine::IScrollHandler {
public:
    Engine::Ref<Engine::RectTransform> rootImgRect, img1, img2;
    Engine::Vector3 defaultPosition{0, 0, 0};
    float Speed = 100;  // local units per inch of finger travel

    void UpdateScale();
    float MaxOffsetX() const;
    float MaxOffsetY() const;
    // The drag and the wheel, with the pointer's movement in pixels and the screen's dpi.
    void Drag(Engine::Vector2 delta, float dpi, int touchCount);
    void Scroll(float scrollY);
    // The pinch of two fingers and the glide into bounds, one frame.
    void Step(float dt, int touchCount, Engine::Vector2 p0, Engine::Vector2 d0, Engine::Vector2 p1,
              Engine::Vector2 d1, float dpi);

    void OnDrag(Engine::PointerEventData& e) override;
    void OnScroll(Engine::PointerEventData& e) override;

    static bool Approximately(float a, float b);

protected:
    void OnEnable() override { UpdateScale(); }
    void Update() override;

private:
    void SetPosition(Engine::Vector3 p);
    void SetScale(Engine::Vector3 s);
};

}  // namespace Project::App
