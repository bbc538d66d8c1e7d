/*
 * Gathers in one place the references that the room screen's code works with: the camera and its
 * start points, the joysticks, tutorial pieces, the singleplayer and multiplayer roots, chat and
 * buttons. It holds data and has no behaviour of its own beyond supplying the default list of
 * forbidden chat words.
 */
#pragma once
// The room screen's widgets and scene links, set by the room scene.
#include <string>
#include <vector>

#include "core/screens/UIView.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace Engine {
class Button;
class Camera;
class Image;
class InputField;
class RectTransform;
class Text;
}  // namespace Engine

namespace Project::App {

// Only the names are needed here, since the members hold these classes through Ref; a source file
// that uses what a member points to includes the class's own header.
class ChatScrollItem;
class MovePoints;
class NewLikesChecker;
class PulseAnimation;
class SceneCameraMove;
class WispcallController;

class RoomView : public UIView {
public:
    Engine::Ref<Engine::RectTransform> CanvasRectTransform;
    Engine::Ref<Engine::Camera> MainCamera;
    Engine::Ref<SceneCameraMove> CameraMove;
    float cameraSpeed = 10;
    Engine::Ref<Engine::GameObject> StartCameraPoint;
    Engine::Ref<Engine::GameObject> LinnetHouseStartCameraPoint, HazelleHouseStartCameraPoint, YselleHouseStartCameraPoint;
    // The App:: qualifier is needed because the member has the same name as its class and hides it
    // inside RoomView.
    Engine::Ref<App::MovePoints> MovePoints;
    Engine::Ref<Engine::GameObject> JoystickCanvas;
    std::vector<Engine::Ref<Engine::Image>> JoystickImages;
    Engine::Ref<Engine::GameObject> RevertPositionButton, BackButton;
    Engine::Ref<Engine::GameObject> Tasks, TaskNotificator, QuickPlay;
    Engine::Ref<WispcallController> Wispcall;
    Engine::Ref<Engine::GameObject> TutorHand, TutorMoveZone, TutorMiniGame;
    Engine::Ref<Engine::Image> FairyImage;
    Engine::Ref<Engine::GameObject> SingleplayerRoot, MultiplayerRoot, MultiplayerButton;
    Engine::Ref<Engine::Text> PlayersList, PlayersCount;
    // Multiplayer chat and gestures.
    Engine::Ref<Engine::Text> LastChatMessage;
    Engine::Ref<Engine::GameObject> ChatScroll;
    Engine::Ref<Engine::RectTransform> ChatScrollContent;
    Engine::Ref<App::ChatScrollItem> ChatScrollItem, ChatScrollMyItem;
    Engine::Ref<Engine::InputField> ChatInput;
    Engine::Ref<Engine::GameObject> TauntsWheel;
    // Each view starts with its own copy of the defaults, so changing one view's list leaves the
    // others alone.
    std::vector<std::string> ChatForbiddenWords = DefaultChatForbiddenWords();
    static std::vector<std::string> DefaultChatForbiddenWords();
    Engine::Ref<Engine::GameObject> FashionContestButton, FashionContestButtonLoading;
    Engine::Ref<App::NewLikesChecker> NewLikesChecker;
    Engine::Ref<Engine::GameObject> CurrencyHard1, CurrencyHard2;
    Engine::Ref<PulseAnimation> DressingButtonAnimation;
};

}  // namespace Project::App
