/*
 * Builds the room in two parts. BuildRoomContentScene loads the room named by the scene and wires
 * its move points and walls, while BuildSharedRoomScene creates what does not depend on that name:
 * camera rig, room canvas, joysticks, phone and popups. In the shared part the controller, the
 * view and the rig are created first, because the later steps bind handlers to them or store
 * references in them. Joystick input then flows through callbacks to the rig and the joystick
 * tutorial, and button taps go to the controller.
 */
#include "world/RoomScenes.h"

#include "core/AppData.h"
#include "core/SoundButton.h"
#include "core/SoundController.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupDisconnectView.h"
#include "core/popups/PopupManager.h"
#include "online/contest/ContestPrizes.h"
#include "core/widgets/PulseAnimation.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/particles/ParticleSystem.h"
#include "media/PhotoPopups.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "world/AdviceBannerManager.h"
#include "world/JoystickTutorialController.h"
#include "world/EventPopups.h"
#include "world/HighlightManager.h"
#include "world/MovePoints.h"
#include "world/PopupAddBonusesView.h"
#include "world/PopupAddCurrencyView.h"
#include "world/PopupAdviceBannerView.h"
#include "world/PopupDailyRewards.h"
#include "world/PopupGetRewardsView.h"
#include "world/PopupNeedMoreEnergyView.h"
#include "world/PopupShopView.h"
#include "world/PopupTaskView.h"
#include "world/PopupUnlockMethodView.h"
#include "world/RoomController.h"
#include "world/SceneCameraMove.h"
#include "world/WallController.h"
#include "world/Wallet.h"
#include "world/WispcallController.h"
#include "world/WorldEffects.h"
#include "world/WorldUi.h"

namespace Project::App {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Uses the project's "Joystick" layer if one is named. Otherwise it gives layer 9 that name, so
// the next call finds it by the lookup.
int JoystickLayer() {
    int layer = Engine::LayerMask::NameToLayer("Joystick");
    if (layer >= 0) return layer;
    Engine::LayerMask::SetLayerName(9, "Joystick");
    return 9;
}

// A round base with its knob and a ghost knob that swipes as the hint.
Engine::Joystick* MakeJoystick(const char* name, GameObject* parent, Vector2 pos, Engine::Color knobColor,
                               JoystickAnimation::MoveType hint, GameObject*& hintObject) {
    using namespace MenuUi;
    // The base is the one part that takes touches: ring, ghost and knob have raycastTarget off, so
    // a touch anywhere on the disc reaches the Joystick component on it. Creation order is drawing
    // order. The ghost, 96 wide, lies under the knob, 104 wide, and comes into sight only when it
    // swipes out.
    const int layer = JoystickLayer();
    Engine::Image* base = Box(name, parent, pos, {230, 230}, Engine::Color(1, 1, 1, 0.45f));
    base->sprite = SkinSprite("Slider Handle");
    base->gameObject()->layer = layer;
    Engine::Image* ring = Box("Ring", base->gameObject(), {0, 0}, {150, 150}, Engine::Color(1, 1, 1, 0.35f));
    ring->sprite = SkinSprite("Slider Handle");
    ring->raycastTarget = false;
    Engine::Image* ghost = Box("Hint", base->gameObject(), {0, 0}, {96, 96}, Engine::Color(1, 1, 1, 0.6f));
    ghost->sprite = SkinSprite("Slider Handle");
    ghost->raycastTarget = false;
    Engine::Image* knob = Box("Knob", base->gameObject(), {0, 0}, {104, 104}, knobColor);
    knob->sprite = SkinSprite("Slider Handle");
    knob->raycastTarget = false;
    auto* joystick = base->gameObject()->AddComponent<Engine::Joystick>();
    joystick->handle = knob->GetComponent<Engine::RectTransform>();
    auto* anim = ghost->gameObject()->AddComponent<JoystickAnimation>();
    anim->joystick = ghost->gameObject();
    anim->moveType = hint;
    // Both targets are set for either kind of hint, and moveType says which swipe is meant. At 80
    // from the middle, the ghost's centre stays within the base, whose radius is 115.
    anim->horizontalTargetPos = {80, 0, 0};
    anim->verticalTargetPos = {0, 80, 0};
    anim->speed = 1.5f;
    anim->delay = 0.35f;
    // The hint starts hidden. It is handed back through hintObject so that the tutorial component
    // can be given it.
    ghost->gameObject()->SetActive(false);
    hintObject = ghost->gameObject();
    return joystick;
}

TeleportEffectController* MakeTeleportEffect(const char* name, GameObject* parent) {
    GameObject* go = GameObject::Create(name, parent);
    auto* ps = go->AddComponent<Engine::ParticleSystem>();
    // A single puff that waits to be played: no start on awake, no loop, no steady rate, just a
    // burst of 40 particles at time 0. At speed 1.6 for 0.8 seconds a particle travels about 1.3
    // units while its colour fades to clear.
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 0.8f;
    ps->main.startLifetime = 0.8f;
    ps->main.startSpeed = 1.6f;
    ps->main.startSize = 0.12f;
    ps->emission.rateOverTime = 0;
    ps->emission.bursts = {{0, 40}};
    ps->shape.shapeType = Engine::ParticleSystemShapeType::Sphere;
    ps->shape.radius = 0.4f;
    ps->colorOverLifetime = {true, Engine::Color(1, 0.85f, 1, 1), Engine::Color(0.7f, 0.8f, 1, 0)};
    go->AddComponent<Engine::ParticleSystemRenderer>();
    auto* fx = go->AddComponent<TeleportEffectController>();
    fx->effect = ps;
    fx->source = SoundController::AddRoutedSource(*go, "Sound");
    // Each effect gets both clips, so the arriving and the leaving instance are built alike.
    // Collect comes last, after the fields above are filled.
    fx->teleportIn = Engine::Resources::Load<Engine::AudioClip>("Sounds/TeleportIn");
    fx->teleportOut = Engine::Resources::Load<Engine::AudioClip>("Sounds/TeleportOut");
    fx->Collect();
    return fx;
}

}  // namespace

// An exact, case-sensitive comparison: "RoomBase" matches, "roombase" and "RoomBase2" don't. A new
// room has to be added to this list to count as one.
bool IsRoomSceneName(const std::string& name) {
    for (const char* room : {"RoomBase", "RoomQuilla", "RoomLinnet", "RoomHazelle", "RoomMarvie", "RoomYselle"})
        if (name == room) return true;
    return false;
}

// The scene's name selects the prefab, so the two must match. If the prefab can't be instantiated,
// an empty root takes its place, and the steps below still have an object to work on. The root
// bears the scene's name in both cases.
void BuildRoomContentScene(Engine::Scene& scene) {
    GameObject* room = Engine::Resources::Instantiate("Prefabs/Rooms/" + scene.name());
    if (!room) room = GameObject::Create(scene.name());
    room->set_name(scene.name());
    if (Engine::Transform* points = room->transform().Find("MovePoints")) {
        // The children get their MovePoint components before Collect is called on the parent, so
        // they are in place when it gathers them. A room without a "MovePoints" node skips this.
        for (int i = 0; i < points->childCount(); ++i) points->GetChild(i)->gameObject()->AddComponent<MovePoint>();
        points->gameObject()->AddComponent<MovePoints>()->Collect();
    }
    WallController::WireRoom(room);
}

// The scene argument isn't used, so the result is the same for each room. The rig, the view and
// the controller come first, then the canvas contents, the joysticks, the phone and the popups, as
// each step uses objects made before it.
void BuildSharedRoomScene(Engine::Scene&) {
    using namespace MenuUi;
    Engine::RenderSettings::ambientLight = {0.55f, 0.52f, 0.6f, 1};
    GameObject* root = GameObject::Create("Room");
    root->AddComponent<AdviceBannerManager>();

    // The camera carries the walking rig; the room shows it once it starts.
    GameObject* rigObject = GameObject::Create("Main Camera");
    rigObject->tag = "MainCamera";
    auto* camera = rigObject->AddComponent<Engine::Camera>();
    camera->fieldOfView = 60;
    camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.93f, 0.88f, 1.0f, 1};
    auto* body = rigObject->AddComponent<Engine::Rigidbody>();
    // A kinematic body is moved by code and not by gravity or forces; here the rig does the
    // moving.
    body->isKinematic = true;
    body->freezePositionY = true;
    auto* rig = rigObject->AddComponent<SceneCameraMove>();
    rig->rigidbody = body;
    GameObject* anchor = GameObject::Create("CharacterAnchor", rigObject);
    GameObject* characterRoot = GameObject::Create("CharacterRoot", anchor);
    // Turned half a circle against the anchor, so she faces the opposite way to the camera's view.
    // Only this node is turned; the anchor, with the effects and the view capsule, keeps the
    // camera's direction.
    characterRoot->transform().set_localRotation(Engine::Quaternion::AngleAxis(180, Vector3::Up()));
    auto* walker = characterRoot->AddComponent<Engine::CapsuleCollider>();
    // The view behind her: a long capsule from her to the camera keeps it inside the walls.
    auto* view = anchor->AddComponent<Engine::CapsuleCollider>();
    view->direction = 2;
    view->radius = 0.3f;
    // Taps on the room's objects look past her (the greeting tap asks for every layer).
    anchor->layer = characterRoot->layer = Engine::Physics::IgnoreRaycastLayer;
    rig->CharacterAnchor = anchor;
    rig->CharacterRoot = characterRoot;
    rig->CharacterCollider = walker;
    // Beside her, not under her: she is hidden while the effect plays.
    rig->TeleportIn = MakeTeleportEffect("TeleportIn", anchor);
    rig->TeleportOut = MakeTeleportEffect("TeleportOut", anchor);
    // Hidden after the whole rig is assembled. RoomController::SetCameraActive is what switches it
    // on again.
    rigObject->SetActive(false);

    GameObject* canvas = MakeCanvas("RoomCanvas", 10);
    auto* roomView = canvas->AddComponent<RoomView>();
    auto* controller = canvas->AddComponent<RoomController>();
    // The controller and the view share the canvas object, and the reference is set here, before
    // anything is bound to the controller.
    controller->_view = roomView;
    roomView->CanvasRectTransform = canvas->GetComponent<Engine::RectTransform>();
    roomView->MainCamera = camera;
    roomView->CameraMove = rig;
    rig->joystickCanvas = nullptr;

    Engine::GameObject* walletObject = Engine::Resources::Instantiate(Wallet::TemplatePath, canvas);
    // A template that can't be instantiated leaves the room without counters. When there is a
    // wallet, its soft currency label and energy root have to be filled, as they are used
    // directly, while the two hard currency labels are optional.
    if (auto* wallet = walletObject ? walletObject->GetComponent<Wallet>() : nullptr) {
        // The coin counter and the energy bar are the room's shop and energy buttons.
        GameObject* coins = wallet->CurrencySoft->gameObject()->parent();
        WorldUi::OnTap(coins->AddComponent<Engine::Button>(), controller, &RoomController::OnBtnShopCurrency);
        coins->AddComponent<SoundButton>();
        WorldUi::OnTap(wallet->energyRoot->AddComponent<Engine::Button>(), controller, &RoomController::ShowPopupMoreEnergy);
        wallet->energyRoot->AddComponent<SoundButton>();
        // The label's parent is stored, so the view refers to the whole counter and not just to
        // its number.
        if (wallet->CurrencyHard) roomView->CurrencyHard1 = wallet->CurrencyHard->gameObject()->parent();
        if (wallet->CurrencyHard2) roomView->CurrencyHard2 = wallet->CurrencyHard2->gameObject()->parent();
    }

    GameObject* single = FullNode("Singleplayer", canvas);
    roomView->SingleplayerRoot = single;
    Engine::Ref<RoomController> self(controller);
    // Makes a button of the single player screen with its tap handler and click sound. The handler
    // must be a RoomController method without arguments; the back button is built by hand below
    // because OnBtnBack takes a bool. Buttons stand in columns at x = -545 and 545, in steps of 90
    // at a height of 70, which leaves 20 between neighbours.
    auto button = [&](const char* name, Vector2 pos, Engine::Color color, const char* key, void (RoomController::*handler)()) {
        Engine::Button* b = MakeButton(name, single, pos, {170, 70}, color, key);
        WorldUi::OnTap(b, controller, handler);
        b->gameObject()->AddComponent<SoundButton>();
        return b;
    };
    Engine::Button* back = MakeButton("BtnBack", single, {-545, 215}, {170, 70}, kButton, "room_back");
    back->onClick.Add([self] {
        if (auto* c = self.get()) c->OnBtnBack(false);
    });
    back->gameObject()->AddComponent<SoundButton>();
    roomView->BackButton = back->gameObject();
    Engine::Image* fairy = Box("FairyImage", single, {-410, 215}, {84, 84}, Engine::Color::White());
    fairy->preserveAspect = true;
    fairy->raycastTarget = false;
    roomView->FairyImage = fairy;
    Engine::Button* tasks = button("BtnTasks", {-545, 125}, kAccent, "room_tasks", &RoomController::ShowTasks);
    roomView->Tasks = tasks->gameObject();
    // A child of the tasks button, so it moves and hides with it. At (72, 26) it covers the upper
    // right corner of the 170 by 70 button, and with raycastTarget off a tap on it still goes to
    // the button.
    Engine::Image* badge = Box("TaskNotificator", tasks->gameObject(), {72, 26}, {30, 30}, Engine::Color(1, 0.35f, 0.45f, 1));
    badge->sprite = SkinSprite("Slider Handle");
    badge->raycastTarget = false;
    roomView->TaskNotificator = badge->gameObject();
    Engine::Button* reset = button("BtnResetPosition", {-545, 35}, kButton, "room_reset", &RoomController::OnBtnResetPosition);
    roomView->RevertPositionButton = reset->gameObject();
    // Starts hidden, like the contest and quick play buttons below; the view keeps references
    // through which they can be shown.
    reset->gameObject()->SetActive(false);
    Engine::Button* wardrobe = button("BtnWardrobe", {545, 215}, Engine::Color(1, 0.55f, 0.75f, 1), "room_wardrobe",
                                      &RoomController::OnBtnWardrobe);
    auto* pulse = wardrobe->gameObject()->AddComponent<PulseAnimation>();
    pulse->image = wardrobe->GetComponent<Engine::Image>();
    roomView->DressingButtonAnimation = pulse;
    button("BtnCinema", {545, 125}, Engine::Color(0.45f, 0.6f, 0.95f, 1), "room_cinema", &RoomController::OnBtnCinema);
    Engine::Button* contest = button("BtnFashionContest", {545, -55}, Engine::Color(1, 0.55f, 0.75f, 1), "room_contest",
                                     &RoomController::OnBtnFashionContest);
    roomView->FashionContestButton = contest->gameObject();
    roomView->FashionContestButtonLoading = Label("Loading", contest->gameObject(), {60, 0}, {40, 40}, "...", 26)->gameObject();
    roomView->FashionContestButtonLoading->SetActive(false);
    // The heart that says the player's own look got new likes.
    Engine::Image* newLikes = ShowIcon(Box("NewLikes", contest->gameObject(), {72, 26}, {34, 34}, Engine::Color::White()), "Heart");
    newLikes->raycastTarget = false;
    newLikes->gameObject()->SetActive(false);
    // The checker sits on the button and not on the heart it is given, because the heart starts
    // inactive.
    auto* checker = contest->gameObject()->AddComponent<NewLikesChecker>();
    checker->heartObject = newLikes->gameObject();
    roomView->NewLikesChecker = checker;
    contest->gameObject()->SetActive(false);
    Engine::Button* quick = button("BtnQuickPlay", {545, 35}, kGreen, "room_quick_play", &RoomController::QuickPlay);
    roomView->QuickPlay = quick->gameObject();
    quick->gameObject()->SetActive(false);

    // Has to come after SingleplayerRoot is set, since the lobby button is placed under that root.
    RoomController::BuildMultiplayerUi(canvas, controller, roomView);

    // The tutorial hand that points at the first zone.
    Engine::Image* hand = Box("TutorHand", canvas, {0, 0}, {72, 72}, Engine::Color::White());
    ShowIcon(hand, "Star");
    hand->raycastTarget = false;
    // With both anchors at (0, 0) the hand's position counts from the lower left corner of the
    // canvas.
    hand->GetComponent<Engine::RectTransform>()->anchorMin = {0, 0};
    hand->GetComponent<Engine::RectTransform>()->anchorMax = {0, 0};
    hand->gameObject()->SetActive(false);
    roomView->TutorHand = hand->gameObject();

    // The joysticks: the left one walks, the right one turns the view.
    // On a canvas of their own, just above the buttons: a layer over the
    // room's screen, not a second screen.
    GameObject* sticks = FullNode("Joysticks", MakeCanvas("JoystickCanvas", 11));
    // The node inside the canvas, not the canvas itself, is what the view, the rig and the
    // tutorial component work with.
    roomView->JoystickCanvas = sticks;
    // Filled by MakeJoystick through its reference parameter and passed on to the tutorial below.
    GameObject* hintL = nullptr;
    GameObject* hintR = nullptr;
    Engine::Joystick* left = MakeJoystick("JoystickL", sticks, {-490, -215}, Engine::Color(1, 0.6f, 0.8f, 1),
                                          JoystickAnimation::MoveType::Vertical, hintL);
    Engine::Joystick* right = MakeJoystick("JoystickR", sticks, {490, -215}, Engine::Color(0.6f, 0.75f, 1, 1),
                                           JoystickAnimation::MoveType::Horizontal, hintR);
    // A full push walks about three steps a second and turns two degrees a frame at the default sensitivity.
    left->valueScale = 0.06f;
    right->valueScale = 0.4f;
    left->keyLeft = Engine::KeyCode::A;
    left->keyRight = Engine::KeyCode::D;
    left->keyDown = Engine::KeyCode::S;
    left->keyUp = Engine::KeyCode::W;
    right->keyLeft = Engine::KeyCode::LeftArrow;
    right->keyRight = Engine::KeyCode::RightArrow;
    right->keyDown = Engine::KeyCode::DownArrow;
    right->keyUp = Engine::KeyCode::UpArrow;
    rig->joystickL = left;
    rig->joystickR = right;
    rig->joystickCanvas = sticks;
    auto* tutorial = sticks->AddComponent<JoystickTutorialController>();
    tutorial->JoystickL = left;
    tutorial->JoystickR = right;
    tutorial->JoystickAnimL = hintL;
    tutorial->joystickAnimR = hintR;
    Engine::Ref<SceneCameraMove> rigRef(rig);
    Engine::Ref<JoystickTutorialController> tut(tutorial);
    // A move goes to the rig, which acts on it, and to the tutorial, which follows what the player
    // does. A release concerns the rig alone. Each target has its own Ref and is checked by
    // itself, so one being gone doesn't stop the other.
    left->onMove.Add([rigRef, tut](float h, float v) {
        if (auto* r = rigRef.get()) r->UpdatePosition(h, v);
        if (auto* t = tut.get()) t->UpdatePosition(h, v);
    });
    left->onRelease.Add([rigRef](float h, float v) {
        if (auto* r = rigRef.get()) r->ClearPosition(h, v);
    });
    right->onMove.Add([rigRef, tut](float h, float v) {
        if (auto* r = rigRef.get()) r->UpdateRotation(h, v);
        if (auto* t = tut.get()) t->UpdateRotation(h, v);
    });
    right->onRelease.Add([rigRef](float h, float v) {
        if (auto* r = rigRef.get()) r->ClearRotation(h, v);
    });
    // Stores the base images only; ring, ghost and knob are not in the list.
    for (auto* j : {left, right}) {
        roomView->JoystickImages.emplace_back(j->GetComponent<Engine::Image>());
    }

    // The phone, and the zones lighting up around the fairy.
    WispcallController* phone = WispcallController::Build(canvas, controller);
    roomView->Wispcall = phone;
    auto* zones = root->AddComponent<HighlightManager>();
    // Distances are taken from the character's node, which moves along with the rig.
    zones->DistancePivot = characterRoot;
    zones->Wispcall = phone;
    zones->HighlightColor = {1.0f, 0.86f, 0.55f, 1};
    zones->HighlightScanColor = {1.0f, 0.6f, 0.85f, 1};

    // Order 50 lies above both the buttons at 10 and the joysticks at 11, so an open popup covers
    // them. The manager is added before the first template, so it exists when the popups are
    // created.
    GameObject* popups = MakeCanvas("PopupCanvas", 50);
    popups->AddComponent<LumoraPopupManager>();
    for (const char* path : {PopupDefaultView::TemplatePath, PopupDisconnectView::TemplatePath,
                             PopupDailyRewards::TemplatePath, PopupShopView::TemplatePath,
                             PopupAddBonusesView::TemplatePath, PopupGetRewardsView::TemplatePath,
                             PopupUnlockMethodView::TemplatePath, PopupNeedMoreEnergyView::TemplatePath,
                             PopupAdviceBannerView::TemplatePath, PopupTaskView::TemplatePath,
                             PopupAddCurrencyView::TemplatePath, PopupWallPhotoView::TemplatePath})
        Engine::Resources::Instantiate(path, popups);
    AddEventPopups(popups);
    // The phone's nickname change (the sign-in code's popup, registered by the menus).
    if (Engine::Resources::HasPrefab("Popups/PopupNickNameView")) Engine::Resources::Instantiate("Popups/PopupNickNameView", popups);
}

}  // namespace Project::App
