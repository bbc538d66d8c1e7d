#pragma once
// Fits a panel to the device's safe area.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace Project::App {

class SetCanvasBounds : public Engine::Component {
public:
    // Canvas units the safe area grows by at each end when it stops below the top.
    static constexpr float kOutset = 94.0f;

    Engine::Ref<Engine::RectTransform> panel;
    Engine::Ref<Engine::RectTransform> canvasRectTransform;

protected:
    void Update() override;

private:
    Engine::Rect lastSafeArea_{};
    Engine::Vector2 lastCanvasSize_{};
    bool applied_ = false;
};

}  // namespace Project::App
