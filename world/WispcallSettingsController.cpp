/*
 * Fills the settings card from the saved preferences, passes slider and toggle changes on to the
 * shared settings and localization code, and opens and closes the card's large form. Start loads
 * the sliders and binds the toggles; after that the handlers are plain forwards that keep no copy
 * of a value. Opening runs as a coroutine that swaps the objects first and raises
 * isShowBigWispcall 0.2 seconds later, while closing does its work in a single call.
 */
#include "world/WispcallSettingsController.h"

#include "core/BlurredBackground.h"
#include "core/CacheController.h"
#include "core/Localization.h"
#include "core/PrefsData.h"
#include "core/settings/SettingsController.h"
#include "core/widgets/ToggleButton.h"
#include "engine/ui/Selectable.h"
#include "world/TriggerStates.h"

namespace Project::App {

namespace {
// Accepts null, so references left unset in a scene are skipped. It compares the object's own
// flag, not whether its parents are active, and calls SetActive only on a change.
void SetShown(Engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}
}  // namespace

void WispcallSettingsController::Start() {
    // The back button and the info badge exclude each other: the menu card has the badge, the card
    // inside the phone has the way back.
    if (auto* b = Back.get()) SetShown(b->gameObject(), !IsMenu);
    SetShown(Info.get(), IsMenu);
    // The saved values, without raising the sliders' change events: opening saves nothing.
    const auto& settings = PrefsData::Instance()->Settings();
    SettingsController::InitSlider(Sound.get(), SoundTitle.get(), settings.Volume);
    SettingsController::InitSlider(Sensivity.get(), SensivityTitle.get(), settings.Sensitivity);
    SettingsController::InitSlider(Music.get(), MusicTitle.get(), settings.MusicVolume);
    ToggleButton::BindClick(En.get(), this, &WispcallSettingsController::OnEnClick);
    ToggleButton::BindClick(Ru.get(), this, &WispcallSettingsController::OnRuClick);
    ToggleButton::BindClick(Ger.get(), this, &WispcallSettingsController::OnGeClick);
}

void WispcallSettingsController::OnVolumeValueChange() { SettingsController::ApplyVolume(SoundTitle.get(), Sound.get()); }
void WispcallSettingsController::OnMusicVolumeValueChange() {
    SettingsController::ApplyMusicVolume(MusicTitle.get(), Music.get());
}
void WispcallSettingsController::OnSensivityValueChange() {
    SettingsController::ApplySensitivity(SensivityTitle.get(), Sensivity.get());
}

// The toggles hand over their locale whatever state they report.
void WispcallSettingsController::OnEnClick(bool) { Localization::Instance()->ChangeLanguage(Localization::EnglishLocale); }
void WispcallSettingsController::OnRuClick(bool) { Localization::Instance()->ChangeLanguage(Localization::RussianLocale); }
void WispcallSettingsController::OnGeClick(bool) { Localization::Instance()->ChangeLanguage(Localization::GermanLocale); }

void WispcallSettingsController::OnClearCache() {
    if (CacheController::IsAlive()) CacheController::Instance()->ClearCache();
}

void WispcallSettingsController::OnShowBigWispcallClick() {
    // A click during the 0.2 second wait replaces the pending opening, so the wait starts over.
    if (!showRoutine_.IsDone()) StopCoroutine(showRoutine_);
    showRoutine_ = StartCoroutine(ShowRoutine(this));
}

void WispcallSettingsController::CloseBigWispcall() {
    SetShown(InfoSettingsOpened.get(), false);
    // Outside the menu the badge stays hidden, as Start left it.
    if (IsMenu) {
        SetShown(Info.get(), true);
        SetShown(BackGroundCloseBtn.get(), false);
        if (auto* a = WispcallContainerAnimator.get()) a->SetTrigger("Normal");
    }
    if (auto* blur = BgBlur.get()) blur->HideBackground();
    isShowBigWispcall = false;
    closeRoutine_ = Engine::Coroutine();
}

Engine::Routine WispcallSettingsController::ShowRoutine(Engine::Ref<WispcallSettingsController> self) {
    if (!self) co_return;
    SetShown(self->BackGroundCloseBtn.get(), true);
    SetShown(self->Info.get(), false);
    SetShown(self->InfoSettingsOpened.get(), true);
    const std::string language = Localization::Instance()->Language();
    // Set anew from the current language at each opening, so a change made elsewhere shows up
    // here.
    if (auto* t = self->Ru.get()) t->SetIsOn(language == Localization::RussianLanguage);
    if (auto* t = self->En.get()) t->SetIsOn(language == Localization::EnglishLanguage);
    if (auto* t = self->Ger.get()) t->SetIsOn(language == Localization::GermanLanguage);
    if (auto* blur = self->BgBlur.get()) blur->ShowBackground();
    if (auto* a = self->WispcallContainerAnimator.get()) a->SetTrigger("SmallToLarge_DisplayInfoLong");
    co_await Engine::WaitForSeconds(0.2f);
    // The card may have been destroyed during the wait, so the reference is tested again before
    // its fields are touched.
    if (!self) co_return;
    self->isShowBigWispcall = true;
    self->showRoutine_ = Engine::Coroutine();
}

}  // namespace Project::App
