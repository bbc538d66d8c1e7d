#pragma once
// The wrong-tap guard of the tapping games: too many wrong taps in a short
// time show a warning for a while.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "world/AntiTappingConfig.h"

namespace Project::App {

class AntiTappingController : public Engine::Component {
public:
    std::shared_ptr<AntiTappingConfig> config;  // loaded when first needed; defaults without the asset
    Engine::Ref<Engine::GameObject> warningPopup;

    // One wrong tap, now.
    void Mistake();
    void Reset();
    bool IsWarningShown() const { return warningPopup && warningPopup->activeSelf(); }
    size_t MistakeTimesCount() const { return times_.size(); }

private:
    const AntiTappingConfig& Config();
    static Engine::Routine ShowWarning(Engine::Ref<AntiTappingController> self, float seconds);
    std::vector<float> times_;
};

}  // namespace Project::App
