#pragma once
// A bonus icon that flies to a place while it turns once, e.g. into the
// bonus panel after a reward.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace Project::App {

class BonusMoveController : public Engine::Component {
public:
    Engine::Ref<Engine::Image> Image;  // its picture

    // Moves to the world position over `time` seconds; destroyed on arrival when asked.
    void Move(Engine::Vector3 position, float time, bool autoDestroy);
    bool IsMoving() const { return tween_ != nullptr; }

protected:
    void OnDestroy() override;

private:
    Engine::TweenPtr tween_;
};

}  // namespace Project::App
