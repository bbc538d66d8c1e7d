/*
 * Runs a timeline on accumulated frame time. Update feeds Step, which moves the clock, poses the
 * tracks through Evaluate, then runs the marker callbacks passed on the way and stops at the end.
 * Play, Pause and Stop share the state and the started flag, which tells a resume from a fresh
 * start.
 */
#include "engine/anim/PlayableDirector.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace Engine {

void PlayableDirector::AddClipTrack(GameObject* target, std::shared_ptr<AnimationClip> clip, double start) {
    tracks_.push_back({Ref<GameObject>(target), std::move(clip), start});
    // The duration only grows, to the latest clip end: a clip of 3 seconds starting at 2 makes it
    // at least 5.
    for (auto& t : tracks_)
        if (t.clip) duration = std::max(duration, t.start + t.clip->length);
}

void PlayableDirector::AddMarker(double at, std::function<void()> callback) {
    markers_.push_back({at, std::move(callback)});
}

void PlayableDirector::AddMessageMarker(double at, GameObject* target, const std::string& message) {
    // The target is resolved when the marker fires, and a null result sends nothing.
    Ref<GameObject> ref(target);
    markers_.push_back({at, [ref, message] {
                            if (GameObject* g = ref.get()) g->SendMessage(message);
                        }});
}

void PlayableDirector::Awake() {
    if (playOnAwake) Play();
}

void PlayableDirector::Play() {
    if (state_ == PlayState::Playing) return;
    // The flag survives Pause, so playing again goes on from the paused time; Stop clears it.
    if (!started_) time = 0;
    started_ = true;
    state_ = PlayState::Playing;
    played.Invoke(this);
    Evaluate();
}

void PlayableDirector::Pause() { state_ = PlayState::Paused; }

void PlayableDirector::Stop() {
    bool wasStarted = started_;
    state_ = PlayState::Paused;
    started_ = false;
    time = 0;
    // State is reset before the event, so a listener may call Play and start from 0.
    if (wasStarted) stopped.Invoke(this);
}

void PlayableDirector::Step(float dt) {
    if (state_ != PlayState::Playing) return;
    double before = time;
    time += dt;
    // Markers in time order, each once as the time passes it.
    std::vector<const Marker*> due;
    // Clamping comes before markers are picked: with duration 5, a step from 4.9 to 5.2 ends at 5,
    // so a marker at 5 fires and one at 5.1 does not.
    if (time >= duration) time = duration;
    // The span leaves out its start, which the previous step covered; nothing precedes 0, so a
    // marker there needs its own test.
    for (auto& m : markers_)
        if ((m.at > before || (before == 0 && m.at == 0)) && m.at <= time) due.push_back(&m);
    std::stable_sort(due.begin(), due.end(), [](const Marker* a, const Marker* b) { return a->at < b->at; });
    // Callbacks are copied out because one that adds a marker can reallocate markers_ and leave
    // the pointers in due dangling.
    std::vector<std::function<void()>> calls;
    for (auto* m : due) calls.push_back(m->callback);
    Evaluate();
    for (auto& c : calls)
        if (c) c();
    // A callback may have paused or stopped the timeline already, hence the state test.
    if (time >= duration && state_ == PlayState::Playing) Stop();
}

void PlayableDirector::Evaluate() {
    for (auto& t : tracks_) {
        GameObject* g = t.target.get();
        if (!g || !t.clip) continue;
        double local = time - t.start;
        if (local < 0) continue;
        t.clip->SampleAnimation(g->transform(), static_cast<float>(local));
    }
}

void PlayableDirector::Update() { Step(Time::deltaTime()); }

}  // namespace Engine
