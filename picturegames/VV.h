#pragma once
// The 3D colouring viewport: one fairy whose skinned parts can be tapped and
// painted layer by layer, an orbit or plane camera with pinch zoom and an
// automatic focus on the chosen part, the outline and ripple over it, and the
// completion once every part is painted.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"

namespace Engine {
class AudioClip;
class Camera;
class Collider;
class Light;
class Material;
class Mesh;
class MeshCollider;
class ParticleSystem;
class SkinnedMeshRenderer;
}  // namespace Engine

namespace Project::App {

class CharacterModel;
class ModelPreset;
class PaintingController;
class TaskGoalConstraintsState;

enum class CameraRotateMode { Orbital = 0, Plane = 1 };
enum class OverviewType { Body = 0, Legs = 1, Footwear = 3, Pantyhose = 4, Hair = 5, Blouse = 6, Shoes = 7, Skirt = 8,
                          Wings = 9, None = 10 };

// Markers on a part's object.
class UnSelectRender : public Engine::Component {};  // never painted, counts as painted
class IgnoreAutoFocus : public Engine::Component {};  // left out of the camera's framing
class ElementType : public Engine::Component {
public:
    OverviewType Type = OverviewType::None;
};

// Kept for its overview data; none of its calls changes anything.
class FocusCameraController : public Engine::Component {
public:
    void SetOverviewByType(OverviewType) {}
    void SetOverviewDefault() {}
};

// The photo's light flash: bright at once, fading out over `time`.
class Flash : public Engine::Component {
public:
    Engine::Ref<Engine::Light> light;
    float SplashLightIntensity = 2;
    float time = 0.7f;

protected:
    void OnEnable() override;

private:
    static Engine::Routine Fade(Engine::Ref<Flash> self);
};

struct PaintingObjectData {
    Engine::Ref<Engine::SkinnedMeshRenderer> Render;
    Engine::Ref<Engine::MeshCollider> Collider;
    std::shared_ptr<Engine::Mesh> Mesh;
    bool IsPaintingPart = false;
    std::shared_ptr<Engine::Material> Material;
    bool IsUnSelectRender = false;
};

struct RippleState {
    std::array<float, 4> RippleOrigin{0, 0, 0, 0};
    float RippleRadius = 15;
    float RippleWight = 1;
    float RippleOpenValue = 0;
    float WeitTimer = 0;

    void SetUpdate() const;  // writes the shader globals
    void ResetState(float waitTime);
    // One frame with a selection: waits, restarts a finished ring from `origin`, opens.
    void Advance(float dt, float speed, float width, float radius, Engine::Vector3 origin);
};

class VV : public Engine::Component {
public:
    static inline Engine::Ref<VV> Current;
    static const std::array<std::string, 5> ColorProperties;
    static constexpr Engine::Color ColorDefault{0.75f, 0.75f, 0.75f, 0.75f};

    // Set in the scene.
    Engine::Ref<Engine::GameObject> CameraPivot, CameraTransform, FocusCameraPivot, FocusCamera;
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<FocusCameraController> focusCameraController;
    std::shared_ptr<Engine::AudioClip> selectPartSound;
    std::vector<Engine::Ref<Engine::GameObject>> Backgrounds;
    Engine::Ref<App::Flash> Flash;
    std::vector<Engine::Ref<Engine::ParticleSystem>> MagicPaint;
    int CharacterLayer = 0, SelectPart = 0;  // layer masks
    Engine::Ref<Engine::GameObject> RootObject;
    Engine::Ref<Engine::Image> PhotoFrame;
    Engine::Ref<Engine::Text> NameText;  // her name, when the scene shows one
    bool saturateAllObjectIsOneSelect = false;
    Engine::Ref<PaintingController> UIPaintingController;

    std::vector<PaintingObjectData> Objects;
    int selectIndex = -1, selectOldIndex = -2;
    Engine::Ref<Engine::SkinnedMeshRenderer> SelectObjects;
    OverviewType selectType = OverviewType::None;
    int LayerSelect = 0;
    CameraRotateMode CamRotateMode = CameraRotateMode::Orbital;
    Engine::Vector3 rotationShip, startRotationShip, nextRotationShip;
    Engine::Vector3 selectCenterPosition, nextSelectCenterPosition, selectCenterPositionOffset;
    float centerPositionMoveSpeed = 0;
    float cameraFov = 60, maxFov = 60, defaultFovCharacter = 60;
    bool autoFocus = false;
    std::array<float, 18> angle{};
    float ScreenRatio = 1;
    Engine::Color paintColor, outlineColor = Engine::Color::White();
    float lockSelectObjectTime = 0, timerTouch = -1;
    RippleState RippleStates;
    std::map<std::string, Engine::Ref<CharacterModel>> CharactersByName;
    Engine::Ref<CharacterModel> CurentCharacter;
    std::shared_ptr<ModelPreset> CurrentModelPreset;
    bool isInit = false, isAnimationPlaying = false;
    std::shared_ptr<TaskGoalConstraintsState> TaskGoalConstraints;
    int curentBackground = 0;
    int CharacterLayerID = 0, SelectPartLayerID = 0;

    void ShowCharacterByPreset(std::shared_ptr<ModelPreset> preset);
    const std::shared_ptr<ModelPreset>& ShownPreset() const { return CurrentModelPreset; }
    void SetColor(const Engine::Image* image);
    void SetColor(Engine::Color color);
    void SetLayer(int layer);
    int GetLayerCount() const;
    void SelectObject(Engine::GameObject* go);
    void SelectNextPart();
    void ResetSelectedObject();
    void ResetColors(bool isResetToSave);
    bool IsPaintingComplete() const;
    int GetLikesCount() const;
    bool IsChangePainting() const;
    void ChangeCameraMode(CameraRotateMode mode);
    void ChangeBackground();
    void ShowBackground(int forceIndex);
    // The completion animation; the routine ends once the clip has played.
    Engine::Routine PlayWinAnim();
    // The tap's pick: re-bakes every part from its pose and casts a small
    // sphere from the camera; true (with the part selected) on a hit.
    bool TrySelectObject(Engine::Vector2 screenPosition);
    // The part the pick would choose, without selecting it.
    Engine::GameObject* PickPart(Engine::Vector2 screenPosition);
    void RebakeColliders();
    // The stored look's key: model name followed by her pose's name.
    std::string PrefsKey() const;

    // The painted test of one material: n extra layers ("_LayerColor"), each
    // property up to n compared with ColorDefault.
    static bool IsPainted(const Engine::Material& material);
    static int LikesOf(const Engine::Material& material);
    static bool DiffersFromDefault(Engine::Color c);
    // The focus field of view for a part's bounds seen from the ghost camera.
    float GetFocusFov(int index, float factor, bool widthMatch);
    float GetCameraMaxY() const;
    float GetCameraMinY() const;
    bool IsPaletteOpen() const;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Init();
    void SetCurCharacterSettings();
    void SetLayerKeywords(bool clear);
    void FrameCharacter();
    void StartCompletion();
    void TouchCamera();
    void SetPaintingPart(PaintingObjectData& part);
    static Engine::Routine FrameNextFrame(Engine::Ref<VV> self);
    static Engine::Routine Completion(Engine::Ref<VV> self);
    Engine::Vector2 lastTouchPos_;
    bool touching_ = false;
    float heightTarget_ = 0;
    Engine::Coroutine completion_;
};

}  // namespace Project::App
