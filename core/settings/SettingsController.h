#pragma once
// The settings panel of the main menu: volumes, touch sensitivity,
// notifications, language and the support mail. Every change is saved at once.
#include <string>

#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Project::App {

class MainMenuController;

class SettingsView : public UIView {
public:
    Engine::Ref<MainMenuController> UIMainMenuController;
    // Over 0..100.
    Engine::Ref<Engine::Slider> Sound;
    Engine::Ref<Engine::Slider> Music;
    Engine::Ref<Engine::Slider> Sensivity;
    Engine::Ref<Engine::Text> SoundTitle;
    Engine::Ref<Engine::Text> MusicTitle;
    Engine::Ref<Engine::Text> SensivityTitle;
    Engine::Ref<Engine::Toggle> NotificationToggle;
};

class SettingsController : public UIController<SettingsView> {
public:
    static constexpr const char* CaptionFormat = " \u2022 {0}%";
    // " • 50%" for a slider at 50.
    static std::string Caption(float value);

    void OnVolumeValueChange();
    void OnMusicVolumeValueChange();
    void OnSensivityValueChange();
    void OnToggleNotification();
    void OnBtnChangeLang();
    void OnSendMail();
    void OnBtnBack();

    // Shared with the settings popup.
    static void SetCaption(Engine::Text* title, const Engine::Slider* slider);
    static void InitSlider(Engine::Slider* slider, Engine::Text* title, int saved);
    static void ApplyVolume(Engine::Text* title, const Engine::Slider* slider);
    static void ApplyMusicVolume(Engine::Text* title, const Engine::Slider* slider);
    static void ApplySensitivity(Engine::Text* title, const Engine::Slider* slider);

protected:
    void OnStart() override;
};

}  // namespace Project::App
