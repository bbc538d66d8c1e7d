/*
 * Runs the main menu from its loading bar to the library panel, and handles the back key. OnStart
 * either skips the loading, when another scene came before, or sets the bar to zero; LateUpdate
 * then advances it until the `loading` flag is cleared. The Show methods only switch their own
 * panel on and hide no other.
 */
#include "core/menus/SalonMainMenuController.h"

#include <algorithm>

#include "core/SceneLoader.h"
#include "core/menus/LobbyController.h"
#include "core/menus/BackKey.h"
#include "core/popups/PopupManager.h"
#include "core/settings/PopupSettingsView.h"
#include "core/settings/SettingsController.h"
#include "core/widgets/LoadingView.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "media/GalleryController.h"
#include "media/ScreenshotsController.h"
#include "online/PopupParentalControlView.h"

namespace Project::App {

namespace {
void Show(Engine::GameObject* g) {
    if (g) g->SetActive(true);
}
// A panel that is active itself but lies under a hidden parent counts as not shown.
bool Shown(Engine::GameObject* g) { return g && g->activeInHierarchy(); }
}  // namespace

void SalonMainMenuController::ShowLibrary() {
    if (auto* v = View()) Show(v->UILibraryController.get());
}
void SalonMainMenuController::ShowLobby() {
    if (auto* v = View())
        if (v->UILobbyController) Show(v->UILobbyController->gameObject());
}
void SalonMainMenuController::ShowPainting() {
    if (auto* v = View()) Show(v->UISaloonController.get());
}
void SalonMainMenuController::ShowGallery() {
    if (auto* v = View())
        if (v->UIGalleryController) Show(v->UIGalleryController->gameObject());
}

void SalonMainMenuController::ShowSettings() {
    auto* manager = PopupManager::Instance();
    auto* gate = manager->GetRegisteredPopup<PopupParentalControlView>();
    // Without the gate the settings stay closed; there is no way round it here.
    if (!gate) return;
    gate->Show([] {
        // The callback runs later, so it captures nothing and looks the manager up again, which
        // may be gone by then.
        auto* registry = PopupManager::Existing();
        if (!registry) return;
        if (auto* settings = registry->GetRegisteredPopup<PopupSettingsView>()) settings->Show();
    });
}

void SalonMainMenuController::OnStart() {
    UIController::OnStart();
    auto* v = View();
    // Coming back from another scene: no loading bar, and the start banner flag is left alone.
    if (SceneLoader::Instance()->OldSceneType != SceneType::None) {
        loading = false;
        ShowLibrary();
        return;
    }
    if (v && v->UILoadingView) {
        v->UILoadingView->gameObject()->SetActive(true);
        v->UILoadingView->UpdateProgressBar(0);
    }
    SceneLoader::IsShowStartBanner = true;
}

void SalonMainMenuController::LateUpdate() {
    if (!loading) return;
    auto* v = View();
    curFakeTimeSec += Engine::Time::deltaTime() * static_cast<float>(fakeTimeSecSpeed);
    const float share = MaxFakeLoadTimeSec > 0 ? std::clamp(curFakeTimeSec / MaxFakeLoadTimeSec, 0.0f, 1.0f) : 1.0f;
    // A product, so both parts hold the bar back: 60 of 120 seconds with half of the screenshots
    // loaded gives 0.5 x 0.5 = 0.25. A maximum time of zero or less counts as time already up.
    const float p = share * ScreenshotsController::Instance()->LoadingProgress();
    LoadingView* panel = v ? v->UILoadingView.get() : nullptr;
    if (p < 1) {
        if (panel) panel->UpdateProgressBar(v->FakeLoad.Evaluate(p));
        return;
    }
    curFakeTimeSec = 0;
    fakeTimeSecSpeed = 1;
    if (panel) panel->gameObject()->SetActive(false);
    // Ends the work of LateUpdate, so the library is opened once per loading. This happens even
    // without a view or panel.
    loading = false;
    ShowLibrary();
}

void SalonMainMenuController::OnUpdate() {
    if (BackKey::Pressed()) OnBackKey();
}

// One press does one step: each case returns before the next is looked at.
void SalonMainMenuController::OnBackKey() {
    if (auto* manager = PopupManager::Existing(); manager && manager->IsShowing()) {
        manager->CloseCurrentPopup();
        return;
    }
    auto* v = View();
    if (!v) return;
    if (Shown(v->UISaloonController.get())) {
        // Out of the salon, back to the fairies.
        v->UISaloonController->SetActive(false);
        ShowLibrary();
        return;
    }
    if (v->UISettingsController && Shown(v->UISettingsController->gameObject())) v->UISettingsController->OnBtnBack();
}

}  // namespace Project::App
