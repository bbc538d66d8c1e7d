/*
 * Runs the room's side of the search: it chooses which things are hidden this time, reports taps
 * on them and limits the room's colliders to one layer. The room's trigger stores the mode in
 * AppData and loads the scene, where the collision controller reads that mode as it wakes.
 * GetItems then deals out the things, and each one raises a shared event when tapped. The template
 * factories at the end fill these components from JSON.
 */
#include "picturegames/lookandfind/LookAndFindRoom.h"

#include <algorithm>

#include "core/AppData.h"
#include "core/SceneLoader.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/model/Template.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "backend/Json.h"
#include "world/WorldEffects.h"

namespace Project::App {

// ---- a hidden thing ------------------------------------------------------------------------------

void LookAndFindItemTrigger::Awake() {
    Collider = GetComponent<Engine::Collider>();
    mesh = GetComponent<Engine::MeshRenderer>();
}

void LookAndFindItemTrigger::Update() {
    // A press that began on it and a release within 0.3 cm of it.
    if (!press_.Tapped(gameObject())) return;
    // Stored before the event, so that listeners can read where the press began.
    mouseDownPosition = press_.mouseDownPosition;
    LookAndFindEvents::OnClickOnTrigger.Invoke(this);
}

// Plays a copy of the effect at the thing's place, in the shape of its mesh if it has one, and
// leaves the original effect as it was. The thing itself is only switched off, so GetItems can
// bring it back in a later round.
void LookAndFindItemTrigger::Destroy() {
    if (EffectController* fx = destructionEffect.get()) {
        Engine::GameObject* copy = Engine::GameObject::Instantiate(fx->gameObject(), fx->gameObject()->parent());
        EffectController* played = copy ? copy->GetComponent<EffectController>() : nullptr;
        if (played) {
            copy->transform().set_position(transform().position());
            copy->transform().set_rotation(transform().rotation());
            copy->SetActive(true);
            if (mesh) played->SetMeshRendererShape(mesh.get());
            played->Play(true);
        } else if (copy) {
            Engine::GameObject::Destroy(copy);
        }
    }
    gameObject()->SetActive(false);
}

// ---- the registry -----------------------------------------------------------------------------

void LookAndFindPointsController::Awake() {
    // The first registry stays; a later one destroys its own object.
    if (Instance && Instance.get() != this) {
        Engine::GameObject::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void LookAndFindPointsController::OnDestroy() {
    // A destroyed duplicate must not clear the reference to the registry that stayed.
    if (Instance.get() == this) Instance = nullptr;
}

std::vector<Engine::Ref<LookAndFindItemTrigger>> LookAndFindPointsController::GetItems(int count) {
    // Fisher-Yates from the end on the shared generator.
    for (int n = static_cast<int>(items.size()); n > 1;) {
        // The upper end is exclusive: with 5 things the first pick is 0 to 4 and swaps with slot
        // 4, the next is 0 to 3. The shuffle reorders the member list itself.
        const int k = Engine::Random::Range(0, n);
        --n;
        std::swap(items[static_cast<size_t>(k)], items[static_cast<size_t>(n)]);
    }
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge number
    // and take everything. With 20 things and a count of 15, slots 0 to 14 go on and the last 5 go
    // off.
    const size_t take = std::min(items.size(), static_cast<size_t>(std::max(0, count)));
    std::vector<Engine::Ref<LookAndFindItemTrigger>> chosen(items.begin(), items.begin() + static_cast<long>(take));
    for (size_t i = 0; i < items.size(); ++i)
        if (auto* item = items[i].get()) item->gameObject()->SetActive(i < take);
    return chosen;
}

// ---- the collider switch ----------------------------------------------------------------------

namespace {
// Switches on the object and its whole subtree, children that were saved as inactive included.
void ActivateAll(Engine::GameObject* go) {
    go->SetActive(true);
    for (int i = 0; i < go->transform().childCount(); ++i) ActivateAll(go->transform().GetChild(i)->gameObject());
}
}  // namespace

void LookAndFindCollisionsController::Apply(Engine::Scene& scene) {
    for (Engine::GameObject* root : scene.GetRootGameObjects())
        for (Engine::Collider* c : root->GetComponentsInChildren<Engine::Collider>(true))
            c->set_enabled(c->gameObject()->layer == LookAndFindLayer);
}

void LookAndFindCollisionsController::Awake() {
    // The mode is read once, here, so it must be set before the scene loads. In other modes the
    // colliders and this object's children stay as they were.
    const RoomModeType mode = AppData::Instance()->RoomMode;
    if (mode != RoomModeType::LookAndFind && mode != RoomModeType::Multiplayer) return;
    if (Engine::Scene* scene = gameObject()->scene()) Apply(*scene);
    ActivateAll(gameObject());
}

// ---- the room's table -------------------------------------------------------------------------

void LookAndFindTrigger::StartMiniGame() {
    // Set before LoadScene, because the loaded room's components read it in Awake.
    AppData::Instance()->RoomMode = RoomModeType::LookAndFind;
    if (SceneLoader::IsAlive()) SceneLoader::Instance()->LoadScene(sceneType, 0, ActionAfterLoadSceneType::None);
}

// ---- templates --------------------------------------------------------------------------------

void RegisterLookAndFindFactories() {
    Engine::LayerMask::SetLayerName(LookAndFindLayer, LookAndFindLayerName);
    using Engine::ComponentFactories;
    using Engine::TemplateContext;
    using Engine::TemplateJson;
    ComponentFactories::Register<LookAndFindItemTrigger>(
        "LookAndFindItemTrigger", [](LookAndFindItemTrigger& t, const TemplateJson& f, const TemplateContext& ctx) {
            t.destructionEffect = ctx.ResolveComponent<EffectController>(f, "destructionEffect");
        });
    ComponentFactories::Register<LookAndFindPointsController>(
        "LookAndFindPointsController", [](LookAndFindPointsController& p, const TemplateJson& f, const TemplateContext& ctx) {
            // Cleared first, so filling the same component again does not list its things twice.
            p.items.clear();
            for (auto* item : ctx.ResolveComponents<LookAndFindItemTrigger>(f, "items")) p.items.emplace_back(item);
        });
    ComponentFactories::Register<LookAndFindCollisionsController>("LookAndFindCollisionsController");
    ComponentFactories::Register<LookAndFindTrigger>(
        "LookAndFindTrigger", [](LookAndFindTrigger& t, const TemplateJson& f, const TemplateContext&) {
            // Fields absent from the JSON keep the component's own values.
            if (f.contains("MinDistance")) t.MinDistance = f["MinDistance"].get<float>();
            if (f.contains("CanPlay")) t.CanPlay = f["CanPlay"].get<bool>();
            if (f.contains("AllwaysHighligh")) t.AllwaysHighligh = f["AllwaysHighligh"].get<bool>();
            if (f.contains("IsTutorialGame")) t.IsTutorialGame = f["IsTutorialGame"].get<bool>();
            // A value that is not a string, or not a known scene name, leaves the default RoomBase
            // in place.
            if (f.contains("sceneType") && f["sceneType"].is_string())
                if (auto scene = Utils::EnumNamesOf<SceneType>().Parse(f["sceneType"].get<std::string>()))
                    t.sceneType = *scene;
        });
}

}  // namespace Project::App
