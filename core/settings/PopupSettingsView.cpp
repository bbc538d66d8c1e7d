/*
 * Connects the widgets of the settings popup to the stored settings and the language switch.
 * OnStart fills the widgets from PrefsData; later slider changes go through the static Apply
 * methods of SettingsController, which also save them. The popup therefore keeps no copy of a
 * value and behaves like the menu's settings panel.
 */
#include "core/settings/PopupSettingsView.h"

#include "core/Localization.h"
#include "core/PrefsData.h"
#include "core/settings/SettingsController.h"
#include "core/settings/SettingsLayout.h"
#include "core/settings/SupportMail.h"
#include "core/widgets/ToggleButton.h"

namespace Project::App {

void PopupSettingsView::OnStart() {
    const auto& settings = PrefsData::Instance()->Settings();
    SettingsController::InitSlider(Sound.get(), SoundTitle.get(), settings.Volume);
    SettingsController::InitSlider(Sensivity.get(), SensivityTitle.get(), settings.Sensitivity);
    SettingsController::InitSlider(Music.get(), MusicTitle.get(), settings.MusicVolume);
    // The lit button is the language being shown; any other table lights English.
    const std::string language = Localization::Instance()->Language();
    const bool russian = language == Localization::RussianLanguage;
    const bool german = language == Localization::GermanLanguage;
    if (Ru) Ru->SetIsOn(russian);
    if (Ger) Ger->SetIsOn(german);
    if (En) En->SetIsOn(!russian && !german);
    // Bound only after the three initial states are set, so lighting the current language above
    // cannot reach these handlers and start a language change.
    ToggleButton::BindClick(En.get(), this, &PopupSettingsView::OnEnClick);
    ToggleButton::BindClick(Ru.get(), this, &PopupSettingsView::OnRuClick);
    ToggleButton::BindClick(Ger.get(), this, &PopupSettingsView::OnGeClick);
}

// Only activates the object and reads no settings itself; the sliders get their saved values in
// OnStart.
void PopupSettingsView::Show() { gameObject()->SetActive(true); }
void PopupSettingsView::Close() { gameObject()->SetActive(false); }

void PopupSettingsView::OnVolumeValueChange() { SettingsController::ApplyVolume(SoundTitle.get(), Sound.get()); }
void PopupSettingsView::OnMusicVolumeValueChange() {
    SettingsController::ApplyMusicVolume(MusicTitle.get(), Music.get());
}
void PopupSettingsView::OnSensivityValueChange() {
    SettingsController::ApplySensitivity(SensivityTitle.get(), Sensivity.get());
}

// The flag is ignored in all three language handlers: whichever state the button reports, its own
// language is requested.
void PopupSettingsView::OnEnClick(bool) { Localization::Instance()->ChangeLanguage(Localization::EnglishLocale); }
void PopupSettingsView::OnRuClick(bool) { Localization::Instance()->ChangeLanguage(Localization::RussianLocale); }
void PopupSettingsView::OnGeClick(bool) { Localization::Instance()->ChangeLanguage(Localization::GermanLocale); }

void PopupSettingsView::OnToggleNotification() { PrefsData::Instance()->Settings().Save(); }

void PopupSettingsView::OnSendMail() { SupportMail::Open(); }

void PopupSettingsView::BuildTemplate(Engine::GameObject& root) {
    SettingsLayout::BuildPopup(root);
}

}  // namespace Project::App
