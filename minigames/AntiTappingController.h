#pragma once
// The wrong-tap guard of the tapping games: too many wrong taps in a short
// time lock the game behind a popup that counts down. A game makes a new
// guard at every game start.
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "world/AntiTappingConfig.h"

namespace Project::App {

class PopupAntiTappingView;

class AntiTappingController {
public:
    // Takes the registered lock popup and the packed settings (their
    // defaults when the asset is missing).
    AntiTappingController();

    Engine::Ref<PopupAntiTappingView> popup;
    std::shared_ptr<AntiTappingConfig> config;

    // One wrong tap, now (the engine's game time).
    void Mistake();
    // A correct tap: the count starts again.
    void Reset() { mistakesTime.clear(); }
    size_t MistakeTimesCount() const { return mistakesTime.size(); }

private:
    std::vector<float> mistakesTime;  // oldest first
};

}  // namespace Project::App
