#pragma once
// The colour-restoration event's cut scene: Grumvok, the grumpy raincloud,
// flies round the base room and drains its objects one by one. Its timeline
// sends "CutSceneUpdateColors(n)" at each object (n counts from 1). The
// preloader loads it before the base room shows, only while the event has
// not started.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/AssetRef.h"
#include "core/Preloader.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace Engine {
class PlayableDirector;
}

namespace Project::App {

class EffectController;

// "CutSceneUpdateColors(12)" -> 12; anything else -> none.
std::optional<int> ParseCutSceneUpdateColors(const std::string& message);
// Plays the timeline; onStop runs when it stops (a handler per call). False
// without a timeline, and onStop is then not called.
bool PlayTimeline(Engine::PlayableDirector* director, std::function<void()> onStop);
// How long a cut scene may take before its waiter gives up: the timeline's
// length and a little more, or a short while without a timeline.
float CutSceneTimeOut(const Engine::PlayableDirector* director);

class GrumvokController : public Engine::Component {
public:
    std::function<void(int)> OnCutSceneUpdateColors;
    std::vector<Engine::Ref<EffectController>> SetColorFx;
    Engine::Ref<Engine::PlayableDirector> playableDirector;

    void Play(std::function<void()> onStop);
    void CutSceneUpdateColors(int index) {
        if (OnCutSceneUpdateColors) OnCutSceneUpdateColors(index);
    }

protected:
    bool OnMessage(const std::string& message) override;
};

class GrumvokPreloader : public PreloaderOf<Engine::Ref<GrumvokController>> {
public:
    PrefabRef grumvokRef;

    float Progress() const override;

protected:
    void Load() override;
    void LoadComplete(DownloadStatus s) override;
};

}  // namespace Project::App
