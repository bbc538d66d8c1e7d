#pragma once
// The one-time overlay that leads the player to her saved looks: in a room
// over the wardrobe button (a tap opens the wardrobe), then in the wardrobe
// over its saved-looks tab (a tap ends the tutorial for good).
#include <memory>
#include <vector>

#include "core/popups/LumoraPopupView.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"

namespace Engine {
class CanvasGroup;
}

namespace Project::App {

class PopupWardrobeTutorialView : public LumoraPopupView {
public:
    static constexpr const char* TemplatePath = "Popups/PopupWardrobeTutorialView";

    Engine::Ref<Engine::Button> wardrobeButton;
    Engine::Ref<Engine::GameObject> tutorialHand;
    Engine::Ref<Engine::CanvasGroup> background, titleGroup, descGroup;

    // Not complete, and the current fairy has a saved look with a picture.
    static bool CanShow();
    void Show();
    void Close() override;
    // The tap on the button it points at.
    void OnWardrobeButton();
    // Points it at a button (routing the button's taps to the tutorial too).
    void SetButton(Engine::Button* button);
    bool IsLifted() const { return lifted_; }

    static void BuildTemplate(Engine::GameObject& root);
    // The room's start-chain step: places the overlay over the room's wardrobe
    // button and shows it when it may; false when it does not show.
    static bool ShowInRoom();

protected:
    void OnReleaseResource() override;

private:
    // The button is drawn and tapped above the overlay while it shows: it moves
    // to a canvas of its own for that time and back afterwards.
    void Lift();
    void Drop();
    // The hand and the description go beside the button.
    void PlaceHints();
    Engine::Ref<Engine::GameObject> buttonHome_, liftCanvas_;
    int buttonSibling_ = 0;
    Engine::Vector2 homePosition_{};
    bool lifted_ = false;
    int listener_ = 0;
    Engine::TweenPtr sequence_;
};

}  // namespace Project::App
