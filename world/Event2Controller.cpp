/*
 * Makes objects of a cut scene fade by moving the reference point of their LOD groups far away, so
 * that the engine's own cross-fade does the work. Timeline markers arrive through OnMessage, which
 * parses an index and passes it to CutSceneUpdateColors; that sends one queued group away and
 * plays an effect at its place. SendAway remembers each original point in homes_, which
 * TestLODTrue uses to undo the move. AddRenders rebuilds LODGroups, the list that TestLODFalse
 * works on, while the markers use DisableQueue.
 */
#include "world/Event2Controller.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/model/LODGroup.h"
#include "engine/render/Renderer.h"
#include "world/GrumvokController.h"
#include "world/WorldEffects.h"
#include "world/YselleHouseEventController.h"

namespace Project::App {

// The duration is static, so this sets it for every LOD group and not just for those of this cut
// scene.
void Event2Controller::Start() { Engine::LODGroup::crossFadeAnimationDuration = 1; }

void Event2Controller::Play(std::function<void()> onStop) {
    if (!PlayTimeline(playableDirector.get(), std::move(onStop)))
        Engine::Log::Warning("Event2Controller: the cut scene has no timeline");
}

// False leaves a message this class can't parse unhandled. A parsed one counts as handled even if
// its index lies outside the queue.
bool Event2Controller::OnMessage(const std::string& message) {
    auto index = ParseCutSceneUpdateColors(message);
    if (!index) return false;
    CutSceneUpdateColors(*index);
    return true;
}

void Event2Controller::SendAway(Engine::LODGroup* group) {
    if (!group) return;
    bool known = std::any_of(homes_.begin(), homes_.end(), [&](auto& h) { return h.first.get() == group; });
    // Recorded only the first time. A second call would otherwise store the far point as the home,
    // and TestLODTrue could not bring the group back.
    if (!known) homes_.emplace_back(group, group->localReferencePoint);
    group->localReferencePoint = Engine::Vector3::Up() * AwayDistance;
}

void Event2Controller::CutSceneUpdateColors(int index) {
    if (index < 0 || index >= static_cast<int>(DisableQueue.size())) return;
    Engine::LODGroup* group = DisableQueue[static_cast<size_t>(index)].get();
    if (!group) return;
    SendAway(group);
    auto lods = group->GetLODs();
    // The first renderer of the first level stands for the whole object. If it is missing or not a
    // mesh renderer, the group still fades, but without an effect.
    auto* renderer = !lods.empty() && !lods[0].renderers.empty() ? dynamic_cast<Engine::MeshRenderer*>(lods[0].renderers[0])
                                                                 : nullptr;
    if (!renderer) return;
    for (auto& ref : SetColorFx) {
        EffectController* fx = ref.get();
        // Takes the first idle effect, so markers close together use different ones. When all are
        // busy, this object gets none.
        if (!fx || fx->isPlaing()) continue;
        fx->SetMeshRendererShape(renderer);
        fx->transform().set_position(renderer->bounds().center);
        fx->Play(false);
        break;
    }
}

void Event2Controller::AddRenders() {
    LODGroups.clear();
    auto* house = _yselleHouseEventController.get();
    if (!house) return;
    for (auto& ref : house->objects) {
        Engine::GameObject* object = ref.get();
        if (!object) continue;
        auto* group = object->GetComponent<Engine::LODGroup>();
        if (!group) group = object->AddComponent<Engine::LODGroup>();
        std::vector<Engine::Renderer*> renderers;
        for (auto* r : object->GetComponentsInChildren<Engine::MeshRenderer>(true)) renderers.push_back(r);
        group->fadeMode = Engine::LODFadeMode::CrossFade;
        group->animateCrossFading = true;
        // A single level means there is no coarser mesh to fall back on: below the threshold the
        // whole object fades out.
        group->SetLODs({Engine::LOD(0.15f, renderers)});
        // Has to follow SetLODs, since the bounds are fitted to the renderers just assigned.
        group->RecalculateBounds();
        LODGroups.emplace_back(group);
    }
}

void Event2Controller::TestLODFalse() {
    for (auto& g : LODGroups) SendAway(g.get());
}

void Event2Controller::TestLODTrue() {
    // Back where each group was (its fitted centre), not to the origin, which
    // would leave a group fitted off-centre fading at another distance.
    for (auto& [ref, home] : homes_)
        if (auto* group = ref.get()) group->localReferencePoint = home;
    // Emptied so that the next SendAway records the reference points afresh.
    homes_.clear();
}

}  // namespace Project::App
