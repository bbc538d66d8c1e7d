#pragma once
// The colouring screen over the viewport VV: the palette with its colours and
// layer buttons, the camera-mode, background, photo, revert and replay
// buttons, the likes the colours are worth, storing the colours into the
// fairy's look, and the ways out.
#include <memory>
#include <vector>

#include "core/popups/LumoraPopupView.h"
#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/ui/Graphic.h"
#include "picturegames/VV.h"

namespace Engine {
class Camera;
class Scene;
}  // namespace Engine

namespace Project::App {

class MainMenuController;
class PulseAnimation;
class ToggleButton;

struct IconCamRotate {
    Engine::Ref<Engine::GameObject> Icon;
    CameraRotateMode Mode = CameraRotateMode::Orbital;
};

class PaintingView : public UIView {
public:
    Engine::Ref<MainMenuController> UIMainMenuController;
    Engine::Ref<VV> CharacterModel;
    Engine::Ref<Engine::GameObject> Palette, PresetRoot, PalletCloseState, PalleteConfirmState, ButtonEndAnim;
    std::vector<Engine::Ref<Engine::GameObject>> PresetToggle;  // one per colour layer; on = chosen
    std::vector<IconCamRotate> IconsCamRotate;
    Engine::Ref<Engine::GameObject> ScreenshotCanvas;
    std::vector<Engine::Ref<Engine::Camera>> ScrenshotCameras;
    Engine::Ref<Engine::GameObject> RevertButton, ScreenButton;
    Engine::Ref<PulseAnimation> ScreenButtonPulse;
    Engine::Ref<Engine::GameObject> TapHint;  // "tap a part", while the palette is put away
};

class PaintingController : public UIController<PaintingView> {
public:
    float CloseTime = 0;
    CameraRotateMode CamRotateMode = CameraRotateMode::Plane;
    int likes = 0;
    bool isStartWithTaskGoal = false;
    bool IsPaletteOpen() const;

    void SetColor(const Engine::Image* image);
    void SetLayer(int layer);
    void OnBtnOpenPalette(bool isPaintingPart);
    void OnBtnClosePalette();
    void OnBtnChangeCameraMode();
    void OnBtnChangeBack();
    void OnBtnTakeScreenShot();
    void OnBtnPlayWinAnim();
    void OnBtnReset(bool isShowPopup);
    void OnBtnMenu(bool isShowPopup);
    // The back key and the menu's back: leaving, as the menu button does.
    void OnBtnBack();
    void LoadRoom();
    // Stores the colours into the fairy's look; false (and the player told)
    // when they could not be written.
    bool SaveProgress();
    void Exit();
    // Called by the viewport once its completion has played.
    void OnPaintingComplete(bool goalCompleted);
    // The scene closing under the screen (a reward popup's claim, a quit)
    // keeps the colours as surely as the back button does.
    void KeepColoursOnClose();
    // Layer button i on, the others off.
    void ShowLayerSelected(int layer);

    static void BuildScene(Engine::Scene& scene);
    static void RegisterTemplates();

protected:
    void OnCreate() override;
    void _OnEnable() override;
    void OnUpdate() override;
    void OnReleaseResource() override;

private:
    VV* Viewport() const;
    // The main menu's panel has no stage of its own: it only names her.
    bool IsMenuPanel() const;
    void HideLayerButtons();
    bool left_ = false;
};

class PopupPaintingRevertView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupPaintingRevertView";
    Engine::Ref<App::PaintingController> PaintingController;
    std::function<void()> SalonRevert;  // the salon's copy reverts the salon instead

    void Show();
    void OnBtnYes();
    void OnBtnNo();
    void Close() override;
    static void BuildTemplate(Engine::GameObject& root);
};

class PopupPaintingExitView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupPaintingExitView";
    Engine::Ref<VV> SceneController;
    Engine::Ref<App::PaintingController> PaintingController;

    void Show();
    void OnBtnYes();
    void OnBtnNo();
    void Close() override;
    static void BuildTemplate(Engine::GameObject& root);
};

}  // namespace Project::App
