#pragma once
// The menu's older fairy screen: the same carousel as the fairy choice, seen
// through the main camera. A tap on the facing fairy chooses her and leaves
// the menu.
#include <memory>
#include <vector>

#include "character/CarouselSpin.h"
#include "core/screens/UIController.h"
#include "core/screens/UIView.h"
#include "engine/ui/EventSystem.h"

namespace Engine {
class Button;
class RectTransform;
}

namespace Project::App {

class CharacterModel;
class LibraryCharactersController;
class MainMenuController;

// A badge per fairy; the screen itself does not drive them.
class LibraryItem : public Engine::Component {
public:
    int CharacterIndex = 0;
    Engine::Ref<Engine::GameObject> locked, unlocked;

    Engine::Button* button();
    bool IsLocked() const { return false; }
    void SetIsLocked(bool value);

private:
    Engine::Ref<Engine::Button> button_;
};

class LibraryView : public UIView {
public:
    Engine::Ref<MainMenuController> UIMainMenuController;
    std::vector<Engine::Ref<LibraryItem>> Items;
};

class LibraryController : public UIController<LibraryView>,
                          public Engine::IPointerDownHandler,
                          public Engine::IBeginDragHandler,
                          public Engine::IDragHandler,
                          public Engine::IEndDragHandler,
                          public Engine::IPointerClickHandler {
public:
    static constexpr const char* TapLayer = "Fairies";

    Engine::Ref<Engine::RectTransform> Canvas;
    Engine::Ref<LibraryCharactersController> Characters;
    bool canDrag = true;
    bool isDrag = false;

    CarouselSpin& Spin() { return spin_; }
    CharacterModel* CurrentModel() const { return spin_.currentModel.get(); }

    // The fairy becomes the chosen one, the screen hides and the menu loads the room.
    void OnCharacterSelected(CharacterModel* model);
    void OnBtnBack();

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;
    void OnPointerClick(Engine::PointerEventData& e) override;

protected:
    void OnStart() override;
    void _OnEnable() override;
    void _OnDisable() override;
    void OnUpdate() override;

private:
    void Bind();
    CarouselSpin spin_;
    bool started_ = false;
};

}  // namespace Project::App
