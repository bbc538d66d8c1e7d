#pragma once
// The look-and-find pieces that live in a room scene: the hidden things, their
// registry, the collider switch of the look-and-find and multiplayer modes,
// and the room object that opens the game.
#include <vector>

#include "core/SceneType.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "world/MiniGameTrigger.h"
#include "world/WorldTap.h"

namespace Engine {
class Collider;
class MeshRenderer;
}  // namespace Engine

namespace Project::App {

class EffectController;
class LookAndFindItemTrigger;

// The layer whose colliders a look-and-find or multiplayer room keeps on.
constexpr int LookAndFindLayer = 8;
constexpr const char* LookAndFindLayerName = "LookAndFind";

struct LookAndFindEvents {
    // Raised by a tapped hidden thing.
    static inline Engine::Event<LookAndFindItemTrigger*> OnClickOnTrigger;
};

// One hidden thing.
class LookAndFindItemTrigger : public Engine::Component {
public:
    Engine::Ref<Engine::Collider> Collider;
    Engine::Ref<Engine::MeshRenderer> mesh;
    Engine::Ref<EffectController> destructionEffect;
    Engine::Vector3 mouseDownPosition;

    // A sparkle where it stood, then it is gone.
    void Destroy();

protected:
    void Awake() override;
    void Update() override;

private:
    TapPress press_;
};

// Every hidden thing of the room.
class LookAndFindPointsController : public Engine::Component {
public:
    static inline Engine::Ref<LookAndFindPointsController> Instance;
    std::vector<Engine::Ref<LookAndFindItemTrigger>> items;

    // Shuffles the things, switches on the first `count` of them (all when
    // there are fewer) and every other one off; returns those chosen.
    std::vector<Engine::Ref<LookAndFindItemTrigger>> GetItems(int count);

protected:
    void Awake() override;
    void OnDestroy() override;
};

// In the look-and-find and multiplayer modes only the colliders on the
// "LookAndFind" layer stay on, so that taps and the camera pass the rest.
class LookAndFindCollisionsController : public Engine::Component {
public:
    // Enables exactly the colliders on the layer, hidden objects included.
    static void Apply(Engine::Scene& scene);

protected:
    void Awake() override;
};

// The room's look-and-find table: Play opens the room in look-and-find mode.
class LookAndFindTrigger : public MiniGameTrigger {
public:
    SceneType sceneType = SceneType::RoomBase;
    void StartMiniGame() override;
};

// Names the layer and registers the room components' template factories.
void RegisterLookAndFindFactories();

}  // namespace Project::App
