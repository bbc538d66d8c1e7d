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

// Searches depth first and tests the start object before its children, so the first match wins
// when a name occurs twice. A null start or an unknown name gives null, which is why
// BuildSalonScene tests the tables before it switches them off.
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
    // The parts scale with the tile. At size 100 the picture is 82 wide, the lock is a 40 square
    // centred at (30, -30), so it just reaches the right and bottom edges at 50, and the likes
    // badge is 50 by 28 at (28, 34), near the top right corner.
    Engine::EnsureRectTransform(&go)->sizeDelta = {size, size};
    auto* item = go.AddComponent<SalonDoorItem>();
    GameObject* root = Node("Root", &go, {0, 0}, {size, size});
    item->root = root->GetComponent<Engine::RectTransform>();
    Engine::Image* off = Box("Off", root, {0, 0}, {size, size}, kTileOff);
    ApplySkin(off, "Card");
    Engine::Image* on = Box("On", root, {0, 0}, {size, size}, kTileOn);
    ApplySkin(on, "Card");
    on->color = kTileOn;  // the skin's card, tinted pink
    Engine::Image* picture = Box("Preview", root, {0, 0}, {size - 18, size - 18}, Color::White());
    picture->preserveAspect = true;
    // The picture, the lock and the badge are taken out of raycasting so they don't catch taps
    // meant for the whole card.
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
    // The pink card lies over the white one and starts hidden, so a new tile shows as off.
    on->gameObject()->SetActive(false);
    item->toggle = toggle;
    // The button needs a graphic that can be hit. This one has zero alpha, so it covers the tile
    // without being seen.
    auto* hit = go.AddComponent<Engine::Image>();
    hit->color = Color(1, 1, 1, 0);
    auto* button = go.AddComponent<Engine::Button>();
    button->targetGraphic = hit;
    // The handler keeps a Ref instead of the raw pointer and tests it at tap time, so a tap after
    // the item has gone does nothing.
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
    // A nearly invisible surface over the whole viewport, so a drag can also begin in the gaps
    // between tiles.
    auto* back = view->AddComponent<Engine::Image>();
    back->color = Color(1, 1, 1, 0.01f);
    GameObject* content = Node("Content", view, {0, 0}, {size.x, size.y});
    auto* contentRect = content->GetComponent<Engine::RectTransform>();
    // Anchors and pivot all sit at the top centre. The content therefore grows downwards as tiles
    // are added, and position 0 shows the first tile.
    contentRect->anchorMin = {0.5f, 1};
    contentRect->anchorMax = {0.5f, 1};
    contentRect->pivot = {0.5f, 1};
    contentRect->anchoredPosition = {0, 0};
    auto* layout = content->AddComponent<Engine::VerticalLayoutGroup>();
    layout->spacing = 10;
    layout->padding.top = 12;
    layout->padding.bottom = 12;
    layout->childAlignment = Engine::TextAnchor::UpperCenter;
    // The content's height follows its tiles, which is what gives the ScrollRect something to
    // scroll. With tiles 100 tall, four need 12 + 400 + 30 + 12 = 454 and fit a 540 viewport,
    // while five need 564 and scroll.
    auto* fit = content->AddComponent<Engine::ContentSizeFitter>();
    fit->verticalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = view->AddComponent<Engine::ScrollRect>();
    scroll->content = contentRect;
    scroll->horizontal = false;
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    auto* list = view->AddComponent<List>();
    list->scroll = scroll;
    // The template hangs under the viewport and not under the content, so it never takes a place
    // in the stacked column. It is switched off because it only serves as the pattern for the
    // list's tiles.
    GameObject* tpl = GameObject::Build("Item", [tile](GameObject& go) { BuildTile(go, tile); }, view);
    tpl->SetActive(false);
    list->itemTemplate = tpl;
    // Tiles near the band's ends lean away like doors seen from the side.
    list->itemsData = {{-50, 8, 0.86f}, {-50, 0, 1.0f}, {-50, 0, 1.0f}, {-50, 8, 0.86f}};
    return list;
}

// A row of five small numbered toggles, one per colour layer; a tap picks that layer.
GameObject* BuildLayerToggles(GameObject* panel, Vector2 pos, float firstX, std::vector<Engine::Ref<ToggleButton>>& toggles,
                              std::function<void(int)> pick) {
    // The caller picks firstX because the rows sit differently: -120 centres the five toggles at
    // -120 to 120, while -150 shifts them left to end at 90. There the last toggle's right edge is
    // 116, just short of the palette popup's done button, which starts at 118.
    GameObject* layers = Node("Layers", panel, pos, {360, 52});
    for (int i = 0; i < 5; ++i) {
        GameObject* t = Node(("Layer" + std::to_string(i)).c_str(), layers, {firstX + 60.0f * i, 0}, {52, 52});
        Engine::Image* off = Box("Off", t, {0, 0}, {52, 52}, kTileOff);
        ApplySkin(off, "Card");
        Engine::Image* on = Box("On", t, {0, 0}, {52, 52}, kTileOn);
        ApplySkin(on, "Card");
        on->color = kTileOn;
        // The label counts from 1, but pick receives the index from 0: tapping "3" calls pick(2).
        Label("N", t, {0, 0}, {52, 52}, std::to_string(i + 1), 24, kSkinInk);
        auto* toggle = t->AddComponent<ToggleButton>();
        toggle->isOnState = on->gameObject();
        toggle->isOffState = off->gameObject();
        auto* hit = t->AddComponent<Engine::Image>();
        hit->color = Color(1, 1, 1, 0);
        auto* button = t->AddComponent<Engine::Button>();
        button->targetGraphic = hit;
        // A tap only calls pick. Nothing here changes which toggle is on, so that is left to the
        // controller behind the callback.
        button->onClick.Add([pick, i] { pick(i); });
        // Toggles are appended in layer order, so toggles[i] stands for layer i as long as the
        // caller's vector was empty before.
        toggles.emplace_back(toggle);
    }
    layers->SetActive(false);
    return layers;
}

// A salon popup's panel on the right, without a dim: the fairy stays in
// sight and the tables stay tappable.
template <class View>
View* BuildSidePopup(GameObject& root, GameObject*& panel) {
    // The root fills its parent but gets no graphic here; only the panel, from x 245 to 635, has
    // one. The panel is handed back through the reference so the caller can fill it.
    Engine::EnsureRectTransform(&root)->StretchToParent();
    auto* view = root.AddComponent<View>();
    view->Type = PopupType::Lumora;
    Engine::Image* back = Box("Panel", &root, {440, -20}, {390, 620}, kPanel);
    ApplySkin(back, "Panel");
    panel = back->gameObject();
    return view;
}

// Builds the chooser popup used for both the face and the manicure side, as three columns: types,
// items, colours. Chooser must derive from PopupJewelriesView, because the palette and close
// buttons are bound to that class's methods. The columns' controllers are linked to each other and
// to the view, and the items, the colours and the palette button start hidden, so at first only
// the types show.
template <class Chooser>
void BuildChooser(GameObject& root) {
    GameObject* p = nullptr;
    auto* view = BuildSidePopup<Chooser>(root, p);
    auto* types = BuildList<JewelriesTypesScrollController>("Types", p, {-122, -20}, {116, 540}, 100);
    auto* items = BuildList<JewelriesScrollController>("Items", p, {0, -20}, {116, 540}, 100);
    // The colour column is shorter than the others: it ends at y -220, which leaves room for the
    // palette button, whose top edge is at -226.
    auto* colours = BuildList<SalonPaletteScrollController>("Colors", p, {124, 15}, {110, 470}, 84);
    // The types list holds both other lists, so it can drive them when a type is chosen.
    types->JewelriesScroll = items;
    types->Palette = colours;
    view->jewelriesTypesScrollController = types;
    view->jewelriesScrollController = items;
    view->PaletteScrollController = colours;
    // The hair colour layers, one small toggle each, over the colour list.
    Engine::Ref<SalonPaletteScrollController> palette(colours);
    colours->PresetsRoot = BuildLayerToggles(p, {0, 272}, -120, colours->presetsToggle, [palette](int i) {
        if (palette) palette->SetLayer(i);
    });
    // Under the colours: the big palette, drawn as three dabs on a card.
    auto* more = MakeButton("BtnPalette", p, {124, -256}, {100, 60}, kTileOff, "");
    ApplySkin(dynamic_cast<Engine::Image*>(more->targetGraphic.get()), "Card");
    const Color dabs[] = {{1.0f, 0.47f, 0.66f, 1}, {0.99f, 0.86f, 0.35f, 1}, {0.3f, 0.65f, 0.95f, 1}};
    for (int i = 0; i < 3; ++i) {
        // The dabs sit at x -26, 0 and 26, with the middle one 10 units higher than its
        // neighbours.
        Engine::Image* dab = Box("Dab", more->gameObject(), {-26.0f + 26.0f * i, i == 1 ? 6.0f : -4.0f}, {30, 30}, dabs[i]);
        ShowPicture(dab, Engine::Resources::Load<Engine::Sprite>("Sprites/Salon/Swatch"));
        // The tint is set again after ShowPicture, so it holds whatever that call does to the
        // image's colour.
        dab->color = dabs[i];
        dab->raycastTarget = false;
    }
    // The cast to the base lets one handler serve both choosers; for PopupJewelriesView itself it
    // changes nothing.
    WorldUi::OnTap(more, static_cast<PopupJewelriesView*>(view), &PopupJewelriesView::OnBtnPalette);
    more->gameObject()->AddComponent<SoundButton>();
    view->PaletteButton = more->gameObject();
    more->gameObject()->SetActive(false);
    WorldUi::MakeCloseButton(p, {170, 290}, static_cast<PopupJewelriesView*>(view), &PopupJewelriesView::Close);
    items->gameObject()->SetActive(false);
    colours->gameObject()->SetActive(false);
    root.SetActive(false);
}

// The big palette's own colours: bright ones first, then the soft and the natural ones.
const Color kPaletteColors[] = {
    {0.93f, 0.26f, 0.33f, 1}, {1.0f, 0.47f, 0.66f, 1}, {0.98f, 0.71f, 0.82f, 1}, {0.8f, 0.2f, 0.55f, 1},
    {1.0f, 0.55f, 0.2f, 1},   {1.0f, 0.74f, 0.55f, 1}, {0.99f, 0.86f, 0.35f, 1}, {1.0f, 0.94f, 0.7f, 1},
    {0.45f, 0.8f, 0.35f, 1},  {0.68f, 0.91f, 0.6f, 1}, {0.2f, 0.6f, 0.45f, 1},   {0.55f, 0.86f, 0.82f, 1},
    {0.3f, 0.65f, 0.95f, 1},  {0.2f, 0.35f, 0.8f, 1},  {0.66f, 0.6f, 0.96f, 1},  {0.55f, 0.3f, 0.8f, 1},
    {0.52f, 0.33f, 0.2f, 1},  {0.85f, 0.65f, 0.45f, 1}, {0.22f, 0.19f, 0.24f, 1}, {0.97f, 0.97f, 0.99f, 1},
};

// Beside the fairy, who shows each colour as it is tapped.
void BuildPalettePopup(GameObject& root) {
    // Layer toggles, colour cells and the close or done button are all wired to the one view,
    // through Refs in the handlers written here.
    GameObject* p = nullptr;
    auto* view = BuildSidePopup<PopupPaletteView>(root, p);
    Engine::Ref<PopupPaletteView> self(view);
    view->PresetsRoot = BuildLayerToggles(p, {0, 250}, -150, view->PresetsToggle, [self](int i) {
        if (self) self->SetLayer(i);
    });
    // Four colours a row, five rows.
    constexpr float kDab = 70, kGap = 14;
    const auto swatch = Engine::Resources::Load<Engine::Sprite>("Sprites/Salon/Swatch");
    int n = 0;
    for (const Color& c : kPaletteColors) {
        // Columns are centred on the panel and rows go down in steps of 84. The seventh colour has
        // n = 6, so col 2 and row 1 put it at x 42, y 56. The fifth row ends at y -231; a sixth
        // would reach -315 and pass the panel's lower edge at -310, so more than 20 colours need
        // another layout.
        const int col = n % 4, row = n / 4;
        ++n;
        const Vector2 at{(col - 1.5f) * (kDab + kGap), 140 - row * (kDab + kGap)};
        // n has already been raised here, so the cell names start at Color1 while the grid
        // positions start at slot 0.
        GameObject* cell = Node(("Color" + std::to_string(n)).c_str(), p, at, {kDab, kDab});
        Engine::Image* card = Box("Card", cell, {0, 0}, {kDab, kDab}, kTileOff);
        ApplySkin(card, "Card");
        Engine::Image* dab = Box("Dab", cell, {0, 0}, {kDab - 14, kDab - 14}, c);
        ShowPicture(dab, swatch);
        dab->color = c;
        dab->raycastTarget = false;
        card->raycastTarget = false;
        auto* hit = cell->AddComponent<Engine::Image>();
        hit->color = Color(1, 1, 1, 0);
        auto* button = cell->AddComponent<Engine::Button>();
        button->targetGraphic = hit;
        // The tap hands over the dab's image and not the colour from the table, so SetColor can
        // tell which dab was tapped as well as read its tint.
        Engine::Ref<Engine::Image> image(dab);
        button->onClick.Add([self, image] {
            if (self && image) self->SetColor(image.get());
        });
        cell->AddComponent<SoundButton>();
        // Filled in the table's order, so the index in ImageColors matches the index in
        // kPaletteColors.
        view->ImageColors.emplace_back(dab);
    }
    // Closing says "no thanks" until a colour is picked, then "done".
    view->PalletCloseState = WorldUi::MakeCloseButton(p, {150, 262}, view, &PopupPaletteView::Close)->gameObject();
    // This button takes the same place as the close button and also calls Close. It starts hidden,
    // and the view keeps both objects so it can swap one for the other.
    auto* done = MakeButton("BtnDone", p, {150, 262}, {64, 64}, kGreen, "");
    ShowIcon(Box("Check", done->gameObject(), {0, 0}, {38, 38}, Color::White()), "Check")->raycastTarget = false;
    WorldUi::OnTap(done, view, &PopupPaletteView::Close);
    view->PalleteConfirmState = done->gameObject();
    done->gameObject()->SetActive(false);
    root.SetActive(false);
}

// Unlike the side popups this one is dimmed and centred on a yes or no question. Its view still
// lacks the salon's controller when this returns; BuildSalonScene sets SalonControllerRef once the
// popup is on the canvas.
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
    // The effect is a child of the trigger's object, so it moves with it. It stays inactive until
    // something switches it on through SelectVfx.
    GameObject* fx = GameObject::Create("SelectVfx", trigger.gameObject());
    auto* ps = fx->AddComponent<Engine::ParticleSystem>();
    ps->shape.shapeType = Engine::ParticleSystemShapeType::MeshRenderer;
    fx->SetActive(false);
    trigger.SelectVfx = ps;
}

// Registers a factory for a tappable object under the name that templates use for it. T must
// derive from BaseSelectTrigger, since the setup step passes it to AddSparkle; the template's own
// JSON is ignored.
template <class T>
void RegisterTrigger(const char* name) {
    Engine::ComponentFactories::Register<T>(name, [](T& t, const Engine::TemplateJson&, const Engine::TemplateContext&) {
        AddSparkle(t);
    });
}

// Makes a camera at the scene's top level, aimed along the room and tilted by pitch degrees about
// the x axis. A higher depth is drawn later, and the solid background clears what was drawn
// before, so the manicure camera at depth 1 replaces the main one at depth 0 while it is active.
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

// Builds the scene in dependency order. The room comes first because SalonGame's tables are looked
// up in it, and the SalonController exists before the popups because the exit popup needs a
// reference to it.
void BuildSalonScene(Engine::Scene&) {
    GameObject* salonRoot = GameObject::Create("Salon");
    GameObject* room = Engine::Resources::Instantiate(kRoom, salonRoot);
    Engine::Camera* main = MakeCamera("Main Camera", {0, 0.62f, -2.45f}, 4, 34, 0);
    main->gameObject()->tag = "MainCamera";
    // Closer and narrower than the main camera: z -2.0 against -2.45 and a field of view of 27
    // against 34.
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
    // The salon opens on the make-up table, so the other two tables and the manicure camera start
    // switched off. A table the room doesn't have is left null and skipped.
    if (salon->ManicureTable) salon->ManicureTable->SetActive(false);
    if (salon->FotoTable) salon->FotoTable->SetActive(false);
    manicure->gameObject()->SetActive(false);

    GameObject* canvas = MakeCanvas("SalonCanvas", 10);
    auto* view = canvas->AddComponent<SalonView>();
    auto* screen = canvas->AddComponent<SalonController>();
    screen->_view = view;
    Engine::Ref<SalonController> self(screen);
    // Wraps a call on the controller into a plain handler that first checks the controller still
    // exists, so the buttons below need only name the method they call.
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
    // A white sheet at 60 per cent alpha over the whole canvas. It is added after the buttons so
    // that it covers them, and stays off until the view uses it.
    GameObject* flash = FullNode("ScreenshotCanvas", canvas);
    flash->AddComponent<Engine::Image>()->color = Color(1, 1, 1, 0.6f);
    flash->SetActive(false);
    view->ScreenshotCanvas = flash;
    // Only the main camera is listed for screenshots here; the manicure camera is not.
    view->ScrenshotCameras.emplace_back(main);

    GameObject* popups = MakeCanvas("PopupCanvas", 50);
    popups->AddComponent<LumoraPopupManager>();
    // The first four paths are the ones RegisterSalonScene registers. A path that gives no object
    // is skipped, and the exit popup alone receives the controller, which its builder has no way
    // to reach.
    for (const char* path : {PopupJewelriesView::TemplatePath, PopupManicureJewelriesView::TemplatePath,
                             PopupPaletteView::TemplatePath, PopupSalonExitView::TemplatePath,
                             PopupYesNoView::TemplatePath, PopupDefaultView::TemplatePath,
                             PopupUnlockMethodView::TemplatePath, PopupGetRewardsView::TemplatePath,
                             PopupPhotoJustTakenView::TemplatePath, PopupScreenLimitView::TemplatePath,
                             PopupParentalControlView::TemplatePath, PopupAddCurrencyView::TemplatePath,
                             PopupLookSaveView::TemplatePath})
        if (GameObject* p = Engine::Resources::Instantiate(path, popups))
            if (auto* exit = p->GetComponent<PopupSalonExitView>()) exit->SalonControllerRef = screen;
}

}  // namespace

// These static builders are the callbacks given to RegisterPrefab. The two choosers share one
// layout and differ only in the view type attached to the root.
void PopupManicureJewelriesView::BuildTemplate(GameObject& root) { BuildChooser<PopupManicureJewelriesView>(root); }
void PopupJewelriesView::BuildTemplate(GameObject& root) { BuildChooser<PopupJewelriesView>(root); }
void PopupSalonExitView::BuildTemplate(GameObject& root) { BuildExitPopup(root); }
void PopupPaletteView::BuildTemplate(GameObject& root) { BuildPalettePopup(root); }

// Must run before the salon is loaded, since building the scene instantiates the prefabs
// registered here and the room's templates refer to the factories by name.
void RegisterSalonScene() {
    CharacterModel::RegisterFactories();
    // One name stands for the whole block: once GameModeTrigger is known, a repeated call skips
    // every factory inside. The prefabs and the scene below are registered again on each call.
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
        // These two need no sparkle, so they use the plain registration without a setup step.
        Engine::ComponentFactories::Register<CharacterClothesController>("CharacterClothesController");
        Engine::ComponentFactories::Register<BoneVisualiser>("BoneVisualiser");
    }
    Engine::Resources::RegisterPrefab(PopupJewelriesView::TemplatePath, PopupJewelriesView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupManicureJewelriesView::TemplatePath, PopupManicureJewelriesView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupSalonExitView::TemplatePath, PopupSalonExitView::BuildTemplate);
    Engine::Resources::RegisterPrefab(PopupPaletteView::TemplatePath, PopupPaletteView::BuildTemplate);
    Engine::SceneManager::RegisterScene("BeautySaloon_v_0_0_1", BuildSalonScene);
}

}  // namespace Project::App
