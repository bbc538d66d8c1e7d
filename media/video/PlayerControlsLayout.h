#pragma once
// The player's controls in the shape of the window: as built for a wide
// window, and in a tall (portrait) one gathered at the bottom in two rows,
// larger, with Back in the top corner, so that small fingers still reach them.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Project::App {

class PlayerControlsLayout : public Engine::Component {
public:
    struct Placement {
        Engine::Vector2 anchor{0.5f, 0.5f};
        Engine::Vector2 pivot{0.5f, 0.5f};
        Engine::Vector2 position;
        Engine::Vector2 size;
        float scale = 1;
    };

    // The element takes `portrait` in a tall window; its wide placement is how it was built.
    void Add(Engine::GameObject* element, const Placement& portrait);
    // Portrait when the area it measures (its own object's rectangle) is taller than wide.
    bool IsPortrait() const { return portrait_; }
    void Apply(bool portrait);

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Item {
        Engine::Ref<Engine::RectTransform> rect;
        Placement wide, tall;
    };
    bool Tall() const;
    std::vector<Item> items_;
    bool portrait_ = false;
    bool applied_ = false;
};

}  // namespace Project::App
