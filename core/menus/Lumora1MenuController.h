#pragma once
// The scene hub: one tile per listed scene; a tile loads its scene.
#include <memory>
#include <vector>

#include "core/SceneType.h"
#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/ui/Graphic.h"

namespace Project::App {

struct Lumora1SceneData {
    SceneType Type = SceneType::None;
    std::shared_ptr<Engine::Sprite> Sprite;
};

class Lumora1MenuItem : public Engine::Component {
public:
    SceneType Type = SceneType::None;
    Engine::Ref<Engine::Text> LabelText;
    Engine::Ref<Engine::Image> Preview;

    // The label is the translation of the scene type's name, else the name itself.
    void SetSceneType(const Lumora1SceneData& data);
    // The photo studio and the chat have no scene to go to.
    void LoadScene();
};

class Lumora1MenuView : public UIView {
public:
    std::vector<Lumora1SceneData> ScenesData;
    Engine::Ref<Engine::GameObject> MenuItem;
    Engine::Ref<Engine::GameObject> ContentRoot;
};

class Lumora1MenuController : public UIController<Lumora1MenuView> {
public:
    void OnBtnBack();
    const std::vector<Engine::Ref<Lumora1MenuItem>>& Items() const { return items_; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    std::vector<Engine::Ref<Lumora1MenuItem>> items_;
};

}  // namespace Project::App
