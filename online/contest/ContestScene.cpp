/*
 * Builds the whole contest scene in code: cameras, the fairy's podium, the contest screen, the
 * posting screen and the popups. Small helpers make tiles, icons and rows, and the two screen
 * builders fill a view object with widgets and tie the buttons to its UI controller.
 * BuildFashionContestScene then joins both screens to one FashionContestController, which later
 * decides which of them to show. The build order matters, since the stage points must exist before
 * the controller places the fairy, and the screens before the tutorial popup is wired. Button
 * handlers built here hold a Ref to their target and check it on each tap.
 */
#include "online/contest/ContestScene.h"

#include "core/SoundButton.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupDisconnectView.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupPendingView.h"
#include "core/popups/PopupYesNoView.h"
#include "core/widgets/ToggleButton.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "media/PhotoPopups.h"
#include "online/contest/ContestCommon.h"
#include "online/contest/ContestPopups.h"
#include "online/contest/FashionContestController.h"
#include "online/contest/FashionContestStartUIController.h"
#include "online/contest/FashionContestUIController.h"
#include "world/PopupAddCurrencyView.h"
#include "world/UiEffect.h"
#include "world/Wallet.h"
#include "world/WorldUi.h"

namespace Project::App {

using namespace MenuUi;
using namespace Contest;
using Engine::Color;
using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;

namespace {

const Color kWhite = Color::White();
constexpr float kPreviewSide = 118;

template <class T>
Engine::Button* Tap(Engine::Button* b, T* target, void (T::*handler)()) {
    // Handing the button back lets a caller build it, wire it and store it in a view field in one
    // expression.
    WorldUi::OnTap(b, target, handler);
    return b;
}

// Icons let taps through, so that one lying on a tile or a button does not swallow the click meant
// for what is below it.
Engine::Image* Icon(GameObject* parent, const char* name, Vector2 pos, float size, const char* icon) {
    auto* image = ShowIcon(Box(name, parent, pos, {size, size}, kWhite), icon);
    image->raycastTarget = false;
    return image;
}

Engine::Text* Centered(Engine::Text* t) {
    t->alignment = Engine::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

// One picture tile: the waiting dots, the picture, its likes and the liked
// heart. A builder, so that the screen can make copies of it.
void BuildPreviewTile(GameObject& tile) {
    GameObject* go = &tile;
    Engine::EnsureRectTransform(go)->sizeDelta = {kPreviewSide, kPreviewSide};
    auto* back = go->AddComponent<Engine::Image>();
    ApplySkin(back, "Card");
    auto* item = go->AddComponent<FashionContestPreviewItem>();
    auto* button = go->AddComponent<Engine::Button>();
    button->targetGraphic = back;
    go->AddComponent<SoundButton>();
    Ref<FashionContestPreviewItem> self(item);
    button->onClick.Add([self] {
        if (auto* p = self.get()) p->OnShowClick();
    });
    // The selection mark: a gold frame behind the picture.
    GameObject* on = Box("Selected", go, {0, 0}, {kPreviewSide, kPreviewSide}, kGold)->gameObject();
    ApplySkin(on->GetComponent<Engine::Image>(), "Card");
    // The gold is set again after ApplySkin, so the frame keeps it whatever tint the skin call
    // leaves behind.
    on->GetComponent<Engine::Image>()->color = kGold;
    on->GetComponent<Engine::Image>()->raycastTarget = false;
    // An empty node serves as the off state: an unselected tile differs only in that the gold
    // frame is gone.
    GameObject* off = Node("NotSelected", go, {0, 0}, {10, 10});
    auto* toggle = go->AddComponent<ToggleButton>();
    toggle->isOnState = on;
    toggle->isOffState = off;
    item->Toggle = toggle;
    GameObject* loading = Centered(Label("Loading", go, {0, 0}, {kPreviewSide, kPreviewSide}, "...", 40))->gameObject();
    item->Loading = loading;
    GameObject* main = Node("Main", go, {0, 0}, {kPreviewSide, kPreviewSide});
    // The picture is 118 - 14 = 104 units wide and sits 4 units up, which leaves 7 units of card
    // at the sides, 3 above and 11 below.
    auto* picture = Box("Preview", main, {0, 4}, {kPreviewSide - 14, kPreviewSide - 14}, kWhite);
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    item->Preview = picture;
    item->Main = main;
    // The picture starts off and the dots on, so a tile without its data reads as still loading.
    main->SetActive(false);
    // The badge overlaps the picture's lower right. It spans -62 to -30 in height, so it hangs 3
    // units over the tile's lower edge at -59.
    Engine::Image* badge = Box("LikesBadge", go, {22, -46}, {70, 32}, Color(1, 1, 1, 0.92f));
    badge->sprite = SkinSprite("Button White");
    badge->raycastTarget = false;
    // The two hearts lie on the same spot, one solid and one faint, so just one of them should be
    // active at a time. A new tile starts with the faint one.
    item->IconLiked = Icon(badge->gameObject(), "Liked", {-20, 0}, 26, "Heart")->gameObject();
    Engine::Image* notLiked = Icon(badge->gameObject(), "NotLiked", {-20, 0}, 26, "Heart");
    notLiked->color = Color(1, 1, 1, 0.45f);
    item->IconDontLiked = notLiked->gameObject();
    item->LikesCount = Centered(Label("Likes", badge->gameObject(), {12, 0}, {44, 30}, "0", 20));
    item->IconLiked->SetActive(false);
}

FashionContestPreviewItem* MakePreviewTile(GameObject* parent, const char* name) {
    return GameObject::Build(name, BuildPreviewTile, parent)->GetComponent<FashionContestPreviewItem>();
}

GameObject* StripRow(GameObject* viewport) {
    GameObject* row = Node("PreviewRoot", viewport, {0, 0}, {kPreviewSide, kPreviewSide});
    auto* rt = row->GetComponent<Engine::RectTransform>();
    // Anchoring and pivoting at the left middle keeps the first tile at the viewport's left edge
    // while the row grows to the right.
    rt->anchorMin = rt->anchorMax = {0, 0.5f};
    rt->pivot = {0, 0.5f};
    rt->anchoredPosition = {0, 0};
    auto* layout = row->AddComponent<Engine::HorizontalLayoutGroup>();
    layout->spacing = 14;
    layout->padding = {16, 16, 0, 0};
    // The row takes the width of its content, which is what gives the scroll view something to
    // scroll. Nine tiles need 32 + 9 * 118 + 8 * 14 = 1206 units and fit the 1230 wide viewport;
    // ten need 1338 and scroll.
    row->AddComponent<Engine::ContentSizeFitter>()->horizontalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
    return row;
}

// The contest screen: the entry's card on the right, the strip at the bottom.
FashionContestUIController* BuildContestScreen(GameObject* canvas, FashionContestController* scene) {
    GameObject* root = FullNode("FashionContestUI", canvas);
    auto* view = root->AddComponent<FashionContestUIView>();
    auto* screen = root->AddComponent<FashionContestUIController>();
    // The view only holds the widgets. The UI controller reaches them through `_view`, and the
    // view's Controller leads back to the scene's controller, so both links must be set before the
    // screen is used.
    screen->_view = view;
    view->Controller = scene;

    // Under the wallet's bar.
    Engine::Button* back = MakeButton("BtnMenu", root, {-545, 215}, {170, 64}, kGreen, "contest_back");
    Tap(back, screen, &FashionContestUIController::OnBtnMenu);

    // The card covers x from 190 to 610. The two buttons below it, 200 wide and centred at 290 and
    // 510, end on the same edges, so move them together.
    Engine::Image* card = Box("EntryCard", root, {400, 85}, {420, 330}, kPanel);
    ApplySkin(card, "Panel");
    card->raycastTarget = false;
    GameObject* c = card->gameObject();
    view->NameText = Centered(Label("NameText", c, {0, 120}, {380, 56}, "", 36));
    view->NameText->bestFit = true;
    view->NameText->bestFitMinSize = 20;
    Centered(LocalizedLabel("PlaceTitle", c, {-95, 60}, {180, 36}, "contest_place", 24)->Text());
    view->PlaceBG = Box("PlaceBG", c, {-95, -5}, {96, 96}, kLilac);
    view->PlaceBG->sprite = SkinSprite("Button White");
    view->PlaceBG->raycastTarget = false;
    // Index 0 is the lilac the badge starts with; gold, silver and bronze sit at indexes 1, 2 and
    // 3.
    view->PlaceColors = {kLilac, kGold, kSilver, kBronze};
    view->PlaceCount = Centered(Label("PlaceCount", view->PlaceBG->gameObject(), {0, 0}, {96, 96}, "0", 44));
    Centered(LocalizedLabel("LikesTitle", c, {95, 60}, {180, 36}, "contest_likes", 24)->Text());
    Icon(c, "HeartIcon", {60, -5}, 56, "Heart");
    // Left alignment makes a longer number grow away from the heart. The heart ends at x 88 and
    // this label begins at 95.
    view->LikesCount = Label("LikesCount", c, {150, -5}, {110, 60}, "0", 40);
    view->LikesCount->alignment = Engine::TextAnchor::MiddleLeft;
    // The effect shares the heart's centre but is 90 units against 56, so it shows around the
    // heart. It stays inactive until something plays it.
    Engine::Image* fx = Icon(c, "LikesFX", {60, -5}, 90, "Star Pink");
    auto* effect = fx->gameObject()->AddComponent<UiEffect>();
    view->LikesFX = effect;
    fx->gameObject()->SetActive(false);
    Engine::Button* like = MakeButton("BtnLike", c, {0, -100}, {300, 84}, kPink, "contest_like");
    // Tap accepts only handlers without parameters, and OnButtonLike takes a bool, so this button
    // gets its own lambda. The same holds for the competitors button below.
    like->onClick.Add([s = Ref<FashionContestUIController>(screen)] {
        if (auto* u = s.get()) u->OnButtonLike(false);
    });
    view->LikeButton = like;
    Engine::Image* hand = Icon(c, "TutorialHand", {120, -150}, 70, "Hand");
    view->TutorialHand = hand->gameObject();
    hand->gameObject()->SetActive(false);

    // The buttons under the card.
    view->MyLookButton =
        Tap(MakeButton("BtnMyLook", root, {290, -160}, {200, 64}, kAccent, "contest_my_look"), screen,
            &FashionContestUIController::OnButtonShowMy);
    view->Top5Button = Tap(MakeButton("BtnTop5", root, {510, -160}, {200, 64}, kButton, "contest_top5"), screen,
                           &FashionContestUIController::OnButtonTop5);
    Engine::Button* competitors = MakeButton("BtnCompetitors", root, {510, -160}, {200, 64}, kButton, "contest_all");
    competitors->onClick.Add([s = Ref<FashionContestUIController>(screen)] {
        if (auto* u = s.get()) u->OnButtonShowCompetitors(true);
    });
    view->CompetitorsButton = competitors;
    // This button has exactly the place and size of the top five button, so only one of the two
    // may be active. The screen opens with the strip of all entries, and so with the top five
    // button.
    competitors->gameObject()->SetActive(false);
    Tap(MakeButton("BtnRewards", root, {-545, 130}, {170, 64}, kAccent, "contest_rewards"), screen,
        &FashionContestUIController::OnBtnRewards);
    Tap(MakeButton("BtnHearts", root, {-545, 45}, {170, 64}, kPink, "contest_hearts"), screen,
        &FashionContestUIController::OnBtnBuyHearts);

    // The strip of every entry, and the top five in its place.
    GameObject* strip = Box("Strip", root, {0, -282}, {1260, 150}, Color(1, 1, 1, 0.55f))->gameObject();
    ApplySkin(strip->GetComponent<Engine::Image>(), "Panel");
    strip->GetComponent<Engine::Image>()->raycastTarget = false;
    GameObject* viewport = Node("ScrollView", strip, {0, 0}, {1230, 140});
    // The mask cuts off tiles that scroll past the viewport; without it they would be drawn over
    // the rest of the screen.
    viewport->AddComponent<Engine::RectMask2D>();
    auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    GameObject* row = StripRow(viewport);
    scroll->content = row->GetComponent<Engine::RectTransform>();
    view->Scroll = scroll;
    view->PreviewRoot = row;
    // The pattern tile hangs under the screen's root and not in the row, and is inactive, so the
    // row's layout and width never count it.
    FashionContestPreviewItem* base = MakePreviewTile(root, "PreviewBaseItem");
    base->gameObject()->SetActive(false);
    view->PreviewBaseItem = base;
    // It covers the same area as the scroll view and starts hidden, so the two must be switched in
    // turn. Five tiles take 5 * 118 + 4 * 40 = 750 units, centred in 1230.
    GameObject* top = Node("TopPlaces", strip, {0, 0}, {1230, 140});
    auto* topLayout = top->AddComponent<Engine::HorizontalLayoutGroup>();
    topLayout->spacing = 40;
    topLayout->childAlignment = Engine::TextAnchor::MiddleCenter;
    // Slots are stored in rank order, so TopPlaces[0] carries the label "1". Each stays hidden
    // until it is given an entry, which leaves no blank cards when there are fewer than five.
    for (int i = 0; i < 5; ++i) {
        auto* slot = MakePreviewTile(top, "TopPlace");
        view->TopPlaces.emplace_back(slot);
        Centered(Label("Rank", slot->gameObject(), {-40, 44}, {40, 34}, std::to_string(i + 1), 26));
        slot->gameObject()->SetActive(false);
    }
    view->TopPlacesRoot = top;
    top->SetActive(false);

    GameObject* walletObject = Engine::Resources::Instantiate(Wallet::TemplatePath, root);
    (void)walletObject;
    // Both screens start hidden. The scene controller calls Show on them once the server has said
    // whether the player has an entry.
    root->SetActive(false);
    return screen;
}

// The posting screen: the contest's texts on the right, the fairy on the left.
FashionContestStartUIController* BuildStartScreen(GameObject* canvas, FashionContestController* scene,
                                                  Engine::Camera* photoCamera) {
    GameObject* root = FullNode("FashionContestStartUI", canvas);
    auto* view = root->AddComponent<FashionContestStartUIView>();
    auto* screen = root->AddComponent<FashionContestStartUIController>();
    screen->_view = view;
    view->Controller = scene;
    view->ScrenshotCameras.emplace_back(photoCamera);
    Tap(MakeButton("BtnBack", root, {-545, 300}, {170, 64}, kGreen, "contest_back"), screen,
        &FashionContestStartUIController::OnBtnBack);
    Engine::Image* card = Box("ContestCard", root, {300, 40}, {600, 480}, kPanel);
    ApplySkin(card, "Panel");
    card->raycastTarget = false;
    GameObject* c = card->gameObject();
    Icon(c, "Star", {-240, 180}, 60, "Star Pink");
    view->Title = Centered(Label("Title", c, {20, 180}, {440, 64}, "", 38));
    // Best fit shrinks a long title to stay inside its 440 by 64 box, with 22 as the smallest
    // letter size.
    view->Title->bestFit = true;
    view->Title->bestFitMinSize = 22;
    view->Description = Centered(Label("Description", c, {0, 60}, {520, 150}, "", 26));
    view->Description->bestFit = true;
    view->Description->bestFitMinSize = 18;
    Engine::Image* timerBack = Box("TimerBack", c, {0, -50}, {300, 56}, kLilac);
    timerBack->sprite = SkinSprite("Button White");
    timerBack->raycastTarget = false;
    view->Timer = Centered(Label("Timer", timerBack->gameObject(), {0, 0}, {280, 50}, "", 26));
    Engine::Button* post = MakeButton("BtnStart", c, {0, -150}, {340, 92}, kPink, "contest_post");
    Tap(post, screen, &FashionContestStartUIController::OnBtnStart);
    Tap(MakeButton("BtnRewards", root, {-545, 215}, {170, 64}, kAccent, "contest_rewards"), screen,
        &FashionContestStartUIController::OnBtnRewards);
    GameObject* walletObject = Engine::Resources::Instantiate(Wallet::TemplatePath, root);
    view->Wallet = walletObject;
    root->SetActive(false);
    return screen;
}

// The points and the photo camera come first because the controller and the posting screen take
// them, then the controller, because both screens link to it, and last the popups, because the
// tutorial needs the finished contest screen.
void BuildFashionContestScene(Engine::Scene&) {
    GameObject* world = GameObject::Create("FashionContest");

    // The backdrop behind the fairies.
    GameObject* backCamGo = GameObject::Create("BackdropCamera");
    auto* backCam = backCamGo->AddComponent<Engine::Camera>();
    // Depth -10 makes this camera draw before the main one, and a culling mask of 0 keeps the
    // scene's models out of it.
    backCam->depth = -10;
    backCam->cullingMask = 0;
    backCam->clearFlags = Engine::CameraClearFlags::SolidColor;
    backCam->backgroundColor = kBackdrop;
    GameObject* backCanvas = MakeCanvas("ContestBackdropCanvas", -10);
    auto* bc = backCanvas->GetComponent<Engine::Canvas>();
    // The backdrop is tied to the back camera so that it lies behind the models. An overlay canvas
    // would be drawn on top of the fairy.
    bc->renderMode = Engine::RenderMode::ScreenSpaceCamera;
    bc->worldCamera = backCam;
    MakeBackdrop(backCanvas);

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Engine::Camera>();
    cam->fieldOfView = 32;
    // Only depth is cleared here, so the backdrop already drawn stays visible around the fairy. A
    // solid colour would wipe it out.
    cam->clearFlags = Engine::CameraClearFlags::Depth;
    // The camera looks along positive z and tilts 4 degrees down, so at the fairy's distance of
    // 4.2 its centre is at a height of about 1.05 - 0.29 = 0.76.
    camGo->transform().set_position({0, 1.05f, -4.2f});
    camGo->transform().set_rotation(Engine::Quaternion::Euler(4, 0, 0));
    Engine::RenderSettings::ambientLight = {0.55f, 0.5f, 0.58f, 1};
    auto* sun = GameObject::Create("Sun")->AddComponent<Engine::Light>();
    sun->intensity = 0.8f;
    sun->transform().set_rotation(Engine::Quaternion::Euler(35, -20, 0));

    // Where the fairy and her podium stand for each screen.
    auto point = [&](const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name, world);
        go->transform().set_position(at);
        return go;
    };
    // Both places are left of centre to clear the cards on the right. The posting card reaches in
    // to x 0 and the contest card only to 190, so the fairy stands further left for posting.
    const Vector3 onContest{-0.45f, 0, 0}, onPosting{-0.85f, 0, 0};
    GameObject* characterPoint = point("CharacterPoint", onContest);
    GameObject* characterPoint1 = point("CharacterPoint1", onPosting);
    // The 0.06 drop equals the podium's vertical scale below, so a change to the podium's height
    // needs a change here and in PodiumPoint1.
    GameObject* podiumPoint = point("PodiumPoint", onContest + Vector3{0, -0.06f, 0});
    GameObject* podiumPoint1 = point("PodiumPoint1", onPosting + Vector3{0, -0.06f, 0});
    GameObject* podium = Engine::CreatePrimitive(Engine::PrimitiveType::Cylinder, "Podium", world);
    podium->transform().set_localScale({1.1f, 0.06f, 1.1f});
    podium->transform().set_position(podiumPoint->transform().position());
    if (auto* r = podium->GetComponent<Engine::MeshRenderer>())
        if (auto m = r->material()) m->set_color(Color(1.0f, 0.72f, 0.86f, 1));
    GameObject* characterRoot = GameObject::Create("CharacterRoot", world);
    // The half turn makes the fairies, which are created under this root, face the camera at
    // negative z.
    characterRoot->transform().set_rotation(Engine::Quaternion::Euler(0, 180, 0));

    // The posting photo: the fairy alone in the middle of a square, on a soft pink.
    GameObject* photoGo = GameObject::Create("PhotoCamera", world);
    auto* photo = photoGo->AddComponent<Engine::Camera>();
    photo->fieldOfView = 34;
    photo->clearFlags = Engine::CameraClearFlags::SolidColor;
    photo->backgroundColor = Color(1.0f, 0.88f, 0.94f, 1);
    // The photo is framed from the contest point: the camera shares its x of -0.45, so a fairy
    // standing at CharacterPoint is in the middle of the picture.
    photoGo->transform().set_position(onContest + Vector3{0, 0.95f, -3.6f});
    photoGo->transform().set_rotation(Engine::Quaternion::Euler(3, 0, 0));
    // Left active, this camera would take part in normal drawing with its pink background. The
    // posting screen receives it through ScrenshotCameras.
    photoGo->SetActive(false);

    // Start creates the first fairy under characterRoot, so the fields below have to be filled
    // before it runs.
    auto* scene = world->AddComponent<FashionContestController>();
    scene->characterRoot = characterRoot;
    scene->characterPoint = characterPoint;
    scene->characterPoint1 = characterPoint1;
    scene->podium = podium;
    scene->podiumPoint = podiumPoint;
    scene->podiumPoint1 = podiumPoint1;
    // There is no fairy yet, but this call stores the contest point as the place where the first
    // one will be put. It reads the points set just above, so it cannot move up.
    scene->SetModelPosition(false);

    GameObject* canvas = MakeCanvas("FashionContestCanvas", 10);
    scene->UIController = BuildContestScreen(canvas, scene);
    scene->startUIController = BuildStartScreen(canvas, scene, photo);

    // Order 50 puts popups above the screens' canvas at 10, and the backdrop at -10 lies under
    // both.
    GameObject* popups = MakeCanvas("PopupCanvas", 50);
    popups->AddComponent<LumoraPopupManager>();
    // The scene controller looks popups up by type and passes over those it does not find, so a
    // popup dropped from this list would simply never appear.
    for (const char* path : {PopupPendingView::TemplatePath, PopupDefaultView::TemplatePath, PopupDisconnectView::TemplatePath,
                             PopupYesNoView::TemplatePath, PopupAddCurrencyView::TemplatePath,
                             PopupScreenLimitView::TemplatePath})
        Engine::Resources::Instantiate(path, popups);
    for (const char* path : kContestScenePopups) Engine::Resources::Instantiate(path, popups);
    // The tutorial overlay's highlighted buttons stand for the screen's own.
    if (auto* tutor = popups->GetComponentInChildren<PopupTutorContestBlackoutView>(true)) {
            // The search above includes inactive children, because the tutorial popup may be
            // hidden at this point. The Ref is taken from the controller's UIController, which is
            // why the screen has to be built earlier.
            Ref<FashionContestUIController> s(scene->UIController.get());
            tutor->onYourLook = [s] {
                if (auto* u = s.get()) u->OnButtonShowMy();
            };
            tutor->onLikeSelf = [s] {
                if (auto* u = s.get()) u->OnBtnBuySelfLikes(true);
            };
    }
}

}  // namespace

void RegisterContestScenes() {
    // The scene's builder creates the contest popups from their templates by path, so the
    // templates are registered ahead of the scene.
    RegisterContestPopupTemplates();
    Engine::SceneManager::RegisterScene("FashionContest", BuildFashionContestScene);
}

}  // namespace Project::App
