#pragma once
// The fairy carousel's touch logic: a finger spins the circle of fairies, it
// spins on by inertia, the nearest fairy swings round to face the camera, and
// a tap on the facing fairy chooses her. The menu's and the salon menu's
// carousels differ in what choosing does.
#include "character/CarouselSpin.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/EventSystem.h"

namespace Engine {
class Camera;
class GameObject;
class RectTransform;
class Text;
}  // namespace Engine

namespace Project::App {

class CharacterModel;
class LibraryCharactersController;
class MainMenuController;

class SelectCharacterController : public Engine::Component,
                                  public Engine::IPointerDownHandler,
                                  public Engine::IBeginDragHandler,
                                  public Engine::IDragHandler,
                                  public Engine::IEndDragHandler,
                                  public Engine::IPointerClickHandler {
public:
    // The layer of the fairies' tap colliders.
    static constexpr const char* TapLayer = "SelectCharacter";
    static constexpr float TapDistance = 100;

    // The screen canvas: its width turns pixels into canvas units.
    Engine::Ref<Engine::RectTransform> Canvas;
    Engine::Ref<LibraryCharactersController> Characters;
    // Shown on the first frame.
    Engine::Ref<Engine::GameObject> charactersRoot;
    // The camera the fairies turn to; the main camera when not set.
    Engine::Ref<Engine::Camera> _camera;
    bool isDrag = false;

    // Speed, velocity limits, easing curve and the motion's state.
    CarouselSpin& Spin() { return spin_; }
    const CarouselSpin& Spin() const { return spin_; }
    bool IsRotateByInertia() const { return spin_.IsRotateByInertia(); }
    bool IsRotateModelToCamera() const { return spin_.IsRotateModelToCamera(); }
    bool IsCameraRotates() const { return spin_.IsCameraRotates(); }
    CharacterModel* CurrentModel() const { return spin_.currentModel.get(); }

    virtual bool CanDrag() const;
    // The player tapped the facing fairy.
    virtual void OnCharacterSelected(CharacterModel* model) = 0;
    // A turn ended on another fairy than the one before.
    virtual void OnCurrentModelChanged(CharacterModel* /*newModel*/) {}

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;
    void OnPointerClick(Engine::PointerEventData& e) override;

    // Whether the screen point's ray hits this fairy's tap collider.
    bool TapHits(Engine::Vector2 screenPoint, const CharacterModel& model, const char* layer) const;
    // Canvas units per screen pixel.
    float CanvasUnitsPerPixel() const;
    // The fling velocity of a drag ending with this pointer event.
    static float ReleaseVelocity(const Engine::PointerEventData& e, float unitsPerPixel);

protected:
    void Start() override;
    void Update() override;
    // The carousel faces the current fairy at once.
    virtual void SetUp();

    CarouselSpin spin_;
};

// The main menu's carousel: the fairy's name while it stands still, a swipe
// hint until the first swipe, a hand over the fairy to tap until the menu is done.
class LumoraSelectCharacterController : public SelectCharacterController {
public:
    Engine::Ref<MainMenuController> mainMenuController;
    Engine::Ref<Engine::GameObject> worldTutorialHand;
    Engine::Ref<Engine::GameObject> swipeTutorialHand;
    Engine::Ref<Engine::GameObject> name;
    Engine::Ref<Engine::Text> textName;

    void OnCharacterSelected(CharacterModel* model) override;
    void OnCurrentModelChanged(CharacterModel* newModel) override;
    void ShowName(const CharacterModel* model);

protected:
    void SetUp() override;
    void Update() override;
    // The menu shows the carousel on the choice screen only.
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlaceWorldHand(const CharacterModel& model);
    bool started_ = false;
};

// The salon menu's carousel: choosing a fairy opens the beauty salon with her.
class SalonSelectCharacterController : public SelectCharacterController {
public:
    static constexpr const char* SalonScene = "BeautySaloon_v_0_0_1";
    void OnCharacterSelected(CharacterModel* model) override;
};

}  // namespace Project::App
