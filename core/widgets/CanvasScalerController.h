#pragma once
// Picks the canvas scaler's width-or-height match for very long screens.
#include "engine/Component.h"

namespace Project::App {

class CanvasScalerController : public Engine::Component {
protected:
    void Start() override;
};

}  // namespace Project::App
