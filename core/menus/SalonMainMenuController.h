#pragma once
// The menu of the salon-only app: a loading bar, then the fairy carousel that
// leads to the salon; the settings sit behind the parental gate.
#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/tween/Easing.h"

namespace Project::App {

class LoadingView;
class LobbyController;
class SettingsController;
class GalleryController;

class SalonMainMenuView : public UIView {
public:
    Engine::Ref<LoadingView> UILoadingView;
    Engine::Ref<LobbyController> UILobbyController;
    // The fairy carousel that opens the salon.
    Engine::Ref<Engine::GameObject> UILibraryController;
    // The salon panel.
    Engine::Ref<Engine::GameObject> UISaloonController;
    Engine::Ref<SettingsController> UISettingsController;
    Engine::Ref<GalleryController> UIGalleryController;
    Engine::AnimationCurve FakeLoad = Engine::AnimationCurve::Linear(0, 0, 1, 1);
};

class SalonMainMenuController : public UIController<SalonMainMenuView> {
public:
    bool loading = true;
    float curFakeTimeSec = 0;
    int fakeTimeSecSpeed = 1;
    float MaxFakeLoadTimeSec = 120;

    void ShowLibrary();
    void ShowLobby();
    // Shows the salon panel.
    void ShowPainting();
    void ShowGallery();
    // Behind the parental gate: the settings popup.
    void ShowSettings();
    // The back key: the newest popup, else the salon panel, else the settings panel.
    void OnBackKey();

protected:
    void OnStart() override;
    void OnUpdate() override;
    void LateUpdate() override;
};

}  // namespace Project::App
