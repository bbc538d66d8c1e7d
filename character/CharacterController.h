#pragma once
// Touch controls of the fairy on the dress-up screens: one finger turns her,
// two fingers scale her (the salon) or zoom a camera (hooks the wardrobe
// configures). In the salon's manicure mode two fingers zoom the manicure
// camera towards one of her hands.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {
class Camera;
}

namespace Project::App {

class CharacterModel;
class ModelPreset;
enum class SalonGameMode;

// Min + (Max - Min) x clamp(sensitivity / 100, 0, 1).
float SensitivityScaled(float min, float max, int sensitivity);
// The player's touch sensitivity setting.
int TouchSensitivity();
// Pointer over the UI: the event system says so, or a UI ray at the pointer hits something.
bool IsPointerOverUi();
// Yaw of a rotation in degrees, 0..360.
float YawOf(Engine::Quaternion q);

class CharacterControllerBase : public Engine::Component {
public:
    bool lockRotation = false;
    Engine::Ref<Engine::Camera> camera;

    virtual bool CanZoom() const { return false; }
    virtual float MinFov() const;
    virtual float MaxFov() const;
    virtual float SpeedX() const;
    virtual float SpeedY() const;
    virtual float PerspectiveZoomSpeed() const;
    virtual float OrthoZoomSpeed() const;
    virtual float SpeedXMobile() const;
    virtual float SpeedYMobile() const;
    virtual float PerspectiveZoomSpeedMobile() const;
    virtual float OrthoZoomSpeedMobile() const;
    virtual float ModelZoomSpeedMobile() const;
    virtual void ZoomEditor(float mouseScrollWheel);
    virtual void ZoomMobile(float deltaMagnitudeDiff);

protected:
    void Start() override;
    void Update() override;
};

// The wardrobe's: its own field-of-view limits, and no zoom.
class WardrobeCharacterController : public CharacterControllerBase {
public:
    float MinFov() const override;
    float MaxFov() const override;
};

enum class ManicureZoomDirection { Left = 0, Right = 1 };

class CharacterController : public Engine::Component {
public:
    // The head of the salon model stays between these world heights.
    static constexpr float HeadTopMax = 1.074f;
    static constexpr float HeadBottomMin = 0.6293468f;

    bool lockRotation = false;
    bool isReset = false;
    ManicureZoomDirection ZoomDirection = ManicureZoomDirection::Right;
    Engine::Ref<CharacterModel> model;
    float ManicureZoom = 1;
    float spawnCenterPositionY = 0;

    // Outside manicure mode: the smooth return to the spawn pose.
    void ResetPositionAndScale();
    void OnGameModeChange(SalonGameMode mode);
    ModelPreset* Preset() const;

    float ModelZoomSpeedMobile() const;
    float PerspectiveZoomSpeedMobile() const;
    float SpeedYMobile() const;
    // Keeps the head in its window after a change of scale.
    void KeepHeadInWindow();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Touches();
    void PinchManicure(float delta, Engine::Vector2 a, Engine::Vector2 b);
    int modeListener_ = 0;
};

}  // namespace Project::App
