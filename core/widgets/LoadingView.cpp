/*
 * Fills the progress display and switches between it and the buttons by activating game objects.
 * References that are not set are skipped, so a screen may use just some of the parts.
 */
#include "core/widgets/LoadingView.h"

#include "core/PrefsData.h"

namespace Project::App {

namespace {
void SetShown(Engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
void SetShown(Engine::GameObject* g, bool shown) {
    if (g) g->SetActive(shown);
}
}  // namespace

void LoadingView::Awake() {
    if (LoadingProgressBar) LoadingProgressBar->fillAmount = 0;
}

void LoadingView::UpdateProgressBar(float value) {
    if (LoadingProgressBar) LoadingProgressBar->fillAmount = value;
    // Expects a fraction; the percentage is cut, not rounded, so 0.456 shows 45%.
    if (LoadingProgressText)
        LoadingProgressText->text = " \u2022 " + std::to_string(static_cast<int>(value * 100.0f)) + "%";
}

void LoadingView::ShowButtonStart() {
    // Without a start button the tutorial hints stay as they are too.
    if (!Start) return;
    const bool tutorial = !PrefsData::Instance()->Tutorial().IsMenuEnded;
    SetShown(TutorialIconPointer.get(), tutorial);
    SetShown(TutorialBacklight.get(), tutorial);
    SetShown(Start.get(), true);
}

void LoadingView::ShowWrongVerButton() {
    SetShown(WrongVer.get(), true);
    SetShown(WrongVerText.get(), true);
    SetShown(LoadingProgressRoot.get(), false);
}

void LoadingView::ShowSaveButton() {
    SetShown(Save.get(), true);
    SetShown(Start1.get(), true);
    SetShown(LoadingProgressRoot.get(), false);
}

void LoadingView::HideSaveButton() {
    SetShown(Save.get(), false);
    SetShown(Start1.get(), false);
    SetShown(LoadingProgressRoot.get(), true);
}

void LoadingView::Close() {
    gameObject()->SetActive(false);
    if (OnClose) {
        // Runs a copy, because the handler may replace or clear OnClose while it is running.
        auto action = OnClose;
        action();
    }
}

}  // namespace Project::App
