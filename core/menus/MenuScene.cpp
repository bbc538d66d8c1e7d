/*
 * Builds two scenes in code, node by node: the main menu with its 3D stage, and a hub that lists
 * scenes as tiles. For the main menu, one controller and one view sit on the canvas, and each
 * panel builder returns a controller that the view keeps. The select and library panels share a
 * single carousel, so it is built before either of them. Button callbacks hold Engine::Ref handles
 * and check the controller when clicked, so a click after it is gone does nothing. Panels are
 * filled first and then left inactive, to be shown later through the menu controller. The popup
 * templates have to be registered before the main menu is built, since it instantiates the
 * nickname popup by path.
 */
#include "core/menus/MenuScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "character/CharacterModel.h"
#include "character/LibraryCharactersController.h"
#include "character/LibraryController.h"
#include "character/ModelPreset.h"
#include "character/SelectController.h"
#include "character/TestController.h"
#include "core/PresetsData.h"
#include "core/SoundButton.h"
#include "core/menus/Lumora1MenuController.h"
#include "core/menus/LobbyController.h"
#include "core/menus/MainMenuController.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupDisconnectView.h"
#include "core/popups/PopupPendingView.h"
#include "core/popups/PopupManager.h"
#include "core/settings/PopupSettingsView.h"
#include "core/settings/SettingsController.h"
#include "core/settings/SettingsLayout.h"
#include "core/widgets/LoadingView.h"
#include "engine/Resources.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "media/GalleryController.h"
#include "online/PopupNickNameView.h"
#include "online/PopupParentalControlView.h"
#include "picturegames/PaintingController.h"
#include "picturegames/VV.h"

namespace Project::App {

using Engine::GameObject;
using namespace MenuUi;

namespace {

// The position is relative to the given parent, which may be a card or a full-screen root. The
// callback is moved into the button and lives as long as it does, so it should capture Refs rather
// than raw pointers.
void BackButton(GameObject* panel, Engine::Vector2 pos, std::function<void()> onClick) {
    MakeButton("BtnBack", panel, pos, {220, 70}, kGreen, "menu_back", std::move(onClick));
}

// Besides the progress bar, the view gets two sets of controls that start hidden: the update
// button with its text, and the Save and Start1 pair. The root is hidden as well, so showing the
// loading screen does not by itself reveal either set.
LoadingView* BuildLoading(GameObject* canvas, MainMenuController* menu) {
    GameObject* root = FullNode("UILoading", canvas);
    auto* view = root->AddComponent<LoadingView>();
    const LoadingScreen screen = MakeLoadingScreen(root);
    view->LoadingProgressRoot = screen.progressRoot;
    view->LoadingProgressBar = screen.bar;
    view->LoadingProgressText = screen.text;

    Engine::Ref<MainMenuController> self(menu);
    // Shares the row at y -200 with Save and Start1. At 320 wide it covers x -160 to 160 and would
    // overlap both (-330 to -30 and 30 to 330), so the two sets must not be shown together.
    Engine::Button* update = MakeButton("WrongVer", root, {0, -200}, {320, 80}, kAccent, "menu_update", [self] {
        if (auto* m = self.get()) m->OnBtnOpenURL();
    });
    update->gameObject()->SetActive(false);
    view->WrongVer = update;
    GameObject* updateText =
        LocalizedLabel("WrongVerText", root, {0, -90}, {1000, 90}, "menu_update_text", 28, kSkinInk)
            ->gameObject();
    // The text is a sibling of the button, not its child, so it needs its own hiding here and its
    // own field in the view.
    updateText->SetActive(false);
    view->WrongVerText = updateText;

    Engine::Button* save = MakeButton("Save", root, {-180, -200}, {300, 80}, kButton, "menu_save_progress", [self] {
        if (auto* m = self.get()) m->OnBtnPopupNickNameShow();
    });
    Engine::Ref<LoadingView> loading(view);
    // The save button goes away before loading continues, so progress cannot be saved from here
    // once play was pressed. The two handles are checked separately: the load goes on even if the
    // loading view is gone.
    Engine::Button* play = MakeButton("Start1", root, {180, -200}, {300, 80}, kGreen, "menu_play", [self, loading] {
        if (auto* l = loading.get()) l->HideSaveButton();
        if (auto* m = self.get()) m->ContinueLoad();
    });
    save->gameObject()->SetActive(false);
    play->gameObject()->SetActive(false);
    view->Save = save;
    view->Start1 = play;
    root->SetActive(false);
    return view;
}

// Two kinds of buttons: choosing a fairy and the quiz go through the lobby's own controller, while
// the others call the main menu directly.
LobbyController* BuildLobby(GameObject* canvas, MainMenuController* menu) {
    GameObject* root = FullNode("UILobby", canvas);
    auto* view = root->AddComponent<LobbyView>();
    auto* lobby = root->AddComponent<LobbyController>();
    lobby->_view = view;
    view->UIMainMenuController = menu;
    Label("Logo", root, {0, 230}, {800, 110}, "Lumora", 84, kSkinInk);
    Engine::Ref<MainMenuController> m(menu);
    Engine::Ref<LobbyController> self(lobby);
    const Engine::Vector2 size{300, 76};
    MakeButton("BtnSelect", root, {-170, 90}, size, kButton, "menu_choose_fairy", [self] {
        if (auto* l = self.get()) l->OnBtnSelect();
    });
    MakeButton("BtnTest", root, {170, 90}, size, kButton, "menu_quiz", [self] {
        if (auto* l = self.get()) l->OnBtnTest();
    });
    // Makes the click handler for a button that leaves the lobby: it hides the lobby, then calls
    // the given menu method. The handles and the method pointer are copied into the returned
    // closure, because that closure outlives this local helper.
    auto open = [m, self](void (MainMenuController::*show)()) {
        return [m, self, show] {
            if (auto* l = self.get()) l->gameObject()->SetActive(false);
            if (auto* menu = m.get()) (menu->*show)();
        };
    };
    MakeButton("BtnLibrary", root, {-170, -10}, size, kButton, "menu_library", open(&MainMenuController::ShowLibrary));
    MakeButton("BtnPainting", root, {170, -10}, size, kButton, "menu_painting", open(&MainMenuController::ShowPainting));
    MakeButton("BtnGallery", root, {-170, -110}, size, kButton, "menu_gallery", open(&MainMenuController::ShowGallery));
    MakeButton("BtnSettings", root, {170, -110}, size, kButton, "menu_settings", open(&MainMenuController::ShowSettings));
    // Does not go through the open helper, so the lobby stays active while the nickname popup is
    // asked for. The save button next to it does hide the lobby first.
    MakeButton("BtnNickName", root, {-170, -210}, size, kAccent, "menu_nickname", [m] {
        if (auto* menu = m.get()) menu->OnBtnPopupNickNameShow();
    });
    MakeButton("BtnSaveProgress", root, {170, -210}, size, kAccent, "menu_save_progress", open(&MainMenuController::GetLogin));
    root->SetActive(false);
    return lobby;
}

// The menu's 3D stage behind the panels: the backdrop drawn first by a camera
// of its own, then the fairy carousel seen by the main camera.
constexpr float kCarouselRadius = 1.4f;
// Vertical field of view in degrees for windows of 16:9 or wider. FitToLayout starts from the same
// value, so changing it here keeps the camera's first setting and the later corrections in step.
constexpr float kCarouselFov = 30;

// Keeps the 3D framed as the 1280 x 720 layout is: in a window narrower than
// 16:9 the layout shrinks to the width, and so must the fairies.
class FitToLayout : public Engine::Component {
public:
    // Set by BuildCarousel right after the component is added; while it is null the update does
    // nothing.
    Engine::Ref<Engine::Camera> camera;

protected:
    // Worked out again on each late update, so a resized window is followed without an event.
    void LateUpdate() override {
        Engine::Camera* cam = camera.get();
        const float w = static_cast<float>(Engine::Screen::width()), h = static_cast<float>(Engine::Screen::height());
        // A window without area would make layoutHeight zero and the division below meaningless,
        // so the last field of view is kept.
        if (!cam || w <= 0 || h <= 0) return;
        // The height in pixels that the 720 layout units really cover. At 1920 x 1080 both ratios
        // are 1.5 and it is the full 1080; at 1280 x 1440 the width ratio 1 wins over 2, and it is
        // 720 of the 1440.
        const float layoutHeight = 720 * std::min(w / 1280, h / 720);
        // Visible height grows with the tangent of the half angle, not with the angle, so the
        // tangent is what gets scaled. With 1280 x 1440 the factor is 2: tan(15°) = 0.268 becomes
        // 0.536, a half angle of about 28.2° and a field of view of about 56.4°. At 16:9 or wider
        // the factor is 1 and the result stays 30°.
        const float half = std::atan(std::tan(kCarouselFov * 0.5f * Engine::Deg2Rad) * h / layoutHeight);
        cam->fieldOfView = 2 * half * Engine::Rad2Deg;
    }
};

void BuildBackdrop() {
    GameObject* cameraObject = GameObject::Create("BackdropCamera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    // A lower depth than the main camera's makes this one render first, which puts the backdrop
    // behind the fairies.
    camera->depth = -10;
    // No layer is included, so this camera does not draw the fairies a second time.
    camera->cullingMask = 0;
    camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = kBackdrop;
    GameObject* canvas = MakeCanvas("MenuBackdropCanvas", -10);
    auto* c = canvas->GetComponent<Engine::Canvas>();
    // Bound to the backdrop camera so that it is drawn in that camera's turn. As an overlay canvas
    // it would come after the cameras and cover the fairies.
    c->renderMode = Engine::RenderMode::ScreenSpaceCamera;
    c->worldCamera = camera;
    Box("Backdrop", canvas, {0, 0}, {0, 0}, kBackdrop)->GetComponent<Engine::RectTransform>()->StretchToParent();
}

// Sets up the main camera, the light and the ring of characters. The returned component sits on an
// inactive root and is handed to both the select and the library panel, so a change made to it for
// one panel also reaches the other.
LibraryCharactersController* BuildCarousel() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->fieldOfView = kCarouselFov;
    // Clears depth but not colour: the backdrop drawn before stays visible around the fairies. A
    // solid colour clear here would wipe it out.
    camera->clearFlags = Engine::CameraClearFlags::Depth;
    cameraObject->AddComponent<FitToLayout>()->camera = camera;
    // The radius is part of the distance: with 1.4 the camera stands at z -5.7, which is 4.3 in
    // front of the ring's near edge. A larger radius moves the camera back by the same amount, so
    // the front fairy keeps its size.
    cameraObject->transform().set_position({0, 0.88f, -kCarouselRadius - 4.3f});
    cameraObject->transform().set_rotation(Engine::Quaternion::Euler(4, 0, 0));

    // A static render setting, not a property of a node built here, so it is not tied to the
    // carousel being shown or hidden.
    Engine::RenderSettings::ambientLight = {0.5f, 0.47f, 0.55f, 1};
    auto* sun = GameObject::Create("Sun")->AddComponent<Engine::Light>();
    sun->intensity = 0.75f;
    sun->transform().set_rotation(Engine::Quaternion::Euler(35, 20, 0));

    GameObject* root = GameObject::Create("Characters");
    // Shown, and filled with the fairies, by the screens that show the carousel.
    root->SetActive(false);
    auto* carousel = root->AddComponent<LibraryCharactersController>();
    carousel->radius = kCarouselRadius;
    carousel->Presets = PresetsData::Instance()->Models;
    // Both panels use this one carousel, so the tap layers of both are listed; dropping one would
    // leave that panel's layer out.
    carousel->TapLayers = {LibraryCharactersController::NamedLayer(SelectCharacterController::TapLayer),
                           LibraryCharactersController::NamedLayer(LibraryController::TapLayer)};
    return carousel;
}

// A hint or a name on a light card, readable over the fairies.
Engine::Text* CardLabel(const char* name, GameObject* parent, Engine::Vector2 pos, Engine::Vector2 size,
                        const std::string& key, int fontSize) {
    // The card is the parent of the returned text. Callers that want to show or hide the whole
    // label must therefore take the text's parent, as BuildSelect does.
    Engine::Image* card = Box(name, parent, pos, size, Engine::Color(1, 1, 1, 0.92f));
    ApplySkin(card, "Card");
    // The cards lie over the full-screen touch area; as raycast targets they would swallow swipes
    // that start on them.
    card->raycastTarget = false;
    // Leaves 12 units free on each side: a 320 wide card gets 296 for its text. Longer
    // translations shrink to fit, down to size 18.
    Engine::Text* text = LocalizedLabel("Text", card->gameObject(), {0, 0}, {size.x - 24, size.y}, key, fontSize, kSkinInk)->Text();
    text->bestFit = true;
    text->bestFitMinSize = 18;
    return text;
}

// The carousel controller is handed back through the reference parameter, because the return value
// is the panel's controller. The touch area is created before the hints and buttons, so these lie
// above it and get their clicks first.
SelectController* BuildSelect(GameObject* canvas, MainMenuController* menu, LibraryCharactersController* characters,
                              LumoraSelectCharacterController*& carousel) {
    GameObject* root = FullNode("UISelect", canvas);
    auto* view = root->AddComponent<SelectView>();
    auto* select = root->AddComponent<SelectController>();
    select->_view = view;
    view->UIMainMenuController = menu;

    // The carousel takes the touches that reach past the buttons.
    GameObject* touch = FullNode("FairyChoose", root);
    // Fully transparent, yet needed: the image gives the node a surface that touches can hit.
    touch->AddComponent<Engine::Image>()->color = Engine::Color(1, 1, 1, 0);
    carousel = touch->AddComponent<LumoraSelectCharacterController>();
    carousel->mainMenuController = menu;
    carousel->Canvas = canvas->GetComponent<Engine::RectTransform>();
    carousel->Characters = characters;
    // A null carousel is accepted here and simply leaves the root null as well.
    carousel->charactersRoot = characters ? characters->gameObject() : nullptr;
    view->FairyChoose = touch;

    GameObject* info = Node("InfoStart", root, {0, 0}, {0, 0});
    LocalizedLabel("Title", info, {0, 305}, {900, 70}, "menu_choose_fairy", 44, kSkinInk);
    view->InfoStart = info;
    Engine::Text* hint = CardLabel("SwipeHint", root, {0, 240}, {560, 56}, "menu_swipe_hint", 26);
    // The card, not just its text, so that hiding the hint leaves no empty card behind. The same
    // goes for the tap hint and the fairy name below.
    carousel->swipeTutorialHand = hint->gameObject()->parent();
    Engine::Text* tap = CardLabel("TapHint", root, {0, 0}, {220, 56}, "menu_tap_hint", 26);
    carousel->worldTutorialHand = tap->gameObject()->parent();
    // Of the two hints, the swipe hint is left active and the tap hint starts hidden.
    carousel->worldTutorialHand->SetActive(false);
    Engine::Text* fairyName = CardLabel("FairyName", root, {0, -212}, {320, 60}, "", 34);
    carousel->textName = fairyName;
    carousel->name = fairyName->gameObject()->parent();

    Engine::Ref<SelectController> panel(select);
    Engine::Ref<MainMenuController> m(menu);
    MakeButton("BtnTest", root, {-170, -300}, {300, 76}, kButton, "menu_quiz", [panel] {
        if (auto* s = panel.get()) s->OnBtnTest();
    });
    MakeButton("BtnMenu", root, {170, -300}, {300, 76}, kGreen, "menu_lobby", [m] {
        if (auto* menu = m.get()) menu->ShowLobby();
    });
    root->SetActive(false);
    return select;
}

// A sub-panel: dimmed backdrop, a card with a title; returns the card.
GameObject* PanelCard(GameObject* root, const char* titleKey) {
    // Apart from dimming what lies behind, the full-screen image catches touches beside the card,
    // so they do not reach anything under the panel.
    root->AddComponent<Engine::Image>()->color = Engine::Color(0, 0, 0, 0.35f);
    GameObject* card = Box("Panel", root, {0, 0}, {900, 600}, kPanel)->gameObject();
    LocalizedLabel("Header", card, {0, 250}, {800, 60}, titleKey, 40);
    return card;
}

// A sub-panel of the menu: its view and controller on a dimmed full-screen
// node, and a card with a title and a back button; returns the controller and
// the card to fill. The caller hides the panel once it is filled.
template <class Controller, class View>
std::pair<Controller*, GameObject*> BuildPanel(GameObject* canvas, MainMenuController* menu, const char* name,
                                               const char* titleKey) {
    // The template expects a Controller with _view and OnBtnBack, and a View with
    // UIMainMenuController. The links are set before the card and its back button exist.
    GameObject* root = FullNode(name, canvas);
    auto* view = root->AddComponent<View>();
    auto* controller = root->AddComponent<Controller>();
    controller->_view = view;
    view->UIMainMenuController = menu;
    GameObject* card = PanelCard(root, titleKey);
    Engine::Ref<Controller> self(controller);
    BackButton(card, {0, -230}, [self] {
        if (auto* c = self.get()) c->OnBtnBack();
    });
    return {controller, card};
}

// One card holds three groups in the same place: the intro, the questions and the result. Just the
// intro is left active, so these groups must be switched, not added to each other.
TestController* BuildTest(GameObject* canvas, MainMenuController* menu) {
    auto [test, card] = BuildPanel<TestController, TestView>(canvas, menu, "UITest", "menu_quiz");
    TestView* view = test->View();
    Engine::Ref<TestController> self(test);

    GameObject* start = Node("InfoStart", card, {0, 0}, {0, 0});
    LocalizedLabel("Intro", start, {0, 90}, {800, 160}, "menu_quiz_intro", 30);
    MakeButton("BtnStartTest", start, {0, -80}, {320, 80}, kAccent, "menu_quiz_start", [self] {
        if (auto* t = self.get()) t->StartTest();
    });
    view->InfoStart = start;

    GameObject* questions = Node("InfoTest", card, {0, 0}, {0, 0});
    view->ProgressText = Label("Progress", questions, {380, 250}, {100, 50}, "", 28);
    view->TitleText = Label("Question", questions, {0, 208}, {400, 36}, "", 24);
    view->DescrText = Label("QuestionText", questions, {0, 160}, {820, 56}, "", 28);
    // The answer labels are made by hand below, so their ink is taken from the skin that belongs
    // to the button colour, to stay readable on it.
    const Engine::Color answerInk = ButtonInk(ButtonSkinFor(kButton));
    for (int i = 0; i < 5; ++i) {
        const Engine::Vector2 size{760, 52};
        // The name comes from a temporary string that lives until this call ends. The rows sit at
        // y 92, 34, -24, -82 and -140: 52 high with a step of 58 leaves gaps of 6, and the last
        // one ends at -166, above the bottom buttons that start at -195.
        Engine::Button* answer = MakeButton(("Answer" + std::to_string(i + 1)).c_str(), questions,
                                            {0, 92 - 58.0f * static_cast<float>(i)}, size, kButton, "");
        auto* item = answer->gameObject()->AddComponent<TestItem>();
        item->Text = Label("Label", answer->gameObject(), {0, 0}, {size.x - 28, size.y}, "", 24, answerInk);
        item->Text->bestFit = true;
        item->Text->bestFitMinSize = 18;
        Engine::Ref<TestItem> itemRef(item);
        // Each button passes its own item, so one handler serves all five and can tell which
        // answer was picked.
        answer->onClick.Add([self, itemRef] {
            if (auto* t = self.get()) t->OnBtnTestNext(itemRef.get());
        });
        // Filled from top to bottom, so index 0 is the node named Answer1.
        view->Answers.push_back(item);
    }
    MakeButton("BtnPrevQuestion", questions, {-300, -230}, {220, 70}, kButton, "menu_quiz_previous", [self] {
        if (auto* t = self.get()) t->OnBtnTestBack();
    });
    view->InfoTest = questions;

    GameObject* result = Node("InfoResult", card, {0, 0}, {0, 0});
    GameObject* winner = Node("WinItem", result, {0, 0}, {0, 0});
    auto* win = winner->AddComponent<TestWinItem>();
    win->Text = Label("YouAre", winner, {0, 190}, {800, 60}, "", 40, Engine::Color(0.62f, 0.16f, 0.45f, 1));
    win->Image = Box("Portrait", winner, {-250, 20}, {240, 240}, Engine::Color::White());
    win->Image->preserveAspect = true;
    // Same place and size as the portrait; being the later sibling, it is drawn over it.
    win->LocationImage = Box("Location", winner, {-250, 20}, {240, 240}, Engine::Color::White());
    win->LocationImage->preserveAspect = true;
    view->WinItem = win;
    view->WinDescrText = Label("WinDescription", result, {130, 20}, {520, 240}, "", 26);
    MakeButton("BtnRestart", result, {-300, -230}, {220, 70}, kButton, "menu_quiz_again", [self] {
        if (auto* t = self.get()) t->OnBtnTestRestart();
    });
    Engine::Ref<MainMenuController> m(menu);
    // The quiz controller handles the click first, as LoadRoom leaves the menu. This order must
    // stay if the quiz result is to be dealt with before the scene changes.
    MakeButton("BtnPlay", result, {300, -230}, {220, 70}, kAccent, "menu_play", [self, m] {
        if (auto* t = self.get()) t->OnBtnStart();
        if (auto* menu = m.get()) menu->LoadRoom();
    });
    view->InfoResult = result;

    // The intro stays active inside the hidden panel, so it is what appears when the panel is
    // shown for the first time.
    result->SetActive(false);
    questions->SetActive(false);
    test->gameObject()->SetActive(false);
    return test;
}

// Not made with BuildPanel: a dimmed root and a card would cover the 3D fairies, which here are
// the content. The back button is a child of the touch surface and thus still gets its own clicks.
LibraryController* BuildLibrary(GameObject* canvas, MainMenuController* menu, LibraryCharactersController* characters) {
    GameObject* root = FullNode("UILibrary", canvas);
    // The whole screen takes the carousel's touches.
    root->AddComponent<Engine::Image>()->color = Engine::Color(1, 1, 1, 0);
    auto* view = root->AddComponent<LibraryView>();
    auto* library = root->AddComponent<LibraryController>();
    library->_view = view;
    library->Canvas = canvas->GetComponent<Engine::RectTransform>();
    library->Characters = characters;
    view->UIMainMenuController = menu;
    LocalizedLabel("Title", root, {0, 305}, {900, 70}, "menu_library", 44, kSkinInk);
    CardLabel("Hint", root, {0, 240}, {560, 56}, "menu_library_hint", 26);
    Engine::Ref<LibraryController> self(library);
    BackButton(root, {0, -300}, [self] {
        if (auto* l = self.get()) l->OnBtnBack();
    });
    root->SetActive(false);
    return library;
}

// Returns the panel's controller and passes the component on the stage back through the reference,
// for the view's CharacterModel field.
PaintingController* BuildPainting(GameObject* canvas, MainMenuController* menu, VV*& model) {
    auto [painting, card] = BuildPanel<PaintingController, PaintingView>(canvas, menu, "UIPainting", "menu_painting");
    GameObject* stage = Box("VV", card, {0, 20}, {420, 380}, {0.93f, 0.93f, 0.96f, 1})->gameObject();
    model = stage->AddComponent<VV>();
    model->NameText = Label("Name", stage, {0, -160}, {400, 44}, "", 30);
    painting->gameObject()->SetActive(false);
    return painting;
}

GalleryController* BuildGallery(GameObject* canvas, MainMenuController* menu) {
    auto [gallery, card] = BuildPanel<GalleryController, GalleryView>(canvas, menu, "UIGallery", "menu_gallery");
    // The gallery fills its own card and is also given the panel's root, so its layout is to be
    // changed there and not here. The panel is hidden after that.
    GalleryController::BuildContent(gallery, card, gallery->gameObject());
    gallery->gameObject()->SetActive(false);
    return gallery;
}

// The popups of a menu scene, on a canvas of their own above the panels.
GameObject* BuildPopupCanvas(std::initializer_list<const char*> templates) {
    // Sorting order 50 against the main canvas's 0 keeps popups above the panels, whatever order
    // those are created in.
    GameObject* canvas = MakeCanvas("PopupCanvas", 50);
    canvas->AddComponent<LumoraPopupManager>();
    for (const char* path : templates) Engine::Resources::Instantiate(path, canvas);
    return canvas;
}

}  // namespace

// The order of the calls counts. Later siblings draw over earlier ones, so the loading screen,
// built last, covers the other panels, and builders that need another's result run after it.
void BuildMenuScene(Engine::Scene&) {
    BuildBackdrop();
    GameObject* canvas = MakeCanvas("MainMenuCanvas", 0);

    auto* view = canvas->AddComponent<MainMenuView>();
    auto* menu = canvas->AddComponent<MainMenuController>();
    menu->_view = view;
    // Replaces the default of 120 seconds from the class.
    menu->MaxFakeLoadTimeSec = MenuFakeLoadTimeSec;
    // Replaces the linear default: the bar still runs from 0 to 1, but starts and ends slowly.
    view->FakeLoad = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // front() on an empty vector is undefined, so without models the default preset stays null.
    if (!PresetsData::Instance()->Models.empty()) view->DefaultPreset = PresetsData::Instance()->Models.front();

    view->UILobbyController = BuildLobby(canvas, menu);
    LibraryCharactersController* characters = BuildCarousel();
    LumoraSelectCharacterController* carousel = nullptr;
    view->UISelectController = BuildSelect(canvas, menu, characters, carousel);
    view->SelectCharacter = carousel;
    view->UITestController = BuildTest(canvas, menu);
    // Linked here because the quiz panel does not exist yet when the select panel is built.
    view->UISelectController->View()->TestController = view->UITestController;
    view->UILibraryController = BuildLibrary(canvas, menu, characters);
    VV* model = nullptr;
    view->UIPaintingController = BuildPainting(canvas, menu, model);
    view->CharacterModel = model;
    view->UIGalleryController = BuildGallery(canvas, menu);
    view->UISettingsController = SettingsLayout::BuildPanel(canvas, menu);
    view->UILoadingView = BuildLoading(canvas, menu);

    GameObject* popups = BuildPopupCanvas({PopupDefaultView::TemplatePath, PopupNickNameView::TemplatePath,
                                           PopupDisconnectView::TemplatePath, PopupPendingView::TemplatePath});
    // The gallery's own popups, the parental gate in front of sharing among them.
    for (const char* path : GalleryController::PopupTemplates()) Engine::Resources::Instantiate(path, popups);
}

// The hub needs no 3D stage: its backdrop is a plain first child of the canvas, behind the title
// and the tiles.
void BuildLumora1MenuScene(Engine::Scene&) {
    GameObject* canvas = MakeCanvas("Lumora1MenuCanvas", 0);
    Box("Backdrop", canvas, {0, 0}, {0, 0}, kBackdrop)->GetComponent<Engine::RectTransform>()->StretchToParent();
    Label("Title", canvas, {0, 315}, {800, 60}, "Lumora", 44, kSkinInk);

    GameObject* content = Node("ContentRoot", canvas, {0, -10}, {1200, 560});
    auto* grid = content->AddComponent<Engine::GridLayoutGroup>();
    // Six columns take 6 * 190 + 5 * 8 = 1180 of the 1200 units. Five rows take 5 * 96 + 4 * 8 =
    // 512 of the 560; a sixth would need 616, so more than 30 tiles run out of the content area.
    grid->cellSize = {190, 96};
    grid->spacing = {8, 8};
    grid->constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 6;

    // The tile template: built, so that its copies carry its components.
    GameObject* tile = GameObject::Build(
        "MenuItem",
        [](GameObject& go) {
            // Same size as the grid's cell; the preview and label positions inside are chosen for
            // it, so change both together.
            Engine::EnsureRectTransform(&go)->sizeDelta = {190, 96};
            auto* back = go.AddComponent<Engine::Image>();
            back->color = kButton;
            auto* item = go.AddComponent<Lumora1MenuItem>();
            item->Preview = Box("Preview", &go, {0, 16}, {48, 48}, Engine::Color::White());
            item->Preview->preserveAspect = true;
            item->Preview->raycastTarget = false;
            item->LabelText = Label("Label", &go, {0, -26}, {176, 36}, "", 20, Engine::Color::White());
            item->LabelText->bestFit = true;
            item->LabelText->bestFitMinSize = 14;
            // Refers to the item added in this same run of the builder, so the button and the item
            // it opens belong to one tile.
            Engine::Ref<Lumora1MenuItem> self(item);
            auto* button = go.AddComponent<Engine::Button>();
            button->targetGraphic = back;
            button->onClick.Add([self] {
                if (auto* i = self.get()) i->LoadScene();
            });
            SkinButton(button, "Lilac");
            go.AddComponent<SoundButton>();
        },
        canvas);
    // The template is a child of the canvas itself, so it is hidden to keep it from showing up as
    // a stray tile.
    tile->SetActive(false);

    auto* view = canvas->AddComponent<Lumora1MenuView>();
    view->MenuItem = tile;
    view->ContentRoot = content;
    // Every tile shows the star until the scenes have pictures of their own.
    auto star = Engine::Resources::Load<Engine::Sprite>("Sprites/Icons/Star");
    // Walks the enum by number, both ends included, and leaves out the hub itself. This relies on
    // the values from RoomBase to Chat having no gaps; a scene added outside that range gets no
    // tile.
    for (int t = static_cast<int>(SceneType::RoomBase); t <= static_cast<int>(SceneType::Chat); ++t)
        if (static_cast<SceneType>(t) != SceneType::Lumora1Menu) view->ScenesData.push_back({static_cast<SceneType>(t), star});
    auto* hub = canvas->AddComponent<Lumora1MenuController>();
    hub->_view = view;
    Engine::Ref<Lumora1MenuController> self(hub);
    MakeButton("BtnBack", canvas, {-540, 315}, {160, 60}, kGreen, "menu_back", [self] {
        if (auto* h = self.get()) h->OnBtnBack();
    });
}

// Ties template paths to the functions that build them. It must run before BuildMenuScene, which
// asks for the nickname popup by its path.
void RegisterMenuTemplates() {
    // The carousel's fairy models name their components in their templates.
    CharacterModel::RegisterFactories();
    Engine::Resources::RegisterPrefab(PopupNickNameView::TemplatePath, PopupNickNameView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupSettingsView::TemplatePath, PopupSettingsView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupParentalControlView::TemplatePath, PopupParentalControlView::BuildTemplate);
}

}  // namespace Project::App
