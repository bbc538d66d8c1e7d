#pragma once
// The full-screen video player of the cinema and the music videos: play and
// pause, a seek bar, 15-second skips, volume, the aspect toggle, the time
// texts and controls that hide themselves after a while without input. The
// owning screen sets videoUrl, calls PlayDirectVideo and listens to the events.
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Engine {
class GameObject;
class Image;
class Slider;
class Text;
class VideoPlayer;
struct PointerEventData;
}  // namespace Engine

namespace Project::App {

class SimplePlayer : public Engine::Component {
public:
    Engine::Ref<Engine::VideoPlayer> videoPlayer;
    std::string videoUrl;
    Engine::Ref<Engine::GameObject> mainControllerUi;
    Engine::Ref<Engine::Slider> volumeSlider;
    Engine::Ref<Engine::Image> progress;
    Engine::Ref<Engine::Text> currentTimeString;
    Engine::Ref<Engine::Text> totalTimeString;
    Engine::Ref<Engine::GameObject> loadingContent;
    Engine::Ref<Engine::GameObject> playPauseContent;
    int autoHideControlsTime = 4;
    // A video that is still not ready after this many polls (one a second)
    // ends as a player error instead of loading for ever.
    int preparePollLimit = 20;
    Engine::Event<> OnVideoPaused;
    Engine::Event<> OnVideoFinished;
    Engine::Event<> OnBack;
    Engine::Ref<Engine::GameObject> BackButton;
    Engine::Ref<Engine::GameObject> FitHOn;
    Engine::Ref<Engine::GameObject> FitHOff;
    bool showingVolume = false;
    float hideScreenTime = 0;
    bool changeAspect = false;
    bool pauseCalled = false;

    void PlayDirectVideo();
    void Play();
    void Pause();
    void PlayPause();
    void Back();
    void Scroll15Backward() { SkipToSecond(-15); }
    void Scroll15Forward() { SkipToSecond(15); }
    void SkipToSecond(int sec);
    void SkipToPercent(float pct);
    void TrySkip(const Engine::PointerEventData& event);
    void OnBtnAspect();
    void VolumeSlider();
    void Volume();
    void HideControllers();
    static std::string FormatTime(int seconds);
    bool UserInteract() const;
    void EndReached(Engine::VideoPlayer* player);
    void ErrorReceived(Engine::VideoPlayer* player, const std::string& message);

    // The poll has given up on a video that never became ready.
    bool prepareTimedOut() const { return prepareTimedOut_; }

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    static Engine::Routine PreparePoll(Engine::Ref<SimplePlayer> self, int attempt);
    void ShowLoading(bool loading);
    bool prepareTimedOut_ = false;
    Engine::Vector2 lastMouse_;
};

}  // namespace Project::App
