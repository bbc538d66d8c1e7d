#pragma once
// The settings popup of the salon menu: the three sliders and two language
// buttons, English and Russian, as one group.
#include "core/popups/LumoraPopupView.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Project::App {

class ToggleButton;

class PopupSettingsView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupSettingsView";

    Engine::Ref<Engine::Slider> Sound;
    Engine::Ref<Engine::Slider> Music;
    Engine::Ref<Engine::Slider> Sensivity;
    Engine::Ref<Engine::Text> SoundTitle;
    Engine::Ref<Engine::Text> MusicTitle;
    Engine::Ref<Engine::Text> SensivityTitle;
    Engine::Ref<ToggleButton> En;
    Engine::Ref<ToggleButton> Ru;
    Engine::Ref<ToggleButton> Ger;

    void Show();
    void Close() override;
    void OnVolumeValueChange();
    void OnMusicVolumeValueChange();
    void OnSensivityValueChange();
    void OnEnClick(bool isOn);
    void OnRuClick(bool isOn);
    void OnGeClick(bool isOn);
    // The popup has no notification switch of its own: this only saves the settings again.
    void OnToggleNotification();
    void OnSendMail();

    static void BuildTemplate(Engine::GameObject& root);

protected:
    void OnStart() override;
};

}  // namespace Project::App
