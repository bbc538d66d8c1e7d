#pragma once
// The 3D colouring view of a fairy. For now it shows which fairy stands in
// the view; the painting itself comes with the colouring game.
#include <memory>

#include "engine/Component.h"
#include "engine/ui/Graphic.h"

namespace Project::App {

class ModelPreset;

class VV : public Engine::Component {
public:
    // Her name label.
    Engine::Ref<Engine::Text> NameText;

    void ShowCharacterByPreset(std::shared_ptr<ModelPreset> preset);
    const std::shared_ptr<ModelPreset>& ShownPreset() const { return shown_; }

private:
    std::shared_ptr<ModelPreset> shown_;
};

}  // namespace Project::App
