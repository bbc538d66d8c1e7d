// The salon scene: the generated salon room with its tables and tappable
// objects, the cameras, the salon screen's buttons and the popups.
#include <functional>

#include "character/CharacterController.h"
#include "character/CharacterModel.h"
#include "character/ManagerMT.h"
#include "character/PopupLookSaveView.h"
#include "character/SalonGame.h"
#include "character/SalonLists.h"
#include "core/SoundButton.h"
#include "core/menus/MenuUi.h"
#include "core/popups/PopupDefaultView.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupTemplateParts.h"
#include "core/popups/PopupYesNoView.h"
#include "core/widgets/ToggleButton.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/model/Template.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "media/PhotoPopups.h"
#include "online/PopupParentalControlView.h"
#include "world/PopupAddCurrencyView.h"
#include "world/PopupGetRewardsView.h"
#include "world/PopupUnlockMethodView.h"
#include "world/WorldUi.h"

namespace Project::App {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using namespace MenuUi;

namespace {

constexpr const char* kRoom = "Prefabs/Rooms/BeautySaloon_v_0_0_1";
const Color kTileOn{1.0f, 0.55f, 0.78f, 1};
const Color kTileOff{1, 1, 1, 1};

GameObject* FindDeep(GameObject* from, const std::string& name) {
    if (!from) return nullptr;
    if (from->name() == name) return from;
    for (auto& child : from->children())
        if (GameObject* found = FindDeep(child.get(), name)) return found;
    return nullptr;
}

// One tile of a curved list: a card that turns pink while on, the option's
// picture, a lock and a likes badge; the whole card is the button.
void BuildTile(GameObject& go, float size) {
    Engine::EnsureRectTransform(&go)->sizeDelta = {size, size};
    auto* item = go.AddComponent<SalonDoorItem>();
    GameObject* root = Node("Root", &go, {0, 0}, {size, size});
    item->root = root->GetComponent<Engine::RectTransform>();
    Engine::Image* off = Box("Off", root, {0, 0}, {size, size}, kTileOff);
    ApplySkin(off, "Card");
    Engine::Image* on = Box("On", root, {0, 0}, {size, size}, kTileOn);
    ApplySkin(on, "Card");
    Engine::Image* picture = Box("Preview", root, {0, 0}, {size - 18, size - 18}, Color::White());
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    item->previews.emplace_back(picture);
    Engine::Image* lock = Box("Lock", root, {size * 0.3f, -size * 0.3f}, {size * 0.4f, size * 0.4f}, Color::White());
    ShowIcon(lock, "Coin");  // locked items open for coins
    lock->raycastTarget = false;
    item->lockImg = lock->gameObject();
    lock->gameObject()->SetActive(false);
    Engine::Image* badge = Box("Likes", root, {size * 0.28f, size * 0.34f}, {size * 0.5f, size * 0.28f}, kAccent);
    ApplySkin(badge, "Card");
    badge->raycastTarget = false;
    item->likesText = Label("Count", badge->gameObject(), {0, 0}, {size * 0.5f, size * 0.28f}, "", 18, kSkinInk);
    item->likesRoot = badge->gameObject();
    badge->gameObject()->SetActive(false);
    auto* toggle = go.AddComponent<ToggleButton>();
    toggle->isOnState = on->gameObject();
    toggle->isOffState = off->gameObject();
    toggle->alwaysRefresh = true;
    on->gameObject()->SetActive(false);
    item->toggle = toggle;
    auto* hit = go.AddComponent<Engine::Image>();
    hit->color = Color(1, 1, 1, 0);
    auto* button = go.AddComponent<Engine::Button>();
    button->targetGraphic = hit;
    Engine::Ref<SalonDoorItem> self(item);
    button->onClick.Add([self] {
        if (self) self->Click();
    });
    go.AddComponent<SoundButton>();
}

// A curved vertical list: a masked viewport, the tiles stacked in its content.
template <class List>
List* BuildList(const char* name, GameObject* parent, Vector2 pos, Vector2 size, float tile) {
    GameObject* view = Node(name, parent, pos, size);
    view->AddComponent<Engine::RectMask2D>();
    auto* back = view->AddComponent<Engine::Image>();
    back->color = Color(1, 1, 1, 0.01f);
    GameObject* content = Node("Content", view, {0, 0}, {size.x, size.y});
    auto* contentRect = content->GetComponent<Engine::RectTransform>();
    contentRect->anchorMin = {0.5f, 1};
    contentRect->anchorMax = {0.5f, 1};
    contentRect->pivot = {0.5f, 1};
    contentRect->anchoredPosition = {0, 0};
    auto* layout = content->AddComponent<Engine::VerticalLayoutGroup>();
    layout->spacing = 10;
    layout->padding.top = 12;
    layout->padding.bottom = 12;
    layout->childAlignment = Engine::TextAnchor::UpperCenter;
    auto* fit = content->AddComponent<Engine::ContentSizeFitter>();
    fit->verticalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = view->AddComponent<Engine::ScrollRect>();
    scroll->content = contentRect;
    scroll->horizontal = false;
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    auto* list = view->AddComponent<List>();
    list->scroll = scroll;
    GameObject* tpl = GameObject::Build("Item", [tile](GameObject& go) { BuildTile(go, tile); }, view);
    tpl->SetActive(false);
    list->itemTemplate = tpl;
    // Tiles near the band's ends lean away like doors seen from the side.
    list->itemsData = {{-50, 8, 0.86f}, {-50, 0, 1.0f}, {-50, 0, 1.0f}, {-50, 8, 0.86f}};
    return list;
}

template <class Chooser>
void BuildChooser(GameObject& root) {
    // No dim: the fairy stays in sight and the tables stay tappable.
    Engine::EnsureRectTransform(&root)->StretchToParent();
    auto* view = root.AddComponent<Chooser>();
    view->Type = PopupType::Lumora;
    Engine::Image* panel = Box("Panel", &root, {440, -20}, {390, 620}, kPanel);
    ApplySkin(panel, "Panel");
    GameObject* p = panel->gameObject();
    auto* types = BuildList<JewelriesTypesScrollController>("Types", p, {-122, -20}, {116, 540}, 100);
    auto* items = BuildList<JewelriesScrollController>("Items", p, {0, -20}, {116, 540}, 100);
    auto* colours = BuildList<SalonPaletteScrollController>("Colors", p, {124, -20}, {110, 540}, 84);
    types->JewelriesScroll = items;
    types->Palette = colours;
    view->jewelriesTypesScrollController = types;
    view->jewelriesScrollController = items;
    view->PaletteScrollController = colours;
    // The hair colour layers, one small toggle each, over the colour list.
    GameObject* layers = Node("Layers", p, {0, 272}, {360, 52});
    colours->PresetsRoot = layers;
    Engine::Ref<SalonPaletteScrollController> palette(colours);
    for (int i = 0; i < 5; ++i) {
        GameObject* t = Node(("Layer" + std::to_string(i)).c_str(), layers, {-120.0f + 60.0f * i, 0}, {52, 52});
        Engine::Image* off = Box("Off", t, {0, 0}, {52, 52}, kTileOff);
        ApplySkin(off, "Card");
        Engine::Image* on = Box("On", t, {0, 0}, {52, 52}, kTileOn);
        ApplySkin(on, "Card");
        Label("N", t, {0, 0}, {52, 52}, std::to_string(i + 1), 24, kSkinInk);
        auto* toggle = t->AddComponent<ToggleButton>();
        toggle->isOnState = on->gameObject();
        toggle->isOffState = off->gameObject();
        auto* hit = t->AddComponent<Engine::Image>();
        hit->color = Color(1, 1, 1, 0);
        auto* button = t->AddComponent<Engine::Button>();
        button->targetGraphic = hit;
        button->onClick.Add([palette, i] {
            if (palette) palette->SetLayer(i);
        });
        colours->presetsToggle.emplace_back(toggle);
    }
    layers->SetActive(false);
    WorldUi::MakeCloseButton(p, {170, 290}, static_cast<PopupJewelriesView*>(view), &PopupJewelriesView::Close);
    items->gameObject()->SetActive(false);
    colours->gameObject()->SetActive(false);
    root.SetActive(false);
}

void BuildExitPopup(GameObject& root) {
    PopupParts::MakeDimmedRoot(root);
    GameObject* panel = PopupParts::MakePanel(&root, {640, 380}, kPanel);
    auto* view = root.AddComponent<PopupSalonExitView>();
    view->Type = PopupType::Lumora;
    PopupParts::MakeText("Title", panel, {0, 100}, {580, 90}, WorldUi::Text("salon_exit_title", "Leave the salon?"), 34);
    PopupParts::MakeYesNoButtons(panel, view);
    root.SetActive(false);
}

// A trigger's selection sparkle, following the object's shape.
void AddSparkle(BaseSelectTrigger& trigger) {
    GameObject* fx = GameObject::Create("SelectVfx", trigger.gameObject());
    auto* ps = fx->AddComponent<Engine::ParticleSystem>();
    ps->shape.shapeType = Engine::ParticleSystemShapeType::MeshRenderer;
    fx->SetActive(false);
    trigger.SelectVfx = ps;
}

template <class T>
void RegisterTrigger(const char* name) {
    Engine::ComponentFactories::Register<T>(name, [](T& t, const Engine::TemplateJson&, const Engine::TemplateContext&) {
        AddSparkle(t);
    });
}

Engine::Camera* MakeCamera(const char* name, Engine::Vector3 at, float pitch, float fov, int depth) {
    GameObject* go = GameObject::Create(name);
    auto* cam = go->AddComponent<Engine::Camera>();
    cam->fieldOfView = fov;
    cam->depth = static_cast<float>(depth);
    cam->clearFlags = Engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(1.0f, 0.9f, 0.95f, 1);
    go->transform().set_position(at);
    go->transform().set_rotation(Engine::Quaternion::Euler(pitch, 0, 0));
    return cam;
}

void BuildSalonScene(Engine::Scene&) {
    GameObject* salonRoot = GameObject::Create("Salon");
    GameObject* room = Engine::Resources::Instantiate(kRoom, salonRoot);
    Engine::Camera* main = MakeCamera("Main Camera", {0, 0.62f, -2.45f}, 4, 34, 0);
    main->gameObject()->tag = "MainCamera";
    Engine::Camera* manicure = MakeCamera("ManicureCamera", {0, 0.45f, -2.0f}, 7, 27, 1);
    Engine::RenderSettings::ambientLight = {0.55f, 0.5f, 0.56f, 1};
    auto* sun = GameObject::Create("Sun")->AddComponent<Engine::Light>();
    sun->intensity = 0.8f;
    sun->transform().set_rotation(Engine::Quaternion::Euler(30, 10, 0));

    GameObject* game = GameObject::Create("SalonGame");
    auto* salon = game->AddComponent<SalonGame>();
    game->AddComponent<SalonTapInput>();
    salon->ModelRoot = salonRoot;
    salon->MakeUpTable = FindDeep(room, "MakeUpTable");
    salon->ManicureTable = FindDeep(room, "ManicureTable");
    salon->FotoTable = FindDeep(room, "FotoTable");
    salon->ManicureCamera = manicure;
    if (salon->ManicureTable) salon->ManicureTable->SetActive(false);
    if (salon->FotoTable) salon->FotoTable->SetActive(false);
    manicure->gameObject()->SetActive(false);

    GameObject* canvas = MakeCanvas("SalonCanvas", 10);
    auto* view = canvas->AddComponent<SalonView>();
    auto* screen = canvas->AddComponent<SalonController>();
    screen->_view = view;
    Engine::Ref<SalonController> self(screen);
    auto tap = [self](std::function<void(SalonController&)> f) {
        return [self, f] {
            if (self) f(*self);
        };
    };
    view->BackButton = MakeButton("BtnMenu", canvas, {-540, 305}, {190, 70}, kGreen, "salon_back",
                                  tap([](SalonController& c) { c.OnBtnMenu(true); }))->gameObject();
    view->RevertButton = MakeButton("BtnReset", canvas, {-335, 305}, {190, 70}, kButton, "salon_reset",
                                    tap([](SalonController& c) { c.OnBtnReset(true); }))->gameObject();
    view->ScreenButton = MakeButton("BtnPhoto", canvas, {-520, -300}, {230, 80}, kAccent, "salon_photo",
                                    tap([](SalonController& c) { c.OnBtnTakeScreenShot(); }))->gameObject();
    view->PostLookButton = MakeButton("BtnPostLook", canvas, {-520, -205}, {230, 80}, kAccent, "salon_post_look",
                                      tap([](SalonController& c) { c.OnBtnPostLook(); }))->gameObject();
    view->PostLookButton->SetActive(false);
    GameObject* flash = FullNode("ScreenshotCanvas", canvas);
    flash->AddComponent<Engine::Image>()->color = Color(1, 1, 1, 0.6f);
    flash->SetActive(false);
    view->ScreenshotCanvas = flash;
    view->ScrenshotCameras.emplace_back(main);

    GameObject* popups = MakeCanvas("PopupCanvas", 50);
    popups->AddComponent<LumoraPopupManager>();
    for (const char* path : {PopupJewelriesView::TemplatePath, PopupManicureJewelriesView::TemplatePath,
                             PopupSalonExitView::TemplatePath, PopupYesNoView::TemplatePath, PopupDefaultView::TemplatePath,
                             PopupUnlockMethodView::TemplatePath, PopupGetRewardsView::TemplatePath,
                             PopupPhotoJustTakenView::TemplatePath, PopupScreenLimitView::TemplatePath,
                             PopupParentalControlView::TemplatePath, PopupAddCurrencyView::TemplatePath,
                             PopupLookSaveView::TemplatePath})
        if (GameObject* p = Engine::Resources::Instantiate(path, popups))
            if (auto* exit = p->GetComponent<PopupSalonExitView>()) exit->SalonControllerRef = screen;
}

}  // namespace

void PopupManicureJewelriesView::BuildTemplate(GameObject& root) { BuildChooser<PopupManicureJewelriesView>(root); }
void PopupJewelriesView::BuildTemplate(GameObject& root) { BuildChooser<PopupJewelriesView>(root); }
void PopupSalonExitView::BuildTemplate(GameObject& root) { BuildExitPopup(root); }

void RegisterSalonScene() {
    CharacterModel::RegisterFactories();
    if (!Engine::ComponentFactories::Has("GameModeTrigger")) {
        RegisterTrigger<GameModeTrigger>("GameModeTrigger");
        RegisterTrigger<MakeupLipsTrigger>("MakeupLipsTrigger");
        RegisterTrigger<MakeupBrowTrigger>("MakeupBrowTrigger");
        RegisterTrigger<MakeupEyeTrigger>("MakeupEyeTrigger");
        RegisterTrigger<MakeupEyeShadowTrigger>("MakeupEyeShadowTrigger");
        RegisterTrigger<MakeupBlushTrigger>("MakeupBlushTrigger");
        RegisterTrigger<MakeupSkinColorTrigger>("MakeupSkinColorTrigger");
        RegisterTrigger<MakeupHairsTrigger>("MakeupHairsTrigger");
        RegisterTrigger<MakeupJewelriesTrigger>("MakeupJewelriesTrigger");
        RegisterTrigger<ManicureNailsTrigger>("ManicureNailsTrigger");
        RegisterTrigger<ManicureNailStickersTrigger>("ManicureNailStickersTrigger");
        RegisterTrigger<ManicureJewelriesTrigger>("ManicureJewelriesTrigger");
        Engine::ComponentFactories::Register<CharacterClothesController>("CharacterClothesController");
        Engine::ComponentFactories::Register<BoneVisualiser>("BoneVisualiser");
    }
    Engine::Resources::RegisterPrefab(PopupJewelriesView::TemplatePath, PopupJewelriesView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupManicureJewelriesView::TemplatePath, PopupManicureJewelriesView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupSalonExitView::TemplatePath, PopupSalonExitView::BuildTemplate);
    Engine::SceneManager::RegisterScene("BeautySaloon_v_0_0_1", BuildSalonScene);
}

}  // namespace Project::App
