#pragma once
// The Yselle house event's cut scene, a hidden object of the house: at each
// marker of its timeline ("CutSceneUpdateColors(n)", n from 0) the n-th
// object of its queue cross-fades out of view, with a puff where it stood.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {
class LODGroup;
class PlayableDirector;
}  // namespace Engine

namespace Project::App {

class EffectController;
class YselleHouseEventController;

class Event2Controller : public Engine::Component {
public:
    // How far a group's reference point goes so that it fades away.
    static constexpr float AwayDistance = 1000;

    // Bound by the house's controller; this timeline never raises it.
    std::function<void(int)> OnCutSceneUpdateColors;
    std::vector<Engine::Ref<EffectController>> SetColorFx;
    Engine::Ref<YselleHouseEventController> _yselleHouseEventController;
    Engine::Ref<Engine::PlayableDirector> playableDirector;
    std::vector<Engine::Ref<Engine::LODGroup>> DisableQueue;
    std::vector<Engine::Ref<Engine::LODGroup>> LODGroups;

    void Play(std::function<void()> onStop);
    void CutSceneUpdateColors(int index);
    // One cross-fading group per object of the house's controller, holding its mesh renderers.
    void AddRenders();
    // Every group away / every group back where it was.
    void TestLODFalse();
    void TestLODTrue();

protected:
    void Start() override;
    bool OnMessage(const std::string& message) override;

private:
    void SendAway(Engine::LODGroup* group);
    // Where each group's reference point was before it was sent away.
    std::vector<std::pair<Engine::Ref<Engine::LODGroup>, Engine::Vector3>> homes_;
};

}  // namespace Project::App
