#pragma once
// A simple timeline: a duration, clip tracks that pose objects, markers that
// call back or send a message at their times, and a stopped event.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/anim/AnimationClip.h"

namespace Engine {

enum class PlayState { Paused, Playing };

class PlayableDirector : public Component {
public:
    double duration = 0;
    double time = 0;
    bool playOnAwake = false;
    Event<PlayableDirector*> stopped;
    Event<PlayableDirector*> played;

    // The clip poses the object from start seconds on (clamped at its ends).
    void AddClipTrack(GameObject* target, std::shared_ptr<AnimationClip> clip, double start = 0);
    // Runs once when the time passes `at`.
    void AddMarker(double at, std::function<void()> callback);
    // Sends the message to the object when the time passes `at` (data-made cut scenes).
    void AddMessageMarker(double at, GameObject* target, const std::string& message);

    void Play();
    void Pause();
    // Back to the start; raises stopped when it was playing.
    void Stop();
    PlayState state() const { return state_; }
    // Advances by a time step (what each frame does with the frame time).
    void Step(float deltaTime);
    // Poses the clip tracks at the current time.
    void Evaluate();

protected:
    void Awake() override;
    void Update() override;

private:
    struct ClipTrack {
        Ref<GameObject> target;
        std::shared_ptr<AnimationClip> clip;
        double start = 0;
    };
    struct Marker {
        double at = 0;
        std::function<void()> callback;
    };
    std::vector<ClipTrack> tracks_;
    std::vector<Marker> markers_;
    PlayState state_ = PlayState::Paused;
    bool started_ = false;
};

}  // namespace Engine
