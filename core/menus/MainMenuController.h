#pragma once
// The menu scene "Start": decides where a launch goes (loading bar and the
// fairy carousel for a new player, the version check and the room for a
// returning one) and switches the menu's sub-panels.
#include <memory>
#include <string>
#include <vector>

#include "backend/BackendRecords.h"
#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/tween/Easing.h"

namespace Project::App {

class LoadingView;
class LobbyController;
class SelectController;
class TestController;
class LibraryController;
class PaintingController;
class GalleryController;
class SettingsController;
class LumoraSelectCharacterController;
class ModelPreset;
class VV;

class MainMenuView : public UIView {
public:
    Engine::Ref<LoadingView> UILoadingView;
    Engine::Ref<LobbyController> UILobbyController;
    Engine::Ref<SelectController> UISelectController;
    Engine::Ref<TestController> UITestController;
    Engine::Ref<LibraryController> UILibraryController;
    Engine::Ref<PaintingController> UIPaintingController;
    Engine::Ref<GalleryController> UIGalleryController;
    Engine::Ref<SettingsController> UISettingsController;
    // The colouring view of the demo variant.
    Engine::Ref<VV> CharacterModel;
    // Fake progress (0..1) to the bar shown (0..1).
    Engine::AnimationCurve FakeLoad = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    bool DemoMenu = false;
    // Shown by the demo view when no fairy is chosen.
    std::shared_ptr<ModelPreset> DefaultPreset;
    Engine::Ref<LumoraSelectCharacterController> SelectCharacter;
};

class MainMenuController : public UIController<MainMenuView> {
public:
    bool loading = true;
    float curFakeTimeSec = 0;
    // The first launch's bar makes the carousel's fairies while it runs.
    bool makeCarousel = false;
    int carouselFramesShown = 0;
    int fakeTimeSecSpeed = 1;
    float MaxFakeLoadTimeSec = 120;
    // The store address of the last version reply.
    std::string gameURL;

    void ShowSelect();
    void ShowTest();
    void ShowLobby();
    void ShowLibrary();
    void ShowGallery();
    void ShowSettings();
    void ShowPainting();
    void ShowLoading();
    void HideLoading();

    void ContinueLoad();
    void GetVersion();
    void GetPlayerData();
    // Leaves the menu: back to the scene the player came from, else the shared room.
    void LoadRoom();
    void ShowModel();
    // The update button: opens the store address of the version reply.
    void OnBtnOpenURL();
    void OnBtnPopupNickNameShow();
    void GetLogin();
    void IsPopupNickNameClosed(bool state);
    void IsPopupNickNameLogined(bool state);

    // What a version reply decides (also the path after a failed request).
    void OnVersion(const Utils::VersionItem& item);
    void OnVersionError(const std::string& error);
    // Only web addresses are handed to the URL opener.
    static bool IsWebAddress(const std::string& url);
    // The back key: closes the upper popup, else acts as the shown panel's back button.
    void OnBackKey();

protected:
    void OnStart() override;
    void LateUpdate() override;
    void OnUpdate() override;

private:
    // What the start does once any notice was read.
    void StartLoad();
    // No fairy saved on the launch's first pass, a later pass, or the demo.
    bool IsFirstOrDemo() const;
    // Shows one sub-panel and hides the others and the loading panel.
    void ShowPanel(Engine::Component* panel);
    std::vector<Engine::Component*> Panels() const;
    void HidePanelsExcept(Engine::Component* keep);
    void ShowLoadingPanel();
    void HideLoadingPanel();
};

}  // namespace Project::App
