#pragma once
// Shows the chosen fairy's room picture each time its object is shown.
#include "engine/Component.h"
#include "engine/ui/Graphic.h"

namespace Project::App {

class FairyImageChecker : public Engine::Component {
public:
    Engine::Ref<Engine::Image> fairyImage;

protected:
    void OnEnable() override;
};

}  // namespace Project::App
