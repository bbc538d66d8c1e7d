#pragma once
// The beauty salon: the scene's controller and preloader (the fairy's salon
// model, the three tables and their modes), the salon screen with its
// buttons, and the tappable objects on the tables that open the choosers.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Preloader.h"
#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace Engine {
class Camera;
class Canvas;
class MeshRenderer;
class ParticleSystem;
class Texture2D;
class GameObject;
}  // namespace Engine

namespace Project::App {

class ManagerMT;

enum class SalonGameMode { MakeUp = 0, Manicure = 1, Foto = 2 };

class SalonGame : public SimplePreloader {
public:
    static inline Engine::Ref<SalonGame> Current;
    static bool IsAlive() { return static_cast<bool>(Current); }
    // The salon is open in this mode.
    static bool IsIn(SalonGameMode mode) { return Current && Current->GameMode == mode; }

    SalonGameMode GameMode = SalonGameMode::MakeUp;
    Engine::Ref<Engine::GameObject> MakeUpTable, ManicureTable, FotoTable;
    Engine::Ref<Engine::Camera> ManicureCamera;
    Engine::Vector3 ManicureCameraSpawnPostion{};
    Engine::Event<SalonGameMode> OnGameModeChange;
    Engine::Ref<ManagerMT> managerMT;
    int likes = 0;
    // Items unlocked by an advert for this visit only.
    std::set<std::string> UnlockedItemsForAds;
    // Where the salon model goes (the scene root by default).
    Engine::Ref<Engine::GameObject> ModelRoot;

    void SwitchMode();
    void SwitchMode(SalonGameMode mode);
    void ResetManicureCamera();
    void OnFairyChanged();
    // A popup other than the salon's own choosers is open: the salon ignores the world.
    static bool IsWorldBlocked();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    Engine::Routine LoadIternal() override;

private:
    void ApplyTables();
    void CloseChoosers();
    static Engine::Routine WaitContest(Engine::Ref<SalonGame> self);
};

class SalonView : public UIView {
public:
    Engine::Ref<Engine::GameObject> ScreenshotCanvas;
    std::vector<Engine::Ref<Engine::Camera>> ScrenshotCameras;
    Engine::Ref<Engine::GameObject> BackButton, PostLookButton, RevertButton, ScreenButton;
    ManagerMT* GetManagerMT() const;
};

class SalonController : public UIController<SalonView> {
public:
    bool isStartWithTaskGoal = false;

    void OnBtnMenu(bool isShowPopup);
    void Exit();
    void OnBtnPostLook();
    void OnBtnReset(bool isShowPopup);
    void OnBtnTakeScreenShot();

protected:
    void OnCreate() override;
    void OnReleaseResource() override;

private:
    // The photo service took the photo: the player decides whether it stays.
    void OnPhotoTaken(const std::string& path, std::shared_ptr<Engine::Texture2D> picture);
    void ShowScreenLimit();
    // A photo the service dropped without a word (the picture could not be
    // read back or written): the flash goes and the player is told.
    static Engine::Routine WatchPhoto(Engine::Ref<SalonController> self, std::shared_ptr<bool> answered);
    void ShowMessage(const std::string& key);
    void ShowButtons(SalonGameMode mode);
    int modeListener_ = 0;
};

// A tappable object on a salon table.
class BaseSelectTrigger : public Engine::Component {
public:
    static constexpr float TapLockSeconds = 0.7f;

    Engine::Ref<Engine::MeshRenderer> render;
    Engine::Ref<Engine::ParticleSystem> SelectVfx;
    int ID = 0;
    float lockSelectObjectTime = 0;
    Engine::Event<BaseSelectTrigger*> OnSelected;

    // A tap on its collider.
    virtual void CheckCanSelect();
    virtual void SelectIternal();
    virtual void Unselect();
    void Select();
    bool IsSelected() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Closing the chooser unselects the trigger that opened it.
    std::function<void()> UnselectCallback();

private:
    int modeListener_ = 0;
};

class GameModeTrigger : public BaseSelectTrigger {
public:
    void SelectIternal() override;
};
// The six makeup parts: one chooser each.
class MakeupPartTrigger : public BaseSelectTrigger {
public:
    int Part = 0;  // PartType
    void SelectIternal() override;
};
class MakeupLipsTrigger : public MakeupPartTrigger {
public:
    MakeupLipsTrigger() { Part = 0; }
};
class MakeupBrowTrigger : public MakeupPartTrigger {
public:
    MakeupBrowTrigger() { Part = 1; }
};
class MakeupEyeTrigger : public MakeupPartTrigger {
public:
    MakeupEyeTrigger() { Part = 2; }
};
class MakeupEyeShadowTrigger : public MakeupPartTrigger {
public:
    MakeupEyeShadowTrigger() { Part = 3; }
};
class MakeupBlushTrigger : public MakeupPartTrigger {
public:
    MakeupBlushTrigger() { Part = 4; }
};
class MakeupSkinColorTrigger : public MakeupPartTrigger {
public:
    MakeupSkinColorTrigger() { Part = 5; }
};
class MakeupHairsTrigger : public BaseSelectTrigger {
public:
    void SelectIternal() override;
};
class MakeupJewelriesTrigger : public BaseSelectTrigger {
public:
    void SelectIternal() override;
};
class ManicureNailsTrigger : public BaseSelectTrigger {
public:
    void SelectIternal() override;
};
class ManicureNailStickersTrigger : public BaseSelectTrigger {
public:
    void SelectIternal() override;
};
class ManicureJewelriesTrigger : public BaseSelectTrigger {
public:
    void SelectIternal() override;
};

// Turns taps on the salon's tables into trigger selections: a press and
// release close together (0.3 cm), not on the UI, hitting a trigger's collider.
class SalonTapInput : public Engine::Component {
protected:
    void Update() override;

private:
    Engine::Vector2 pressAt_{};
    bool pressed_ = false;
    bool pressOnUi_ = false;
};

// Builds the salon scene "BeautySaloon_v_0_0_1" and registers its templates.
void RegisterSalonScene();

}  // namespace Project::App
