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
    const bool russian = Localization::Instance()->Language() == Localization::RussianLanguage;
    if (Ru) Ru->SetIsOn(russian);
    if (En) En->SetIsOn(!russian);
    Engine::Ref<PopupSettingsView> self(this);
    if (En)
        En->OnToggleButtonClick.Add([self](bool isOn) {
            if (auto* s = self.get()) s->OnEnClick(isOn);
        });
    if (Ru)
        Ru->OnToggleButtonClick.Add([self](bool isOn) {
            if (auto* s = self.get()) s->OnRuClick(isOn);
        });
}

void PopupSettingsView::Show() { gameObject()->SetActive(true); }
void PopupSettingsView::Close() { gameObject()->SetActive(false); }

void PopupSettingsView::OnVolumeValueChange() { SettingsController::ApplyVolume(SoundTitle.get(), Sound.get()); }
void PopupSettingsView::OnMusicVolumeValueChange() {
    SettingsController::ApplyMusicVolume(MusicTitle.get(), Music.get());
}
void PopupSettingsView::OnSensivityValueChange() {
    SettingsController::ApplySensitivity(SensivityTitle.get(), Sensivity.get());
}

void PopupSettingsView::OnEnClick(bool) { Localization::Instance()->ChangeLanguage(Localization::EnglishLocale); }
void PopupSettingsView::OnRuClick(bool) { Localization::Instance()->ChangeLanguage(Localization::RussianLocale); }

void PopupSettingsView::OnToggleNotification() { PrefsData::Instance()->Settings().Save(); }

void PopupSettingsView::OnSendMail() { SupportMail::Open(); }

void PopupSettingsView::BuildTemplate(Engine::GameObject& root) {
    SettingsLayout::BuildPopup(root);
}

}  // namespace Project::App
