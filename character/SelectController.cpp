/*
 * Runs the choice screen as a small state machine: ChangeState hides the panels it manages, then
 * shows those of the new state, so none carries over from the page before. The button handlers go
 * through it before they touch texts, highlights or the quiz. While the menu tutorial is
 * unfinished, the start page also runs a countdown, stepped in OnUpdate, that swaps one hint for
 * the other. The item last tapped is held in currentItem_, from which OnBtnStart takes the preset
 * to load the room with.
 */
#include "character/SelectController.h"

#include "character/ModelPreset.h"
#include "character/TestController.h"
#include "core/Localization.h"
#include "core/PrefsData.h"
#include "core/PresetsData.h"
#include "core/SceneLoader.h"
#include "core/menus/MainMenuController.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"

namespace Project::App {

void SelectController::Show(const Engine::Ref<Engine::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}

// ChangeState(START) called from START loads the old scene, so it must not be called here when the
// state is START already. The lines after that check set up the back button and hints for this
// case too.
void SelectController::_OnEnable() {
    auto* v = View();
    if (!v) return;
    // Back from the quiz or a description: the start page again.
    if (state_ != SelectState::START) ChangeState(SelectState::START);
    Show(v->BackButton, !PresetsData::Instance()->FirstStart);
    const bool tutorial = !PrefsData::Instance()->Tutorial().IsMenuEnded;
    Show(v->ResultTutorFX, tutorial);
    if (tutorial) StartHints();
}

void SelectController::_OnDisable() { StopHints(); }

void SelectController::StartHints() {
    auto* v = View();
    if (!v) return;
    Show(v->TestTutorFX, true);
    Show(v->SelectTutorFX, false);
    hintTimer_ = HintSwapSeconds;
}

void SelectController::StopHints() { hintTimer_ = -1; }

// A negative timer means idle, so each StartHints gives one swap at most. With frames of 0.5 s the
// 5 s countdown reaches 0 on the tenth frame, which swaps the hints and sets the timer to -1.
void SelectController::OnUpdate() {
    if (hintTimer_ < 0) return;
    hintTimer_ -= Engine::Time::deltaTime();
    if (hintTimer_ > 0) return;
    hintTimer_ = -1;
    if (auto* v = View()) {
        Show(v->TestTutorFX, false);
        Show(v->SelectTutorFX, true);
    }
}

void SelectController::ChangeState(SelectState state) {
    const SelectState previous = state_;
    if (state == SelectState::START && previous == SelectState::START) {
        // Back on the start page leaves the menu for where the player came from.
        SceneLoader::Instance()->LoadOldScene();
        return;
    }
    // Stored before the view is looked up, so the state changes even with no view to redraw.
    state_ = state;
    auto* v = View();
    if (!v) return;
    for (auto* go : {&v->InfoStart, &v->InfoTest, &v->InfoResult, &v->BackButton, &v->TestChoose, &v->FairyChoose,
                     &v->TestResult, &v->TestTutorFX, &v->SelectTutorFX})
        Show(*go, false);
    StopHints();
    switch (state) {
        case SelectState::SELECTRESULT:
            Show(v->InfoResult, true);
            Show(v->BackButton, true);
            Show(v->FairyChoose, true);
            if (v->SubtitleText) v->SubtitleText->text = Localization::GetValue("menu_simple_selection", "menu_simple_selection");
            break;
        case SelectState::TEST:
            Show(v->InfoTest, true);
            Show(v->BackButton, true);
            Show(v->TestChoose, true);
            break;
        case SelectState::START:
            Show(v->InfoStart, true);
            Show(v->FairyChoose, true);
            Show(v->BackButton, !PresetsData::Instance()->FirstStart);
            if (!PrefsData::Instance()->Tutorial().IsMenuEnded) StartHints();
            break;
        case SelectState::TESTRESULT: break;
    }
}

// The old highlight is hidden while currentItem_ still points at it; tapping the same item again
// just shows it anew. A null item still switches the page but leaves the title and description
// untouched.
void SelectController::OnBtnSelect(SelectItem* item) {
    if (SelectItem* old = currentItem_.get()) Show(old->Bg, false);
    ChangeState(SelectState::SELECTRESULT);
    currentItem_ = item;
    if (!item) return;
    Show(item->Bg, true);
    auto* v = View();
    if (!v || !item->Preset) return;
    if (auto* t = v->SelectTitleText.get()) {
        t->text = Localization::GetValue(item->Preset->Name, item->Preset->Name);
        t->gameObject()->SetActive(true);
    }
    if (auto* t = v->SelectDescrText.get()) {
        t->text = Localization::GetValue(item->Preset->Description, item->Preset->Description);
        t->gameObject()->SetActive(true);
    }
}

void SelectController::OnBtnTest() {
    ChangeState(SelectState::TEST);
    auto* v = View();
    if (!v) return;
    // The quiz has a screen of its own in the menu; its back button comes back here.
    if (auto* menu = v->UIMainMenuController.get()) menu->ShowTest();
    // These calls follow ShowTest because enabling the quiz puts it on its start page, and
    // disabling it clears backToChoice.
    if (auto* test = v->TestController.get()) {
        test->backToChoice = true;
        test->OnStartTest();
    }
}

void SelectController::OnBtnStart() {
    if (SelectItem* item = currentItem_.get(); item && item->Preset) PresetsData::Instance()->SetCurrentPreset(item->Preset);
    gameObject()->SetActive(false);
    if (auto* v = View())
        if (auto* menu = v->UIMainMenuController.get()) menu->LoadRoom();
}

void SelectController::OnBtnBack() {
    ChangeState(SelectState::START);
    if (SelectItem* item = currentItem_.get()) Show(item->Bg, false);
}

}  // namespace Project::App
