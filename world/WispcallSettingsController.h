#pragma once
// The phone's settings card: sound, music and camera sensitivity sliders
// saved at once, the three language toggles and the cache clean-up. The same
// card may stand alone as a menu card (IsMenu) with an info badge of its own.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace Engine {
class Button;
class Slider;
class Text;
}  // namespace Engine

namespace Project::App {

class BlurredBackground;
class ToggleButton;
class TriggerStates;

class WispcallSettingsController : public Engine::Component {
public:
    bool IsMenu = false;
    Engine::Ref<Engine::GameObject> Info, InfoSettingsOpened;
    Engine::Ref<BlurredBackground> BgBlur;
    Engine::Ref<Engine::Button> Back;
    Engine::Ref<Engine::GameObject> BackGroundCloseBtn;
    Engine::Ref<Engine::Slider> Sensivity, Sound, Music;
    Engine::Ref<Engine::Text> SensivityTitle, SoundTitle, MusicTitle;
    Engine::Ref<ToggleButton> En, Ru, Ger;
    bool isShowBigWispcall = false;
    Engine::Ref<TriggerStates> WispcallContainerAnimator;

    void OnVolumeValueChange();
    void OnMusicVolumeValueChange();
    void OnSensivityValueChange();
    void OnEnClick(bool isOn);
    void OnRuClick(bool isOn);
    void OnGeClick(bool isOn);
    void OnClearCache();
    void OnShowBigWispcallClick();
    void OnCloseBigWispcallClick() { CloseBigWispcall(); }
    void CloseBigWispcall();

protected:
    void Start() override;

private:
    static Engine::Routine ShowRoutine(Engine::Ref<WispcallSettingsController> self);
    Engine::Coroutine showRoutine_, closeRoutine_;
};

}  // namespace Project::App
