#include "core/menus/MenuScene.h"

#include <string>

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

// Each fairy's colour in the menu pictures, by FeyType value.
Engine::Color FairyColor(FeyType type) {
    switch (type) {
        case FeyType::QUILLA: return {0.95f, 0.48f, 0.7f, 1.0f};
        case FeyType::LINNET: return {0.36f, 0.62f, 0.95f, 1.0f};
        case FeyType::HAZELLE: return {0.4f, 0.78f, 0.45f, 1.0f};
        case FeyType::MARVIE: return {0.98f, 0.62f, 0.25f, 1.0f};
        case FeyType::YSELLE: return {0.68f, 0.45f, 0.92f, 1.0f};
        default: return kButton;
    }
}

// A fairy as the menu shows her: her picture (rendered from her model) with her
// name under it; a coloured figure stands in when the picture is missing.
GameObject* FairyFigure(GameObject* parent, Engine::Vector2 pos, float scale, const ModelPreset& preset) {
    GameObject* root = Node("Fairy", parent, pos, {170 * scale, 250 * scale});
    SpriteRef sprite = preset.Sprite;
    auto picture = sprite.GetAsset();
    if (picture) {
        Engine::Image* img = Box("Picture", root, {0, 15 * scale}, {230 * scale, 230 * scale}, Engine::Color::White());
        img->sprite = picture;
        img->preserveAspect = true;
        img->raycastTarget = false;
    } else {
        const Engine::Color color = FairyColor(preset.Type);
        Box("Wings", root, {0, 30 * scale}, {160 * scale, 90 * scale}, {1, 1, 1, 0.55f})->raycastTarget = false;
        Box("Dress", root, {0, -10 * scale}, {90 * scale, 130 * scale}, color)->raycastTarget = false;
        Box("Head", root, {0, 85 * scale}, {60 * scale, 60 * scale}, {1.0f, 0.86f, 0.74f, 1})->raycastTarget = false;
    }
    LocalizedLabel("Name", root, {0, -105 * scale}, {220, 40}, preset.Name, 24, kSkinInk);
    return root;
}

void BackButton(GameObject* panel, Engine::Vector2 pos, std::function<void()> onClick) {
    MakeButton("BtnBack", panel, pos, {220, 70}, kGreen, "menu_back", std::move(onClick));
}

LoadingView* BuildLoading(GameObject* canvas, MainMenuController* menu) {
    GameObject* root = FullNode("UILoading", canvas);
    auto* view = root->AddComponent<LoadingView>();
    const LoadingScreen screen = MakeLoadingScreen(root);
    view->LoadingProgressRoot = screen.progressRoot;
    view->LoadingProgressBar = screen.bar;
    view->LoadingProgressText = screen.text;

    Engine::Ref<MainMenuController> self(menu);
    Engine::Button* update = MakeButton("WrongVer", root, {0, -200}, {320, 80}, kAccent, "menu_update", [self] {
        if (auto* m = self.get()) m->OnBtnOpenURL();
    });
    update->gameObject()->SetActive(false);
    view->WrongVer = update;
    GameObject* updateText =
        LocalizedLabel("WrongVerText", root, {0, -90}, {1000, 90}, "menu_update_text", 28, kSkinInk)
            ->gameObject();
    updateText->SetActive(false);
    view->WrongVerText = updateText;

    Engine::Button* save = MakeButton("Save", root, {-180, -200}, {300, 80}, kButton, "menu_save_progress", [self] {
        if (auto* m = self.get()) m->OnBtnPopupNickNameShow();
    });
    Engine::Ref<LoadingView> loading(view);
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
    MakeButton("BtnNickName", root, {-170, -210}, size, kAccent, "menu_nickname", [m] {
        if (auto* menu = m.get()) menu->OnBtnPopupNickNameShow();
    });
    MakeButton("BtnSaveProgress", root, {170, -210}, size, kAccent, "menu_save_progress", open(&MainMenuController::GetLogin));
    root->SetActive(false);
    return lobby;
}

SelectController* BuildSelect(GameObject* canvas, MainMenuController* menu, LumoraSelectCharacterController*& carousel) {
    GameObject* root = FullNode("UISelect", canvas);
    auto* view = root->AddComponent<SelectView>();
    auto* select = root->AddComponent<SelectController>();
    select->_view = view;
    view->UIMainMenuController = menu;
    LocalizedLabel("Title", root, {0, 290}, {900, 70}, "menu_choose_fairy", 44, kSkinInk);

    GameObject* ring = Node("Characters", root, {0, 20}, {1200, 360});
    carousel = ring->AddComponent<LumoraSelectCharacterController>();
    carousel->mainMenuController = menu;
    auto& models = PresetsData::Instance()->Models;
    const float step = 230;
    const float first = -step * (static_cast<float>(models.size()) - 1) / 2;
    Engine::Ref<LumoraSelectCharacterController> self(carousel);
    for (size_t i = 0; i < models.size(); ++i) {
        const auto preset = models[i];
        if (!preset) continue;
        const float x = first + step * static_cast<float>(i);
        // The fairies stand on a circle: the middle one is nearest.
        const float d = (x < 0 ? -x : x) / (step * 2);
        const float scale = 1.1f - 0.15f * d;
        GameObject* fairy = FairyFigure(ring, {x, 20 - 30 * d}, scale, *preset);
        auto* hit = fairy->AddComponent<Engine::Image>();
        hit->color = {1, 1, 1, 0.12f};
        if (ApplySkin(hit, "Card")) hit->color = {1, 1, 1, 0.85f};
        fairy->AddComponent<Engine::Button>()->onClick.Add([self, preset] {
            if (auto* c = self.get()) c->OnCharacterSelected(preset);
        });
        fairy->AddComponent<SoundButton>();
        carousel->Models.push_back({preset, fairy});
    }
    carousel->textName = Label("FairyName", root, {0, -200}, {600, 50}, "", 36, Engine::Color(0.62f, 0.16f, 0.45f, 1));
    Engine::Ref<SelectController> panel(select);
    MakeButton("BtnTest", root, {-170, -290}, {300, 76}, kButton, "menu_quiz", [panel] {
        if (auto* s = panel.get()) s->OnBtnTest();
    });
    MakeButton("BtnMenu", root, {170, -290}, {300, 76}, kGreen, "menu_lobby", [panel] {
        if (auto* s = panel.get()) s->OnBtnBack();
    });
    root->SetActive(false);
    return select;
}

// A sub-panel: dimmed backdrop, a card with a title; returns the card.
GameObject* PanelCard(GameObject* root, const char* titleKey) {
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

TestController* BuildTest(GameObject* canvas, MainMenuController* menu) {
    auto [test, card] = BuildPanel<TestController, TestView>(canvas, menu, "UITest", "menu_quiz");
    LocalizedLabel("Intro", card, {0, 40}, {800, 200}, "menu_quiz_intro", 30);
    test->gameObject()->SetActive(false);
    return test;
}

LibraryController* BuildLibrary(GameObject* canvas, MainMenuController* menu) {
    auto [library, card] = BuildPanel<LibraryController, LibraryView>(canvas, menu, "UILibrary", "menu_library");
    Engine::Ref<LibraryController> self(library);
    auto& models = PresetsData::Instance()->Models;
    for (size_t i = 0; i < models.size(); ++i) {
        const auto preset = models[i];
        if (!preset) continue;
        const float x = -320 + 160 * static_cast<float>(i);
        GameObject* badge = FairyFigure(card, {x, 30}, 0.75f, *preset);
        badge->AddComponent<Engine::Image>()->color = {0.3f, 0.2f, 0.45f, 0.25f};
        badge->AddComponent<Engine::Button>()->onClick.Add([self, preset] {
            if (auto* l = self.get()) l->OnCharacterSelected(preset);
        });
        badge->AddComponent<SoundButton>();
    }
    library->gameObject()->SetActive(false);
    return library;
}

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
    LocalizedLabel("Empty", card, {0, 40}, {800, 120}, "menu_gallery_empty", 30);
    gallery->gameObject()->SetActive(false);
    return gallery;
}

// The popups of a menu scene, on a canvas of their own above the panels.
void BuildPopupCanvas(std::initializer_list<const char*> templates) {
    GameObject* canvas = MakeCanvas("PopupCanvas", 50);
    canvas->AddComponent<LumoraPopupManager>();
    for (const char* path : templates) Engine::Resources::Instantiate(path, canvas);
}

}  // namespace

void BuildMenuScene(Engine::Scene&) {
    GameObject* canvas = MakeCanvas("MainMenuCanvas", 0);
    Box("Backdrop", canvas, {0, 0}, {0, 0}, kBackdrop)->GetComponent<Engine::RectTransform>()->StretchToParent();

    auto* view = canvas->AddComponent<MainMenuView>();
    auto* menu = canvas->AddComponent<MainMenuController>();
    menu->_view = view;
    menu->MaxFakeLoadTimeSec = MenuFakeLoadTimeSec;
    view->FakeLoad = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    if (!PresetsData::Instance()->Models.empty()) view->DefaultPreset = PresetsData::Instance()->Models.front();

    view->UILobbyController = BuildLobby(canvas, menu);
    LumoraSelectCharacterController* carousel = nullptr;
    view->UISelectController = BuildSelect(canvas, menu, carousel);
    view->SelectCharacter = carousel;
    view->UITestController = BuildTest(canvas, menu);
    view->UILibraryController = BuildLibrary(canvas, menu);
    VV* model = nullptr;
    view->UIPaintingController = BuildPainting(canvas, menu, model);
    view->CharacterModel = model;
    view->UIGalleryController = BuildGallery(canvas, menu);
    view->UISettingsController = SettingsLayout::BuildPanel(canvas, menu);
    view->UILoadingView = BuildLoading(canvas, menu);

    BuildPopupCanvas({PopupDefaultView::TemplatePath, PopupNickNameView::TemplatePath, PopupDisconnectView::TemplatePath,
                      PopupPendingView::TemplatePath});
}

void BuildLumora1MenuScene(Engine::Scene&) {
    GameObject* canvas = MakeCanvas("Lumora1MenuCanvas", 0);
    Box("Backdrop", canvas, {0, 0}, {0, 0}, kBackdrop)->GetComponent<Engine::RectTransform>()->StretchToParent();
    Label("Title", canvas, {0, 315}, {800, 60}, "Lumora", 44, kSkinInk);

    GameObject* content = Node("ContentRoot", canvas, {0, -10}, {1200, 560});
    auto* grid = content->AddComponent<Engine::GridLayoutGroup>();
    grid->cellSize = {190, 96};
    grid->spacing = {8, 8};
    grid->constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 6;

    // The tile template: built, so that its copies carry its components.
    GameObject* tile = GameObject::Build(
        "MenuItem",
        [](GameObject& go) {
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
    tile->SetActive(false);

    auto* view = canvas->AddComponent<Lumora1MenuView>();
    view->MenuItem = tile;
    view->ContentRoot = content;
    // Every tile shows the star until the scenes have pictures of their own.
    auto star = Engine::Resources::Load<Engine::Sprite>("Sprites/Icons/Star");
    for (int t = static_cast<int>(SceneType::RoomBase); t <= static_cast<int>(SceneType::Chat); ++t)
        if (static_cast<SceneType>(t) != SceneType::Lumora1Menu) view->ScenesData.push_back({static_cast<SceneType>(t), star});
    auto* hub = canvas->AddComponent<Lumora1MenuController>();
    hub->_view = view;
    Engine::Ref<Lumora1MenuController> self(hub);
    MakeButton("BtnBack", canvas, {-540, 315}, {160, 60}, kGreen, "menu_back", [self] {
        if (auto* h = self.get()) h->OnBtnBack();
    });
}

void RegisterMenuTemplates() {
    Engine::Resources::RegisterPrefab(PopupNickNameView::TemplatePath, PopupNickNameView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupSettingsView::TemplatePath, PopupSettingsView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupParentalControlView::TemplatePath, PopupParentalControlView::BuildTemplate);
}

}  // namespace Project::App
