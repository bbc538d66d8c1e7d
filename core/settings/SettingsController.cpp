/*
 * Moves values between the settings widgets, the stored settings and the running services.
 * InitSlider carries a saved value to a slider; the Apply methods go the other way, first to the
 * caption, then to the stored field and Save, and for the two volumes on to the sound controller.
 * These helpers are static and take bare widgets, so the settings popup can run the same code as
 * this panel.
 */
#include "core/settings/SettingsController.h"

#include <sstream>

#include "core/Localization.h"
#include "core/NotificationManager.h"
#include "core/PrefsData.h"
#include "core/SoundController.h"
#include "core/menus/MainMenuController.h"
#include "core/settings/SupportMail.h"
#include "engine/GameObject.h"

namespace Project::App {

// The stream's default format drops trailing zeros: 50.0f becomes "50", where std::to_string would
// give "50.000000".
std::string SettingsController::Caption(float value) {
    std::ostringstream text;
    text << value;
    return Localization::Format(CaptionFormat, {text.str()});
}

void SettingsController::SetCaption(Engine::Text* title, const Engine::Slider* slider) {
    if (title && slider) title->text = Caption(slider->value());
}

void SettingsController::InitSlider(Engine::Slider* slider, Engine::Text* title, int saved) {
    if (!slider) return;
    // Set without raising onValueChanged, since that event leads to an Apply method, which would
    // save the settings while they are only being loaded. The caption must therefore be refreshed
    // here by hand.
    slider->SetValueWithoutNotify(static_cast<float>(saved));
    SetCaption(title, slider);
}

void SettingsController::ApplyVolume(Engine::Text* title, const Engine::Slider* slider) {
    if (!slider) return;
    SetCaption(title, slider);
    auto& settings = PrefsData::Instance()->Settings();
    settings.Volume = static_cast<int>(slider->value());
    settings.Save();
    // The setting runs over 0..100 but the sound controller is given a fraction: 50 becomes 0.5.
    SoundController::Instance()->SetVolume(slider->value() / 100.0f);
}

void SettingsController::ApplyMusicVolume(Engine::Text* title, const Engine::Slider* slider) {
    if (!slider) return;
    SetCaption(title, slider);
    auto& settings = PrefsData::Instance()->Settings();
    settings.MusicVolume = static_cast<int>(slider->value());
    settings.Save();
    SoundController::Instance()->SetMusicVolume(slider->value() / 100.0f);
}

// Unlike the volumes, the new sensitivity is only stored; no service is told about it here.
void SettingsController::ApplySensitivity(Engine::Text* title, const Engine::Slider* slider) {
    if (!slider) return;
    SetCaption(title, slider);
    auto& settings = PrefsData::Instance()->Settings();
    settings.Sensitivity = static_cast<int>(slider->value());
    settings.Save();
}

void SettingsController::OnStart() {
    auto* v = View();
    if (!v) return;
    const auto& settings = PrefsData::Instance()->Settings();
    InitSlider(v->Sound.get(), v->SoundTitle.get(), settings.Volume);
    InitSlider(v->Sensivity.get(), v->SensivityTitle.get(), settings.Sensitivity);
    InitSlider(v->Music.get(), v->MusicTitle.get(), settings.MusicVolume);
    // A notifying call would run OnToggleNotification, which saves and reports a change the player
    // did not make.
    if (v->NotificationToggle) v->NotificationToggle->SetIsOnWithoutNotify(settings.IsNotification);
}

void SettingsController::OnVolumeValueChange() {
    if (auto* v = View()) ApplyVolume(v->SoundTitle.get(), v->Sound.get());
}

void SettingsController::OnMusicVolumeValueChange() {
    if (auto* v = View()) ApplyMusicVolume(v->MusicTitle.get(), v->Music.get());
}

void SettingsController::OnSensivityValueChange() {
    if (auto* v = View()) ApplySensitivity(v->SensivityTitle.get(), v->Sensivity.get());
}

void SettingsController::OnToggleNotification() {
    auto* v = View();
    if (!v || !v->NotificationToggle) return;
    const bool on = v->NotificationToggle->isOn();
    auto& settings = PrefsData::Instance()->Settings();
    // Stored and saved before the manager is told, so the settings already hold the new state when
    // it reacts.
    settings.IsNotification = on;
    settings.Save();
    NotificationManager::Instance()->OnNotificationSettingChanged(on);
}

void SettingsController::OnBtnChangeLang() { Localization::Instance()->ChangeLanguage(false); }

void SettingsController::OnSendMail() { SupportMail::Open(); }

void SettingsController::OnBtnBack() {
    // The panel hides itself in any case; the return to the lobby is skipped when the view or its
    // menu link is null.
    gameObject()->SetActive(false);
    if (auto* v = View())
        if (auto* menu = v->UIMainMenuController.get()) menu->ShowLobby();
}

}  // namespace Project::App
