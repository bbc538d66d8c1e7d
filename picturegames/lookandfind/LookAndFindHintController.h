#pragma once
// One hint marker: a picture over a hidden thing that blinks between two
// colours and swells and shrinks while it shows.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace Project::App {

class LookAndFindHintController : public Engine::Component {
public:
    Engine::Color HintColor{1, 0.85f, 0.3f, 1};
    Engine::Color HintColor2{1, 0.5f, 0.75f, 1};
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::RectTransform> RectTransform;
    float defaultScale = 1;

    // Starts the pulse with a period of 1 s (restarting a running one).
    void Ping();
    // Stops it and returns to the rest scale.
    void StopPing();
    // Scales the marker and makes that its rest scale.
    void SetScale(float scale);

    // The pulse at cycle c and progress k (0..1): the colour and the scale.
    static Engine::Color PulseColor(Engine::Color a, Engine::Color b, int cycle, float k);
    static float PulseScale(float defaultScale, int cycle, float k);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static Engine::Routine Pulse(Engine::Ref<LookAndFindHintController> self, float period);
    Engine::Coroutine pulse_;
};

}  // namespace Project::App
