// The match-3D scene: the camera over the play mat, the podium, two of every
// toy (each a physical body with a convex hull), the drag joint, the sounds,
// and the screen: the level map, the score and multiplier bar, the double-score
// bonus and the result panels.
#include "core/SoundButton.h"
#include "core/menus/MenuUi.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "minigames/MiniGameUi.h"
#include "minigames/match3d/Match3dController.h"
#include "world/WorldUi.h"

namespace Project::App {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// The camera looks down at the mat, a little from the front, so the toys show their faces.
constexpr float kCameraPitch = 62;
// At a pitch of 62 degrees from a height of 8.6, the view axis meets the plane y = 0 about 8.6 /
// tan(62) = 4.6 units ahead, near z = -1.3. Changing the height or the pitch alone shifts that
// point, and the pitch also sets how the toys are turned on the podium in MakeItems.
const Vector3 kCameraPosition{0, 8.6f, -5.9f};

// Gives each effect its own child object and AudioSource, so effects do not share a source.
Match3dSoundFX* Sound(GameObject* parent, const char* name, std::initializer_list<const char*> clips,
                      const char* keepPlaying = "") {
    GameObject* go = GameObject::Create(name, parent);
    auto* source = go->AddComponent<Engine::AudioSource>();
    auto* fx = go->AddComponent<Match3dSoundFX>();
    fx->fxSource = source;
    fx->checkPlayingSubstr = keepPlaying;
    // A name that loads no clip is skipped, so clips may end up shorter than the list passed in,
    // or empty.
    for (const char* clip : clips)
        if (auto c = Engine::Resources::Load<Engine::AudioClip>(std::string("Sounds/MiniGames/") + clip)) fx->clips.push_back(c);
    return fx;
}

// Two of every toy of the template: each a body with a convex hull, the twins pointing at each other.
void MakeItems(Match3dController* controller) {
    // The template is instantiated twice and twins are paired by child index, which works because
    // both copies come from the same prefab and list their toys in the same order. Unless both
    // copies load, items stays empty and BuildScene still goes on with the rest of the screen.
    GameObject* a = Engine::Resources::Instantiate("Prefabs/MiniGames/Match3d/Toys");
    GameObject* b = Engine::Resources::Instantiate("Prefabs/MiniGames/Match3d/Toys");
    if (!a || !b) {
        Engine::Log::Error("Match-3D: the toys template is missing");
        return;
    }
    const int heap = Match3dLayerNames::Layer(Match3dLayerNames::Collider);
    // On a place a toy turns its face to the camera.
    const Engine::Quaternion facing = Engine::Quaternion::Euler(-kCameraPitch, 180, 0);
    // Adds what a toy needs to fall and be dragged: the item, a dynamic body under gravity with
    // light damping, and a convex hull made from the toy's own mesh. A child without a mesh filter
    // gets a hull with no mesh and keeps the default Size of {1, 1, 1}.
    auto make = [&](GameObject* go) {
        auto* item = go->AddComponent<Match3dItem>();
        item->MeshFilter = go->GetComponent<Engine::MeshFilter>();
        auto* body = go->AddComponent<Engine::Rigidbody>();
        body->isKinematic = false;
        body->useGravity = true;
        body->mass = 1;
        body->drag = 0.05f;
        body->angularDrag = 0.3f;
        auto* hull = go->AddComponent<Engine::MeshCollider>();
        hull->convex = true;
        if (item->MeshFilter) hull->sharedMesh = item->MeshFilter->sharedMesh;
        item->Rigidbody = body;
        if (hull->sharedMesh) {
            // The bounds belong to the mesh, so the object's scale is not in them. The facing turn
            // tips the depth axis upwards, so the larger of height and depth is kept as y: a mesh
            // of 1 x 0.4 x 0.8 gets Size {1, 0.8, 0.8}.
            Vector3 s = hull->sharedMesh->bounds().size();
            // Its height on a place, turned to face the camera.
            item->Size = {s.x, std::max(s.y, s.z), s.z};
        }
        item->FinalRotation = facing;
        go->layer = heap;
        return item;
    };
    // The smaller count bounds the pairing, so GetChild is not asked for an index past the end of
    // either copy.
    const int n = std::min(a->transform().childCount(), b->transform().childCount());
    std::vector<GameObject*> first, second;
    for (int i = 0; i < n; ++i) {
        first.push_back(a->transform().GetChild(i)->gameObject());
        second.push_back(b->transform().GetChild(i)->gameObject());
    }
    for (int i = 0; i < n; ++i) {
        Match3dItem* one = make(first[static_cast<size_t>(i)]);
        Match3dItem* two = make(second[static_cast<size_t>(i)]);
        one->ConnectedItem = two;
        two->ConnectedItem = one;
        // One twin per pair is listed and the other is reached through ConnectedItem, so
        // items.size() is the number of pairs: 20 toys in the template give 20 entries and 40
        // bodies.
        controller->items.push_back(Engine::Ref<Match3dItem>(one));
        // Both twins start inactive, so the freshly built scene has no toys in play until they are
        // activated.
        one->gameObject()->SetActive(false);
        two->gameObject()->SetActive(false);
    }
}

}  // namespace

// Builds the 3D stage first, then the screen with its view and controller. The screen's root is
// switched off before those two components are added and switched on again as the last step, so
// they become active with their references already filled in.
void Match3dController::BuildScene(Engine::Scene& scene) {
    using namespace MenuUi;
    // The 3D part.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->fieldOfView = 50;
    camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.99f, 0.9f, 0.96f, 1};
    cameraObject->transform().set_position(kCameraPosition);
    cameraObject->transform().set_rotation(Engine::Quaternion::Euler(kCameraPitch, 0, 0));

    // Without the stage, or without a child named Ground or Podium, the matching pointer stays
    // null. The ground is handed over as null, while the podium is checked before its renderer is
    // read.
    GameObject* stage = Engine::Resources::Instantiate("Prefabs/MiniGames/Match3d/Stage");
    Engine::Transform* groundT = stage ? stage->transform().Find("Ground") : nullptr;
    Engine::Transform* podiumT = stage ? stage->transform().Find("Podium") : nullptr;
    GameObject* groundObject = groundT ? groundT->gameObject() : nullptr;
    GameObject* podiumObject = podiumT ? podiumT->gameObject() : nullptr;

    GameObject* pointer = GameObject::Create("Pointer");
    pointer->transform().set_position({0, 1.6f, 0});
    auto* joint = pointer->AddComponent<Engine::ConfigurableJoint>();

    GameObject* sounds = GameObject::Create("Sounds");

    // The screen.
    MiniGameUi::Screen screen;
    screen.canvas = MakeCanvas((scene.name() + "Canvas").c_str(), 10);
    screen.root = FullNode(scene.name().c_str(), screen.canvas);
    GameObject* root = screen.root;
    root->SetActive(false);
    auto* view = root->AddComponent<Match3dView>();
    auto* controller = root->AddComponent<Match3dController>();
    controller->_view = view;
    controller->_camera = camera;
    controller->ground = groundObject;
    controller->pointerJoint = joint;
    if (podiumObject) controller->podiumRenderer = podiumObject->GetComponent<Engine::Renderer>();
    controller->tapItemSFX = Sound(sounds, "TapItem", {"Marshmallow"});
    controller->successSFX = Sound(sounds, "Success", {"Collectable"});
    controller->rightItemSFX = Sound(sounds, "RightItem", {"CandyMatch"});
    // The wrong-toy sound is the one effect that names a clip to keep playing, so several wrong
    // toys in quick succession do not restart the buzz.
    controller->wrongItemSFX = Sound(sounds, "WrongItem", {"Error"}, "Error");
    controller->winSFX = Sound(sounds, "Win", {"BoosterAward"});
    controller->loseSFX = Sound(sounds, "Lose", {"Syrup"});
    controller->startSFX = Sound(sounds, "Start", {"CandyWrap"});
    // Comes after the controller is created, because the pairs are stored in its items list.
    MakeItems(controller);

    // The play: behind the top bar, the score plate, the goal and the multiplier bar.
    GameObject* gameBg = FullNode("GamePanelBg", root);
    // Panels under the root are drawn in the order they are created, so this background lies below
    // the game panel, the map and the result panels.
    gameBg->SetActive(false);
    view->GamePanelBg = gameBg;
    GameObject* game = FullNode("GamePanel", root);
    Engine::Image* plate = Box("ScorePlate", game, {-500, 190}, {230, 110}, kPanel);
    ApplySkin(plate, "Panel");
    ShowIcon(Box("Star", plate->gameObject(), {-80, 0}, {70, 70}, Engine::Color::White()), "Star")->raycastTarget = false;
    view->scoreText = Label("Score", plate->gameObject(), {30, 0}, {140, 90}, "0", 60);
    view->GoalText = LocalizedLabel("Goal", game, {0, 250}, {520, 50}, "lbl_reach_pairs", 32);
    GameObject* mult = Node("Multiplier", game, {-500, 95}, {260, 70});
    ApplySkin(Box("Back", mult, {0, 0}, {260, 70}, kPanel), "Panel");
    Engine::Image* barBack = Box("Bar", mult, {30, 0}, {150, 26}, Engine::Color(0.85f, 0.8f, 0.95f, 1));
    barBack->raycastTarget = false;
    Engine::Image* fill = Box("Fill", barBack->gameObject(), {0, 0}, {150, 26}, Engine::Color(1.0f, 0.55f, 0.75f, 1));
    // A filled image shows the part of its width given by fillAmount, from 0 to 1: at 0.5 the bar
    // covers 75 of its 150 units.
    fill->type = Engine::Image::Type::Filled;
    fill->fillMethod = Engine::Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    view->multiplierValue = fill;
    view->multiplierText = Label("Value", mult, {-85, 0}, {80, 60}, "x2", 40, Engine::Color(0.85f, 0.2f, 0.5f, 1));
    view->multiplierRoot = mult;
    mult->SetActive(false);
    // The double score: a tap pauses the game and offers the bonus.
    Engine::Button* x2 = MakeButton("BtnDoubleScore", game, {-540, -270}, {150, 110}, kGreen, "");
    Label("Label", x2->gameObject(), {0, 0}, {150, 100}, "x2", 56, Engine::Color::White())->raycastTarget = false;
    x2->gameObject()->AddComponent<SoundButton>();
    view->doubleScoreBonusButton = x2;
    // The offer hangs from the root and not from the game panel, so hiding the game panel does not
    // hide it; it has to be closed on its own.
    Engine::Image* offer = Box("DoubleScoreBonus", root, {0, 0}, {560, 320}, kPanel);
    ApplySkin(offer, "Panel");
    Label("Title", offer->gameObject(), {0, 90}, {520, 90}, "x2", 80, Engine::Color(0.85f, 0.2f, 0.5f, 1));
    Engine::Button* take = MakeButton("BtnActivate", offer->gameObject(), {-120, -80}, {200, 80}, kGreen, "lbl_btn_ok");
    Engine::Button* close = MakeButton("BtnClose", offer->gameObject(), {120, -80}, {200, 80}, kButton, "");
    Label("X", close->gameObject(), {0, 0}, {200, 80}, "X", 44, Engine::Color::White())->raycastTarget = false;
    offer->gameObject()->SetActive(false);
    view->doubleScoreBonusView = offer->gameObject();
    WorldUi::OnTap(x2, view, &Match3dView::OnDoubleScoreButtonClick);
    WorldUi::OnTap(take, view, &Match3dView::ActivateDoubleScoreBonus);
    WorldUi::OnTap(close, view, &Match3dView::OnClosePopup);
    // The game panel starts hidden while the map below is left on, so the player first sees the
    // choice of level.
    game->SetActive(false);
    view->GamePanel = game;

    // The map: a row of level buttons that scrolls sideways.
    GameObject* map = FullNode("MainPanel", root);
    MakeBackdrop(map);
    LocalizedLabel("Choose", map, {0, 190}, {900, 80}, "lbl_match3d_choose", 48);
    GameObject* scrollView = Node("ScrollView", map, {0, -20}, {1160, 300});
    scrollView->AddComponent<Engine::RectMask2D>();
    auto* scroll = scrollView->AddComponent<Engine::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    GameObject* content = Node("Content", scrollView, {0, 0}, {1160, 260});
    if (auto* rt = content->GetComponent<Engine::RectTransform>()) {
        // Anchor and pivot both sit at the middle of the left edge, so a row wider than the 1160
        // units of the view extends to the right and its first button stays at the left. The mask
        // cuts off what lies outside.
        rt->anchorMin = rt->anchorMax = {0, 0.5f};
        rt->pivot = {0, 0.5f};
        rt->anchoredPosition = {0, 0};
        scroll->content = rt;
    }
    view->MainItemsContent = content;
    view->MainPanel = map;

    Engine::Ref<Match3dController> self(controller);
    // Wraps a controller method as a button callback. The Ref is checked at the time of the tap,
    // so a tap after the controller is gone does nothing.
    auto call = [self](void (Match3dController::*handler)()) {
        return [self, handler] {
            if (auto* c = self.get()) (c->*handler)();
        };
    };
    // The menu buttons of the two result panels look alike but differ in effect: after a win the
    // button runs OnBtnContinue, after a loss OnBtnBack.
    view->WinPanel = MiniGameUi::MakeResultPanel("WinPanel", root, "lbl_win_title", true,
                                                 {"BtnRevert", "lbl_btn_replay", call(&Match3dController::OnBtnRevert)},
                                                 {"BtnMenu", "lbl_btn_menu", call(&Match3dController::OnBtnContinue)},
                                                 view->WinPanelItemsForHide);
    view->WinPanel->SetActive(false);
    view->LoosePanel = MiniGameUi::MakeResultPanel("LoosePanel", root, "lbl_loose_title", false,
                                                   {"BtnRevert", "lbl_btn_replay", call(&Match3dController::OnBtnRevert)},
                                                   {"BtnMenu", "lbl_btn_menu", call(&Match3dController::OnBtnBack)},
                                                   view->LoosePanelItemsForHide);
    view->LoosePanel->SetActive(false);
    // The top bar is made after the panels, so it is drawn over them, and before the next line,
    // which needs screen.back.
    MiniGameUi::MakeTopBar(screen, "lbl_match3d_title", view);
    WorldUi::OnTap(screen.back, controller, &Match3dController::OnBtnBack);
    MiniGameUi::MakePopups();
    root->SetActive(true);
}

}  // namespace Project::App
